#pragma once
// Writes scripts to the OLT a line at a time. A line goes out when the one before it has been
// answered: its echo came back and then a prompt or a question (which the script's next line
// answers). Typed-ahead text would be eaten by a pager or taken for a question's answer; paced,
// the bytes are exactly the script's and only their timing changes. Each line's answer is kept and
// classified, and whoever ran the script is told how it ended.
//
// Every write to the CLI but the login and the pager's keys goes through here, so that none lands
// while a line waits for its answer: the break key, the connection's own "config", the partial
// command a "帮助" leaves on the input line, and the way back to a known prompt after a line that
// got no answer.

#include "common/HeldLine.h"
#include "common/ScriptOutcome.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace tw {

class ScriptRunner : public QObject {
    Q_OBJECT
  public:
    using Writer = std::function<bool(const QByteArray &)>;

    // A line with no answer for this long (nothing received at all) ends its script.
    static constexpr int DefaultLineTimeoutMs = 60000;
    // A transfer ("backup …", "load …", "ont-load …", "active configuration …") prints nothing
    // until the file has gone or come, which on a slow link takes many minutes.
    static constexpr int DefaultTransferTimeoutMs = 20 * 60000;
    // How long the CLI must stay quiet at a prompt or question for it to count: a prompt that came
    // without the echo of the line, a question met on the way back after a break or a time-out.
    static constexpr int QuietMs = 2000;
    static_assert(QuietMs < DefaultLineTimeoutMs);

    explicit ScriptRunner(Writer writer, QObject *parent = nullptr);

    // Queues the script; `done` is called once with its outcome. Nothing is written before
    // setReady(true).
    void run(const QString &script, ScriptDone done = {}, RunOptions options = {});
    // The same, ahead of everything queued (the login's own lines).
    void runFirst(const QString &script, ScriptDone done = {}, RunOptions options = {});
    // "帮助": the entry with "?" after it. The OLT lists what may follow, then shows the entry's
    // last line again and keeps it on its input line; the next line written continues it or has it
    // erased first. The CLI stays in the mode the operator is in.
    void help(const QString &entry);

    // What the OLT sent, after the chunk stage.
    void received(QByteArrayView bytes);
    // `lines` line ends were written by someone else (the login's password): their prompts come
    // before anything of ours is due.
    void foreignLines(int lines);
    // Someone else's text of `lines` lines (the connection's "config"): written now, or once the
    // line that waits for its answer has it, and its prompts waited for like foreign lines.
    void writeForeign(const QString &text, int lines);
    // The operator's break ("中断命令"): the running script ends as interrupted, `keys` go out at
    // once (the break key when empty, unless breakAtPager() takes the break), and nothing more is
    // written until the CLI answers with a prompt. Returns whether keys were typed.
    bool breakOutput(const QString &keys = {});
    // Told when a break is due. With `canWait`, true when the output under way ends at its next
    // pager instead (nothing is typed then); false when the key is typed now.
    std::function<bool(bool canWait)> breakAtPager;

    // Whether scripts may be written: the CLI is past the login.
    void setReady(bool ready);
    bool ready() const { return ready_; }
    // Ends the running script and every queued one as interrupted (`why` says why).
    void interruptAll(const QString &why);
    // Whether a script is running or queued.
    bool busy() const { return current_ != nullptr || !queue_.empty(); }
    // Whether the runner waits for the CLI to come back to a prompt after a break or a time-out.
    bool resyncing() const { return sync_ != Sync::InStep; }

    // Shorter time-outs let a test see a line time out without waiting minutes.
    void setLineTimeout(int ms) { lineTimeoutMs_ = ms; }
    void setTransferTimeout(int ms) { transferTimeoutMs_ = ms; }
    // How long the runner waits for the CLI to show a prompt after a break or a time-out before
    // the scripts waiting for it end as timed out.
    void setResyncTimeout(int ms) { resyncTimeoutMs_ = ms; }
    // The time-out of a line that belongs to `command` (itself, or the command whose question it
    // answers: the transfer starts with the answer).
    int timeoutFor(const QString &command) const;

