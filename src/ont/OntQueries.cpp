/*
 * Builds the ONT query operations as OpSpecs and runs them from the OntQueries page actions. Each
 * spec turns a request's parameters into a CLI script. Its answer text, and for list queries its
 * parsed rows, comes back in an OpResult. Each page action first checks its input fields through
 * the Operator, so a bad field stops it before any command is sent. It then passes the operation
 * name and a parameter hash to run, which starts the spec and sends answered results to a
 * callback, often a text pane. The spec list is built once and kept in a function-local static.
 */
#include "ont/OntQueries.h"

#include "common/GridModel.h"
#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/PageContext.h"
#include "common/SettingsStore.h"
#include "common/OntRef.h"
#include "ont/OntRequests.h"
#include "response/OntRowParser.h"

namespace tw {

namespace {
// Separators used by place(): display ont info and version take spaces, while
// current-configuration and service-port take slashes.
const QString Sp = QStringLiteral(" ");
const QString Slash = QStringLiteral("/");

// The fields a query uses, each a number the CLI takes: the frame, then the board, the port and
// the ONT as far as `depth` goes.
bool placeOk(Operator &op, const DetailFields &f, int depth) {
    // Because && stops at the first false, later fields are checked only when depth reaches them
    // and every earlier check passed. For example, depth 2 checks frame and slot but never the
    // port or the ONT.
    return checkFields(op, {{f.frame, u"机框", FieldKind::Frame}}) &&
           (depth < 2 || checkFields(op, {{f.slot, u"业务板", FieldKind::Slot}})) &&
           (depth < 3 || checkFields(op, {{f.port, u"端口", FieldKind::Port}})) &&
           (depth < 4 || checkFields(op, {{f.ont, u"ONT编号", FieldKind::OntId}}));
}

// Reuses the DetailFields check with the last two fields left empty, so callers pass a depth of at
// most 3.
bool placeOk(Operator &op, const PortFields &f, int depth) {
    return placeOk(op, DetailFields{f.frame, f.slot, f.port, {}, {}}, depth);
}

// Same depth rule as placeOk: depth 1 gives only "frame", and depth 3 gives frame, slot and port.
// The keys match those that placeParamSpecs declares and place() reads.
QHash<QString, QString> placeParams(const DetailFields &f, int depth) {
    QHash<QString, QString> p{{QStringLiteral("frame"), f.frame}};
    if (depth >= 2) p.insert(QStringLiteral("slot"), f.slot);
    if (depth >= 3) p.insert(QStringLiteral("port"), f.port);
    if (depth >= 4) p.insert(QStringLiteral("ont"), f.ont);
    return p;
}

QHash<QString, QString> placeParams(const PortFields &f, int depth) {
    return placeParams(DetailFields{f.frame, f.slot, f.port, {}, {}}, depth);
}

// What each search type takes and its word after "by-", in the order of searchTypes().
const FieldKind SearchKinds[] = {FieldKind::Ipv4,        FieldKind::Loid,   FieldKind::Mac,
                                 FieldKind::OntPassword, FieldKind::Serial, FieldKind::Word};
// Indexes line up with SearchKinds and searchTypes(); a search request's "by" value is one of
// these words.
const char16_t *const SearchWords[] = {u"ip", u"loid", u"mac", u"password", u"sn", u"desc"};

// Declares a query's parameters for the same depths. With kind set, the PON kind parameter comes
// first, which interfaceQuery relies on.
QList<OpParam> placeParamSpecs(int depth, bool kind = false) {
    QList<OpParam> out;
    if (kind) out << ontparam::kind();
    out << OpParam{QStringLiteral("frame"), QStringLiteral("机框"), FieldKind::Frame};
    if (depth >= 2) out << OpParam{QStringLiteral("slot"), QStringLiteral("业务板"), FieldKind::Slot};
    if (depth >= 3) out << OpParam{QStringLiteral("port"), QStringLiteral("端口"), FieldKind::Port};
    if (depth >= 4) out << OpParam{QStringLiteral("ont"), QStringLiteral("ONT编号"), FieldKind::OntId};
    return out;
}

using Script = std::function<QString(const OpRequest &)>;
using Rows = std::function<QList<QStringList>(QByteArrayView)>;

// Runs a query's script: the answer comes back as values["text"], and as rows when it lists.
void runQuery(OpEnv &env, const QString &script, const Rows &rows, OpDone done) {
    // "text" is inserted before rows are parsed, so list queries carry the raw answer too. An
    // empty rows function, as for queries given no parser, leaves result.rows untouched, and an
    // empty done is skipped.
    runScriptOp(env.sink, script, [rows, done = std::move(done)](OpResult result) {
        result.values.insert(QStringLiteral("text"), answerText(result));
        if (rows) result.rows = rows(answerBytes(result));
        if (done) done(result);
    });
}

OpSpec query(const char16_t *name, const char16_t *caption, QList<OpParam> params, Script script,
             Rows rows = {}) {
    // The start lambda holds copies of script and rows, and the script is built from the request
    // only when the operation starts.
    return {QString::fromUtf16(name), QString::fromUtf16(caption), std::move(params), false,
            [script, rows](OpEnv &env, const OpRequest &r, OpDone done) {
                runQuery(env, script(r), rows, std::move(done));
            }};
}

QList<QStringList> ontRows(QByteArrayView output) {
    return parseOntList(output);
}

QList<QStringList> versionRows(QByteArrayView output) {
    return parseOntVersionList(output);
}

// The same in the interface of the request's board and PON kind.
OpSpec interfaceQuery(const char16_t *name, const char16_t *caption, int depth, Script lines) {
    // Wraps the lines in an interface block. For example, frame 0 and slot 1 give "interface <kind
    // word> 0/1", then the query lines, then quit to leave the interface.
    OpSpec spec = query(name, caption, placeParamSpecs(depth, true), [lines](const OpRequest &r) {
        return QStringLiteral("interface ") + kindWord(*requestKind(r)) + Sp + r[QStringLiteral("frame")] +
               Slash + r[QStringLiteral("slot")] + QStringLiteral("\r\n") + lines(r) +
               QStringLiteral("quit\r\n");
    });
    // withKind wraps the start and ignores the PonKind it hands over; the script reads the kind
    // back from the request through requestKind.
    spec.start = withKind([start = spec.start](OpEnv &env, const OpRequest &r, PonKind, OpDone done) {
        start(env, r, std::move(done));
    });
    return spec;
}

// Joins frame, slot and port up to depth and never adds the ONT, which callers append themselves.
// For example, frame 0, slot 1, port 2 at depth 3 with Slash gives "0/1/2".
QString place(const OpRequest &r, const QString &separator, int depth) {
    QString out = r[QStringLiteral("frame")];
    if (depth >= 2) out += separator + r[QStringLiteral("slot")];
    if (depth >= 3) out += separator + r[QStringLiteral("port")];
    return out;
}

OpSpec searchSpec() {
    return {QStringLiteral("ont.search"),
            QStringLiteral("ONT 查询"),
            {{QStringLiteral("by"), QStringLiteral("查询类型"), FieldKind::Word},
             {QStringLiteral("value"), QStringLiteral("查询参数"), FieldKind::Text}},
            false,
            [](OpEnv &env, const OpRequest &r, OpDone done) {
                // Stays -1 when the "by" word is none of SearchWords; the words are distinct, so
                // at most one index matches.
                int type = -1;
                for (int i = 0; i < int(std::size(SearchWords)); ++i)
                    if (r[QStringLiteral("by")] == QStringView(SearchWords[i])) type = i;
                // An unknown type is reported on its own. Otherwise the value is checked as the
                // kind that type expects, e.g. by=mac checks it as FieldKind::Mac.
                const QString problem =
                    type < 0
                        ? QStringLiteral("“查询类型”应为 ip、loid、mac、password、sn 或 desc，命令没有发送！")
                        : fieldProblem(r[QStringLiteral("value")], QStringLiteral("查询参数"),
                                       SearchKinds[type]);
                // A failed check ends with OpResult::invalid and sends no command.
                if (!problem.isEmpty()) {
                    if (done) done(OpResult::invalid(problem));
                    return;
                }
                // No row parser is given, so search answers come back only as text.
                runQuery(env, searchPrefix(type) + r[QStringLiteral("value")] + QStringLiteral("\r\n"), {},
                         std::move(done));
            }};
}

QList<OpSpec> specs() {
    using R = const OpRequest &;
    return {
        query(
            u"ont.list-port", u"ONT 列表 端口查询", placeParamSpecs(3),
            [](R r) {
                // The command is followed by an extra blank line; ontRows turns the answer into
                // list rows.
                return QStringLiteral("display ont info ") + place(r, Sp, 3) + QStringLiteral(" all\r\n\r\n");
            },
            ontRows),
        query(
            u"ont.list-board", u"ONT 列表 板卡查询", placeParamSpecs(2),
            [](R r) {
                return QStringLiteral("display ont info ") + place(r, Sp, 2) + QStringLiteral(" all\r\n\r\n");
            },
            ontRows),
        query(
            u"ont.list-frame", u"ONT 列表 机框查询", placeParamSpecs(1),
            [](R r) {
                return QStringLiteral("display ont info ") + place(r, Sp, 1) + QStringLiteral(" all\r\n\r\n");
            },
            ontRows),
        query(u"ont.detail", u"查询详细", placeParamSpecs(4),
              [](R r) {
                  // The place stops at the port and the ONT id follows after a space, e.g.
                  // "display ont info 0 1 2 5".
                  return QStringLiteral("display ont info ") + place(r, Sp, 3) + Sp +
                         r[QStringLiteral("ont")] + QStringLiteral("\r\n\r\n");
              }),
        query(u"ont.configuration", u"注册查询", placeParamSpecs(4),
              [](R r) {
                  // Here the place is slash-joined before the ONT id, e.g. "0/1/2 5".
                  return QStringLiteral("display current-configuration ont ") + place(r, Slash, 3) + Sp +
                         r[QStringLiteral("ont")] + QStringLiteral("\r\n\r\n");
              }),
        query(u"ont.service-index", u"查询索引", placeParamSpecs(4),
              [](R r) {
                  // The "y" line goes out in the same script, right after the command.
                  return QStringLiteral("display service-port port ") + place(r, Slash, 3) +
                         QStringLiteral(" ont ") + r[QStringLiteral("ont")] +
                         QStringLiteral(" sort-by port\r\ny\r\n\r\n");
              }),
        query(u"ont.service-flow", u"业务流查询",
              {{QStringLiteral("index"), QStringLiteral("索引"), FieldKind::ServicePort}},
              [](R r) {
                  return QStringLiteral("display current-configuration service-port ") +
                         r[QStringLiteral("index")] + QStringLiteral("\r\n");
              }),
        interfaceQuery(u"ont.autofind-port", u"ONT 发现 查询", 3,
                       [](R r) {
                           // Only the port follows the command, since the interface line already
                           // names frame and slot.
                           return QStringLiteral("display ont autofind ") + r[QStringLiteral("port")] +
                                  QStringLiteral("\r\n   \r\n");
                       }),
        interfaceQuery(u"ont.port-state", u"端口状态", 3,
                       [](R r) {
                           return QStringLiteral("display port state ") + r[QStringLiteral("port")] +
                                  QStringLiteral("\r\n     \r\n");
                       }),
        interfaceQuery(u"ont.port-states", u"全部状态", 2,
                       [](R) { return QStringLiteral("display port state all\r\n     \r\n"); }),
        query(u"ont.autofind-all", u"查看所有ONT设备自动发现", {},
              [](R) { return QStringLiteral("display ont autofind all\r\n"); }),
        searchSpec(),
        query(
            u"ont.version-port", u"ONT 版本 端口查询", placeParamSpecs(3),
            [](R r) {
                return QStringLiteral("display ont version ") + place(r, Sp, 3) +
                       QStringLiteral(" all\r\n\r\n\r\n");
            },
            versionRows),
        query(
            u"ont.version-board", u"ONT 版本 板卡查询", placeParamSpecs(2),
            [](R r) {
                return QStringLiteral("display ont version ") + place(r, Sp, 2) + QStringLiteral(" all\r\n");
            },
            versionRows),
        query(
            u"ont.version-frame", u"ONT 版本 机框查询", placeParamSpecs(1),
            [](R r) {
                return QStringLiteral("display ont version ") + place(r, Sp, 1) + QStringLiteral(" all\r\n");
            },
            versionRows),
    };
}

} // namespace

const QList<OpSpec> &querySpecs() {
    // specs() runs once, on the first call, and every later call returns the same list.
    static const QList<OpSpec> all = specs();
    return all;
}

const QStringList &searchTypes() {
    // The order matches SearchWords and SearchKinds, since search() indexes all three with the
    // same type.
    static const QStringList types = {
        QStringLiteral("根据IP地址查找ONT"),  QStringLiteral("根据LOID查找ONT"),
        QStringLiteral("根据MAC地址查找ONT"), QStringLiteral("根据密码查找ONT"),
        QStringLiteral("根据SN查找ONT"),      QStringLiteral("根据DESC查找ONT")};
    return types;
}

QString searchPrefix(int type) {
    // An out-of-range type gives an empty string. For example, type 4 gives "display ont info
    // by-sn ".
    if (type < 0 || type >= int(std::size(SearchWords))) return {};
    return QStringLiteral("display ont info by-") + QString::fromUtf16(SearchWords[type]) + Sp;
}

void OntQueries::run(const QString &name, QHash<QString, QString> params,
                     std::function<void(const OpResult &)> shown) {
    // An unknown name returns silently, without starting anything or calling shown.
    const OpSpec *spec = ontOperation(name);
    if (!spec) return;
    // Only a pointer to c_ is captured, so this object has to outlive the operation it starts.
    PageContext *c = &c_;
    startOperation(c_, *spec, {name, std::move(params), true}, [c, shown](const OpResult &r) {
        // Only answered results reach shown; all others go to tellResult.
        if (answered(r)) {
            if (shown) shown(r);
        } else {
            tellResult(*c, r, {});
        }
    });
}

void OntQueries::listPort(const PortFields &f, GridModel &grid) {
    // The grid is cleared before the fields are checked, so a rejected query still leaves it
    // empty.
    grid.clearRows();
    if (!placeOk(c_.op, f, 3)) return;
    // The port is remembered once the OLT was asked for it.
    SettingsStore *settings = &c_.settings;
    // run calls this only for an answered result, so the place is saved only after the OLT
    // replied; f is held by copy.
    run(QStringLiteral("ont.list-port"), placeParams(f, 3), [settings, f](const OpResult &) {
        settings->write(settings::Frame, f.frame);
        settings->write(settings::Slot, f.slot);
        settings->write(settings::Port, f.port);
    });
}

void OntQueries::listBoard(const PortFields &f, GridModel &grid) {
    grid.clearRows();
    if (placeOk(c_.op, f, 2)) run(QStringLiteral("ont.list-board"), placeParams(f, 2));
}

void OntQueries::listFrame(const PortFields &f, GridModel &grid) {
    grid.clearRows();
    if (placeOk(c_.op, f, 1)) run(QStringLiteral("ont.list-frame"), placeParams(f, 1));
}

namespace {
// Turns a text-pane setter into a run callback that shows the answer's "text"; an empty pane
// leaves the result unused.
std::function<void(const OpResult &)> intoPane(const std::function<void(const QString &)> &pane) {
    return [pane](const OpResult &r) {
        if (pane) pane(r.values.value(QStringLiteral("text")));
    };
}
} // namespace

void OntQueries::detail(const DetailFields &f) {
    // The detail, registration and service-index queries all write their answer to panes_.detail.
    if (placeOk(c_.op, f, 4)) run(QStringLiteral("ont.detail"), placeParams(f, 4), intoPane(panes_.detail));
}

void OntQueries::registration(const DetailFields &f) {
    if (placeOk(c_.op, f, 4))
        run(QStringLiteral("ont.configuration"), placeParams(f, 4), intoPane(panes_.detail));
}

void OntQueries::serviceIndex(const DetailFields &f) {
    if (placeOk(c_.op, f, 4))
        run(QStringLiteral("ont.service-index"), placeParams(f, 4), intoPane(panes_.detail));
}

void OntQueries::serviceFlow(const DetailFields &f) {
    // Service flow needs only the index, not the place fields.
    if (!acceptField(c_.op, f.index, QStringLiteral("索引"), FieldKind::ServicePort)) return;
    run(QStringLiteral("ont.service-flow"), {{QStringLiteral("index"), f.index}}, intoPane(panes_.detail));
}

namespace {
// The fields, then the PON kind; nullopt when either stops the query.
std::optional<QHash<QString, QString>> askedKind(Operator &op, const PortFields &f, int depth) {
    // Fields are checked before the kind is asked for, so bad fields never lead to a kind prompt.
    if (!placeOk(op, f, depth)) return std::nullopt;
    const std::optional<PonKind> kind = askPonKind(op);
    if (!kind) return std::nullopt;
    QHash<QString, QString> p = placeParams(f, depth);
    // The kind is stored as its word, which the interfaceQuery script reads back through
    // requestKind.
    p.insert(QStringLiteral("kind"), kindWord(*kind));
    return p;
}
} // namespace

void OntQueries::discoverPort(const PortFields &f) {
    if (const auto p = askedKind(c_.op, f, 3)) run(QStringLiteral("ont.autofind-port"), *p);
}

void OntQueries::portState(const PortFields &f) {
    if (const auto p = askedKind(c_.op, f, 3)) run(QStringLiteral("ont.port-state"), *p);
}

void OntQueries::allPortStates(const PortFields &f) {
    // Depth 2 is enough because the interface line needs only frame and slot, and the command
    // covers all ports.
    if (const auto p = askedKind(c_.op, f, 2)) run(QStringLiteral("ont.port-states"), *p);
}

void OntQueries::discoverAll() {
    // No fields or kind to check.
    run(QStringLiteral("ont.autofind-all"), {});
}

void OntQueries::search(int type, const QString &parameter) {
    // type indexes SearchKinds and SearchWords, so it is range-checked against searchTypes()
    // before either is read.
    if (type < 0 || type >= searchTypes().size()) {
        c_.op.notice(QStringLiteral("请选择查询类型后再试！"), DefaultBoxTitle, BoxIcon::Information);
        return;
    }
    // An empty parameter gets its own notice before the kind check runs.
    if (parameter.isEmpty()) {
        c_.op.notice(QStringLiteral("查询参数不能为空！"), DefaultBoxTitle, BoxIcon::Information);
        return;
    }
    if (!acceptField(c_.op, parameter, QStringLiteral("查询参数"), SearchKinds[type])) return;
    // The word is sent rather than the index; searchSpec maps it back and checks the value again.
    run(QStringLiteral("ont.search"),
        {{QStringLiteral("by"), QString::fromUtf16(SearchWords[type])}, {QStringLiteral("value"), parameter}},
        intoPane(panes_.search));
}

void OntQueries::versionPort(const PortFields &f, GridModel &grid) {
    // No shown callback is given, so answered results are not passed on from here.
    grid.clearRows();
    if (placeOk(c_.op, f, 3)) run(QStringLiteral("ont.version-port"), placeParams(f, 3));
}

void OntQueries::versionBoard(const PortFields &f, GridModel &grid) {
    grid.clearRows();
    if (placeOk(c_.op, f, 2)) run(QStringLiteral("ont.version-board"), placeParams(f, 2));
}

void OntQueries::versionFrame(const PortFields &f, GridModel &grid) {
    grid.clearRows();
    if (placeOk(c_.op, f, 1)) run(QStringLiteral("ont.version-frame"), placeParams(f, 1));
}

} // namespace tw
