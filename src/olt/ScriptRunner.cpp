#include "olt/ScriptRunner.h"

#include "common/Gbk.h"
#include "olt/OltTexts.h"

#include <utility>

namespace tw {

namespace {

bool isBlankByte(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

QByteArrayView trimmedRight(QByteArrayView line) {
    while (!line.isEmpty() && isBlankByte(line.back()))
        line.chop(1);
    return line;
}

// Length of the prompt that `line` starts with ("name>", "name#", "name(mode)#",
// "name(diagnose)%%"), 0 when it starts with none.
qsizetype promptLength(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && !isBlankByte(line[i]) && line[i] != '#' && line[i] != '>' && line[i] != '(' &&
           line[i] != ')' && line[i] != ':')
        ++i;
    if (i == 0 || i == line.size()) return 0;
    if (line[i] == '(') {
        const qsizetype close = line.indexOf(')', i);
        if (close < 0) return 0;
        for (qsizetype j = i + 1; j < close; ++j)
            if (isBlankByte(line[j]) || line[j] == '(') return 0;
        i = close + 1;
        if (line.sliced(i).startsWith("%%")) return i + 2;
    }
    if (i < line.size() && (line[i] == '#' || line[i] == '>')) return i + 1;
    return 0;
}

// The bytes of a written line that its echo shows: no line end, no control bytes.
QByteArray echoOf(const QByteArray &bytes) {
    QByteArray out;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) out += c;
    return out;
}

bool isOptionsQuestion(QByteArrayView line) {
    return trimmedRight(line).trimmed().startsWith("{");
}

bool entersMode(const QString &command) {
    const QString c = command.trimmed();
    return c.startsWith(u"interface ") || c == u"btv" || c == u"diagnose";
}

const QString HomeNote = QStringLiteral("\r\n[控制台] 命令行停在了%1，已自动发送 quit 回到配置模式。\r\n");

bool isTransfer(const QString &command) {
    const QString c = command.trimmed();
    return c.startsWith(u"backup ") || c.startsWith(u"load ") || c.startsWith(u"ont-load ") ||
           c.startsWith(u"active configuration");
}

// The failure the OLT answers for a board that is not there or not of the kind the command needs.
bool isBoardFailure(const QString &failure) {
    for (const QString &text :
         {olt::WrongBoardType, olt::NoSuchBoard, olt::WrongBoardTypeEnglish, olt::NoSuchBoardEnglish})
        if (failure.contains(text)) return true;
    return false;
}

// The privileged prompt: the system name and "#", no mode in parentheses.
bool isPrivilegedPrompt(QByteArrayView prompt) {
    return prompt.endsWith('#') && !prompt.contains('(');
}

} // namespace

QList<std::pair<QString, QString>> scriptLines(const QString &script) {
    QList<std::pair<QString, QString>> out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (c != u'\r' && c != u'\n') continue;
        const qsizetype endLen = c == u'\r' && i + 1 < script.size() && script[i + 1] == u'\n' ? 2 : 1;
        out.append({script.mid(from, i - from), script.mid(i, endLen)});
        i += endLen - 1;
        from = i + 1;
    }
    if (from < script.size()) out.append({script.mid(from), QString()});
    return out;
}

bool ScriptRunner::isPrompt(QByteArrayView line) {
    const QByteArrayView t = trimmedRight(line);
    const qsizetype n = promptLength(t);
    return n > 0 && n == t.size();
}

bool ScriptRunner::isQuestion(QByteArrayView line) {
    const QByteArrayView t = trimmedRight(line);
    if (!t.endsWith(':')) return false;
    return t.endsWith("]:") || t.endsWith("}:") || t.contains("(y/n)");
}

ScriptRunner::ScriptRunner(Writer writer, QObject *parent) : QObject(parent), write_(std::move(writer)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ScriptRunner::onTimer);
}

int ScriptRunner::timeoutFor(const QString &command) const {
    return isTransfer(command) ? transferTimeoutMs_ : lineTimeoutMs_;
}

void ScriptRunner::run(const QString &script, ScriptDone done, RunOptions options) {
    enqueue(makeJob(script, std::move(done), options), false);
}

void ScriptRunner::runFirst(const QString &script, ScriptDone done, RunOptions options) {
    enqueue(makeJob(script, std::move(done), options), true);
}

