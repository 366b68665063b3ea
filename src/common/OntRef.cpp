/*
 * Derives the pieces of one ONT's location from the port text "frame/slot/port", asks the operator
 * whether a board is GPON or EPON, and builds interface scripts. Each script enters the board's
 * interface, types the verb with the port (and with the ONT id or "all"), follows it with the
 * caller's answer lines, and ends with a single "quit".
 */
#include "common/OntRef.h"

#include "common/GridModel.h"
#include "common/Operator.h"
#include "common/PageContext.h"
#include "common/SharedValues.h"

namespace tw {

QString OntRef::board() const {
    // For "0/11/10" this gives "0/11"; a port with no "/" gives an empty board.
    const qsizetype slash = port.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : port.left(slash);
}

QString OntRef::portNumber() const {
    const qsizetype slash = port.lastIndexOf(QLatin1Char('/'));
    // With no "/" lastIndexOf returns -1, so mid(0) gives the whole port text.
    return port.mid(slash + 1);
}

QString OntRef::spacedPort() const {
    return QString(port).replace(QLatin1Char('/'), QLatin1Char(' '));
}

QString OntRef::spacedBoard() const {
    return board().replace(QLatin1Char('/'), QLatin1Char(' '));
}

// The row's first three columns, in order: port, ONT id, serial.
OntRef OntRef::fromRow(const GridModel &grid, int row) {
    return {grid.cell(row, 0), grid.cell(row, 1), grid.cell(row, 2)};
}

std::optional<PonKind> askPonKind(Operator &op, std::optional<PonKind> known) {
    const QString question = QStringLiteral("GPON选是，EPON选否");
    const QString text = !known ? question
                         : *known == PonKind::Gpon ? QStringLiteral("该板为GPON板。") + question
                                                   : QStringLiteral("该板为EPON板。") + question;
    // The default button is Yes (GPON) unless the board is known to be EPON; an empty `known`
    // compares unequal to Epon, so it too defaults to GPON.
    const std::optional<bool> yes =
        op.askYesNoOrEscape(text, DefaultBoxTitle, BoxIcon::Question, known != PonKind::Epon);
    if (!yes) return std::nullopt;
    return *yes ? PonKind::Gpon : PonKind::Epon;
}

std::optional<PonKind> kindOfBoardName(const QString &name) {
    // The family ("H806") is four characters; the function letters follow.
    const QStringView function = QStringView(name).mid(4);
    if (function.startsWith(u"GP")) return PonKind::Gpon;
    if (function.startsWith(u"EP")) return PonKind::Epon;
    return std::nullopt;
}

std::optional<PonKind> askPonKind(PageContext &c, const QString &board) {
    // A board missing from boardNames reads as an empty name, so the question is asked without
    // naming a kind.
    return askPonKind(c.op, kindOfBoardName(c.shared.boardNames.value(board)));
}

namespace {
QString interfaceLine(PonKind kind, const OntRef &ont) {
    return QStringLiteral("interface ") + kindWord(kind) + QLatin1Char(' ') + ont.board() +
           QStringLiteral("\r\n");
}
const QString Quit = QStringLiteral("quit\r\n");
const QString Eol = QStringLiteral("\r\n");
} // namespace

// For GPON, port "0/11/10", id "5" and verb "ont delete": "interface gpon 0/11\r\nont delete 10
// 5\r\n", then the answers, then "quit\r\n".
QString selectedOntScript(PonKind kind, const OntRef &ont, const QString &verb, const QString &answers) {
    return interfaceLine(kind, ont) + verb + QLatin1Char(' ') + ont.portNumber() + QLatin1Char(' ') + ont.id +
           Eol + answers + Quit;
}

QString selectedPortScript(PonKind kind, const OntRef &ont, const QString &verb, const QString &answers) {
    return interfaceLine(kind, ont) + verb + QLatin1Char(' ') + ont.portNumber() + QStringLiteral(" all") +
           Eol + answers + Quit;
}

QString selectedBoardScript(PonKind kind, const OntRef &ont, const QString &verb, const QString &answers) {
    return boardScript(kind, ont.board(), verb, answers);
}

QString boardScript(PonKind kind, const QString &board, const QString &verb, const QString &answers) {
    QString script = QStringLiteral("interface ") + kindWord(kind) + QLatin1Char(' ') + board + Eol;
    // Ports 0 to 15, each followed by its own copy of the answers; the single "quit" comes only
    // after the last port.
    for (int q = 0; q <= 15; ++q)
        script += verb + QLatin1Char(' ') + QString::number(q) + QStringLiteral(" all") + Eol + answers;
    return script + Quit;
}

} // namespace tw
