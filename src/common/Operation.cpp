/*
 * Checks a request against its operation's spec and starts it. requestProblem walks the declared
 * parameters in order and returns the first problem it finds. runOperation ends an invalid request
 * at once as Invalid and hands a valid one to the spec's start. runScriptOp sends a script and
 * turns the OLT's outcome into a result.
 */
#include "common/Operation.h"

#include "common/CommandSink.h"

namespace tw {

QString requestProblem(const OpSpec &spec, const OpRequest &request) {
    for (const OpParam &p : spec.params) {
        const auto it = request.params.constFind(p.name);
        // A parameter that is present but empty counts as not given, so an optional empty one
        // skips fieldProblem entirely.
        const bool given = it != request.params.constEnd() && !it->isEmpty();
        if (!given) {
            if (p.required) return QStringLiteral("缺少参数“%1”（%2）。").arg(p.label, p.name);
            continue;
        }
        const QString problem = fieldProblem(*it, p.label, p.kind);
        if (!problem.isEmpty()) return problem;
    }
    // Confirmation is checked only after every parameter passes, so a bad parameter is reported
    // ahead of a missing confirmation.
    if (spec.destructive && !request.confirmed)
        return QStringLiteral("“%1”需要确认后才能执行。").arg(spec.caption);
    return {};
}

void runOperation(OpEnv &env, const OpSpec &spec, const OpRequest &request, OpDone done) {
    const QString problem = requestProblem(spec, request);
    if (!problem.isEmpty()) {
        if (done) done(OpResult::invalid(problem));
        return;
    }
    spec.start(env, request, std::move(done));
}

void runScriptOp(CommandSink &sink, const QString &script, OpDone done, RunOptions options) {
    // The sink keeps `done` until the OLT has answered; it is called here only when nothing went.
    auto shared = std::make_shared<OpDone>(std::move(done));
    const bool sent = sink.run(
        script, [shared](const ScriptOutcome &outcome) { if (*shared) (*shared)(resultOf(outcome)); }, options);
    if (!sent && *shared) (*shared)(OpResult::notSent());
}

} // namespace tw