void ScriptRunner::help(const QString &entry) {
    // What the operator asks about is where the operator is: no way home after it.
    Job job = makeJob(entry + u'?', {}, RunOptions{false, false});
    job.script = entry;
    job.help = true;
    enqueue(std::move(job), false);
}

std::deque<ScriptRunner::Line> ScriptRunner::linesOf(const QString &script) {
    std::deque<Line> lines;
    for (const auto &[text, end] : scriptLines(script)) {
        // Backspaces that erase a held entry are written; the line's text is what follows them.
        qsizetype erase = 0;
        while (erase < text.size() && text[erase] == u'\b')
            ++erase;
        lines.push_back({text.mid(erase), toGbk(text + end), !end.isEmpty()});
    }
    return lines;
}

ScriptRunner::Job ScriptRunner::makeJob(const QString &script, ScriptDone done, RunOptions options) {
    Job job;
    job.script = script;
    job.lines = linesOf(script);
    job.done = std::move(done);
    job.options = options;
    return job;
}

void ScriptRunner::enqueue(Job job, bool first) {
    if (first)
        queue_.push_front(std::move(job));
    else
        queue_.push_back(std::move(job));
    pump();
}

QByteArray ScriptRunner::prepared(const QString &text) {
    return toGbk(input_.prepare(text));
}

void ScriptRunner::setReady(bool ready) {
    ready_ = ready;
    if (!ready) {
        tail_.clear();
        lastPrompt_.clear();
        tailCounted_ = false;
        foreign_ = 0;
        deferred_.clear();
        sync_ = Sync::InStep;
        input_.clear(); // a new session holds nothing on its input line
    }
    pump();
}

void ScriptRunner::foreignLines(int lines) {
    foreign_ += lines;
    armTimer();
}

void ScriptRunner::writeForeign(const QString &text, int lines) {
    if (awaiting_ || answering_) {
        deferred_.emplace_back(text, lines);
        return;
    }
    writeForeignNow(text, lines);
    if (sync_ == Sync::Settling)
        armSettle();
    else
        armTimer();
}

void ScriptRunner::writeForeignNow(const QString &text, int lines) {
    if (!write_(prepared(text))) return;
    foreign_ += lines;
    // The prompt it is typed at (its echo goes on that line) is not its answer.
    if (isPrompt(tail_)) tailCounted_ = true;
}

void ScriptRunner::pump() {
    if (!ready_ || awaiting_ || foreign_ > 0 || holding_) return;
    // Foreign text that waited for the line in flight goes before the next line, never as the
    // answer to a question.
    if (!answering_ && !deferred_.empty()) {
        while (!deferred_.empty()) {
            const auto [text, lines] = deferred_.front();
            deferred_.pop_front();
            writeForeignNow(text, lines);
        }
        if (foreign_ > 0) {
            armTimer();
            return;
        }
    }
    if (sync_ == Sync::NeedBreak && (current_ || !queue_.empty())) startResync();
    if (sync_ != Sync::InStep) return;
    if (!current_) {
        if (queue_.empty()) {
            timer_.stop();
            return;
        }
        startJob();
    }
    writeNext();
}

void ScriptRunner::startJob() {
    current_ = std::make_unique<Job>(std::move(queue_.front()));
    queue_.pop_front();
    Job &job = *current_;
    // What a help left on the input line is continued or erased now, when the job's first line
    // goes: whatever ran since (a way home, a break) has changed it.
    const QString text = job.help ? input_.help(job.script) : input_.prepare(job.script);
    if (job.help || text != job.script) job.lines = linesOf(text);
}

