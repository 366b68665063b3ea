#pragma once
// The check the setup forms of "基本设置" and "标准开局" make before their fields are checked one by
// one (common/InputCheck) and anything is asked or sent.

#include "common/OpResult.h"

#include <QString>

#include <initializer_list>

namespace tw {

class Operator;
struct PageContext;

// The notice for a required field left empty.
inline const QString RequiredNotice = QStringLiteral("必填项不能为空，请检查！");

// False, after the required-field notice, when any of the values is empty.
bool requireFilled(Operator &op, std::initializer_list<QString> values);

// The result of a change that has no notice of its own: the log line (none when empty) from the
// result, and when it was not done, what went wrong (the OLT's words) in a warning box and on the
// status bar.
void tellChange(PageContext &c, const OpResult &result, const QString &logText = {});

} // namespace tw
