/*
 * Tests OntQueries. It turns typed port or detail fields into OLT display scripts, writes them
 * through the test sink and passes answers to a detail pane and a search pane through two
 * callbacks. The Tab fixture stores those callbacks' texts in strings and gives a one-row grid
 * with the ONT list columns. The checks cover the exact bytes each query sends, refusals boxed
 * before anything is sent, the PON kind question some queries ask, the clearing of the grid, and
 * the point at which the list port reaches settings.
 */
#include "ont/OntQueries.h"
#include "Flow.h"
#include "common/GridModel.h"
#include "common/InputCheck.h"
#include "common/SettingsStore.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {
struct Tab : test::PageFlow {
    QString detail, search; // the panes
    // The first callback fills detail and the second fills search. PanesShowTheirOwnQuerysAnswer
    // depends on that order to tell which pane an answer reached.
    OntQueries q{context, {[this](const QString &t) { detail = t; }, [this](const QString &t) { search = t; }}};
    GridModel grid{ontListColumns()};
    // One row is there so a test can see that a list query empties the grid.
    Tab() { grid.appendRow({QStringLiteral("0/1/0"), QStringLiteral("1")}); }
};
// Frame 0, board 1, port 0. Board queries print "0 1", port queries "0 1 0" and frame queries "0".
const PortFields Port010{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
// As DetailScripts shows, these are frame 0, slot 11, port 3, ONT 7 and service index 42.
const DetailFields Detail{QStringLiteral("0"), QStringLiteral("11"), QStringLiteral("3"), QStringLiteral("7"),
                          QStringLiteral("42")};
} // namespace