    // Whether `line` (no line break) is a prompt the CLI waits at: "name>", "name#", "name(mode)#",
    // "name(diagnose)%%". `held` may follow it (a partial command kept after a help request).
    static bool isPrompt(QByteArrayView line);
    // Whether `line` is a question waiting for an answer: "… (y/n)[n]:", "{ <cr>|… }:", "…(1-2)[2]:".
    static bool isQuestion(QByteArrayView line);

  signals:
    // A note for the console: the CLI was brought back to configuration mode, or a line got no
    // answer and the CLI is being brought back to a prompt.
    void consoleNote(const QString &note);

  private:
    struct Line {
        QString text;
        QByteArray bytes; // text and line end, GBK
        bool terminated = true;
    };
    struct Job {
        QString script;    // as queued; what goes out may differ by a help's held line
        bool help = false; // script is an entry to ask help for
        std::deque<Line> lines;
        ScriptDone done;
        RunOptions options;
        ScriptOutcome outcome;
        QString command; // the last command line, for answers to its questions
        bool internal = false;
        bool boardFailed = false; // the OLT answered a line with a board error
    };
    // In step: lines go out as they are due. A break or a line with no answer leaves the CLI in
    // an unknown state: the break key goes (NeedBreak), then the runner waits for the CLI's
    // prompt (Settling) and brings it back to configuration mode.
    enum class Sync { InStep, NeedBreak, Settling };

    static Job makeJob(const QString &script, ScriptDone done, RunOptions options);
    static std::deque<Line> linesOf(const QString &script);
    void enqueue(Job job, bool first);
    void startJob();
    void pump();
    void writeNext();
    void scanAnswer();
    void lineAnswered(qsizetype at, bool question);
    void finishJob(ScriptOutcome::Status status, const QString &reason);
    void writeForeignNow(const QString &text, int lines);
    void takeForeign(QByteArrayView bytes);
    void onTimer();
    void armTimer();
    bool goHome();
    void queueInternal(const QString &script, bool homeMode);
    void startResync();
    void armSettle();
    void settled();
    QByteArray prepared(const QString &text);

    Writer write_;
    bool ready_ = false;
    std::deque<Job> queue_;
    std::unique_ptr<Job> current_;

    // The line being answered.
    bool awaiting_ = false;
    QByteArray echo_; // what the OLT echoes of it (its printable bytes); empty for a blank line
    bool echoSeen_ = false;
    QByteArray answer_;        // received since it was written
    qsizetype answerFrom_ = 0; // where its answer starts in answer_ (after the echo)
    qsizetype scan_ = 0;       // how far answer_ has been looked at
    qsizetype lineStart_ = 0;  // where the line being looked at starts in answer_
    bool atLineStart_ = false; // answer_ began at the start of a line
    bool answering_ = false;   // the next line answers a question of the last command
    bool holding_ = false;     // a script's owner is being told its outcome
    QString held_;             // an unterminated line stays on the OLT's input line after its prompt
    int lineTimeout_ = DefaultLineTimeoutMs; // of the line being answered

    HeldLine input_; // what a help left on the OLT's input line, for whatever is written next

    int foreign_ = 0;          // foreign lines whose prompts are still to come
    bool tailCounted_ = false; // the tail's prompt was already counted for a foreign line
    QByteArray tail_;          // the received stream since its last line break
    QByteArray lastPrompt_;
    std::deque<std::pair<QString, int>> deferred_; // foreign text waiting for the line in flight

    Sync sync_ = Sync::InStep;
    bool settleAnswered_ = false; // a question met while settling got its Enter
    bool heardSince_ = false;     // the CLI sent something since the break: its prompt is not the old one

    QTimer timer_;
    int lineTimeoutMs_ = DefaultLineTimeoutMs;
    int transferTimeoutMs_ = DefaultTransferTimeoutMs;
    int resyncTimeoutMs_ = DefaultLineTimeoutMs;
};

// Splits a script into its lines: each with the line end that follows it in the script (CR LF, CR
// or LF); a last piece without one is a line that stays on the input line.
QList<std::pair<QString, QString>> scriptLines(const QString &script);

} // namespace tw
