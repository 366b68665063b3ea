/*
 * Tests OntRef, an ONT position held as frame/board/port text plus an ONT id and a serial, and the
 * script builders that wrap a command for one ONT, a port or a whole board inside an interface
 * block.
 */
#include "common/OntRef.h"
#include "TestDoubles.h"
#include "common/ActivityLog.h"
#include "common/Gbk.h"
#include "common/GridModel.h"
#include "common/SettingsStore.h"
#include "ont/OntOperation.h"

#include <gtest/gtest.h>

using namespace tw;

// As the cases show, the board is the text before the last slash and the port number is the text
// after it. "7", with no slash, is its own number with an empty board. Empty text stays empty, and
// the spaced forms swap slashes for spaces.
TEST(OntRef, DerivedTexts) {
    struct Case {
        const char *port, *board, *number, *spaced, *spacedBoard;
    } cases[] = {{"0/1/0", "0/1", "0", "0 1 0", "0 1"},
                 {"0/11/10", "0/11", "10", "0 11 10", "0 11"},
                 {"", "", "", "", ""},
                 {"7", "", "7", "7", ""}};
    for (const Case &c : cases) {
        const OntRef ont{QString::fromUtf8(c.port), {}, {}};
        EXPECT_EQ(ont.board(), QString::fromUtf8(c.board)) << c.port;
        EXPECT_EQ(ont.portNumber(), QString::fromUtf8(c.number)) << c.port;
        EXPECT_EQ(ont.spacedPort(), QString::fromUtf8(c.spaced)) << c.port;
        EXPECT_EQ(ont.spacedBoard(), QString::fromUtf8(c.spacedBoard)) << c.port;
    }
}

// For one ONT, the port number and the ONT id follow the verb ("10 5"). The port form puts "all"
// in place of the id. The board form repeats the verb for ports 0 to 15, each followed by the
// answer line, inside one interface block.
TEST(OntRef, ScriptShapes) {
    const OntRef ont{QStringLiteral("0/11/10"), QStringLiteral("5"), QStringLiteral("SN")};
    EXPECT_EQ(selectedOntScript(PonKind::Gpon, ont, QStringLiteral("ont reset"), QStringLiteral("y\r\n")),
              QStringLiteral("interface gpon 0/11\r\nont reset 10 5\r\ny\r\nquit\r\n"));
    EXPECT_EQ(selectedPortScript(PonKind::Epon, ont, QStringLiteral("ont activate")),
              QStringLiteral("interface epon 0/11\r\nont activate 10 all\r\nquit\r\n"));
    const QString board =
        selectedBoardScript(PonKind::Gpon, ont, QStringLiteral("ont reset"), QStringLiteral("y\r\n"));
    QString expected = QStringLiteral("interface gpon 0/11\r\n");
    for (int q = 0; q < 16; ++q)
        expected += QStringLiteral("ont reset %1 all\r\ny\r\n").arg(q);
    EXPECT_EQ(board, expected + QStringLiteral("quit\r\n"));
}
