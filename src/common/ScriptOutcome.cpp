/*
 * Reads a script's outcome: each line's answer is decoded from GBK up to any NUL, failures are
 * found by scanning the lines in order, and summary builds the short text that log lines and
 * status messages show for each way a script can end.
 */
#include "common/ScriptOutcome.h"

#include "common/AnswerClass.h"
#include "common/Gbk.h"

namespace tw {

QString LineAnswer::text() const {
    return fromGbk(untilNul(answer));
}

const LineAnswer *ScriptOutcome::firstFailure() const {
    for (const LineAnswer &l : lines)
        if (l.failed()) return &l;
    return nullptr;
}

QString ScriptOutcome::answerTo(QStringView command) const {
    for (const LineAnswer &l : lines)
        if (l.line.startsWith(command)) return l.text();
    return {};
}

QString ScriptOutcome::allText() const {
    QString out;
    for (const LineAnswer &l : lines)
        out += l.text();
    return out;
}

QString ScriptOutcome::summary() const {
    switch (status) {
    case Done:
        return {};
    case Failed: {
        const LineAnswer *f = firstFailure();
        // If no line carries a failure text, the outcome's own reason is used instead.
        return f ? f->command.trimmed() + QStringLiteral("：") + f->failure : reason;
    }
    case Interrupted:
        return QStringLiteral("已中断：") + reason;
    case TimedOut:
        return QStringLiteral("OLT无应答：") + reason;
    }
    return reason;
}

QString answerFailure(QStringView answer) {
    const AnswerClass c = classifyAnswer(answer);
    // Any class other than Ok yields its text, so callers only need to test the result for
    // emptiness.
    return c.kind == AnswerClass::Ok ? QString() : c.text;
}

} // namespace tw
