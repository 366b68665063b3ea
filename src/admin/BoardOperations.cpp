/*
 * Builds the board page's operations as OpSpecs and the calls the page makes. commandOf gives each
 * single-board action its question, command prefix, line ending, log text and destructive flag,
 * and nameOf gives the operation name it is registered under. runBoardAction checks the board,
 * asks, then start looks the spec up by name and runs it. When the OLT answers, the callback
 * writes the log line and shows any failure in a warning box. Auto-find takes its own path: two
 * questions, then an interface script with one line per port.
 */
#include "admin/BoardOperations.h"

#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/OntRef.h"

namespace tw {

namespace {

// One single-board action's wording; the log text has the board appended.
struct Command {
    const char16_t *question;
    const char16_t *prefix;
    const char16_t *ending;   // the destructive ones answer the OLT's own confirmation with "y"
    const char16_t *log;      // the board follows
    bool destructive = false; // the board's service stops or its data goes
};

// AutoFind gets an all-null Command; runBoardAction branches away before reaching it and
// actionSpec is never built for it.
Command commandOf(BoardAction action) {
    switch (action) {
    case BoardAction::Confirm:
        return {u"确实要确认该单板？", u"board confirm ", u"\r\n", u"   业务板确认"};
    case BoardAction::PowerOff:
        return {u"该单板有业务正在运行, 关断电源会导致单板业务中断,确定要关断单板吗？", u"board power-off ",
                u"\r\ny\r\n", u"   业务板断电", true};
    case BoardAction::Delete:
        return {u"确实要删除该单板？", u"board delete ", u"\r\ny\r\n", u"   业务板删除", true};
    case BoardAction::PowerOn:
        return {u"确实要将该单板上电？", u"board power-on ", u"\r\n", u"   业务板上电"};
    case BoardAction::Reset:
        return {u"确实要复位单板？", u"board reset ", u"\r\ny\r\n", u"   业务板复位", true};
    case BoardAction::AutoFind:
        break;
    }
    return {};
}

// AutoFind falls through to the name of the separately defined auto-find spec.
const char16_t *nameOf(BoardAction action) {
    switch (action) {
    case BoardAction::Confirm:
        return u"board.confirm";
    case BoardAction::PowerOff:
        return u"board.power-off";
    case BoardAction::Delete:
        return u"board.delete";
    case BoardAction::PowerOn:
        return u"board.power-on";
    case BoardAction::Reset:
        return u"board.reset";
    case BoardAction::AutoFind:
        break;
    }
    return u"board.auto-find";
}

const QString BoardP = QStringLiteral("board"), KindP = QStringLiteral("kind"), FrameP = QStringLiteral("frame");

OpSpec actionSpec(BoardAction action) {
    const Command command = commandOf(action);
    // The caption is the log text trimmed, e.g. "   业务板复位" gives "业务板复位".
    return {QString::fromUtf16(nameOf(action)),
            QString::fromUtf16(command.log).trimmed(),
            {{BoardP, QStringLiteral("业务板"), FieldKind::Board}},
            command.destructive,
            [command](OpEnv &env, const OpRequest &r, OpDone done) {
                // A refused board command asked nothing: its "y" must not go as a command.
                runScriptOp(env.sink,
                            QString::fromUtf16(command.prefix) + r[BoardP] + QString::fromUtf16(command.ending),
                            std::move(done), RunOptions{true, true});
            }};
}

// Kind gpon and board 0/1 give "interface gpon 0/1", sixteen lines for ports 0 to 15, an empty
// line, then "quit".
QString autoFindScript(const QString &kind, const QString &board) {
    QString script = QStringLiteral("interface ") + kind + u' ' + board + QStringLiteral("\r\n");
    for (int n = 0; n <= 15; ++n)
        script += QStringLiteral("port %1 ont-auto-find enable\r\n").arg(n);
    return script + QStringLiteral("\r\nquit\r\n");
}

// Every name passed here comes from nameOf or the literals below, all defined in boardOperations,
// so the loop always returns.
const OpSpec &specNamed(const QString &name) {
    for (const OpSpec &s : boardOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

// The result of a board operation: its log line, and what went wrong in a warning box.
void tellBoard(PageContext &c, const OpResult &r, const QString &logText) {
    // The warning box comes after the log line and only on failure.
    tellResult(c, r, logText);
    if (r.ok()) return;
    c.op.notice(QStringLiteral("命令未完成：") + resultLine(r), ErrorBoxTitle, BoxIcon::Warning);
}

bool start(PageContext &c, const QString &name, QHash<QString, QString> params, bool confirmed,
           const QString &logText) {
    // The callback keeps a pointer to c, so that PageContext must outlive the operation.
    PageContext *context = &c;
    return startOperation(c, specNamed(name), {name, std::move(params), confirmed},
                          [context, logText](const OpResult &r) { tellBoard(*context, r, logText); });
}

bool autoFindOnAllPorts(PageContext &c, const QString &board) {
    // Cancelling either question, this one or the PON kind, returns false with nothing sent.
    if (!c.op.askYesNo(QStringLiteral("确实要开启业务板所有端口发现吗？"))) return false;
    const std::optional<PonKind> kind = askPonKind(c, board);
    if (!kind) return false;
    // For board 0/1 the log line reads "   开启0/1业务板所有端口发现！".
    return start(c, QStringLiteral("board.auto-find"), {{BoardP, board}, {KindP, kindWord(*kind)}}, true,
                 QStringLiteral("   开启") + board + QStringLiteral("业务板所有端口发现！"));
}

} // namespace

const QList<OpSpec> &boardOperations() {
    static const QList<OpSpec> specs = {
        actionSpec(BoardAction::Confirm),
        actionSpec(BoardAction::PowerOff),
        actionSpec(BoardAction::Delete),
        actionSpec(BoardAction::PowerOn),
        actionSpec(BoardAction::Reset),
        {QStringLiteral("board.auto-find"),
         QStringLiteral("业务板自动发现"),
         {{BoardP, QStringLiteral("业务板"), FieldKind::Board}, {KindP, QStringLiteral("PON类型"), FieldKind::Word}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // Any kind other than gpon or epon ends as invalid before a script goes out.
             if (r[KindP] != u"gpon" && r[KindP] != u"epon") {
                 if (done) done(OpResult::invalid(QStringLiteral("PON类型应为 gpon 或 epon。")));
                 return;
             }
             // Each port's line stands alone: the result names the ports the OLT refused.
             runScriptOp(env.sink, autoFindScript(r[KindP], r[BoardP]), std::move(done));
         }},
        {QStringLiteral("board.confirm-all"),
         QStringLiteral("确认所有板卡"),
         {{FrameP, QStringLiteral("框"), FieldKind::Frame}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // For frame 0 this sends "board confirm 0".
             runScriptOp(env.sink, QStringLiteral("board confirm ") + r[FrameP] + QStringLiteral("\r\n"),
                         std::move(done));
         }},
    };
    return specs;
}

bool runBoardAction(PageContext &c, BoardAction action, const QString &board) {
    // A board the interface line cannot take would leave the port lines to configuration mode
    // and the closing "quit" would leave that mode; the board commands take the same frame/slot.
    if (!acceptField(c.op, board, QStringLiteral("业务板"), FieldKind::Board)) return false;
    // Auto-find must branch before commandOf, whose Command for it is empty.
    if (action == BoardAction::AutoFind) return autoFindOnAllPorts(c, board);
    const Command command = commandOf(action);
    const QString question = QString::fromUtf16(command.question);
    // Power-off, delete and reset use the destructive question; confirm and power-on a plain
    // yes/no.
    if (!(command.destructive ? c.op.askDestructive(question) : c.op.askYesNo(question))) return false;
    // Reset on 0/2 logs "   业务板复位0/2".
    return start(c, QString::fromUtf16(nameOf(action)), {{BoardP, board}}, true,
                 QString::fromUtf16(command.log) + board);
}

bool confirmAllBoards(PageContext &c) {
    // Frame 0 is fixed here, nothing is asked, so the request is unconfirmed and carries no log
    // text.
    return start(c, QStringLiteral("board.confirm-all"), {{FrameP, QStringLiteral("0")}}, false, {});
}

} // namespace tw