void ScriptRunner::writeNext() {
    Job &job = *current_;
    if (job.lines.empty()) {
        const LineAnswer *failed = job.outcome.firstFailure();
        finishJob(failed ? ScriptOutcome::Failed : ScriptOutcome::Done, failed ? failed->failure : QString());
        return;
    }
    Line line = std::move(job.lines.front());
    job.lines.pop_front();
    // A line that answers a question belongs to the command that asked.
    if (!std::exchange(answering_, false)) job.command = line.text;
    if (!write_(line.bytes)) {
        job.lines.push_front(std::move(line));
        finishJob(ScriptOutcome::Interrupted, QStringLiteral("与OLT的连接已断开"));
        return;
    }
    awaiting_ = true;
    answer_.clear();
    echo_ = echoOf(line.bytes);
    // A help request leaves its entry (without the "?") on the input line after the prompt.
    held_ = line.terminated ? QString() : line.text.endsWith(u'?') ? line.text.chopped(1) : line.text;
    echoSeen_ = echo_.isEmpty();
    answerFrom_ = 0;
    scan_ = 0;
    lineStart_ = 0;
    atLineStart_ = tail_.isEmpty();
    lineTimeout_ = timeoutFor(job.command);
    job.outcome.lines.append({line.text, QString(), {}, {}});
    armTimer();
}

void ScriptRunner::received(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    const bool foreignFirst = !awaiting_ && foreign_ > 0;
    if (foreignFirst) takeForeign(bytes);

    // The stream's last line, for the prompt the CLI waits at.
    const qsizetype nl = bytes.lastIndexOf('\n');
    if (nl >= 0) {
        tail_ = bytes.sliced(nl + 1).toByteArray();
        tailCounted_ = false;
    } else {
        tail_ += bytes;
    }
    if (tail_.size() > 512) tail_ = " "; // no prompt is that long, and a blank rules one out
    if (isPrompt(tail_)) lastPrompt_ = trimmedRight(tail_).toByteArray();

    if (awaiting_) {
        answer_.append(bytes);
        scanAnswer();
    } else if (foreignFirst && foreign_ == 0) {
        pump();
    }
    if (sync_ == Sync::Settling && !awaiting_) {
        // The CLI answered the break: at its prompt it takes lines again. (Whatever else the break
        // brings, an empty line's prompt, comes before the next line's echo, which is looked for.)
        heardSince_ = true;
        if (isPrompt(tail_))
            settled();
        else
            armSettle();
    } else if (awaiting_ || foreign_ > 0) {
        armTimer();
    }
}

void ScriptRunner::scanAnswer() {
    if (!echoSeen_) {
        const qsizetype at = answer_.indexOf(echo_, std::max<qsizetype>(0, scan_ - echo_.size()));
        if (at < 0) {
            scan_ = answer_.size();
            return;
        }
        echoSeen_ = true;
        answerFrom_ = at + echo_.size();
        // The rest of the echo's line is no line start.
        const qsizetype nl = answer_.indexOf('\n', answerFrom_);
        lineStart_ = nl < 0 ? answer_.size() : nl + 1;
        scan_ = lineStart_;
        atLineStart_ = true;
    }
    for (;;) {
        const qsizetype nl = answer_.indexOf('\n', scan_);
        const bool eligible = lineStart_ >= answerFrom_ && (lineStart_ > 0 || atLineStart_);
        if (nl < 0) {
            scan_ = answer_.size();
            if (!eligible) return;
            const QByteArrayView tail = QByteArrayView(answer_).sliced(lineStart_);
            if (!held_.isEmpty()) {
                const qsizetype n = promptLength(tail);
                if (n > 0 && fromGbk(tail.sliced(n)).trimmed() == held_.trimmed())
                    lineAnswered(lineStart_, false);
                return;
            }
            if (isPrompt(tail))
                lineAnswered(lineStart_, false);
            else if (isQuestion(tail))
                lineAnswered(lineStart_, true);
            return;
        }
        // A whole line that starts with a prompt: the CLI waited there and went on.
        if (eligible && held_.isEmpty() &&
            promptLength(QByteArrayView(answer_).sliced(lineStart_, nl - lineStart_)) > 0) {
            lineAnswered(lineStart_, false);
            return;
        }
        lineStart_ = scan_ = nl + 1;
    }
}