// Every list query clears the grid before it sends, even when the write is lost. config.ini is
// still absent after a board query and after a port query whose write went nowhere.
TEST(OntQueries, ListQueriesCutTheGridAndOnlyThePortQueryStores) {
    Tab t;
    t.q.listBoard(Port010, t.grid);
    EXPECT_EQ(t.grid.count(), 0);
    EXPECT_TRUE(t.run.readFile(QStringLiteral("config.ini")).isNull());
    t.sink.connected = false; // cut even when the write is lost, which stores nothing
    t.grid.appendRow({QStringLiteral("x")});
    t.q.listPort({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5")}, t.grid);
    EXPECT_EQ(t.grid.count(), 0);
    EXPECT_TRUE(t.run.readFile(QStringLiteral("config.ini")).isNull());
    t.sink.connected = true;
    t.q.listPort(Port010, t.grid);
    t.q.listFrame(Port010, t.grid);
    // Three writes, not four: the disconnected listPort left nothing in the sink. Each script ends
    // with an extra blank line.
    EXPECT_EQ(t.sink.writes,
              (QList<QByteArray>{"display ont info 0 1 all\r\n\r\n", "display ont info 0 1 0 all\r\n\r\n",
                                 "display ont info 0 all\r\n\r\n"}));
}

TEST(OntQueries, DetailScripts) {
    Tab t;
    t.q.detail(Detail);
    t.q.registration(Detail);
    t.q.serviceIndex(Detail);
    t.q.serviceFlow(Detail);
    EXPECT_EQ(t.sink.writes,
              (QList<QByteArray>{"display ont info 0 11 3 7\r\n\r\n",
                                 "display current-configuration ont 0/11/3 7\r\n\r\n",
                                 "display service-port port 0/11/3 ont 7 sort-by port\r\ny\r\n\r\n",
                                 "display current-configuration service-port 42\r\n"}));
}

// The answer to the kind question picks the interface line: false gives epon and true gives gpon.
// The three port-level queries ask it. discoverAll asks nothing and has no interface block, so
// four writes come with three boxes.
TEST(OntQueries, DiscoveryAsksTheKindExceptForAll) {
    Tab t;
    t.op.answer(false);
    t.q.discoverPort(Port010);
    t.op.answer(true);
    t.q.portState(Port010);
    t.op.answer(true);
    t.q.allPortStates(Port010);
    t.q.discoverAll();
    EXPECT_EQ(t.op.boxes.size(), 3);
    EXPECT_EQ(t.sink.writes,
              (QList<QByteArray>{"interface epon 0/1\r\ndisplay ont autofind 0\r\n   \r\nquit\r\n",
                                 "interface gpon 0/1\r\ndisplay port state 0\r\n     \r\nquit\r\n",
                                 "interface gpon 0/1\r\ndisplay port state all\r\n     \r\nquit\r\n",
                                 "display ont autofind all\r\n"}));
}

// The first argument picks the search type. -1 means no type was chosen and gets an Information
// box. Empty text is refused next. Type 4 needs a 16-digit hex serial. Type 1 refuses text with a
// space. Only the well-formed serial and the IP are sent, each with its own by- keyword.
TEST(OntQueries, SearchTakesTheShapeOfItsType) {
    Tab t;
    t.q.search(-1, QStringLiteral("x"));
    t.q.search(4, QString());
    t.q.search(4, QStringLiteral(" 4857 5443 "));
    t.q.search(4, QStringLiteral("4857544300000001"));
    t.q.search(0, QStringLiteral("10.0.0.1"));
    t.q.search(1, QStringLiteral("a b"));
    ASSERT_EQ(t.op.boxes.size(), 4);
    EXPECT_EQ(t.op.boxes[0].text, QStringLiteral("请选择查询类型后再试！"));
    EXPECT_EQ(t.op.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(t.op.boxes[1].text, QStringLiteral("查询参数不能为空！"));
    EXPECT_TRUE(t.op.boxes[2].text.startsWith(QStringLiteral("“查询参数”应为16位十六进制数字")));
    EXPECT_TRUE(t.op.boxes[3].text.startsWith(QStringLiteral("“查询参数”应为1到24个字符")));
    EXPECT_EQ(t.sink.writes, (QList<QByteArray>{"display ont info by-sn 4857544300000001\r\n",
                                                "display ont info by-ip 10.0.0.1\r\n"}));
}

// The port version script carries three CRLFs, while the board and frame scripts carry one each.
// The grid passed in is not checked here.
TEST(OntQueries, VersionQueries) {
    Tab t;
    t.q.versionPort(Port010, t.grid);
    t.q.versionBoard(Port010, t.grid);
    t.q.versionFrame(Port010, t.grid);
    EXPECT_EQ(t.sink.writes,
              (QList<QByteArray>{"display ont version 0 1 0 all\r\n\r\n\r\n",
                                 "display ont version 0 1 all\r\n", "display ont version 0 all\r\n"}));
}

// Typed fields never add CLI lines, an interface line gets a board it can take, and a query sent
// while disconnected says so instead of leaving an empty grid unexplained.
TEST(OntQueries, RefusalsAndALostWriteAreTold) {
    // A CR LF followed by a second command in the search value, a newline in the frame and a
    // non-numeric frame are each refused with a Notice box, and nothing is written.
    Tab t;
    t.q.search(4, QStringLiteral("4857\r\nreboot system"));
    t.q.listPort({QStringLiteral("0\n"), QStringLiteral("1"), QStringLiteral("0")}, t.grid);
    t.q.discoverPort({QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("0")});
    EXPECT_TRUE(t.sink.writes.isEmpty());
    ASSERT_EQ(t.op.boxes.size(), 3);
    for (const auto &b : t.op.boxes)
        EXPECT_EQ(b.kind, test::Box::Notice);

    // Clearing the boxes isolates the disconnected case, which must produce exactly one box,
    // NotConnectedNotice.
    t.op.boxes.clear();
    t.sink.connected = false;
    t.q.discoverAll();
    ASSERT_EQ(t.op.boxes.size(), 1);
    EXPECT_EQ(t.op.boxes[0].text, NotConnectedNotice);
}

// "ONT 详细" and "ONT 查询" show what their own query read, once it was answered (a refusal in the
// OLT's words too); a query cut short leaves the pane and says so. The port of a list is stored once
// the OLT was asked for it.
TEST(OntQueries, PanesShowTheirOwnQuerysAnswer) {
    Tab t;
    // With runs held, each script stays pending until sink.answer settles it. Until then both
    // panes stay empty and config.ini is not written.
    t.sink.holdRuns = true;
    QStringList reports;
    t.context.report = [&](const QString &m) { reports << m; };
    t.q.detail(Detail);
    t.q.search(5, QStringLiteral("lobby"));
    t.q.serviceIndex(Detail);
    t.q.listPort(Port010, t.grid);
    EXPECT_TRUE(t.detail.isEmpty());
    EXPECT_TRUE(t.run.readFile(QStringLiteral("config.ini")).isNull());

    // Each answer is keyed by the start of its command. The detail query's answer reaches only the
    // detail pane.
    t.sink.answer({{QStringLiteral("display ont info 0 11 3 7"), QStringLiteral("  ONT-ID : 7\r\n  Run state : online\r\n")}});
    EXPECT_TRUE(t.detail.contains(QStringLiteral("Run state : online"))) << t.detail.toStdString();
    // An OLT refusal is still an answer: the search pane shows the OLT's failure line as it was
    // given.
    t.sink.answer({{QStringLiteral("display ont info by-desc"), QStringLiteral("  Failure: The ONT does not exist\r\n")}});
    EXPECT_TRUE(t.search.contains(QStringLiteral("Failure: The ONT does not exist"))) << t.search.toStdString();
    // The serviceIndex run ends Interrupted. The detail pane keeps its earlier text, and exactly
    // one report opens with the disconnect message.
    t.sink.answer({}, ScriptOutcome::Interrupted);
    EXPECT_TRUE(t.detail.contains(QStringLiteral("Run state : online"))) << "a query cut short leaves the pane";
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("命令未完成：连接已断开")));
    EXPECT_TRUE(t.run.readFile(QStringLiteral("config.ini")).isNull());
    // Only once listPort's run is answered are slot 1 and port 0 from Port010 stored.
    t.sink.answer();
    EXPECT_EQ(t.settings.read(settings::Slot), "1");
    EXPECT_EQ(t.settings.read(settings::Port), "0");
}
