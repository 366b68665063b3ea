/*
 * Implements the test doubles behind the flow tests: a sink that records each script as GBK bytes
 * and either answers a run at once with a default ScriptOutcome or holds it until the test
 * answers, an outcome builder that splits a script into CRLF lines, attaches scripted OLT answers
 * by prefix and stops where the runner would, an operator that records every box before popping
 * the next scripted answer, and a temporary run directory for files. Held runs are answered oldest
 * first through outcomeOf, so a test calls run, then answer, in that order.
 */
#include "TestDoubles.h"

#include "common/Gbk.h"

#include <QFile>
#include <stdexcept>

namespace tw::test {

bool RecordingSink::send(const QString &script) {
    // A disconnected sink records nothing and reports failure, which is how tests check that
    // nothing was written after a lost connection.
    if (!connected) return false;
    writes.append(toGbk(script));
    return true;
}

bool RecordingSink::run(const QString &script, ScriptDone done, RunOptions options) {
    // A run goes through send first, so a disconnected sink neither records, holds nor calls
    // `done`.
    if (!send(script)) return false;
    if (holdRuns)
        held.append({script, std::move(done), options});
    else if (done)
        done(ScriptOutcome{});
    return true;
}

void RecordingSink::answer(const QList<std::pair<QString, QString>> &answers, ScriptOutcome::Status status) {
    // With nothing held the call does nothing, which lets answerAll loop until the queue is empty.
    if (held.isEmpty()) return;
    // Taken off the queue before `done` runs: `done` may start the next step, whose held script is
    // appended behind the rest rather than answered here.
    const Held h = held.takeFirst();
    if (h.done) h.done(outcomeOf(h.script, answers, status, h.options));
}

ScriptOutcome outcomeOf(const QString &script, const QList<std::pair<QString, QString>> &answers,
                        ScriptOutcome::Status status, RunOptions options) {
    ScriptOutcome out;
    QString command;
    // A script ending in "\r\n" gives a trailing empty line; it still gets an entry, keeps the
    // previous command and, through the isEmpty check, never matches a prefix.
    const QStringList lines = script.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Blank lines and the "y" to a question keep the command they follow: in "vlan 100
        // smart\r\ny\r\n" the "y" line is credited to "vlan 100 smart".
        if (!line.trimmed().isEmpty() && line != QStringLiteral("y")) command = line;
        LineAnswer a{line, command, {}, {}};
        // Every key is tried; when several prefixes match one line, the last in the list wins.
        for (const auto &[prefix, text] : answers)
            if (!line.isEmpty() && line.startsWith(prefix)) a.answer = toGbk(text);
        a.failure = answerFailure(a.text());
        out.lines.append(a);
        // As the runner does: nothing after a failed line of a dependent script, or after a failed
        // mode entry whose lines were meant for that mode.
        const QString c = command.trimmed();
        const bool entersMode = c.startsWith(u"interface ") || c == u"btv" || c == u"diagnose";
        if (a.failed() && (options.stopAtFailure || entersMode)) {
            // Counts the lines after this one: with 5 lines failing at index 1, 5 - 1 - 1 = 3 are
            // skipped.
            out.skipped = int(lines.size() - i - 1);
            break;
        }
    }
    out.status = status;
    // Done turns into Failed with the first failing line's text as reason; Interrupted keeps its
    // status but gets the fixed disconnect reason.
    if (status == ScriptOutcome::Done && out.firstFailure()) {
        out.status = ScriptOutcome::Failed;
        out.reason = out.firstFailure()->failure;
    }
    if (status == ScriptOutcome::Interrupted) out.reason = QStringLiteral("与OLT的连接已断开");
    return out;
}

bool ScriptedOperator::nextBool() {
    // agreeWith holding any value, even an empty string, makes every unscripted question a Yes.
    if (answers.empty() && agreeWith) return true;
    if (!answers.empty() && std::holds_alternative<Escape>(answers.front())) {
        answers.pop_front();
        return false; // a plain Yes/No box: Esc presses No
    }
    // A text answer at the front, or an empty script without agreeWith, throws, so a test fails on
    // any question it did not expect.
    if (answers.empty() || !std::holds_alternative<bool>(answers.front()))
        throw std::logic_error("unexpected question: no yes/no answer scripted");
    const bool yes = std::get<bool>(answers.front());
    answers.pop_front();
    return yes;
}

bool ScriptedOperator::askYesNo(const QString &text, const QString &title, BoxIcon icon) {
    boxes.append({Box::YesNo, text, title, icon, {}});
    return nextBool();
}

std::optional<bool> ScriptedOperator::askYesNoOrEscape(const QString &text, const QString &title, BoxIcon icon,
                                                       bool yesByDefault) {
    boxes.append({Box::YesNo, text, title, icon, {}, yesByDefault});
    // Only here does Escape come back as nullopt, letting the caller tell it apart from No.
    if (!answers.empty() && std::holds_alternative<Escape>(answers.front())) {
        answers.pop_front();
        return std::nullopt;
    }
    return nextBool();
}

bool ScriptedOperator::askOkCancel(const QString &text, const QString &title, BoxIcon icon) {
    boxes.append({Box::OkCancel, text, title, icon, {}});
    return nextBool();
}

bool ScriptedOperator::askDestructive(const QString &text, const QString &title, BoxIcon icon,
                                      QuestionButtons buttons) {
    // Recorded with the box kind its buttons give and flagged, so tests can tell it from a plain
    // question.
    Box box{buttons == QuestionButtons::YesNo ? Box::YesNo : Box::OkCancel, text, title, icon, {}};
    box.destructive = true;
    boxes.append(box);
    return nextBool();
}

std::optional<QString> ScriptedOperator::askText(const QString &prompt, const QString &title,
                                                 const QString &initial) {
    boxes.append({Box::Input, prompt, title, BoxIcon::None, initial});
    return nextText();
}

std::optional<QString> ScriptedOperator::askOpenFile(const QString &title, const QString &directory,
                                                     const QStringList &filters) {
    // The filters become the box text and the folder its initial value, so a test compares a file
    // dialog like an input box.
    boxes.append({Box::OpenFile, filters.join(QStringLiteral(";;")), title, BoxIcon::None, directory});
    return nextText();
}

std::optional<QString> ScriptedOperator::nextText() {
    if (answers.empty() && agreeWith) return agreeWith;
    if (answers.empty() || !std::holds_alternative<std::optional<QString>>(answers.front()))
        throw std::logic_error("unexpected input box: no text answer scripted");
    std::optional<QString> text;
    // Swapping moves the text out of the front variant before it is popped; a scripted Cancel
    // comes back as nullopt.
    text.swap(std::get<std::optional<QString>>(answers.front()));
    answers.pop_front();
    return text;
}

void ScriptedOperator::notice(const QString &text, const QString &title, BoxIcon icon) {
    boxes.append({Box::Notice, text, title, icon, {}});
}

QByteArray TempRunDir::readFile(const QString &name) const {
    QFile f(dir.path() + QLatin1Char('/') + name);
    // A file that is absent or unreadable reads as empty bytes, so a log that was never written
    // compares equal to an empty string.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void TempRunDir::writeFile(const QString &name, const QByteArray &bytes) const {
    QFile f(dir.path() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write test file");
    f.write(bytes);
}

} // namespace tw::test

namespace tw::test {
void TempRunDir::writeConfig(const QString &text) const {
    // Encoded with toGbk before writing.
    writeFile(QStringLiteral("config.ini"), toGbk(text));
}
} // namespace tw::test
