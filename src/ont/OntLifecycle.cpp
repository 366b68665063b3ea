/*
 * Starts, stops, resets, restores and deletes ONTs for the selected ONT, its port or its board.
 * Ten operations follow one pattern, each a row of PlainOperations from which both its OpSpec and
 * its menu entry are made; the three deletions have their own menu functions and spec builders. A
 * deletion runs as chained steps: the multicast users when IPTV is on, then the service ports,
 * then the ONTs, and tellDeletion reports it. The script pieces for a port's or a board's
 * multicast users are also used by the flow deletions.
 */
#include "ont/OntLifecycle.h"

#include "common/ActivityLog.h"
#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/SettingsStore.h"
#include "common/Text.h"
#include "response/AutoMove.h"

namespace tw {

namespace {

// Which part of the row an operation addresses, and so which request parameters it takes and which
// script builder it uses.
enum class Scope { Ont, Port, Board };

// One operation of the plain pattern: confirm, kind, one script, log, notice.
struct Plain {
    const char16_t *name;
    const char16_t *caption;
    Scope scope;
    const char16_t *question;
    const char16_t *verb;
    // Each command is followed by these lines: "y\r\n" answers the question reset and restore ask;
    // activation and deactivation send none.
    const char16_t *answers; // the lines after each command
    const char16_t *log;
    const char16_t *notice;  // before the common "请等待…" ending
    bool destructive = true; // all but activation cut an ONT's service off
};

// The lambdas made from these rows keep their addresses; the array lives for the program, so those
// references stay valid.
const Plain PlainOperations[] = {
    {u"ont.activate", u"激活当前选定ONT", Scope::Ont,
     u"确实要激活 框/槽/端口：%P 编号：%N\r\n序列号：%S  的ONT设备？", u"ont activate", u"",
     u"   激活ONT命令已发送，编号：%N序列号：%S", u"激活命令已发送，", false},
    {u"ont.activate-port", u"激活端口下所有的ONT", Scope::Port,
     u"确实要批量激活 框/槽/端口：%P 下的所有ONT？", u"ont activate", u"",
     u"   激活ONT命令已发送，激活 框/槽/端口：%P 下的所有ONT", u"激活命令已发送，", false},
    {u"ont.deactivate", u"停用当前选定ONT", Scope::Ont,
     u"确实要停用 框/槽/端口：%P 编号：%N\r\n序列号：%S  的ONT设备？", u"ont deactivate", u"",
     u"   停用ONT命令已发送，编号：%N序列号：%S", u"停用命令已发送，"},
    {u"ont.deactivate-port", u"停用端口下所有的ONT", Scope::Port,
     u"确实要批量停用 框/槽/端口：%P 下的所有ONT？", u"ont deactivate", u"",
     u"   停用ONT命令已发送，停用 框/槽/端口：%P 下的所有ONT", u"停用命令已发送，"},
    {u"ont.reset", u"重启选定ONT", Scope::Ont,
     u"确实要重启 框/槽/端口：%P 编号：%N\r\n序列号：%S  的ONT设备？", u"ont reset", u"y\r\n",
     u"   复位ONT命令已发送，编号：%N序列号：%S", u"复位命令已发送，"},
    {u"ont.reset-port", u"重启选定端口所有ONT", Scope::Port,
     u"确实要批量重启 框/槽/端口：%P 下的所有ONT设备？", u"ont reset", u"y\r\n",
     u"   重启ONT命令已发送，重启 框/槽/端口：%P 下的所有ONT设备", u"重启命令已发送，"},
    {u"ont.reset-board", u"重启该业务板所有ONT", Scope::Board, u"确实要批量重启该业务板下的所有ONT设备？",
     u"ont reset", u"y\r\n", u"   重启ONT命令已发送，重启 该业务板：%B 下的所有ONT设备", u"重启命令已发送，"},
    {u"ont.restore", u"恢复选定ONT", Scope::Ont,
     u"确实要将 框/槽/端口：%P 编号：%N\r\n序列号：%S  的ONT恢复出厂设置？", u"ont factory-setting-restore",
     u"y\r\n", u"   ONT恢复出厂设置命令已发送，编号：%N序列号：%S", u"ONT恢复出厂设置命令已发送，"},
    {u"ont.restore-port", u"恢复选定端口所有ONT", Scope::Port,
     u"确实要将 框/槽/端口：%P 下的所有ONT恢复出厂设置？", u"ont factory-setting-restore", u"y\r\n",
     u"   ONT恢复出厂设置命令已发送，恢复 框/槽/端口：%P 下的所有ONT设备", u"ONT恢复出厂设置命令已发送，"},
    {u"ont.restore-board", u"恢复该业务板所有ONT", Scope::Board, u"确实要将该业务板下的所有ONT恢复出厂设置？",
     u"ont factory-setting-restore", u"y\r\n",
     u"   ONT恢复出厂设置命令已发送，恢复 该业务板：%B 下的所有ONT设备", u"ONT恢复出厂设置命令已发送，"},
};

QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

// Board takes the return after the switch, as would any value not listed.
QList<OpParam> scopeParams(Scope scope) {
    switch (scope) {
    case Scope::Ont:
        return {ontparam::kind(), ontparam::port(), ontparam::ont()};
    case Scope::Port:
        return {ontparam::kind(), ontparam::port()};
    case Scope::Board:
        break;
    }
    return {ontparam::kind(), ontparam::board()};
}

QHash<QString, QString> paramsOf(Scope scope, PonKind kind, const OntRef &o) {
    return scope == Scope::Ont    ? ontParams(kind, o)
           : scope == Scope::Port ? portParams(kind, o)
                                  : boardParams(kind, o);
}

OpSpec plainSpec(const Plain &p) {
    return {text(p.name), text(p.caption), scopeParams(p.scope), p.destructive,
            withKind([&p](OpEnv &env, const OpRequest &r, PonKind kind, OpDone done) {
                // Every row maps to one script builder by scope; the board case reads the board
                // from the request, the others build from the requested ONT.
                const QString verb = text(p.verb), answers = text(p.answers);
                const QString script =
                    p.scope == Scope::Ont    ? selectedOntScript(kind, requestOnt(r), verb, answers)
                    : p.scope == Scope::Port ? selectedPortScript(kind, requestOnt(r), verb, answers)
                                             : boardScript(kind, r[QStringLiteral("board")], verb, answers);
                runScriptOp(env.sink, script, std::move(done));
            })};
}

const QString GemPortField = QStringLiteral("GemPort");

// The service ports of one ONT, then the ONT: with GEM ports given (GPON) one line for each, as
// given; without them every service port of the ONT.
QString ontDeletionScript(PonKind kind, const OntRef &o, const QStringList &gemPorts) {
    // "port P ont N" names one ONT in the service-port commands; the ONT deletion itself uses the
    // interface's own numbering.
    const QString ont = QStringLiteral("port ") + o.port + QStringLiteral(" ont ") + o.id;
    QString script;
    if (kind == PonKind::Gpon) {
        // One command per given GEM port, in the given order, each answered with an Enter and then
        // "y". With GEM ports "1,2" there are two undo lines, ending "gemport 1" and "gemport 2".
        for (const QString &g : gemPorts)
            script += QStringLiteral("undo service-port ") + ont + QStringLiteral(" gemport ") + g +
                      QStringLiteral("\r\n\r\ny\r\n");
    } else {
        // Any kind but GPON: one command for all service ports of the ONT, whatever GEM ports the
        // request holds.
        script = QStringLiteral("undo service-port ") + ont + QStringLiteral("\r\n\r\ny\r\n");
    }
    // Then into the ONT's PON interface to delete it by port number and ONT ID, and "quit" back.
    return script + QStringLiteral("interface ") + kindWord(kind) + u' ' + o.board() +
           QStringLiteral("\r\nont delete ") + o.portNumber() + u' ' + o.id + QStringLiteral("\r\nquit\r\n");
}

// Each step of a deletion depends on the one before it: a refused line ends it.
const RunOptions Dependent{true};

void deleteOnt(OpEnv &env, const OpRequest &r, PonKind kind, OpDone done) {
    const OntRef o = requestOnt(r);
    // Other kinds ignore the list, so a stray "gemports" parameter cannot reject them.
    const QStringList gemPorts =
        kind == PonKind::Gpon ? splitCommaList(r[QStringLiteral("gemports")]) : QStringList();
    // All GEM ports are checked before any step exists: one bad entry gives an invalid result and
    // nothing is written.
    for (const QString &g : gemPorts) {
        const QString problem = fieldProblem(trimBlanks(g), GemPortField, FieldKind::GemPort);
        if (!problem.isEmpty()) {
            if (done) done(OpResult::invalid(problem));
            return;
        }
    }
    QList<OpStep> steps;
    if (multicastRequested(r)) {
        // The OLT refuses to delete a service port that still has a multicast user, and an ONT that
        // still has service ports: the ONT's service-port listing names the multicast users to remove.
        const SettingsStore *settings = &env.settings; // the session's: it outlives the operation
        // The listing comes first; its lines are the command and one Enter.
        OpStep listing{QStringLiteral("display service-port port ") + o.port + QStringLiteral(" ont ") +
                           o.id + QStringLiteral("\r\n\r\n"),
                       {},
                       true,
                       {}};
        // Called with the listing's result; each script multicastUserDeletions derives from the
        // listing's answer and the session's settings becomes one Dependent step.
        listing.then = [settings](const OpResult &listed) {
            QList<OpStep> users;
            for (const QString &script : multicastUserDeletions(answerText(listed), *settings))
                users.append({script, Dependent});
            return users;
        };
        steps.append(listing);
    }
    // The service ports and the ONT go last, as one Dependent script.
    steps.append({ontDeletionScript(kind, o, gemPorts), Dependent});
    runSteps(env.sink, steps, std::move(done));
}

// Every ONT of a port or a board with its service ports: the multicast users first when asked, then
// the service ports, then the ONTs.
void deleteMany(OpEnv &env, const OpRequest &r, PonKind kind, bool wholeBoard, OpDone done) {
    const OntRef o = requestOnt(r);
    const QString board = r[QStringLiteral("board")];
    QList<OpStep> steps;
    // The port's or the board's multicast users, by the same builders the flow deletions use.
    if (multicastRequested(r))
        steps.append({wholeBoard ? boardMulticastDeletion(board) : portMulticastDeletion(o), Dependent});
    // All service ports of the port or board, answered with an Enter and then "y".
    steps.append({(wholeBoard ? QStringLiteral("undo service-port board ") + board
                              : QStringLiteral("undo service-port port ") + o.port) +
                      QStringLiteral("\r\n\r\ny\r\n"),
                  Dependent});
    // The ONTs of each port are independent of the other ports'.
    steps.append({wholeBoard
                      ? boardScript(kind, board, QStringLiteral("ont delete"), QStringLiteral("y\r\n"))
                      : selectedPortScript(kind, o, QStringLiteral("ont delete"), QStringLiteral("y\r\n"))});
    runSteps(env.sink, steps, std::move(done));
}

// One notice text shared by the three deletions, built once at load time.
const QString DeleteNotice = requeryNotice(QStringLiteral("删除命令已发送，"));

bool deleteSelectedOnt(PageContext &c, const OntRef &o) {
    // True: the row must name an ONT.
    if (!acceptRow(c, o, true)) return false;
    if (!c.op.askDestructive(fillRow(u"确实要删除 框/槽/端口：%P 编号：%N\r\n序列号：%S  的ONT设备？", o)))
        return false;
    // The IPTV question comes before the kind, so declining either cancels everything and nothing
    // is sent.
    const bool iptv = c.settings.isOn(settings::Iptv);
    if (iptv && !c.op.askDestructive(MulticastQuestion)) return false;
    const std::optional<PonKind> kind = askPonKind(c, o.board());
    if (!kind) return false;
    OpRequest request{QStringLiteral("ont.delete"), ontParams(*kind, o), true};
    request.params.insert(QStringLiteral("multicast"), iptv ? QStringLiteral("on") : QStringLiteral("off"));
    // Only GPON asks for GEM ports, offered the stored GemPort setting as the initial text; Cancel
    // or an invalid list ends here.
    if (*kind == PonKind::Gpon) {
        const std::optional<QString> gemPorts = c.op.askText(
            QStringLiteral("GemPort ID，常用ID 0 1 2 3 4 5 6 7 ......\r\n注意：若多条业务流存在多个 GemPort "
                           "请用半角逗号隔开\r\n例如：0,1,2"),
            GemPortField, c.settings.read(settings::GemPort));
        if (!gemPorts || !acceptList(c.op, *gemPorts, GemPortField, FieldKind::GemPort)) return false;
        request.params.insert(QStringLiteral("gemports"), *gemPorts);
    }
    // The callback runs when the operation ends and reaches the page by pointer.
    PageContext *context = &c;
    const QString log = fillRow(u"   删除ONT命令已发送，编号：%N，序列号：%S", o);
    const QString what = fillRow(u"%P ONT号：%N", o);
    // startOperation with tellDeletion in place of runAndTell, so an interrupted deletion is
    // reported as such.
    return startOperation(c, ontSpec(request.name), request, [context, log, what](const OpResult &r) {
        tellDeletion(*context, r, log, what, DeleteNotice);
    });
}

bool deleteAll(PageContext &c, const OntRef &o, Scope scope) {
    const bool port = scope == Scope::Port;
    if (!acceptRow(c, o, false)) return false;
    if (!c.op.askDestructive(port ? fillRow(u"确实要批量删除 框/槽/端口：%P 下的所有ONT及业务虚端口？", o)
                                  : fillRow(u"确实要批量删除 框/槽：%B 业务板下的所有ONT及业务虚端口？", o)))
        return false;
    // Both questions come before anything goes, so that Esc on the kind leaves the multicast
    // users as they are too.
    const bool iptv = c.settings.isOn(settings::Iptv);
    if (iptv && !c.op.askDestructive(MulticastQuestion)) return false;
    const std::optional<PonKind> kind = askPonKind(c, o.board());
    if (!kind) return false;
    // The scope picks both the spec's name and the request's parameters.
    OpRequest request{port ? QStringLiteral("ont.delete-port") : QStringLiteral("ont.delete-board"),
                      paramsOf(scope, *kind, o), true};
    request.params.insert(QStringLiteral("multicast"), iptv ? QStringLiteral("on") : QStringLiteral("off"));
    const QString log = port
                            ? fillRow(u"   删除ONT命令已发送，删除 框/槽/端口：%P 下的所有ONT及业务虚端口", o)
                            : fillRow(u"   删除ONT命令已发送，删除 该业务板：%B 下的所有ONT及业务虚端口", o);
    const QString what = port ? fillRow(u"框/槽/端口：%P 下的ONT", o) : fillRow(u"业务板：%B 下的ONT", o);
    PageContext *context = &c;
    return startOperation(c, ontSpec(request.name), request, [context, log, what](const OpResult &r) {
        tellDeletion(*context, r, log, what, DeleteNotice);
    });
}

bool runPlain(const Plain &p, PageContext &c, const OntRef &o) {
    // Only ONT-scoped operations need the row to name one ONT.
    if (!acceptRow(c, o, p.scope == Scope::Ont)) return false;
    const QString question = fillRow(p.question, o);
    // Activation is asked as a plain yes/no; every other row as a destructive question.
    if (!(p.destructive ? c.op.askDestructive(question) : c.op.askYesNo(question))) return false;
    const std::optional<PonKind> kind = askPonKind(c, o.board());
    if (!kind) return false;
    const OpRequest request{text(p.name), paramsOf(p.scope, *kind, o), true};
    return runAndTell(c, ontSpec(request.name), request, fillRow(p.log, o), requeryNotice(text(p.notice)));
}

} // namespace

// The port's multicast users in "btv" mode: the delete command, "y" and an Enter for its
// questions, then "quit".
QString portMulticastDeletion(const OntRef &o) {
    return QStringLiteral("btv\r\nigmp user delete  port ") + o.port +
           QStringLiteral("\r\ny\r\n\r\nquit\r\n");
}

// The same for a whole board, keyed as "slot".
QString boardMulticastDeletion(const QString &board) {
    return QStringLiteral("btv\r\nigmp user delete slot ") + board + QStringLiteral("\r\ny\r\n\r\nquit\r\n");
}

void tellDeletion(PageContext &c, const OpResult &r, const QString &log, const QString &what,
                  const QString &notice) {
    // Time-out, lost link and interruption count as cut short; any other status is reported as it
    // is.
    const bool cutShort =
        r.status == OpStatus::TimedOut || r.status == OpStatus::LinkLost || r.status == OpStatus::Interrupted;
    // A missing "left" reads as 0, so a cut-short result without it gets the plain report too.
    if (!cutShort || r.values.value(QStringLiteral("left")).toInt() == 0) {
        tellResult(c, r, log, notice);
        return;
    }
    // Cut short before the deletion itself went: nothing of it will go.
    const QString message =
        QStringLiteral("删除已中断，未删除 ") + what + QStringLiteral("：") + resultLine(r);
    // Indented by three spaces like the other log lines of these operations.
    c.log.write(QStringLiteral("   ") + message);
    // The report callback is optional.
    if (c.report) c.report(message);
    c.op.notice(message, ErrorBoxTitle, BoxIcon::Warning);
}

const QList<OpSpec> &lifecycleSpecs() {
    // Built once on first use: the ten plain rows in table order, then the three deletions.
    static const QList<OpSpec> specs = [] {
        QList<OpSpec> out;
        for (const Plain &p : PlainOperations)
            out.append(plainSpec(p));
        // False: the list may be missing, as requests for kinds other than GPON carry none.
        const OpParam gemPorts{QStringLiteral("gemports"), GemPortField, FieldKind::Text, false};
        out.append({QStringLiteral("ont.delete"),
                    QStringLiteral("删除选定ONT"),
                    {ontparam::kind(), ontparam::port(), ontparam::ont(), gemPorts, ontparam::multicast()},
                    true,
                    withKind(deleteOnt)});
        // The port deletion takes no ONT parameter, only kind, port and the multicast flag.
        out.append({QStringLiteral("ont.delete-port"),
                    QStringLiteral("删除选定端口所有ONT"),
                    {ontparam::kind(), ontparam::port(), ontparam::multicast()},
                    true,
                    withKind([](OpEnv &env, const OpRequest &r, PonKind kind, OpDone done) {
                        deleteMany(env, r, kind, false, std::move(done));
                    })});
        // The board deletion keys on the board, not the port.
        out.append({QStringLiteral("ont.delete-board"),
                    QStringLiteral("删除该业务板所有ONT"),
                    {ontparam::kind(), ontparam::board(), ontparam::multicast()},
                    true,
                    withKind([](OpEnv &env, const OpRequest &r, PonKind kind, OpDone done) {
                        deleteMany(env, r, kind, true, std::move(done));
                    })});
        return out;
    }();
    return specs;
}

const QList<OntMenuOperation> &lifecycleOperations() {
    static const QList<OntMenuOperation> all = [] {
        QList<OntMenuOperation> ops;
        // Menu entries in the same order as the specs, each caption the same as its spec's.
        for (const Plain &p : PlainOperations)
            ops.append({p.caption, [&p](PageContext &c, const OntRef &o) { return runPlain(p, c, o); }});
        ops.append({u"删除选定ONT", deleteSelectedOnt});
        ops.append({u"删除选定端口所有ONT",
                    [](PageContext &c, const OntRef &o) { return deleteAll(c, o, Scope::Port); }});
        ops.append({u"删除该业务板所有ONT",
                    [](PageContext &c, const OntRef &o) { return deleteAll(c, o, Scope::Board); }});
        return ops;
    }();
    return all;
}

} // namespace tw
