/*
 * Splits a configuration script into steps and sends them one at a time, so a failure inside a
 * mode holds back only that mode. templateSteps tags each line as a plain command, a mode entry, a
 * line of the mode, its commit or its quit. TemplateRunner waits for each step's answer before
 * sending the next, and its failure flags decide which later steps are skipped. At the end, or
 * when the run is cut short, finish folds every step's outcome into one OpResult with a text
 * summary.
 */
#include "wizards/TemplateRun.h"

#include "common/CommandSink.h"

#include <memory>
#include <optional>
#include <utility>

namespace tw {

namespace {

// A line opens a mode when it starts with one of these prefixes, each with its trailing space, or
// is exactly btv; templateSteps asks this only outside a mode.
bool entersMode(const QString &line) {
    for (const char16_t *mode : {u"ont-lineprofile ", u"ont-srvprofile ", u"multicast-vlan ",
                                 u"vlan service-profile ", u"interface "})
        if (line.startsWith(QStringView(mode))) return true;
    return line == u"btv";
}

// A cut-short step shows the status of the whole cut (timeout, lost link or interruption) rather
// than a text of its own.
QString stepStatusText(StepOutcome::Status s, OpStatus cut) {
    switch (s) {
    case StepOutcome::Done:
        return QStringLiteral("完成");
    case StepOutcome::Refused:
        return QStringLiteral("OLT拒绝");
    case StepOutcome::NotSent:
        return QStringLiteral("未发送");
    case StepOutcome::NotCommitted:
        return QStringLiteral("未提交");
    case StepOutcome::CutShort:
        break;
    }
    return statusText(cut);
}

// Held through shared_ptr: each pending answer callback holds a reference, which keeps the runner
// alive after runTemplate returns until the run has ended.
class TemplateRunner : public std::enable_shared_from_this<TemplateRunner> {
  public:
    TemplateRunner(CommandSink &sink, QList<TemplateStep> steps, OpDone done)
        : sink_(sink), steps_(std::move(steps)), done_(std::move(done)) {}

    // Sends the next step that is due; false when the very first could not go.
    bool go() {
        while (at_ < steps_.size()) {
            const TemplateStep &s = steps_[at_];
            if (s.kind == TemplateStep::Enter) mode_ = s.command;
            const std::optional<StepOutcome> skipped = skipOf(s);
            if (skipped) {
                // A skip with an empty command, such as the commit or quit after a refused entry,
                // adds no row to the summary.
                if (!skipped->command.isEmpty()) outcomes_.append(*skipped);
                leaveIfLast(s);
                ++at_;
                continue;
            }
            // True for a plain command and a quit, the two kinds that leave the console outside
            // any mode once they have run.
            const bool home = s.kind == TemplateStep::Command || s.kind == TemplateStep::Leave;
            auto self = shared_from_this();
            // A sink that answers at once runs the next step before run() returns.
            const bool first = !std::exchange(sentAny_, true);
            if (sink_.run(s.text, [self](const ScriptOutcome &o) { self->answered(o); }, RunOptions{true, home}))
                return true;
            // If even the first step cannot go, nothing was sent and done is never called; a later
            // send that fails ends the run as a lost link and does report.
            if (first) return false;
            cut(OpStatus::LinkLost, QStringLiteral("与OLT的连接已断开"));
            return true;
        }
        finish();
        return true;
    }

  private:
    // Why a step is not sent; nullopt when it is due. An empty command: left out of the summary.
    std::optional<StepOutcome> skipOf(const TemplateStep &s) const {
        switch (s.kind) {
        case TemplateStep::Command:
        case TemplateStep::Enter:
            return std::nullopt;
        case TemplateStep::Part:
            if (!enterFailure_.isEmpty()) return StepOutcome{StepOutcome::NotSent, s.command, enterFailure_};
            if (!partFailure_.isEmpty())
                return StepOutcome{StepOutcome::NotSent, s.command, QStringLiteral("前一步失败：") + partFailure_};
            return std::nullopt;
        case TemplateStep::Commit:
            if (!enterFailure_.isEmpty()) return StepOutcome{};
            // Example: in a mode whose second line was refused, the third line is recorded as
            // NotSent with that reason, and the commit is not sent but recorded as NotCommitted
            // under the mode's command.
            if (!partFailure_.isEmpty()) return StepOutcome{StepOutcome::NotCommitted, mode_, partFailure_};
            return std::nullopt;
        case TemplateStep::Leave:
            // A mode never entered is not left: "quit" would leave configuration mode.
            if (!enterFailure_.isEmpty()) return StepOutcome{};
            return std::nullopt;
        }
        return std::nullopt;
    }

    void leaveIfLast(const TemplateStep &s) {
        if (s.kind != TemplateStep::Leave) return;
        enterFailure_.clear();
        partFailure_.clear();
    }

    void answered(const ScriptOutcome &o) {
        const TemplateStep &s = steps_[at_];
        all_.lines += o.lines;
        // A timeout, an operator stop or a lost link ends the whole run: this step is marked
        // CutShort and every later step NotSent.
        if (o.cutShort()) {
            const OpStatus how = o.status == ScriptOutcome::TimedOut ? OpStatus::TimedOut
                                 : o.byOperator                      ? OpStatus::Interrupted
                                                                     : OpStatus::LinkLost;
            outcomes_.append({StepOutcome::CutShort, s.command, o.reason});
            ++at_;
            return cut(how, o.reason);
        }
        const LineAnswer *failed = o.firstFailure();
        const QString why = failed ? failed->failure : QString();
        // A commit is named together with its mode, since every mode commits with the same word.
        const QString named = s.kind == TemplateStep::Commit ? QStringLiteral("commit（") + mode_ + u'）' : s.command;
        if (!failed) {
            if (s.kind != TemplateStep::Leave) outcomes_.append({StepOutcome::Done, named, {}});
        } else {
            outcomes_.append({StepOutcome::Refused, named, why});
            // A refused plain command, commit or quit is listed but sets no flag, so the steps
            // after it still go.
            if (s.kind == TemplateStep::Enter) enterFailure_ = QStringLiteral("未能进入：") + s.command;
            if (s.kind == TemplateStep::Part) partFailure_ = s.command + QStringLiteral("：") + why;
        }
        leaveIfLast(s);
        ++at_;
        // The next step is sent from inside this answer; its return value is not needed because a
        // failed send there ends the run through cut.
        go();
    }

