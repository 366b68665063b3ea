/*
 * Defines the eight deletions of service flows and multicast data: each has an OpSpec that checks
 * a request and turns it into CLI script, and a menu operation that asks the operator for the key
 * or takes the selected row, confirms, and starts the spec of the same name through runAndTell.
 * Deletions by VLAN, port or board may first remove the multicast users under the same key, as an
 * earlier step of one runSteps call. Both lists are built once and share the script builders in
 * this file and in OntLifecycle.
 */
#include "ont/FlowDeletion.h"

#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/SettingsStore.h"
#include "common/Text.h"
#include "ont/OntLifecycle.h"

namespace tw {

namespace {

const QString DeletionTitle = QStringLiteral("删除");
const QString EmptyIndex = QStringLiteral("索引ID为空，程序不执行删除操作！");
const QString EmptyVlan = QStringLiteral("VLAN为空，程序不执行删除操作！");
const QString IndexField = QStringLiteral("索引ID");

// Wraps a command for the "btv" mode: "btv", the command, "y" and an empty line for what it asks,
// then "quit" back. "igmp user delete service-port 7" becomes five lines: btv, the command, y, a
// blank line, quit.
QString multicast(const QString &command) {
    return QStringLiteral("btv\r\n") + command + QStringLiteral("\r\ny\r\n\r\nquit\r\n");
}

QString smartVlanUsers(const QString &vlan) {
    return multicast(QStringLiteral("igmp user  delete  smart-vlan ") + vlan);
}

// As in the ONT deletions, a step run with this option is ended by a refused line, so the service
// ports are not tried once the multicast users' step was refused.
const RunOptions Dependent{true};

// The multicast users first when asked (each of their service ports would be refused while one is
// on it), then the service ports.
void usersThenServicePorts(OpEnv &env, const OpRequest &r, const QString &users, const QString &servicePorts,
                           OpDone done) {
    QList<OpStep> steps;
    // Only with "multicast" in the request; otherwise the service ports are the only step.
    if (multicastRequested(r)) steps.append({users, Dependent});
    steps.append({servicePorts, Dependent});
    runSteps(env.sink, steps, std::move(done));
}

OpParam vlanParam(const QString &label) {
    return {QStringLiteral("vlan"), label, FieldKind::Vlan};
}

OpSpec byIndexSpec() {
    return {QStringLiteral("ont.delete-flows-by-index"),
            QStringLiteral("按索引删除业务流"),
            {{QStringLiteral("indexes"), IndexField, FieldKind::Text}},
            true,
            [](OpEnv &env, const OpRequest &r, OpDone done) {
                // Blanks and empty pieces between commas are dropped, so "," or "" gives an empty
                // list and an invalid result with nothing written.
                const QStringList indexes = splitCommaList(r[QStringLiteral("indexes")]);
                if (indexes.isEmpty()) {
                    if (done) done(OpResult::invalid(EmptyIndex));
                    return;
                }
                QString script;
                for (const QString &index : indexes) {
                    // Every index is checked before any line is built: one bad index rejects the
                    // whole request and nothing goes to the OLT.
                    const QString problem =
                        fieldProblem(trimBlanks(index), IndexField, FieldKind::ServicePort);
                    if (!problem.isEmpty()) {
                        if (done) done(OpResult::invalid(problem));
                        return;
                    }
                    // Each index gets its own command followed by an empty line, written as a bare
                    // Enter once the command has been answered. "100,101" gives "undo service-port
                    // 100", Enter, "undo service-port 101", Enter.
                    script += QStringLiteral("undo service-port ") + index + QStringLiteral("\r\n\r\n");
                }
                // Each index stands alone: one refused leaves the others to go.
                runScriptOp(env.sink, script, std::move(done));
            }};
}

QList<OpSpec> specs() {
    QList<OpSpec> out;
    out.append(byIndexSpec());
    out.append({QStringLiteral("ont.delete-flows-by-vlan"),
                QStringLiteral("按VLAN删除业务流"),
                {vlanParam(QStringLiteral("业务VLAN")), ontparam::multicast()},
                true,
                [](OpEnv &env, const OpRequest &r, OpDone done) {
                    // The VLAN is used as given in both the multicast users' line and the service
                    // ports' line.
                    const QString vlan = r[QStringLiteral("vlan")];
                    // The service ports' line is followed by two empty lines, each written only
                    // after the line before it was answered.
                    usersThenServicePorts(env, r, smartVlanUsers(vlan),
                                          QStringLiteral("undo service-port vlan ") + vlan +
                                              QStringLiteral("\r\n\r\n\r\n"),
                                          std::move(done));
                }});
    out.append({QStringLiteral("ont.delete-flows-of-port"),
                QStringLiteral("按端口删除业务流"),
                {ontparam::port(), ontparam::multicast()},
                true,
                [](OpEnv &env, const OpRequest &r, OpDone done) {
                    // The port's multicast users come from the same builder the ONT deletions use;
                    // the service ports' line is answered with an Enter and then "y".
                    usersThenServicePorts(env, r, portMulticastDeletion(requestOnt(r)),
                                          QStringLiteral("undo service-port port ") +
                                              r[QStringLiteral("port")] + QStringLiteral("\r\n\r\ny\r\n"),
                                          std::move(done));
                }});
    out.append({QStringLiteral("ont.delete-flows-of-board"),
                QStringLiteral("按业务板删除业务流"),
                {ontparam::board(), ontparam::multicast()},
                true,
                [](OpEnv &env, const OpRequest &r, OpDone done) {
                    // The board key feeds both the multicast users' line ("slot") and the service
                    // ports' line.
                    const QString board = r[QStringLiteral("board")];
                    usersThenServicePorts(env, r, boardMulticastDeletion(board),
                                          QStringLiteral("undo service-port board ") + board +
                                              QStringLiteral("\r\n\r\ny\r\n"),
                                          std::move(done));
                }});
    // Deletes only the multicast users of one service port; no service port is removed.
    out.append({QStringLiteral("ont.delete-multicast-by-index"),
                QStringLiteral("按索引删除组播数据"),
                {{QStringLiteral("index"), QStringLiteral("业务流索引ID"), FieldKind::ServicePort}},
                true,
                [](OpEnv &env, const OpRequest &r, OpDone done) {
                    runScriptOp(env.sink,
                                multicast(QStringLiteral("igmp user delete service-port ") +
                                          r[QStringLiteral("index")]),
                                std::move(done));
                }});
    out.append({QStringLiteral("ont.delete-multicast-by-vlan"),
                QStringLiteral("按VLAN删除组播数据"),
                {vlanParam(QStringLiteral("业务流VLAN"))},
                true,
                [](OpEnv &env, const OpRequest &r, OpDone done) {
                    // The smart-VLAN users alone, without the service ports the flow deletion by
                    // VLAN removes after them.
                    runScriptOp(env.sink, smartVlanUsers(r[QStringLiteral("vlan")]), std::move(done));
                }});
    out.append({QStringLiteral("ont.delete-multicast-of-port"),
                QStringLiteral("按端口删除组播数据"),
                {ontparam::port()},
                true,
                [](OpEnv &env, const OpRequest &r, OpDone done) {
                    runScriptOp(env.sink, portMulticastDeletion(requestOnt(r)), std::move(done));
                }});
    out.append({QStringLiteral("ont.delete-multicast-of-board"),
                QStringLiteral("按业务板删除组播数据"),
                {ontparam::board()},
                true,
                [](OpEnv &env, const OpRequest &r, OpDone done) {
                    runScriptOp(env.sink, boardMulticastDeletion(r[QStringLiteral("board")]),
                                std::move(done));
                }});
    return out;
}

// The typed key, checked as `kind`; nullopt ends the operation (Cancel, empty, or not a key of
// that kind).
std::optional<QString> typedKey(PageContext &c, const QString &prompt, const QString &title,
                                const QString &field, const QString &emptyNotice, FieldKind kind) {
    // Cancel gives nullopt with no notice; an empty entry gets the notice under the deletion
    // title.
    const std::optional<QString> typed = c.op.askText(prompt, title);
    if (!typed) return std::nullopt;
    if (typed->isEmpty()) {
        c.op.notice(emptyNotice, DeletionTitle);
        return std::nullopt;
    }
    // Text is not checked here: its caller checks the pieces of the list itself.
    if (kind != FieldKind::Text && !acceptField(c.op, *typed, field, kind)) return std::nullopt;
    return typed;
}

// The values the menu operations put in the "multicast" parameter.
QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

bool run(PageContext &c, const QString &name, QHash<QString, QString> params, const QString &log,
         const QString &notice, const QString &title = DeletionTitle) {
    // Every menu operation of this file starts its spec through here, the spec found by the same
    // name the request carries.
    return runAndTell(c, ontSpec(name), {name, std::move(params), true}, log, notice, title);
}

bool byIndex(PageContext &c, const OntRef &) {
    const std::optional<QString> typed =
        typedKey(c, QStringLiteral("注意：若多条业务流存在多个索引ID请用半角逗号隔开\r\n例如：100,101,102"),
                 IndexField, IndexField, EmptyIndex, FieldKind::Text);
    if (!typed) return false;
    if (splitCommaList(*typed).isEmpty()) { // only commas and blanks: nothing to delete
        c.op.notice(EmptyIndex, DeletionTitle);
        return false;
    }
    // Each comma-separated piece must be a service-port index; the spec checks them again when it
    // runs.
    if (!acceptList(c.op, *typed, IndexField, FieldKind::ServicePort)) return false;
    return run(c, QStringLiteral("ont.delete-flows-by-index"), {{QStringLiteral("indexes"), *typed}}, {},
               QStringLiteral("已执行删除索引命令，请在命令行查看结果！"));
}

bool byVlan(PageContext &c, const OntRef &) {
    const std::optional<QString> vlan =
        typedKey(c, QStringLiteral("请输入要删除的业务流VLAAN！"), QStringLiteral("业务VLAN"),
                 QStringLiteral("业务VLAN"), EmptyVlan, FieldKind::Vlan);
    if (!vlan) return false;
    // Every service port of the VLAN goes: say so first.
    if (!c.op.askDestructive(QStringLiteral("确实要批量删除 VLAN：") + *vlan +
                             QStringLiteral(" 下的所有业务虚端口？")))
        return false;
    // The IPTV setting decides whether the multicast users go too; declining their question
    // cancels the whole deletion, not just that step.
    const bool iptv = c.settings.isOn(settings::Iptv);
    if (iptv && !c.op.askDestructive(MulticastQuestion)) return false;
    return run(c, QStringLiteral("ont.delete-flows-by-vlan"),
               {{QStringLiteral("vlan"), *vlan}, {QStringLiteral("multicast"), onOff(iptv)}}, {},
               QStringLiteral("已执行VLAN删除业务流命令，请在命令行查看结果！"));
}

// By the row's port or board: with IPTV on, the multicast users may go first.
bool servicePortsOf(PageContext &c, const OntRef &o, bool port) {
    // False, as runPlain passes for port and board scopes: the row need not name one ONT.
    if (!acceptRow(c, o, false)) return false;
    if (!c.op.askDestructive(port ? fillRow(u"确实要批量删除 框/槽/端口：%P 下的所有业务虚端口？", o)
                                  : fillRow(u"确实要批量删除 框/槽：%B 业务板下的所有ONT及业务虚端口？", o)))
        return false;
    const bool iptv = c.settings.isOn(settings::Iptv);
    if (iptv && !c.op.askDestructive(MulticastQuestion)) return false;
    // The multicast flag is set in both the port and the board case; only the key differs.
    QHash<QString, QString> params{{QStringLiteral("multicast"), onOff(iptv)}};
    if (port)
        params.insert(QStringLiteral("port"), o.port);
    else
        params.insert(QStringLiteral("board"), o.board());
    return run(
        c, port ? QStringLiteral("ont.delete-flows-of-port") : QStringLiteral("ont.delete-flows-of-board"),
        params,
        port ? fillRow(u"   删除业务流命令已发送，删除 框/槽/端口：%P 下的所有业务虚端口", o)
             : fillRow(u"   删除业务流命令已发送，删除 该业务板：%B 下的所有业务虚端口", o),
        requeryNotice(QStringLiteral("删除命令已发送，")), {});
}

bool multicastByIndex(PageContext &c, const OntRef &) {
    const std::optional<QString> index =
        typedKey(c, QStringLiteral("请输入要删除的业务流索引ID"), QString(), QStringLiteral("业务流索引ID"),
                 EmptyIndex, FieldKind::ServicePort);
    if (!index) return false;
    // A second confirmation that names the typed index.
    if (!c.op.askDestructive(QStringLiteral("确实要删除 业务流索引：") + *index +
                             QStringLiteral(" 的组播数据？")))
        return false;
    return run(c, QStringLiteral("ont.delete-multicast-by-index"), {{QStringLiteral("index"), *index}}, {},
               QStringLiteral("已执行删除组播命令，请在命令行查看结果！"));
}

bool multicastByVlan(PageContext &c, const OntRef &) {
    const std::optional<QString> vlan = typedKey(c, QStringLiteral("请输入要删除的业务流VLAN！"), QString(),
                                                 QStringLiteral("业务流VLAN"), EmptyVlan, FieldKind::Vlan);
    if (!vlan) return false;
    if (!c.op.askDestructive(QStringLiteral("确实要批量删除 VLAN：") + *vlan +
                             QStringLiteral(" 下的所有组播数据？")))
        return false;
    return run(c, QStringLiteral("ont.delete-multicast-by-vlan"), {{QStringLiteral("vlan"), *vlan}}, {},
               QStringLiteral("已执行VLAN删除组播命令，请在命令行查看结果！"));
}

bool multicastOf(PageContext &c, const OntRef &o, bool port) {
    // No IPTV question: these operations remove only multicast users, whatever the setting.
    if (!acceptRow(c, o, false)) return false;
    if (!c.op.askDestructive(port ? fillRow(u"确实要批量删除 框/槽/端口：%P 端口下的所有组播数据？", o)
                                  : fillRow(u"确实要批量删除 框/槽：%B 业务板下的所有组播数据？", o)))
        return false;
    // The port case uses the row's port; the board case the board derived from the row.
    if (port)
        return run(c, QStringLiteral("ont.delete-multicast-of-port"), {{QStringLiteral("port"), o.port}}, {},
                   QStringLiteral("已执行端口删除组播命令，请在命令行查看结果！"));
    return run(c, QStringLiteral("ont.delete-multicast-of-board"), {{QStringLiteral("board"), o.board()}}, {},
               QStringLiteral("已执行业务板删除组播命令，请在命令行查看结果！"));
}

} // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const QList<OpSpec> &flowDeletionSpecs() {
    static const QList<OpSpec> all = specs();
    return all;
}

const QList<OntMenuOperation> &flowDeletionOperations() {
    // The menu order; the port and board entries share one function each, told apart by the bool
    // bound in their lambda.
    static const QList<OntMenuOperation> all = {
        {u"按索引删除业务流", byIndex},
        {u"按VLAN删除业务流", byVlan},
        {u"按端口删除业务流", [](PageContext &c, const OntRef &o) { return servicePortsOf(c, o, true); }},
        {u"按业务板删除业务流", [](PageContext &c, const OntRef &o) { return servicePortsOf(c, o, false); }},
        {u"按索引删除组播数据", multicastByIndex},
        {u"按VLAN删除组播数据", multicastByVlan},
        {u"按端口删除组播数据", [](PageContext &c, const OntRef &o) { return multicastOf(c, o, true); }},
        {u"按业务板删除组播数据", [](PageContext &c, const OntRef &o) { return multicastOf(c, o, false); }},
    };
    return all;
}

} // namespace tw