void ScriptRunner::lineAnswered(qsizetype at, bool question) {
    Job &job = *current_;
    awaiting_ = false;
    timer_.stop();
    LineAnswer &answer = job.outcome.lines.back();
    answer.command = job.command;
    answer.answer = answer_.mid(answerFrom_, std::max<qsizetype>(0, at - answerFrom_));
    answer.failure = answerFailure(fromGbk(
        untilNul(QByteArrayView(answer.answer).first(std::min<qsizetype>(answer.answer.size(), 4096)))));
    // The OLT's own answer, not the echo of what was typed: the CLI is sent back to configuration
    // mode once the script has ended.
    if (isBoardFailure(answer.failure)) job.boardFailed = true;
    const QByteArray questionLine = answer_.sliced(at);
    answer_.clear();

    if (question) {
        // The script's next line answers it; a "{ <cr>|… }" choice before another command, or a
        // question the script has no answer for, gets Enter (the command's default, so that the
        // CLI comes back to its prompt). An unanswered question is no success: whatever it asked
        // about was not done, and the script fails with the question as the OLT put it.
        const bool options = isOptionsQuestion(questionLine);
        const bool nextIsCommand = !job.lines.empty() && !job.lines.front().text.trimmed().isEmpty();
        if (job.lines.empty() && !options && answer.failure.isEmpty())
            answer.failure = fromGbk(untilNul(questionLine)).trimmed();
        if (job.lines.empty() || (nextIsCommand && options))
            job.lines.push_front({QString(), QByteArrayLiteral("\r\n"), true});
        answering_ = true;
        pump();
        return;
    }
    if (answer.failed() && (job.options.stopAtFailure || entersMode(answer.command))) {
        finishJob(ScriptOutcome::Failed, answer.failure);
        return;
    }
    pump();
}

void ScriptRunner::finishJob(ScriptOutcome::Status status, const QString &reason) {
    std::unique_ptr<Job> job = std::move(current_);
    awaiting_ = answering_ = false;
    timer_.stop();
    job->outcome.status = status;
    job->outcome.reason = reason;
    job->outcome.skipped = int(job->lines.size());
    job->outcome.byOperator = status == ScriptOutcome::Interrupted && reason == olt::OperatorBreakReason;
    // A line with no answer leaves the CLI anywhere: before anything else goes (what the owner
    // starts from its callback included) it is brought back to a prompt.
    const bool lost = status == ScriptOutcome::TimedOut;
    if (lost) sync_ = Sync::NeedBreak;
    const bool home =
        job->options.homeMode && (status == ScriptOutcome::Done || status == ScriptOutcome::Failed);
    // What the owner starts from its callback waits until the CLI is home again.
    holding_ = true;
    if (job->done) job->done(job->outcome);
    holding_ = false;
    if (job->boardFailed) queueInternal(olt::BackToConfig, false);
    if (home) goHome();
    if (lost && sync_ == Sync::NeedBreak) startResync();
    pump();
}

void ScriptRunner::queueInternal(const QString &script, bool homeMode) {
    Job job = makeJob(script, {}, RunOptions{true, homeMode});
    job.internal = true;
    queue_.push_front(std::move(job));
}

bool ScriptRunner::goHome() {
    // An interface, profile or btv mode: "(config-…)#". The diagnose view is left by its page.
    const qsizetype open = lastPrompt_.indexOf("(config-");
    if (open < 0 || !lastPrompt_.endsWith(")#")) return false;
    emit consoleNote(HomeNote.arg(fromGbk(lastPrompt_.sliced(open))));
    queueInternal(QStringLiteral("quit\r\n"), true); // again until configuration mode
    return true;
}

void ScriptRunner::startResync() {
    sync_ = Sync::Settling;
    settleAnswered_ = heardSince_ = false;
    foreign_ = 0; // the rest comes to rest with the CLI
    emit consoleNote(olt::ResyncNote);
    if (!(breakAtPager && breakAtPager(true))) write_(prepared(olt::BreakKey));
    armSettle();
}

void ScriptRunner::armSettle() {
    timer_.start(heardSince_ && isQuestion(tail_) ? QuietMs : resyncTimeoutMs_);
}

void ScriptRunner::settled() {
    sync_ = Sync::InStep;
    foreign_ = 0;
    if (!goHome() && isPrivilegedPrompt(lastPrompt_) && isPrompt(tail_)) {
        emit consoleNote(olt::RestoreConfigurationNote);
        queueInternal(olt::RestoreConfiguration, false);
    }
    pump();
}

