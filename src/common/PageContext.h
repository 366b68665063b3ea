#pragma once
// What every page's flows work with, made once by the main window: the operator's boxes, where
// commands go, the activity log, the settings, the router's shared values, and the console.

#include "common/OpResult.h"
#include "common/Operation.h"
#include "common/ScriptOutcome.h"

#include <QString>

#include <functional>

namespace tw {

class ActivityLog;
class CommandSink;
class Operator;
class RouterView;
class SettingsStore;
struct SharedValues;

struct PageContext {
    Operator &op;
    CommandSink &sink;
    ActivityLog &log;
    SettingsStore &settings;
    SharedValues &shared;
    std::function<void()> clearConsole = {}; // the console's Clear
    // An operation's late outcome (a failure, an interruption) for the status bar and the console.
    std::function<void(const QString &message)> report = {};
    // Where a page registers the text panes it shows and the fields the router reads.
    RouterView *view = nullptr;
};

// Runs the script and hands its result on once the OLT has answered. When it cannot go (not
// connected), the operator is told so once and `done` is not called.
bool runScript(PageContext &c, const QString &script, OpDone done, RunOptions options = {});

// Runs the request (checked again by the operation) with the page's sink and settings. When it
// cannot go, the operator is told here why (the OLT is not connected, or the request's problem)
// and `done` is not called. True when it went out.
bool startOperation(PageContext &c, const OpSpec &spec, const OpRequest &request, OpDone done);

// How the window tells an operation's result: the log line (`logText` after the time stamp, none
// when empty) as it is when done, else saying what was left undone; the notice (none when empty)
// only when it was done; otherwise what went wrong in an error box (when a notice was due) and on
// the status bar.
void tellResult(PageContext &c, const OpResult &result, const QString &logText, const QString &notice = {},
                const QString &noticeTitle = {});

// runScript, then tellResult: nothing is logged or notified before the OLT has answered.
bool sendLogNotify(PageContext &c, const QString &script, const QString &logText = {},
                   const QString &notice = {}, const QString &noticeTitle = {}, RunOptions options = {});

// The log line for an operation's outcome: `logText` when it succeeded, else the same with what
// was left undone.
QString outcomeLogLine(const QString &logText, const ScriptOutcome &outcome);
QString resultLogLine(const QString &logText, const OpResult &result);

} // namespace tw
