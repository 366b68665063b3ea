/*
 * Connects operations to the window. runScript and startOperation send work through the page's
 * sink and tell the operator at once when it cannot go. tellResult turns a later result into a log
 * line, a notice and a status report, and sendLogNotify chains runScript with tellResult.
 * startOperation relies on runOperation calling `done` before it returns for Invalid and NotSent,
 * so the same call can both notify the operator and return false.
 */
#include "common/PageContext.h"

#include "common/ActivityLog.h"
#include "common/CommandSink.h"
#include "common/InputCheck.h"
#include "common/Operator.h"

namespace tw {

QString outcomeLogLine(const QString &logText, const ScriptOutcome &outcome) {
    if (outcome.ok()) return logText;
    // For example, logText "  复位系统" with the summary "已中断：x" becomes "   未完成：复位系统（已中断：x）", because
    // the text is trimmed before it is wrapped.
    return QStringLiteral("   未完成：") + logText.trimmed() + QStringLiteral("（") + outcome.summary() + QStringLiteral("）");
}

QString resultLogLine(const QString &logText, const OpResult &result) {
    if (result.ok()) return logText;
    return QStringLiteral("   未完成：") + logText.trimmed() + QStringLiteral("（") + resultLine(result) +
           QStringLiteral("）");
}

bool runScript(PageContext &c, const QString &script, OpDone done, RunOptions options) {
    const bool sent = c.sink.run(
        script, [done = std::move(done)](const ScriptOutcome &outcome) { if (done) done(resultOf(outcome)); },
        options);
    // Only the not-sent case is told here; `done` was moved into the sink's lambda, so when
    // nothing went it is never called.
    if (!sent) c.op.notice(NotConnectedNotice, ErrorBoxTitle, BoxIcon::Error);
    return sent;
}

bool startOperation(PageContext &c, const OpSpec &spec, const OpRequest &request, OpDone done) {
    OpEnv env{c.sink, c.settings, c.shared};
    // NotSent and Invalid come back before runOperation returns; a real result comes later.
    auto went = std::make_shared<bool>(true);
    PageContext *context = &c;
    runOperation(env, spec, request, [went, context, done = std::move(done)](const OpResult &r) {
        if (r.status == OpStatus::NotSent || r.status == OpStatus::Invalid) {
            *went = false;
            if (r.status == OpStatus::NotSent)
                context->op.notice(NotConnectedNotice, ErrorBoxTitle, BoxIcon::Error);
            else
                context->op.notice(r.oltText, ErrorBoxTitle, BoxIcon::Warning);
            return;
        }
        if (done) done(r);
    });
    return *went;
}

void tellResult(PageContext &c, const OpResult &result, const QString &logText, const QString &notice,
                const QString &noticeTitle) {
    // Results that never reached the OLT were already told where they were refused, so nothing is
    // logged or shown for them here.
    if (result.status == OpStatus::NotSent || result.status == OpStatus::Invalid) return;
    if (!logText.isEmpty()) c.log.write(resultLogLine(logText, result));
    if (result.ok()) {
        if (!notice.isEmpty()) c.op.notice(notice, noticeTitle.isEmpty() ? DefaultBoxTitle : noticeTitle);
        return;
    }
    const QString what = QStringLiteral("命令未完成：") + resultLine(result);
    // The failure reaches the status bar even when no notice was asked for; the warning box
    // appears only when one was.
    if (c.report) c.report(what);
    if (!notice.isEmpty()) c.op.notice(what, ErrorBoxTitle, BoxIcon::Warning);
}

bool sendLogNotify(PageContext &c, const QString &script, const QString &logText, const QString &notice,
                   const QString &noticeTitle, RunOptions options) {
    // The context outlives every script it starts: the session owns both.
    PageContext *context = &c;
    return runScript(
        c, script,
        [context, logText, notice, noticeTitle](const OpResult &r) {
            tellResult(*context, r, logText, notice, noticeTitle);
        },
        options);
}

} // namespace tw
