/*
 * Turns finished OLT outputs into grid rows, board names and status-bar messages; the router calls
 * these overrides once an output is complete or cut. Listing handlers decode the GBK output, fill
 * their GridModel and pass a message to `report` through `outcome`: the row count, else the
 * output's failure line, else a "nothing found" text. `redrawChassis` refreshes the board names in
 * the shared values before the chassis callback redraws. `discovery` also hands on the first
 * discovered key and may start automatic registration.
 */
#include "response/ReplyHandlers.h"

#include "common/Gbk.h"
#include "common/GridModel.h"
#include "common/SharedValues.h"
#include "response/ChassisDrawing.h"
#include "response/DiscoveryParser.h"
#include "response/OntRowParser.h"

namespace tw {

// Lines are tried in order and every marker is tried on each, so the earliest failing line wins,
// e.g. "ok\n  % Unknown command\r" gives "% Unknown command" (trimming drops the CR too).
QString failureLine(QStringView text) {
    for (QStringView line : text.split(u'\n')) {
        line = line.trimmed();
        for (const char16_t *marker : {u"失败", u"Failure", u"% ", u"不存在", u"错误"})
            if (line.contains(QStringView(marker))) return line.toString();
    }
    return {};
}

namespace {

// `text` gives the output's text; it is decoded only when no row came, to look for a failure.
template <typename Text>
QString outcome(qsizetype rows, const QString &none, const QString &some, Text text) {
    // `some` holds "%1" for the count, e.g. 3 rows give "查询完成：共 3 个ONT"; `text` is never called
    // here, so nothing is decoded.
    if (rows > 0) return some.arg(rows);
    const QString failure = failureLine(text());
    // A failure line is preferred over `none`, so an empty grid tells why it is empty.
    return failure.isEmpty() ? none : QStringLiteral("查询失败：") + failure;
}

QList<GridRow> gridRows(const QList<QStringList> &rows) {
    QList<GridRow> out;
    out.reserve(rows.size());
    for (const QStringList &cells : rows)
        out.append(GridRow(cells));
    return out;
}

} // namespace

void ReplyHandlers::tell(const QString &message) const {
    if (report) report(message);
}

void ReplyHandlers::redrawChassis(QByteArrayView output) {
    // Decoded once and used both for the board lines and for the chassis callback.
    const QString text = fromGbk(output);
    // The listing is of frame 0 ("display board 0"); it replaces what an earlier one said.
    shared_.boardNames.clear();
    // Keys are "0/<slot>", e.g. slot 3 gives "0/3"; CR LF pairs are removed from the name.
    for (const BoardLine &b : boardLines(text))
        shared_.boardNames.insert(QStringLiteral("0/") + QString::number(b.slot),
                                  QString(b.name).remove(QStringLiteral("\r\n")));
    // Called after the names are stored, so the drawing sees the new ones.
    if (chassis) chassis(text);
}

qsizetype ReplyHandlers::fillOntList(QByteArrayView output) {
    // The grid's column count is passed so each parsed row fits the grid; replaceRows drops every
    // earlier row.
    QList<GridRow> rows = ontListRows(output, static_cast<int>(ontList_.columns().size()));
    const qsizetype n = rows.size();
    ontList_.replaceRows(std::move(rows));
    return n;
}

void ReplyHandlers::ontList(QByteArrayView output) {
    const qsizetype n = fillOntList(output);
    tell(outcome(n, QStringLiteral("查询完成：没有找到ONT"), QStringLiteral("查询完成：共 %1 个ONT"),
                 [&] { return fromGbk(output); }));
}

void ReplyHandlers::ontListCut(QByteArrayView output) {
    // A cut listing reports its count, even 0, and no failure line is looked for.
    tell(QStringLiteral("已中断：已收到 %1 个ONT").arg(fillOntList(output)));
}

void ReplyHandlers::discovery(const QString &text) {
    // The second argument is true only when ponKindFlag is exactly 1.
    const Discovery found = parseDiscovery(text, shared_.ponKindFlag == 1);
    discovery_.replaceRows(gridRows(found.rows));
    const QString none = QStringLiteral("没有等待注册的ONT（自动发现列表为空）");
    // The empty-autofind text wins over the count, whatever rows were parsed.
    tell(text.contains(NoDiscoveredOnt)
             ? none
             : outcome(found.rows.size(), none, QStringLiteral("发现 %1 个等待注册的ONT"),
                       [&] { return text; }));
    if (discoveredKey) discoveredKey(found.firstKey);
    // All four must hold: the hook exists, it says ticked, the empty-autofind text is absent and a
    // registrar is set.
    if (autoRegisterOn && autoRegisterOn() && !text.contains(NoDiscoveredOnt) && autoRegister)
        autoRegister(text);
}

void ReplyHandlers::addReply(const QString &text) {
    if (onAddReply) onAddReply(text);
}

qsizetype ReplyHandlers::fillVersions(QByteArrayView output) {
    // Rows are written from the top without clearing: the query buttons cut the grid before
    // sending, so a reply that arrives without one (a typed command) replaces the rows it
    // covers and leaves the rest.
    QList<GridRow> rows = ontVersionRows(output, static_cast<int>(versions_.columns().size()));
    const qsizetype n = rows.size();
    // An output without rows (a failure, say) returns before replaceRows, so the grid keeps its
    // rows.
    if (n == 0) return 0;
    // E.g. 5 rows in the grid and 2 in the reply: rows 0–1 are new, rows 2–4 are kept, 5 in all.
    for (qsizetype r = n; r < versions_.count(); ++r)
        rows.append(versions_.rows()[r]);
    versions_.replaceRows(std::move(rows));
    return n;
}

void ReplyHandlers::versionList(QByteArrayView output) {
    const qsizetype n = fillVersions(output);
    tell(outcome(n, QStringLiteral("查询完成：没有ONT版本信息"),
                 QStringLiteral("查询完成：共 %1 个ONT的版本"), [&] { return fromGbk(output); }));
}

void ReplyHandlers::versionListCut(QByteArrayView output) {
    tell(QStringLiteral("已中断：已收到 %1 个ONT的版本").arg(fillVersions(output)));
}

} // namespace tw
