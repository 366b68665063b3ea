#pragma once
// Every operation the console offers, by name: what a front-end without the window (a command-line
// tool, a service) runs, and what lists the operations and their parameters for its users.

#include "common/Operation.h"

#include <QList>
#include <QString>

namespace tw {

const QList<OpSpec> &operationCatalogue();
// The operation with this name, or null.
const OpSpec *findOperation(const QString &name);

} // namespace tw
