/*
 * Builds the ONT menus' display operations from one table of View rows. Each row pairs an
 * operation name and a menu caption with what to ask first, the scope the command covers and a
 * function that writes the CLI script. lookupSpecs turns every row into an OpSpec whose parameters
 * follow its ask and scope, and whose run sends the script and stores the answer under "text".
 * inspectionOperations and versionInspection turn the same rows into menu items that check the
 * row, ask their question, then run the spec of that name through runAndTell. Version sits outside
 * Views, so only versionInspection offers it as a menu item, while lookupSpecs still registers its
 * spec.
 */
#include "ont/OntLookups.h"

#include "common/InputCheck.h"
#include "common/Operator.h"

namespace tw {

namespace {

// Clear offers to empty the console and goes on whatever the answer; Kind asks GPON or EPON and
// passes that word to the script; Nothing asks nothing.
enum class Ask { Clear, Kind, Nothing };
// Scope sets the spec's parameters and the row's checks: Ont adds the ONT id, Port takes the port
// alone, Board takes the board in place of the port.
enum class Scope { Ont, Port, Board };

using Script = QString (*)(const OntRef &, const QString &kind);

// The two strings point at UTF-16 literals with static storage, so a caption can be handed to
// OntMenuOperation without copying or owning it.
struct View {
    const char16_t *name;
    const char16_t *caption;
    Ask ask;
    Scope scope;
    Script script;
};

// Wraps the command lines between "interface <kind> <board>" and "quit", so the command runs in
// the board's interface mode and the session is left back where it started.
QString inInterface(const OntRef &o, const QString &kind, const QString &lines) {
    return QStringLiteral("interface ") + kind + u' ' + o.board() + QStringLiteral("\r\n") + lines +
           QStringLiteral("quit\r\n");
}

} // namespace

QString portOpticalScript(const OntRef &o, const QString &kind) {
    return inInterface(o, kind,
                       QStringLiteral("display ont optical-info ") + o.portNumber() +
                           QStringLiteral(" all\r\ny\r\n"));
}

namespace {

// The board scope reads its board from an ONT of it: "frame/slot/0".
const View Views[] = {
    {u"ont.show-state", u"查看选定ONT状态", Ask::Clear, Scope::Ont,
     [](const OntRef &o, const QString &) {
         return QStringLiteral("display ont info ") + o.spacedPort() + u' ' + o.id + QStringLiteral("\r\n");
     }},
    {u"ont.show-state-port", u"查看选定端口所有ONT状态", Ask::Clear, Scope::Port,
     [](const OntRef &o, const QString &) {
         return QStringLiteral("display ont info ") + o.spacedPort() + QStringLiteral(" all\r\n");
     }},
    {u"ont.show-state-board", u"查看该业务板所有ONT状态", Ask::Clear, Scope::Board,
     [](const OntRef &o, const QString &) {
         return QStringLiteral("display ont info ") + o.spacedBoard() + QStringLiteral(" all\r\n");
     }},
    {u"ont.show-service-ports", u"查看选定ONT业务索引", Ask::Clear, Scope::Ont,
     [](const OntRef &o, const QString &) {
         return QStringLiteral("display service-port port ") + o.port + QStringLiteral(" ont ") + o.id +
                QStringLiteral(" sort-by port\r\ny\r\n");
     }},
    {u"ont.show-service-ports-port", u"查看选定端口所有ONT业务索引", Ask::Clear, Scope::Port,
     [](const OntRef &o, const QString &) {
         return QStringLiteral("display service-port port ") + o.port + QStringLiteral(" sort-by port\r\n");
     }},
    {u"ont.show-service-ports-board", u"查看该业务板所有ONT业务索引", Ask::Clear, Scope::Board,
     [](const OntRef &o, const QString &) {
         return QStringLiteral("display service-port board ") + o.board() +
                QStringLiteral(" sort-by port\r\n");
     }},
    {u"ont.show-optical", u"查看选定ONT收光功率", Ask::Kind, Scope::Ont,
     [](const OntRef &o, const QString &k) {
         return inInterface(o, k,
                            QStringLiteral("display ont optical-info ") + o.portNumber() + u' ' + o.id +
                                QStringLiteral("\r\n     \r\n"));
     }},
    {u"ont.show-optical-port", u"查看选中端口所有ONT收光功率", Ask::Kind, Scope::Port, portOpticalScript},
    {u"ont.show-traffic", u"查看ONT实时流量", Ask::Kind, Scope::Ont,
     [](const OntRef &o, const QString &k) {
         return inInterface(o, k,
                            QStringLiteral("display ont traffic ") + o.portNumber() + u' ' + o.id +
                                QStringLiteral("\r\n\r\n     \r\n"));
     }},
    {u"ont.show-register-info", u"查看ONT的注册信息", Ask::Kind, Scope::Ont,
     [](const OntRef &o, const QString &k) {
         return inInterface(o, k,
                            QStringLiteral("display ont register-info ") + o.portNumber() + u' ' + o.id +
                                QStringLiteral("\r\n     \r\n"));
     }},
    {u"ont.show-pon-port", u"查看PON板的端口信息", Ask::Kind, Scope::Port,
     [](const OntRef &o, const QString &k) {
         return inInterface(o, k,
                            QStringLiteral("display port info ") + o.portNumber() + QStringLiteral("\r\n"));
     }},
};

// Kept out of Views: lookupSpecs appends it after the eleven table rows (twelve specs), but
// inspectionOperations leaves it out, so only the version grid's menu offers it.
const View Version = {u"ont.show-version", u"查看ONT版本信息", Ask::Nothing, Scope::Ont,
                      [](const OntRef &o, const QString &) {
                          return QStringLiteral("display ont version ") + o.spacedPort() + u' ' + o.id +
                                 QStringLiteral("\r\n\r\n");
                      }};

// Turns a static UTF-16 literal into the QString that specs and requests carry.
QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

// The ONT the view is about, as its script reads it.
OntRef placeOf(const View &v, const OpRequest &r) {
    // A board request carries no port, so a port-shaped ref is built as board + "/0" with empty id
    // and serial; the board scripts read the board back from it.
    if (v.scope == Scope::Board) return {r[QStringLiteral("board")] + QStringLiteral("/0"), {}, {}};
    return requestOnt(r);
}

// Parameters go in the order kind, then port or board, then ont, and only those the ask and scope
// need.
OpSpec viewSpec(const View &v) {
    QList<OpParam> params;
    if (v.ask == Ask::Kind) params << ontparam::kind();
    params << (v.scope == Scope::Board ? ontparam::board() : ontparam::port());
    if (v.scope == Scope::Ont) params << ontparam::ont();
    // Capturing v by reference holds because every View lives in static storage for the whole
    // program.
    auto run = [&v](OpEnv &env, const OpRequest &r, const QString &kind, OpDone done) {
        runScriptOp(env.sink, v.script(placeOf(v, r), kind), [done = std::move(done)](OpResult result) {
            // The answer text is stored before done runs, so every caller of the spec finds it
            // under "text".
            result.values.insert(QStringLiteral("text"), answerText(result));
            if (done) done(result);
        });
    };
    // Views without a kind question run with an empty kind; kind views go through withKind, and
    // kindWord turns the chosen PonKind into the script's word.
    if (v.ask != Ask::Kind)
        return {text(v.name), text(v.caption), params, false,
                [run](OpEnv &env, const OpRequest &r, OpDone done) { run(env, r, {}, std::move(done)); }};
    return {text(v.name), text(v.caption), params, false,
            withKind([run](OpEnv &env, const OpRequest &r, PonKind kind, OpDone done) {
                run(env, r, kindWord(kind), std::move(done));
            })};
}

// Fills the same parameter names viewSpec declares, from the selected row, so the request matches
// its spec.
QHash<QString, QString> viewParams(const View &v, const OntRef &o, std::optional<PonKind> kind) {
    QHash<QString, QString> p;
    if (kind) p.insert(QStringLiteral("kind"), kindWord(*kind));
    if (v.scope == Scope::Board)
        p.insert(QStringLiteral("board"), o.board());
    else
        p.insert(QStringLiteral("port"), o.port);
    if (v.scope == Scope::Ont) p.insert(QStringLiteral("ont"), o.id);
    return p;
}

// False when the row's fields are refused or the kind question is dismissed; the clear question
// never stops the view.
bool inspect(const View &v, PageContext &c, const OntRef &o) {
    if (!acceptRow(c, o, v.scope == Scope::Ont)) return false;
    std::optional<PonKind> kind;
    if (v.ask == Ask::Clear) {
        // Neither answer ends the view; Yes empties the console so only the answer shows there.
        if (c.op.askYesNo(ClearConsoleQuestion) && c.clearConsole) c.clearConsole();
    } else if (v.ask == Ask::Kind) {
        kind = askPonKind(c, o.board());
        if (!kind) return false;
    }
    // The spec is fetched by name through ontSpec, so the menu item runs the registered operation.
    return runAndTell(c, ontSpec(text(v.name)), {text(v.name), viewParams(v, o, kind), true}, {},
                      InspectionNotice);
}

} // namespace

const QList<OpSpec> &lookupSpecs() {
    // Built once, on the first call; the order is the table's, then Version.
    static const QList<OpSpec> specs = [] {
        QList<OpSpec> out;
        for (const View &v : Views)
            out.append(viewSpec(v));
        out.append(viewSpec(Version));
        return out;
    }();
    return specs;
}

const QList<OntMenuOperation> &inspectionOperations() {
    static const QList<OntMenuOperation> all = [] {
        QList<OntMenuOperation> ops;
        for (const View &v : Views)
            ops.append({v.caption, [&v](PageContext &c, const OntRef &o) { return inspect(v, c, o); }});
        return ops;
    }();
    return all;
}

const OntMenuOperation &versionInspection() {
    // Built once, like the list items, from the same Version row.
    static const OntMenuOperation op{Version.caption,
                                     [](PageContext &c, const OntRef &o) { return inspect(Version, c, o); }};
    return op;
}

} // namespace tw
