#pragma once
// The ONT operations as requests: the parameters they share, a request's PON kind and place, the
// steps of an operation whose later commands depend on earlier ones, and the list of them all.

#include "common/Operation.h"
#include "common/OntRef.h"

#include <QList>
#include <QString>

#include <functional>

namespace tw {

// The parameters most ONT operations take.
namespace ontparam {
OpParam kind();  // "kind": gpon or epon
OpParam port();  // "port": frame/slot/port
OpParam ont();   // "ont": the ONT id on its port
OpParam board(); // "board": frame/slot
// "multicast": on to remove the multicast users before the service ports (optional)
OpParam multicast();
} // namespace ontparam

// The request's PON kind; nullopt unless "kind" is gpon or epon.
std::optional<PonKind> requestKind(const OpRequest &r);
// The ONT a request names by its "port" and "ont" (no serial: it names nothing on the OLT).
OntRef requestOnt(const OpRequest &r);
bool multicastRequested(const OpRequest &r);

// The parameters of a request on the row's ONT, its port or its board.
QHash<QString, QString> ontParams(PonKind kind, const OntRef &o);
QHash<QString, QString> portParams(PonKind kind, const OntRef &o);
QHash<QString, QString> boardParams(PonKind kind, const OntRef &o);

// An operation whose script needs the request's PON kind: a request without one is Invalid.
using KindStart = std::function<void(OpEnv &, const OpRequest &, PonKind, OpDone)>;
std::function<void(OpEnv &, const OpRequest &, OpDone)> withKind(KindStart start);

// One step of an operation: a script run once the step before it was answered.
struct OpStep {
    QString script;
    RunOptions options = {};
    // A listing: it changes nothing (its commands are not counted as done), and a refusal (nothing to
    // list) does not stop the steps after it.
    bool reads = false;
    // The steps the answer calls for (the multicast users a listing names), run right after it.
    std::function<QList<OpStep>(const OpResult &)> then = {};
};

// Runs the steps one after another, each once the one before it was answered. A refused step stops
// them: the result names it and what was done before (partly done when something was, refused when
// nothing was). A step cut short (a drop, a time-out, the operator's break) ends them as such:
// nothing of them runs later, on this output or another's. A step partly done lets the next go, and
// the result says partly done. When it did not get through them all, values["stopped"] is the index
// of the step it ended at and values["left"] the number of steps it never started.
void runSteps(CommandSink &sink, QList<OpStep> steps, OpDone done);

// The answer of a script run for what it reads: every line's answer, as the OLT printed it.
QString answerText(const OpResult &r);
QByteArray answerBytes(const OpResult &r);

// Whether the OLT answered (done, partly done or refused), as against never reaching it or being
// cut short.
bool answered(const OpResult &r);

// Every ONT operation, by name ("ont.activate", "ont.delete-port", "ont.set-loid", …).
const QList<OpSpec> &ontOperations();
// The ONT operation of that name; nullptr when there is none.
const OpSpec *ontOperation(const QString &name);

} // namespace tw
