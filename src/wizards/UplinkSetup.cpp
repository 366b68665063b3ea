/*
 * Builds and runs the VLAN and uplink-port commands of the uplink page. Each public entry function
 * checks its fields, asks the operator where it asks, and calls start. start looks up the OpSpec
 * of the same name in uplinkOperations and hands it to startOperation, with the parameters keyed
 * by the P constants; the result goes to tellChange. Each spec's run function builds a CLI script
 * from the request and sends it through runScriptOp. The three that store settings go through
 * runAndStore, which writes them only when the result is ok. The names passed to start must be
 * ones in the list, since specNamed has no fallback.
 */
#include "wizards/UplinkSetup.h"

#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/SettingsStore.h"
#include "wizards/FormChecks.h"

namespace tw {

namespace {

// Ends a command line, then sends the "y" answer and a blank line. It follows each command that
// draws the question, so "vlan 100 smart" goes out as "vlan 100 smart\r\ny\r\n\r\n".
const QString Confirmed = QStringLiteral("\r\ny\r\n\r\n"); // the OLT asks before VLAN changes

// The check functions take a field's label as a QString, so this converts the UTF-16 literal
// labels used below.
QString field(const char16_t *name) {
    return QString::fromUtf16(name);
}

} // namespace

// Matches the three listed names exactly and case-sensitively: "QinQ" gives "q-in-q", while "qinq"
// or an empty text gives an empty word.
QString vlanAttributeWord(const QString &attribute) {
    if (attribute == u"Common") return QStringLiteral("common");
    if (attribute == u"QinQ") return QStringLiteral("q-in-q");
    if (attribute == u"Stacking") return QStringLiteral("stacking");
    return {};
}

namespace {

// Keys of the request parameters. The OpSpec field lists, the maps that start builds and the
// script builders all read these same keys, so a value put under one of them reaches the script.
const QString VlanP = QStringLiteral("vlan"), TypeP = QStringLiteral("type"), AttributeP = QStringLiteral("attribute"),
              DescriptionP = QStringLiteral("description"), BoardP = QStringLiteral("board"),
              PortP = QStringLiteral("port");

// A refused line ends the script: the "y" meant for its question must not go as a command, and
// what follows needs it.
const RunOptions StopAtRefusal{true, true};

// Runs the script; `store` once the OLT took all of it.
void runAndStore(OpEnv &env, const QString &script, RunOptions options,
                 std::function<void(SettingsStore &)> store, OpDone done) {
    SettingsStore *settings = &env.settings; // the environment is the caller's
    runScriptOp(
        env.sink, script,
        [settings, store, done](const OpResult &r) {
            // Settings are written before done is told, so a done handler already sees the stored
            // keys. A result that is not ok, or a null store function, writes nothing.
            if (r.ok() && store) store(*settings);
            if (done) done(r);
        },
        options);
}

// Builds "vlan <id> <type>" and "vlan attrib <id> <attribute>", each followed by Confirmed, then a
// "vlan desc" line only when a description was given. For example, vlan 100, smart and common with
// no description give "vlan 100 smart\r\ny\r\n\r\nvlan attrib 100 common\r\ny\r\n\r\n". The
// description line has no Confirmed, so no "y" follows it.
QString createScript(const OpRequest &r) {
    QString description;
    if (!r[DescriptionP].isEmpty())
        description = QStringLiteral("vlan desc ") + r[VlanP] + QStringLiteral(" description ") + r[DescriptionP] +
                      QStringLiteral("\r\n");
    return QStringLiteral("vlan ") + r[VlanP] + u' ' + r[TypeP] + Confirmed + QStringLiteral("vlan attrib ") +
           r[VlanP] + u' ' + r[AttributeP] + Confirmed + description;
}

// The prefix carries its own trailing blank, so "port vlan " with vlan 100, board 0/19 and port 0
// gives "port vlan 100 0/19 0\r\ny\r\n\r\n".
QString portScript(const char16_t *prefix, const OpRequest &r) {
    return QString::fromUtf16(prefix) + r[VlanP] + u' ' + r[BoardP] + u' ' + r[PortP] + Confirmed;
}

// Searches the static list linearly by name. A name not in it reaches Q_UNREACHABLE, so every
// caller must pass a name that uplinkOperations lists.
const OpSpec &specNamed(const QString &name) {
    for (const OpSpec &s : uplinkOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

// Wraps the parameters in a request carrying the spec name and the confirmed flag, and returns
// what startOperation returns. Only a pointer to the context is captured, so the context must
// outlive the operation until its result reaches tellChange.
bool start(PageContext &c, const QString &name, QHash<QString, QString> params, bool confirmed = false) {
    PageContext *context = &c;
    return startOperation(c, specNamed(name), {name, std::move(params), confirmed},
                          [context](const OpResult &r) { tellChange(*context, r); });
}

} // namespace

// A function-local static, built on the first call and returned by reference, so the list and each
// spec stay valid for the rest of the program. Each entry holds a name, a title, its fields with
// label and kind (the description is the only one marked false), a bool that is true only for
// vlan.delete, and the run function.
const QList<OpSpec> &uplinkOperations() {
    static const QList<OpSpec> specs = {
        {QStringLiteral("vlan.create"),
         QStringLiteral("创建VLAN"),
         {{VlanP, QStringLiteral("创建VLAN"), FieldKind::Vlan},
          {TypeP, QStringLiteral("类型"), FieldKind::Word},
          {AttributeP, QStringLiteral("属性"), FieldKind::Word},
          // As the CLI takes it: one word, or in double quotes.
          {DescriptionP, QStringLiteral("备注"), FieldKind::Text, false}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // The VLAN id is captured by value, so the store step does not refer to the request;
             // on success it goes to CreateVlan.
             runAndStore(env, createScript(r), StopAtRefusal,
                         [vlan = r[VlanP]](SettingsStore &s) { s.write(settings::CreateVlan, vlan); },
                         std::move(done));
         }},
        {QStringLiteral("uplink.add-port"),
         QStringLiteral("透传"),
         {{VlanP, QStringLiteral("创建VLAN"), FieldKind::Vlan},
          {BoardP, QStringLiteral("端口（上行板号）"), FieldKind::Board},
          {PortP, QStringLiteral("端口（端口号）"), FieldKind::PortSpan}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // On success the board is stored as PassThroughBoard and the port range as
             // CreatePort, as typed (for example "0-1" or "all").
             runAndStore(env, portScript(u"port vlan ", r), StopAtRefusal,
                         [board = r[BoardP], port = r[PortP]](SettingsStore &s) {
                             s.write(settings::PassThroughBoard, board);
                             s.write(settings::CreatePort, port);
                         },
                         std::move(done));
         }},
        {QStringLiteral("uplink.native-vlan"),
         QStringLiteral("NativeVLAN"),
         {{TypeP, QStringLiteral("类型"), FieldKind::Word},
          {BoardP, QStringLiteral("NativeVLAN上行板号"), FieldKind::Board},
          {PortP, QStringLiteral("端口"), FieldKind::PortSpan},
          {VlanP, QStringLiteral("VLAN"), FieldKind::Vlan}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // The interface mode is left after a refused port line as well.
             const QString script = QStringLiteral("interface ") + r[TypeP] + u' ' + r[BoardP] +
                                    QStringLiteral("\r\nnative-vlan ") + r[PortP] + QStringLiteral(" vlan ") +
                                    r[VlanP] + QStringLiteral("\r\nquit\r\n");
             // Default options, unlike the other scripts. This script carries no "y" answers, and
             // its closing "quit" must still go out after a refused native-vlan line.
             runAndStore(env, script, {},
                         [board = r[BoardP], port = r[PortP], vlan = r[VlanP]](SettingsStore &s) {
                             s.write(settings::UplinkBoard, board);
                             s.write(settings::UplinkPort, port);
                             s.write(settings::NativeVlan, vlan);
                         },
                         std::move(done));
         }},
        {QStringLiteral("vlan.delete"),
         QStringLiteral("删除VLAN"),
         {{VlanP, QStringLiteral("删除VLAN"), FieldKind::Vlan}},
         true,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // Nothing is stored after a delete, so done goes straight to runScriptOp with no
             // store step.
             runScriptOp(env.sink, QStringLiteral("undo vlan ") + r[VlanP] + Confirmed, std::move(done),
                         StopAtRefusal);
         }},
        {QStringLiteral("uplink.remove-port"),
         QStringLiteral("删除端口"),
         {{VlanP, QStringLiteral("删除VLAN"), FieldKind::Vlan},
          {BoardP, QStringLiteral("删除上行板号"), FieldKind::Board},
          {PortP, QStringLiteral("端口号"), FieldKind::PortSpan}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             runScriptOp(env.sink, portScript(u"undo port vlan ", r), std::move(done), StopAtRefusal);
         }},
    };
    return specs;
}

// Checks that the VLAN is filled and is a valid VLAN, makes a non-empty description one quoted
// word, asks the advanced question, then starts vlan.create. A failed check or a Cancel returns
// false before anything is sent. The attribute goes through vlanAttributeWord, so the script gets
// the CLI word, not the listed name.
bool createVlan(PageContext &c, const VlanCreation &in) {
    if (!requireFilled(c.op, {in.vlan})) return false;
    if (!acceptField(c.op, in.vlan, field(u"创建VLAN"), FieldKind::Vlan)) return false;
    // The description is one word of the command: quoted, so blanks stay inside it.
    QString description;
    // An empty description skips quoting and stays empty, so createScript leaves out the "vlan
    // desc" line.
    if (!in.description.isEmpty()) {
        // An empty optional ends the call with false, before the advanced question is asked.
        const std::optional<QString> quoted = quotedWord(c.op, in.description, field(u"备注"));
        if (!quoted) return false;
        description = *quoted;
    }
    if (!c.op.askOkCancel(AdvancedQuestion)) return false;
    return start(c, QStringLiteral("vlan.create"),
                 {{VlanP, in.vlan},
                  {TypeP, in.type},
                  {AttributeP, vlanAttributeWord(in.attribute)},
                  {DescriptionP, description}});
}

// Only vlan and board must be filled; all three fields then go through their kind checks before
// the question.
bool addUplinkPort(PageContext &c, const UplinkPortVlan &in) {
    if (!requireFilled(c.op, {in.vlan, in.board})) return false;
    if (!checkFields(c.op, {{in.vlan, u"创建VLAN", FieldKind::Vlan},
                            {in.board, u"端口（上行板号）", FieldKind::Board},
                            {in.port, u"端口（端口号）", FieldKind::PortSpan}}))
        return false;
    if (!c.op.askOkCancel(AdvancedQuestion)) return false;
    return start(c, QStringLiteral("uplink.add-port"), {{VlanP, in.vlan}, {BoardP, in.board}, {PortP, in.port}});
}

// The same order as addUplinkPort: required fields, kind checks, the advanced question, then start
// with the four parameters.
bool setNativeVlan(PageContext &c, const NativeVlanSetting &in) {
    if (!requireFilled(c.op, {in.board, in.vlan})) return false;
    // The port line belongs to the interface mode: a board that line cannot take would leave it to
    // configuration mode, and the closing "quit" would leave that.
    if (!checkFields(c.op, {{in.board, u"NativeVLAN上行板号", FieldKind::Board},
                            {in.port, u"端口", FieldKind::PortSpan},
                            {in.vlan, u"VLAN", FieldKind::Vlan}}))
        return false;
    if (!c.op.askOkCancel(AdvancedQuestion)) return false;
    return start(c, QStringLiteral("uplink.native-vlan"),
                 {{TypeP, in.type}, {BoardP, in.board}, {PortP, in.port}, {VlanP, in.vlan}});
}

// Asks the destructive question, which names the VLAN, instead of the advanced one. It starts with
// confirmed set to true because that question has already been answered.
bool deleteVlan(PageContext &c, const QString &vlan) {
    if (!requireFilled(c.op, {vlan})) return false;
    if (!acceptField(c.op, vlan, field(u"删除VLAN"), FieldKind::Vlan)) return false;
    if (!c.op.askDestructive(QStringLiteral("确实要删除 VLAN：") + vlan + QStringLiteral(" 吗？")))
        return false;
    return start(c, QStringLiteral("vlan.delete"), {{VlanP, vlan}}, true);
}

// All three fields must be filled and pass their kind checks; no question is asked before
// starting.
bool removeUplinkPort(PageContext &c, const UplinkPortVlan &in) {
    if (!requireFilled(c.op, {in.vlan, in.board, in.port})) return false;
    if (!checkFields(c.op, {{in.vlan, u"删除VLAN", FieldKind::Vlan},
                            {in.board, u"删除上行板号", FieldKind::Board},
                            {in.port, u"端口号", FieldKind::PortSpan}}))
        return false;
    return start(c, QStringLiteral("uplink.remove-port"), {{VlanP, in.vlan}, {BoardP, in.board}, {PortP, in.port}});
}

} // namespace tw
