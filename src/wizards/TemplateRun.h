#pragma once
// A configuration template (the scripts of "标准开局") run a step at a time with each step's answer
// read: a profile whose mode the OLT refused gets none of its lines, one whose part failed is left
// without its "commit", a refused command gets no "y" for a question it never asked, and the end is
// a summary of every step. The bytes of a template that goes through are exactly its script's.

#include "common/OpResult.h"
#include "common/ScriptOutcome.h"

#include <QList>
#include <QString>

namespace tw {

class CommandSink;

struct TemplateStep {
    enum Kind {
        Command, // a command of configuration mode (with the "y" to its question)
        Enter,   // enters a profile, VLAN or interface mode
        Part,    // a line of that mode
        Commit,  // puts the mode's edits in force
        Leave,   // "quit" back to configuration mode
    };
    Kind kind = Command;
    QString command; // the command line, as the summary names it
    QString text;    // what goes out: the blank lines before it, the line, the answers to its question
};

// The steps of a script, in order; their texts joined are the script.
QList<TemplateStep> templateSteps(const QString &script);

// One step's outcome, as the summary tells it.
struct StepOutcome {
    enum Status {
        Done,
        Refused,      // the OLT's words in `why`
        NotSent,      // a step before it failed (why says which)
        NotCommitted, // a "commit" held back after a failed part
        CutShort,     // the link went, the OLT did not answer, or the operator broke off
    };
    Status status = Done;
    QString command;
    QString why;
};

// Runs the steps one after another through the sink. `done` gets the result: Done when every step
// was, Partial when some were, Refused when none was, or how it was cut short; `rows` holds one row
// per step {status text, command, why}, `values["summary"]` the summary's lines. False, and `done`
// never called, when nothing could be sent.
bool runTemplate(CommandSink &sink, const QString &script, OpDone done);

// The summary's lines: "完成：…", "OLT拒绝：…（…）", "未提交：…", "未发送：…".
QString templateSummary(const OpResult &result);

} // namespace tw
