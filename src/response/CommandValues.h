#pragma once
// The checks a value gets before it goes into a registration's command line, wherever it came from:
// typed by the operator, read from config.ini, or reported by the OLT (an autofind record's key).
// Besides the field checks of common/InputCheck, "?" is refused everywhere: it is the CLI's help
// key, which the OLT acts on wherever it is typed, even inside double quotes.

#include "common/InputCheck.h"

#include <QString>

namespace tw {

// Empty when `value` may go into a command as `kind`, else the problem naming `field`.
QString commandValueProblem(const QString &value, const QString &field, FieldKind kind);

// A description for "desc": empty when it can go in double quotes (no double quote, "?" or control
// character), else the problem naming `field`.
QString descriptionProblem(const QString &value, const QString &field);

// A script built from config.ini's templates: empty when no line of it holds "?" or a control
// character, else the problem naming `source` (the template's key) and the line.
QString templateProblem(const QString &script, const QString &source);

} // namespace tw
