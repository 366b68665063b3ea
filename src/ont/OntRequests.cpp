/*
 * Builds the request parameters most ONT operations share, and reads a request's PON kind, ONT and
 * multicast flag back out of it. withKind wraps any operation that needs the kind, so a request
 * without gpon or epon ends Invalid before any script runs. runSteps drives an operation of
 * several steps through a heap-held Chain that the sink's answer callbacks share. next sends the
 * first queued step; stepAnswered merges its answer into the running total, then either queues the
 * step's follow-ups and calls next, or hands off to stop. ontOperations joins every spec list once
 * into a static list, and ontOperation searches it by name.
 */
#include "ont/OntRequests.h"

#include "common/CommandSink.h"
#include "ont/FlowDeletion.h"
#include "ont/OntAttributes.h"
#include "ont/OntLifecycle.h"
#include "ont/OntLookups.h"
#include "ont/OntQueries.h"

#include <memory>

namespace tw {

namespace ontparam {
OpParam kind() {
    return {QStringLiteral("kind"), QStringLiteral("PON类型"), FieldKind::Word};
}
OpParam port() {
    return {QStringLiteral("port"), QStringLiteral("框/槽/端口"), FieldKind::PortRef};
}
OpParam ont() {
    return {QStringLiteral("ont"), QStringLiteral("ONT编号"), FieldKind::OntId};
}
OpParam board() {
    return {QStringLiteral("board"), QStringLiteral("框/槽"), FieldKind::Board};
}
OpParam multicast() {
    return {QStringLiteral("multicast"), QStringLiteral("删除组播数据"), FieldKind::Word, false};
}
} // namespace ontparam

// Only the exact lowercase words match, so "GPON" or " gpon" give nullopt.
std::optional<PonKind> requestKind(const OpRequest &r) {
    const QString kind = r[QStringLiteral("kind")];
    if (kind == u"gpon") return PonKind::Gpon;
    if (kind == u"epon") return PonKind::Epon;
    return std::nullopt;
}

// The third member is left empty, so no serial is taken from the request.
OntRef requestOnt(const OpRequest &r) {
    return {r[QStringLiteral("port")], r[QStringLiteral("ont")], {}};
}

// Matching is exact and case-sensitive, so anything else, "ON" or "yes" among them, counts as off.
bool multicastRequested(const OpRequest &r) {
    const QString on = r[QStringLiteral("multicast")];
    return on == u"on" || on == u"1" || on == u"true";
}

QHash<QString, QString> ontParams(PonKind kind, const OntRef &o) {
    return {{QStringLiteral("kind"), kindWord(kind)},
            {QStringLiteral("port"), o.port},
            {QStringLiteral("ont"), o.id}};
}

QHash<QString, QString> portParams(PonKind kind, const OntRef &o) {
    return {{QStringLiteral("kind"), kindWord(kind)}, {QStringLiteral("port"), o.port}};
}

QHash<QString, QString> boardParams(PonKind kind, const OntRef &o) {
    return {{QStringLiteral("kind"), kindWord(kind)}, {QStringLiteral("board"), o.board()}};
}

// The kind is read from each request when the returned function runs, not when it is wrapped.
// start is called only with gpon or epon; without a done callback, an invalid request ends
// silently.
std::function<void(OpEnv &, const OpRequest &, OpDone)> withKind(KindStart start) {
    return [start = std::move(start)](OpEnv &env, const OpRequest &r, OpDone done) {
        const std::optional<PonKind> kind = requestKind(r);
        if (!kind) {
            if (done) done(OpResult::invalid(QStringLiteral("“PON类型”应为 gpon 或 epon，命令没有发送！")));
            return;
        }
        start(env, r, *kind, std::move(done));
    };
}

namespace {

// Lines that move the CLI between modes or answer a question: how a step is reached, not what it does.
bool isModeLine(const QString &line) {
    // The line is trimmed first, so an indented "quit", or a blank line padded with spaces, is
    // still a mode line.
    const QString t = line.trimmed();
    return t.isEmpty() || t == u"y" || t.startsWith(u"interface ") || t == u"quit" || t == u"btv" ||
           t == u"config";
}

// What a step does, for the result: its first command.
QString commandOf(const QString &script) {
    // Example: "interface gpon 0/1\r\ndisplay ont info 0 1\r\nquit\r\n" gives "display ont info 0
    // 1". When every line is a mode line, the whole trimmed script is used instead.
    for (const QString &line : script.split(QStringLiteral("\r\n")))
        if (!isModeLine(line)) return line.trimmed();
    return script.trimmed();
}

// Held in a shared_ptr that each answer callback captures, so it outlives runSteps until the last
// callback lets go of it.
struct Chain {
    CommandSink *sink;
    QList<OpStep> steps; // those still to run
    int index = 0;       // the running step's, counted from the first
    OpDone done;
    OpResult total;
    // Set once any step is answered Partial. A run that reaches the end then reports Partial, and
    // only the first partial step's OLT text is kept.
    bool partial = false;
};

void finish(const std::shared_ptr<Chain> &c) {
    if (c->done) c->done(c->total);
}

// The operation ends before its last step: what it did and what it leaves undone.
void stop(const std::shared_ptr<Chain> &c, const OpResult &at, OpStatus status) {
    // Example: with two steps done and the third refused, oltText becomes the refusal followed by
    // "（已完成：a；b）", and each step still queued is added to undone as not run.
    OpResult &t = c->total;
    t.status = status;
    t.oltText = at.oltText;
    if (!t.done.isEmpty())
        t.oltText += QStringLiteral("（已完成：") + t.done.join(QStringLiteral("；")) + u'）';
    t.undone += at.undone;
    for (const OpStep &s : std::as_const(c->steps))
        t.undone << commandOf(s.script) + QStringLiteral("（未执行）");
    t.values.insert(QStringLiteral("stopped"), QString::number(c->index));
    t.values.insert(QStringLiteral("left"), QString::number(c->steps.size()));
    // Cleared before done runs, so the chain holds no step that could still be sent later.
    c->steps.clear();
    finish(c);
}

void next(const std::shared_ptr<Chain> &c);

void stepAnswered(const std::shared_ptr<Chain> &c, const OpStep &step, const OpResult &r) {
    OpResult &t = c->total;
    // Every answer's lines are appended whatever its status, while the status and reason are those
    // of the latest step.
    t.outcome.lines += r.outcome.lines;
    t.outcome.status = r.outcome.status;
    t.outcome.reason = r.outcome.reason;
    switch (r.status) {
    case OpStatus::Done:
        break;
    case OpStatus::Partial:
        if (!c->partial) t.oltText = r.oltText;
        c->partial = true;
        t.undone += r.undone;
        break;
    case OpStatus::Refused:
        // A refused listing is treated like an empty one, and the chain goes on.
        if (step.reads) break; // nothing to list
        // A refused change ends the run: Refused if nothing was done before it, Partial otherwise.
        return stop(c, r, t.done.isEmpty() ? OpStatus::Refused : OpStatus::Partial);
    default: // cut short: nothing more of it may go
        return stop(c, r, r.status);
    }
    // Listings add nothing to done, so done names only what changed the OLT.
    if (!step.reads) t.done += r.done;
    if (step.then) {
        const QList<OpStep> more = step.then(r);
        // The follow-ups are prepended back to front, so they run in their own order ahead of what
        // was queued. Example: follow-ups [a, b] before queue [x] give [a, b, x].
        for (qsizetype i = more.size() - 1; i >= 0; --i)
            c->steps.prepend(more[i]);
    }
    // Counts the answered step, so index is the position of the step about to run.
    ++c->index;
    next(c);
}

void next(const std::shared_ptr<Chain> &c) {
    if (c->steps.isEmpty()) {
        c->total.status = c->partial ? OpStatus::Partial : OpStatus::Done;
        return finish(c);
    }
    // The step is taken off the queue before it is sent. If sending fails, it is put back so that
    // stop lists it as not run.
    const OpStep step = c->steps.takeFirst();
    // The callback captures the chain and a copy of the step by value, which keeps both alive
    // until the answer comes.
    const bool sent = c->sink->run(
        step.script, [c, step](const ScriptOutcome &o) { stepAnswered(c, step, resultOf(o)); }, step.options);
    if (sent) return;
    // A failure on the first step means nothing reached the OLT, so the result is plain notSent,
    // without the stopped and left values.
    if (c->index == 0) {
        if (c->done) c->done(OpResult::notSent());
        return;
    }
    // The link went between two steps.
    c->steps.prepend(step);
    // The unsent step is back at the head of the queue, so stop lists it with the rest and counts
    // it in left.
    OpResult lost;
    lost.status = OpStatus::LinkLost;
    lost.oltText = QStringLiteral("与OLT的连接已断开");
    stop(c, lost, OpStatus::LinkLost);
}

} // namespace

// Only the first step starts here; the rest follow from the sink's callbacks, so done may run
// after this returns. An empty list finishes at once with Done.
void runSteps(CommandSink &sink, QList<OpStep> steps, OpDone done) {
    auto chain = std::make_shared<Chain>();
    chain->sink = &sink;
    chain->steps = std::move(steps);
    chain->done = std::move(done);
    next(chain);
}

QString answerText(const OpResult &r) {
    return r.outcome.allText();
}

QByteArray answerBytes(const OpResult &r) {
    QByteArray out;
    // Concatenates the raw answer bytes of every line, with no separator added.
    for (const LineAnswer &l : r.outcome.lines)
        out += l.answer;
    return out;
}

bool answered(const OpResult &r) {
    // Any other status, LinkLost among them, gives false.
    return r.status == OpStatus::Done || r.status == OpStatus::Partial || r.status == OpStatus::Refused;
}

const QList<OpSpec> &ontOperations() {
    // Built once, on the first call, in the order lifecycle, attributes, lookups, queries, flow
    // deletion.
    static const QList<OpSpec> all =
        lifecycleSpecs() + attributeSpecs() + lookupSpecs() + querySpecs() + flowDeletionSpecs();
    return all;
}

const OpSpec *ontOperation(const QString &name) {
    // A linear search: with duplicate names, the first in that order wins. The pointer points into
    // the static list and stays valid.
    for (const OpSpec &s : ontOperations())
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace tw
