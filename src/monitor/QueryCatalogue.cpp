/*
 * Builds the three static tables of read-only display commands and turns each entry into a named
 * operation that other code can run through the operation layer. An entry's script is its `before`
 * text, then the typed text or PON kind word, then its `after` text. runQuery asks the operator
 * for any input and checks it. It then looks up the matching operation by its derived name and
 * reports the outcome on the page. Entries whose commands derive the same name share a single
 * operation.
 */
#include "monitor/QueryCatalogue.h"

#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/OntRef.h"

namespace tw {

namespace {

// A null `before` is what runQuery and queryOperations test to skip a separator row; they never
// look at the empty caption.
constexpr QueryEntry Separator{u"", QueryInput::None, nullptr, nullptr, nullptr, nullptr};

// `after` is an empty string rather than null, so scriptOf and queryName can decode it without a
// null check.
QueryEntry fixed(const char16_t *caption, const char16_t *script, bool notice = false) {
    return {caption, QueryInput::None, nullptr, nullptr, script, u"", notice};
}

QueryEntry typed(const char16_t *caption, const char16_t *prompt, const char16_t *initial,
                 const char16_t *before, const char16_t *after) {
    return {caption, QueryInput::Text, prompt, initial, before, after};
}

const char16_t *const BoardPrompt = u"请输入机框及单板卡槽号";

} // namespace

const QList<QueryEntry> &queryCatalogue() {
    // runCatalogue indexes this list directly, so separators take up row indices like any other
    // entry.
    static const QList<QueryEntry> all = {
        fixed(u"查询所有DBA模板", u"display DBA-profile all\r\n"),
        {u"查询PON线路模板", QueryInput::Kind, nullptr, nullptr, u"display ont-lineprofile ", u" all\r\n"},
        {u"查询PON业务模板", QueryInput::Kind, nullptr, nullptr, u"display ont-srvprofile ", u" all\r\n"},
        typed(u"查询单板信息", BoardPrompt, u"0/8", u"display board ", u"\r\n"),
        Separator,
        fixed(u"查询系统VLAN信息", u"display vlan all\r\n\r\n"),
        fixed(u"查询系统VLAN环回", u"display vlan loop\r\n"),
        fixed(u"查询所有类型VLAN数量", u"display vlan number\r\n"),
        Separator,
        fixed(u"查询IP路由表信息", u"display ip routing-table\r\n\r\n"),
        fixed(u"查询IP接口基本配置", u"display ip interface brief\r\n\r\n"),
        fixed(u"查询IP报文统计信息", u"display ip statistics\r\n"),
        Separator,
        typed(u"查询系统背板温度", u"请输入机框号", u"0", u"display temperature ", u"\r\n"),
        typed(u"查询设备用电功率", u"请输入机框及单板卡槽号，填0为总功率", u"0/8", u"display power ",
              u"\r\n"),
        Separator,
        fixed(u"查询系统资源信息", u"display runstat callinfo\r\n"),
        fixed(u"查询系统运行时间", u"display version\r\n\r\n"),
        fixed(u"查询系统当前配置", u"display current-configuration\r\n\r\n"),
        fixed(u"查询系统板卡驱动", u"display io-packetfile information\r\n\r\n"),
        fixed(u"查询加载的进度", u"display progress load\r\n\r\n"),
        fixed(u"查询软件升级状态", u"display progress upgrade\r\n\r\n"),
        Separator,
        typed(u"查询上行光衰", BoardPrompt, u"0/19", u"interface giu ",
              u"\r\ndisplay port ddm-info 0\r\nquit\r\n"),
    };
    return all;
}

const QList<QueryEntry> &fixedQueries() {
    static const QList<QueryEntry> all = {
        fixed(u"查询单板IO", u"display io-packetfile information\r\n\r\n"),
        fixed(u"查询主备同步", u"display data sync state\r\n\r\n"),
        fixed(u"查询全局信息", u"display  statistics  global\r\n"),
        fixed(u"查询所有单板", u"display board 0\r\n"),
        fixed(u"查询所有ARP", u"display arp all\r\n\r\n"),
        typed(u"查询端口状态", u"请输入机框及上行板卡槽号", u"0/19", u"interface giu ",
              u"\r\ndisplay port state 0\r\ndisplay port state 1\r\nquit\r\n"),
        fixed(u"查询流氓ONT", u"display rogueont 0 all\r\n"),
        fixed(u"查询设备版本", u"display version\r\n\r\n"),
    };
    return all;
}

const QList<QueryEntry> &uplinkDisplays() {
    static const QList<QueryEntry> all = {
        typed(u"显示端口流量抑制", BoardPrompt, u"0/19", u"interface giu ",
              u"\r\ndisplay traffic-suppress all\r\n     \r\nquit\r\n"),
        typed(u"显示端口VLAN信息", BoardPrompt, u"0/19/0", u"display port  vlan ", u"\r\n"),
        typed(u"显示端口状态", BoardPrompt, u"0/19", u"interface giu ",
              u"\r\ndisplay port state  all\r\nquit\r\n"),
        fixed(u"显示所有VLAN", u"display vlan all\r\n\r\n", true),
        fixed(u"显示所有类型VLAN数量", u"display vlan number\r\n", true),
        typed(u"显示光模块诊断信息", BoardPrompt, u"0/19", u"interface giu ",
              u"\r\ndisplay port ddm-info 0\r\ndisplay port ddm-info 1\r\nquit\r\n"),
        typed(u"显示光模块信息", BoardPrompt, u"0/19", u"interface giu ",
              u"\r\ndisplay  port  opticstate all\r\nquit\r\n"),
        typed(u"查询上行流量", BoardPrompt, u"0/19", u"interface giu ",
              u"\r\ndisplay port traffic 0\r\ndisplay port traffic 1\r\nquit\r\n"),
    };
    return all;
}

namespace {

// These parameter keys tie the values runQuery collects to the ones the spec's lambda reads back.
const QString KindP = QStringLiteral("kind"), ValueP = QStringLiteral("value");

// Entries that enter an interface mode take a frame/slot, so their input is checked as a board
// rather than as a single word.
bool asksBoard(const QueryEntry &entry) {
    return QString::fromUtf16(entry.before).startsWith(u"interface ");
}

QString scriptOf(const QueryEntry &entry, const QString &middle) {
    return QString::fromUtf16(entry.before) + middle + QString::fromUtf16(entry.after);
}

OpSpec specOf(const QueryEntry &entry) {
    QList<OpParam> params;
    if (entry.input == QueryInput::Kind) params.append({KindP, QStringLiteral("PON类型"), FieldKind::Word});
    if (entry.input == QueryInput::Text)
        params.append({ValueP, QString::fromUtf16(entry.prompt), asksBoard(entry) ? FieldKind::Board : FieldKind::Word});
    return {queryName(entry), QString::fromUtf16(entry.caption), params, false,
            [entry](OpEnv &env, const OpRequest &r, OpDone done) {
                QString middle = r[ValueP];
                if (entry.input == QueryInput::Kind) {
                    // The kind must arrive as exactly "gpon" or "epon"; anything else is refused
                    // before any command is sent.
                    if (r[KindP] != u"gpon" && r[KindP] != u"epon") {
                        if (done) done(OpResult::invalid(QStringLiteral("PON类型应为 gpon 或 epon。")));
                        return;
                    }
                    middle = r[KindP];
                }
                runScriptOp(env.sink, scriptOf(entry, middle), std::move(done));
            }};
}

} // namespace

QString queryName(const QueryEntry &entry) {
    if (!entry.before) return {};
    // Example: "display ont-lineprofile " + ' ' + " all\r\n" becomes
    // "query.display-ont-lineprofile-all", because each run of other characters (spaces, CR/LF,
    // non-ASCII) collapses into one '-'. So "display  statistics  global" with its double spaces
    // still gives single dashes.
    QString words = (QString::fromUtf16(entry.before) + u' ' + QString::fromUtf16(entry.after)).toLower();
    QString name;
    for (const QChar ch : words) {
        const bool keep = (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
        if (keep)
            name += ch;
        else if (!name.isEmpty() && !name.endsWith(u'-'))
            name += u'-';
    }
    // A trailing CR/LF or space would otherwise leave a final dash.
    while (name.endsWith(u'-'))
        name.chop(1);
    return QStringLiteral("query.") + name;
}

const QList<OpSpec> &queryOperations() {
    // Built once on first use. The three lists are visited in order, so the first entry with a
    // given name decides the spec's caption. For example, "display version" keeps its catalogue
    // caption rather than the fixed button's.
    static const QList<OpSpec> specs = [] {
        QList<OpSpec> out;
        QStringList names;
        for (const QList<QueryEntry> *list : {&queryCatalogue(), &fixedQueries(), &uplinkDisplays()})
            for (const QueryEntry &e : *list) {
                // The same command behind two captions is one operation.
                if (!e.before || names.contains(queryName(e))) continue;
                // The name is computed twice per entry; it is deterministic, so the check and the
                // stored name always agree.
                names << queryName(e);
                out.append(specOf(e));
            }
        return out;
    }();
    return specs;
}

bool runQuery(PageContext &c, const QueryEntry &entry) {
    // Returns false before asking anything, so clicking a separator row does nothing.
    if (!entry.before) return false; // a separator
    QHash<QString, QString> params;
    if (entry.input == QueryInput::Kind) {
        // Cancelling the kind choice ends here with nothing sent.
        const std::optional<PonKind> kind = askPonKind(c.op);
        if (!kind) return false;
        params.insert(KindP, kindWord(*kind));
    } else if (entry.input == QueryInput::Text) {
        const QString prompt = QString::fromUtf16(entry.prompt);
        const std::optional<QString> typed =
            c.op.askText(prompt, DefaultBoxTitle, QString::fromUtf16(entry.initial));
        // "interface giu" with a board it cannot take would leave the display lines to the wrong
        // mode and its "quit" would leave configuration mode; the other displays take one word.
        if (!typed || !acceptField(c.op, *typed, prompt, asksBoard(entry) ? FieldKind::Board : FieldKind::Word))
            return false;
        // Only the entry's matching key is filled: "kind" for Kind entries, "value" for Text
        // entries, neither for None.
        params.insert(ValueP, *typed);
    }
    const QString name = queryName(entry);
    const OpSpec *spec = nullptr;
    // queryOperations keeps names unique, so at most one spec matches.
    for (const OpSpec &s : queryOperations())
        if (s.name == name) spec = &s;
    if (!spec) return false;
    // The callback keeps a raw pointer, so the PageContext must outlive the operation.
    PageContext *context = &c;
    // Only entries flagged `notice` get the executed notice; the deduplicated spec does not carry
    // this flag, so it comes from the entry that was clicked.
    const QString notice = entry.notice ? ExecutedNotice : QString();
    return startOperation(c, *spec, {name, params}, [context, notice](const OpResult &r) {
        tellResult(*context, r, {}, notice);
        // A refusal is told even where no notice was due: the pane would only stay empty.
        if (!r.ok() && notice.isEmpty())
            context->op.notice(QStringLiteral("命令未完成：") + resultLine(r), ErrorBoxTitle, BoxIcon::Warning);
    });
}

bool runCatalogue(PageContext &c, int index, const std::function<void()> &clearPane) {
    // The pane is cleared before the index is checked, so an index of -1 or one out of range still
    // empties it.
    if (clearPane) clearPane();
    const QList<QueryEntry> &all = queryCatalogue();
    if (index < 0 || index >= all.size()) return false;
    return runQuery(c, all[index]);
}

} // namespace tw
