/*
 * Turns a script's outcome, line by line, into an operation's result. stepsOf groups the written
 * lines into steps, each a command together with the lines that answered its questions, and drops
 * mode-changing lines. resultOf then sorts the steps into done and undone, asks classifyAnswer
 * whether each failed step's answer shows a partial tally, and maps the outcome's status to an
 * OpStatus. statusText and resultLine render that result as a short Chinese line for people.
 */
#include "common/OpResult.h"

#include "common/AnswerClass.h"

namespace tw {

namespace {

// Lines that move the CLI between modes or answer nothing of their own: they are how a step is
// reached, not a step.
bool isModeLine(const QString &line) {
    const QString t = line.trimmed();
    // A blank line also counts here, so empty lines never become steps.
    return t.isEmpty() || t.startsWith(u"interface ") || t == u"quit" || t == u"config" || t == u"btv" ||
           t == u"diagnose" || t == u"enable" || t == u"return";
}

// One command and the lines that answered its questions.
struct Step {
    QString command;
    QString answer;
    QString failure;
};

QList<Step> stepsOf(const ScriptOutcome &o) {
    QList<Step> steps;
    for (const LineAnswer &l : o.lines) {
        // A line belongs to the current step when its command is that step's command but its own
        // text differs, as with the "y" typed in answer to the step's question.
        const bool answersQuestion = !steps.isEmpty() && l.command == steps.back().command && l.line != l.command;
        if (!answersQuestion) {
            // Mode lines are dropped only when they open a step. An answer line is kept even if
            // its text happens to read like a mode line.
            if (isModeLine(l.line)) continue;
            steps.append({l.line.trimmed(), {}, {}});
        }
        if (steps.isEmpty()) continue;
        steps.back().answer += l.text();
        // Only a step's first failure is kept; the answers of all its lines are joined for
        // classifyAnswer.
        if (steps.back().failure.isEmpty() && l.failed()) steps.back().failure = l.failure;
    }
    return steps;
}

} // namespace

OpResult OpResult::notSent() {
    OpResult r;
    r.status = OpStatus::NotSent;
    return r;
}

OpResult OpResult::invalid(const QString &why) {
    OpResult r;
    r.status = OpStatus::Invalid;
    r.oltText = why;
    return r;
}

OpResult resultOf(const ScriptOutcome &outcome) {
    OpResult r;
    r.outcome = outcome;
    const QList<Step> steps = stepsOf(outcome);
    int partial = 0, failed = 0;
    QString firstPartial;
    for (const Step &s : steps) {
        if (s.failure.isEmpty()) {
            r.done << s.command;
            continue;
        }
        r.undone << s.command + QStringLiteral("：") + s.failure;
        // A failed step whose answer shows a tally with some successes counts as partial; every
        // other failed step counts as failed.
        if (classifyAnswer(s.answer).kind == AnswerClass::Partial) {
            ++partial;
            if (firstPartial.isEmpty()) firstPartial = s.failure;
        } else {
            ++failed;
        }
    }
    switch (outcome.status) {
    case ScriptOutcome::Done:
        r.status = OpStatus::Done;
        break;
    case ScriptOutcome::Failed:
        // A tally short of its count, or independent steps of which some went through.
        if (partial > 0 || !r.done.isEmpty())
            r.status = OpStatus::Partial;
        else
            r.status = OpStatus::Refused;
        // The first partial step's text is used only when no step failed outright; otherwise the
        // outcome's reason is used, and failing that, the first failed line's text.
        r.oltText = failed == 0 && !firstPartial.isEmpty() ? firstPartial : outcome.reason;
        if (r.oltText.isEmpty() && outcome.firstFailure()) r.oltText = outcome.firstFailure()->failure;
        break;
    case ScriptOutcome::Interrupted:
        r.status = outcome.byOperator ? OpStatus::Interrupted : OpStatus::LinkLost;
        r.oltText = outcome.reason;
        break;
    case ScriptOutcome::TimedOut:
        r.status = OpStatus::TimedOut;
        r.oltText = outcome.reason;
        break;
    }
    // Lines that were never sent are listed last in undone, as a count.
    if (r.status != OpStatus::Done && outcome.skipped > 0)
        r.undone << QStringLiteral("未发送的命令：%1 行").arg(outcome.skipped);
    return r;
}

QString statusText(OpStatus status) {
    switch (status) {
    case OpStatus::Done:
        return QStringLiteral("完成");
    case OpStatus::Refused:
        return QStringLiteral("OLT拒绝");
    case OpStatus::Partial:
        return QStringLiteral("部分完成");
    case OpStatus::TimedOut:
        return QStringLiteral("OLT无应答");
    case OpStatus::LinkLost:
        return QStringLiteral("连接已断开");
    case OpStatus::Interrupted:
        return QStringLiteral("已中断");
    case OpStatus::NotSent:
        return QStringLiteral("未发送（OLT未连接）");
    case OpStatus::Invalid:
        return QStringLiteral("输入有误");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString resultLine(const OpResult &result) {
    QString line = statusText(result.status);
    // A Done result shows only its status word. Other results add the OLT's text, and a Partial
    // result also lists what was left undone.
    if (result.ok()) return line;
    if (!result.oltText.isEmpty()) line += QStringLiteral("：") + result.oltText;
    if (result.status == OpStatus::Partial && !result.undone.isEmpty())
        line += QStringLiteral("；未完成：") + result.undone.join(QStringLiteral("；"));
    return line;
}

} // namespace tw