bool ScriptRunner::breakOutput(const QString &keys) {
    if (!ready_) return false;
    const bool typed = !(breakAtPager && breakAtPager(keys.isEmpty()));
    if (typed) write_(prepared(keys.isEmpty() ? olt::BreakKey : keys));
    // Nothing of ours goes until the CLI answers the break with a prompt.
    sync_ = Sync::Settling;
    settleAnswered_ = heardSince_ = false;
    foreign_ = 0;
    if (current_) finishJob(ScriptOutcome::Interrupted, olt::OperatorBreakReason);
    armSettle();
    return typed;
}

void ScriptRunner::takeForeign(QByteArrayView bytes) {
    // Each line that starts with a prompt answered one foreign line, and so does a prompt the
    // stream ends at.
    qsizetype from = 0;
    QByteArray line = tail_;
    bool counted = tailCounted_;
    for (;;) {
        const qsizetype nl = bytes.indexOf('\n', from);
        if (nl < 0) {
            line += bytes.sliced(from);
            if (!counted && foreign_ > 0 && (isPrompt(line) || isQuestion(line))) {
                --foreign_;
                tailCounted_ = true;
            }
            return;
        }
        line += bytes.sliced(from, nl - from);
        if (!counted && foreign_ > 0 && promptLength(line) > 0) --foreign_;
        counted = false;
        tailCounted_ = false;
        line.clear();
        from = nl + 1;
    }
}

void ScriptRunner::armTimer() {
    const QByteArrayView tail = tail_;
    const bool atInput = isPrompt(tail) || isQuestion(tail);
    const int limit = awaiting_ ? lineTimeout_ : lineTimeoutMs_;
    timer_.start(atInput ? std::min(QuietMs, limit) : limit);
}

void ScriptRunner::onTimer() {
    const bool atInput = isPrompt(tail_) || isQuestion(tail_);
    if (awaiting_) {
        if (atInput && echoSeen_) {
            // Echoed, and the CLI waits with a prompt this side does not recognise as the answer's
            // end (a help's entry shown otherwise): what came is the answer.
            lineAnswered(std::max(answerFrom_, answer_.size() - tail_.size()), isQuestion(tail_));
            return;
        }
        // The CLI waits at a prompt that came after the line was written, without its echo: the
        // line never reached the command line as written (a pager or a question took it), and
        // what came is no answer to it. (Real OLTs echo a line whole, however long, on one line.)
        if (atInput && !answer_.isEmpty()) {
            finishJob(ScriptOutcome::TimedOut, current_->outcome.lines.back().line);
            return;
        }
        if (atInput && QuietMs < lineTimeout_) { // the quiet time ran out: the rest of the time-out is left
            timer_.start(lineTimeout_ - QuietMs);
            return;
        }
        finishJob(ScriptOutcome::TimedOut, current_->outcome.lines.back().line);
        return;
    }
    if (sync_ == Sync::Settling) {
        if (heardSince_ && isQuestion(tail_) && !std::exchange(settleAnswered_, true)) {
            write_(QByteArrayLiteral("\r\n")); // its default, as for a question no script answers
            armSettle();
        } else {
            // The CLI does not come back: what waits ends now, and the next script tries again.
            sync_ = Sync::NeedBreak;
            std::deque<Job> jobs = std::move(queue_);
            queue_.clear();
            for (Job &job : jobs) {
                if (job.internal) continue;
                job.outcome.status = ScriptOutcome::TimedOut;
                job.outcome.reason = olt::NoPromptReason;
                job.outcome.skipped = int(job.lines.size());
                holding_ = true;
                if (job.done) job.done(job.outcome);
                holding_ = false;
            }
            pump();
        }
        return;
    }
    if (foreign_ > 0) {
        foreign_ = 0;
        pump();
    }
}

void ScriptRunner::interruptAll(const QString &why) {
    timer_.stop();
    awaiting_ = answering_ = false;
    foreign_ = 0;
    deferred_.clear();
    sync_ = Sync::InStep;
    std::deque<Job> jobs = std::move(queue_);
    queue_.clear();
    if (current_) jobs.push_front(std::move(*std::exchange(current_, nullptr)));
    for (Job &job : jobs) {
        if (job.internal) continue;
        job.outcome.status = ScriptOutcome::Interrupted;
        job.outcome.reason = why;
        job.outcome.skipped = int(job.lines.size());
        if (job.done) job.done(job.outcome);
    }
}

} // namespace tw
