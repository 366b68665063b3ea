#include "response/CommandValues.h"

#include <QStringList>

namespace tw {

namespace {

QString helpKeyProblem(const QString &value, const QString &field) {
    if (!value.contains(u'?')) return {};
    return QStringLiteral("“") + field +
           QStringLiteral("”中含有“?”（OLT命令行的帮助键），命令没有发送！请删除后重试。");
}

} // namespace

QString commandValueProblem(const QString &value, const QString &field, FieldKind kind) {
    const QString problem = fieldProblem(value, field, kind);
    return problem.isEmpty() ? helpKeyProblem(value, field) : problem;
}

QString descriptionProblem(const QString &value, const QString &field) {
    QString problem = commandValueProblem(value, field, FieldKind::Text);
    if (!problem.isEmpty()) return problem;
    if (value.contains(u'"'))
        return QStringLiteral("“") + field + QStringLiteral("”中不能含有双引号（\"），命令没有发送！");
    return {};
}

QString templateProblem(const QString &script, const QString &source) {
    for (const QString &line : script.split(QStringLiteral("\r\n"))) {
        const QString problem = commandValueProblem(line, source, FieldKind::Text);
        if (!problem.isEmpty()) return problem + QStringLiteral("（") + line.trimmed() + QStringLiteral("）");
    }
    return {};
}

} // namespace tw