    // The rest is not sent: an operation cut short leaves nothing to run later.
    void cut(OpStatus how, const QString &reason) {
        cut_ = how;
        cutReason_ = reason;
        for (; at_ < steps_.size(); ++at_)
            if (steps_[at_].kind != TemplateStep::Leave)
                outcomes_.append({StepOutcome::NotSent, steps_[at_].command, statusText(how)});
        finish();
    }

    void finish() {
        OpResult r;
        r.outcome = all_;
        QString firstRefusal;
        bool anyFailed = false;
        QStringList summary;
        for (const StepOutcome &s : outcomes_) {
            const QString status = stepStatusText(s.status, cut_);
            r.rows.append({status, s.command, s.why});
            summary << status + QStringLiteral("：") + s.command +
                           (s.why.isEmpty() ? QString() : QStringLiteral("（") + s.why + QStringLiteral("）"));
            if (s.status == StepOutcome::Done) {
                r.done << s.command;
                continue;
            }
            anyFailed = true;
            r.undone << s.command + (s.why.isEmpty() ? QString() : QStringLiteral("：") + s.why);
            if (s.status == StepOutcome::Refused && firstRefusal.isEmpty()) firstRefusal = s.why;
        }
        r.values.insert(QStringLiteral("summary"), summary.join(u'\n'));
        // Example: an entry done, a line refused, then an uncommitted commit gives Partial with
        // the refusal's reason; with no Done row at all it would be Refused.
        if (cut_ != OpStatus::Done) {
            r.status = cut_;
            r.oltText = cutReason_;
            r.outcome.status = cut_ == OpStatus::TimedOut ? ScriptOutcome::TimedOut : ScriptOutcome::Interrupted;
        } else if (!anyFailed) {
            r.status = OpStatus::Done;
        } else {
            r.status = r.done.isEmpty() ? OpStatus::Refused : OpStatus::Partial;
            r.oltText = firstRefusal;
            r.outcome.status = ScriptOutcome::Failed;
            r.outcome.reason = firstRefusal;
        }
        if (done_) done_(r);
    }

    CommandSink &sink_;
    QList<TemplateStep> steps_;
    OpDone done_;
    qsizetype at_ = 0;
    bool sentAny_ = false;
    QString mode_;         // the last mode entered, as its command
    QString enterFailure_; // the mode was refused: none of its lines go
    QString partFailure_;  // a line of the mode failed: the rest and its commit wait
    QList<StepOutcome> outcomes_;
    ScriptOutcome all_;
    OpStatus cut_ = OpStatus::Done;
    QString cutReason_;
};

} // namespace

// Example: "\r\nvlan service-profile profile-id 1\r\nundo x\r\ny\r\ncommit\r\nquit\r\n" gives an
// Enter whose text carries the blank line, a Part "undo x" whose text also carries the y, a Commit
// and a Leave.
QList<TemplateStep> templateSteps(const QString &script) {
    QList<TemplateStep> steps;
    QString pending; // blank lines, sent before the next command
    bool inMode = false;
    qsizetype from = 0;
    while (from < script.size()) {
        const qsizetype end = script.indexOf(QStringLiteral("\r\n"), from);
        const qsizetype next = end < 0 ? script.size() : end + 2;
        const QString whole = script.mid(from, next - from);
        const QString line = whole.trimmed();
        from = next;
        if (line.isEmpty()) {
            pending += whole;
            continue;
        }
        // The answer to the question of the line before it.
        if (line == u"y" && pending.isEmpty() && !steps.isEmpty()) {
            steps.back().text += whole;
            continue;
        }
        TemplateStep s{TemplateStep::Command, line, pending + whole};
        pending.clear();
        // No new mode is recognised inside a mode, so an entry line there counts as a part of the
        // current mode.
        if (inMode) {
            s.kind = line == u"quit"     ? TemplateStep::Leave
                     : line == u"commit" ? TemplateStep::Commit
                                         : TemplateStep::Part;
            inMode = s.kind != TemplateStep::Leave;
        } else if (entersMode(line)) {
            s.kind = TemplateStep::Enter;
            inMode = true;
        }
        steps.append(s);
    }
    // Trailing blank lines go with the last step; a script of only blank lines becomes one unnamed
    // Command, which is sent and, when accepted, listed as Done with an empty name.
    if (!pending.isEmpty()) {
        if (steps.isEmpty())
            steps.append({TemplateStep::Command, {}, pending});
        else
            steps.back().text += pending;
    }
    return steps;
}

bool runTemplate(CommandSink &sink, const QString &script, OpDone done) {
    auto runner = std::make_shared<TemplateRunner>(sink, templateSteps(script), std::move(done));
    // An empty script yields no steps, so go finishes at once with Done and an empty summary.
    return runner->go();
}

QString templateSummary(const OpResult &result) {
    return result.values.value(QStringLiteral("summary"));
}

} // namespace tw
