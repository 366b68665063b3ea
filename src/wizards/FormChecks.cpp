/*
 * Two checks shared by the setup forms: one refuses a form that has any empty value, the other
 * reports a change once its result is known.
 */
#include "wizards/FormChecks.h"

#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/PageContext.h"

#include <algorithm>

namespace tw {

bool requireFilled(Operator &op, std::initializer_list<QString> values) {
    if (std::none_of(values.begin(), values.end(), [](const QString &v) { return v.isEmpty(); })) return true;
    op.notice(RequiredNotice);
    return false;
}

void tellChange(PageContext &c, const OpResult &result, const QString &logText) {
    tellResult(c, result, logText);
    // The log line from tellResult comes for every result; only results other than ok, NotSent and
    // Invalid add the warning box.
    if (result.ok() || result.status == OpStatus::NotSent || result.status == OpStatus::Invalid) return;
    c.op.notice(QStringLiteral("命令未完成：") + resultLine(result), ErrorBoxTitle, BoxIcon::Warning);
}

} // namespace tw
