#pragma once
// An operation on the OLT as a request and its result. A request is a plain value: which operation,
// its parameters as the CLI takes them, and the confirmation of a destructive one already given.
// Every front-end (the window, a script, a service) asks its questions before it builds one, and
// writes its log line or notice from the result. The operation checks the request's values again
// (whoever made them), builds its script, runs it and reads the answers; it asks nothing.

#include "common/InputCheck.h"
#include "common/OpResult.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace tw {

class CommandSink;
class SettingsStore;
struct SharedValues;

struct OpRequest {
    QString name;                   // the operation, e.g. "system.reboot"
    QHash<QString, QString> params; // its parameters by name, as text
    bool confirmed = false;         // the operator (or the script's author) said yes to a destructive one

    QString operator[](const QString &param) const { return params.value(param); }
};

// One parameter of an operation: its name in a request, the label a refusal names, and its CLI type.
struct OpParam {
    QString name;
    QString label;
    FieldKind kind = FieldKind::Word;
    bool required = true; // false: may be missing or empty (then it is not checked)
};

// What an operation works with: where its commands go and the settings its scripts are built from.
// It is the caller's and may be gone when the result comes: keep what it refers to, not it.
struct OpEnv {
    CommandSink &sink;
    SettingsStore &settings;
    SharedValues &shared;
};

struct OpSpec {
    QString name;    // "system.reboot"
    QString caption; // for people, as the window names it ("复位系统")
    QList<OpParam> params;
    bool destructive = false; // refused unless the request is confirmed
    // Runs a request whose parameters were checked; `done` is called once, with the result.
    std::function<void(OpEnv &, const OpRequest &, OpDone)> start;
};

// Why the request cannot run as it is (a parameter missing or not of its type, a destructive one
// unconfirmed); empty when it can.
QString requestProblem(const OpSpec &spec, const OpRequest &request);

// Checks the request and starts it; an invalid one ends at once as Invalid, one that cannot go
// (not connected) as NotSent.
void runOperation(OpEnv &env, const OpSpec &spec, const OpRequest &request, OpDone done);

// The common body of an operation: runs `script` and reads its result (NotSent when it cannot go).
void runScriptOp(CommandSink &sink, const QString &script, OpDone done, RunOptions options = {});

} // namespace tw
