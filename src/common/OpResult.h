#pragma once
// The result of an operation on the OLT, as every front-end reads it: how it ended, the OLT's own
// words, what was done and what was not, and what it read. A front-end writes its log line, its
// notice or a stored setting from this, never at the moment of sending.

#include "common/ScriptOutcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw {

enum class OpStatus {
    Done,        // every step was answered and none failed
    Refused,     // the OLT refused it (oltText says how); nothing of it was done
    Partial,     // part of it was done (done/undone say which)
    TimedOut,    // a line got no answer in time
    LinkLost,    // the connection went before it ended
    Interrupted, // the operator broke it off
    NotSent,     // the OLT was not connected: nothing went out
    Invalid      // the request itself does not hold (a value out of range, an unconfirmed deletion)
};

struct OpResult {
    OpStatus status = OpStatus::Done;
    QString oltText;    // the OLT's words: its refusal, the tally, or why it was cut short
    QStringList done;   // what was done, step by step (commands or items)
    QStringList undone; // what was not, each with why when known
    QList<QStringList> rows;        // rows read (a listing)
    QHash<QString, QString> values; // single values read (an ONT id, a version)
    ScriptOutcome outcome;          // every line written and its answer

    bool ok() const { return status == OpStatus::Done; }
    // Something changed on the OLT, or may have: done, partly done, or cut short after a line went.
    bool anyDone() const { return status == OpStatus::Done || status == OpStatus::Partial; }

    static OpResult notSent();
    static OpResult invalid(const QString &why);
};

using OpDone = std::function<void(const OpResult &)>;

// What a script's outcome says of the operation it was: a tally shown partly done, a refusal with
// the OLT's text, independent steps of which some failed as partial, a drop as LinkLost.
OpResult resultOf(const ScriptOutcome &outcome);

// For people (the window, the command-line tool): "完成", "被拒绝", "部分完成", …
QString statusText(OpStatus status);
// One line: the status and, when it did not simply succeed, the OLT's words or what was undone.
QString resultLine(const OpResult &result);

} // namespace tw
