// The optical listing read back: the simulator's listings of whole boards against its model, the
// receive-level classes at their limits, and output cut anywhere. The layouts one by one are
// fixtures (tests/fixtures/display_ont_optical_info).

#include "monitor/OpticalParser.h"

#include "common/Gbk.h"

#include "Scenario.h"
#include "Session.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

using namespace tw;

namespace {

// Everything the simulator sends for one port's listing, paging prompts and erasing included.
QByteArray listing(sim::Device &device, bool chinese, const QByteArray &interface, int port) {
    // A default-constructed sim::Faults, and a fresh session over the shared device for each
    // listing.
    sim::Faults faults;
    sim::Session session(device, faults);
    session.start();
    // Logs in and enters config mode; for the Chinese case the language is switched before the
    // interface is entered.
    session.receive("root\r\nadmin\r\n\r\nQ\r\n\r\nenable\r\nconfig\r\n" +
                    QByteArray(chinese ? "switch language-mode\r\n\r\n" : ""));
    session.receive(interface + "\r\n");
    // Sends the display command with its "y" confirmation and returns all the raw bytes up to the
    // end, paging prompts included.
    return sim::readToEnd(session, "display ont optical-info " + QByteArray::number(port) + " all\r\ny\r\n");
}

// Allows under half a unit in the third decimal, so a printed "-33.01" matches the model's -33.01.
// A missing value never matches.
bool near(std::optional<double> got, double want) {
    return got && std::abs(*got - want) < 0.0005;
}

TEST(OpticalParser, ReadsEveryOnlineOntOfTheSimulatorsBoardsAsItsModelHasThem) {
    sim::Device device = sim::demoScenario(7);
    // A few levels at the edges of what is printed.
    device.onts[0].rxPower = -7.25;
    device.onts[1].rxPower = -30.5;
    device.onts[1].oltRxPower = -33.01;
    // distance says whether the listing has a Distance column: the GPON board has one and the EPON
    // board does not.
    struct Board {
        QByteArray interface;
        int slot;
        bool distance;
    };
    // 2 boards × 2 languages × 4 ports gives 16 listings, each checked under its own trace.
    for (const Board &b : {Board{"interface gpon 0/1", 1, true}, Board{"interface epon 0/3", 3, false}})
        for (bool chinese : {false, true})
            for (int port = 0; port < 4; ++port) {
                SCOPED_TRACE(b.interface.toStdString() + (chinese ? " Chinese" : " English") + " port " +
                             std::to_string(port));
                const std::vector<OpticalRow> rows =
                    parseOpticalInfo(listing(device, chinese, b.interface, port));
                // next walks the parsed rows in the order the device lists its ONTs. The rows must
                // come in that order, with offline ONTs skipped.
                size_t next = 0;
                for (const sim::Ont *o : device.ontsOn({0, b.slot, port})) {
                    if (!o->online()) continue;
                    ASSERT_LT(next, rows.size());
                    const OpticalRow &r = rows[next++];
                    EXPECT_EQ(r.portText(), QStringLiteral("0/%1/%2").arg(b.slot).arg(port));
                    EXPECT_EQ(r.ontId, o->id);
                    EXPECT_TRUE(near(r.rxPower, o->rxPower));
                    EXPECT_TRUE(near(r.txPower, o->txPower));
                    EXPECT_TRUE(near(r.oltRxPower, o->oltRxPower));
                    EXPECT_TRUE(near(r.temperature, o->temperature));
                    EXPECT_TRUE(near(r.voltage, o->voltage));
                    EXPECT_TRUE(near(r.biasCurrent, o->biasCurrent));
                    // EPON rows must carry no distance at all, not 0.
                    EXPECT_EQ(r.distance, b.distance ? std::optional(o->distance) : std::nullopt);
                }
                // Every parsed row must have been matched, so the parser invents no extra rows.
                EXPECT_EQ(next, rows.size()) << "offline ONTs have no row";
            }
}

TEST(OpticalParser, PagedPortOfAFullChassisLosesNoRow) {
    sim::Device device = sim::fullScenario(3);
    const QByteArray raw = listing(device, true, "interface gpon 0/18", 15);
    // The prompt is looked for in GBK bytes, since the Chinese console sends GBK. The assertion
    // makes sure the paging path was really exercised.
    ASSERT_TRUE(raw.contains(tw::toGbk(u"---- 任意键继续显示 ( 'Q' 键退出 ) ----"))) << "it was paged";
    const std::vector<OpticalRow> rows = parseOpticalInfo(raw);
    size_t online = 0;
    for (const sim::Ont *o : device.ontsOn({0, 18, 15}))
        online += o->online();
    // Over 100 online ONTs on one port makes the listing span several pages, so a row lost at a
    // page break would change the count.
    ASSERT_GT(online, 100u);
    ASSERT_EQ(rows.size(), online);
    for (const OpticalRow &r : rows) {
        ASSERT_EQ(r.portText(), "0/18/15");
        ASSERT_TRUE(r.rxPower && r.txPower && r.oltRxPower && r.temperature && r.voltage && r.biasCurrent &&
                    r.distance)
            << "ONT " << r.ontId;
    }
}

TEST(OpticalParser, TheCallerNamesThePortTheOutputDoesNot) {
    const QByteArray table = "  ONT  Rx power  Tx power  OLT Rx ONT  Temperature  Voltage  Current\r\n"
                             "  ID   (dBm)     (dBm)     power(dBm)  (C)          (V)      (mA)\r\n"
                             "  -----------------------------------------------------------------\r\n"
                             "    3  -20.00    2.00      -22.00      40           3.300    12\r\n";
    // The listing itself names no port, so {0, 4, 6} is taken as frame 0, slot 4, port 6.
    const std::vector<OpticalRow> told = parseOpticalInfo(table, {0, 4, 6});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].portText(), "0/4/6");
    const std::vector<OpticalRow> echoed =
        parseOpticalInfo("MA5680T(config-if-epon-0/5)#display ont optical-info 2 all\r\n" + table, {0, 4, 6});
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].portText(), "0/5/2") << "the output's own prompt and echo win";
    // The same data row without the heading above it yields nothing.
    EXPECT_TRUE(parseOpticalInfo(table.sliced(table.indexOf("    3"))).empty()) << "rows without a heading";
}

TEST(OpticalParser, OutputCutAnywhereGivesTheWholeRowsBeforeTheCut) {
    QFile file(TW_FIXTURES_DIR "/display_ont_optical_info/gpon_english_paged.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const std::vector<OpticalRow> all = parseOpticalInfo(whole);
    ASSERT_EQ(all.size(), 4u);
    // Every prefix from 0 bytes to the whole file is parsed. Each must give a leading run of the
    // full rows, with no half-read row and no row the whole output lacks.
    for (qsizetype n = 0; n <= whole.size(); ++n) {
        const std::vector<OpticalRow> rows = parseOpticalInfo(whole.first(n));
        ASSERT_LE(rows.size(), all.size()) << n;
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i], all[i]) << "cut after " << n << " bytes, row " << i;
    }
    // The first junk string is built with an explicit length 18 so its embedded NUL is kept. None
    // of these four inputs may yield a row.
    for (const QByteArray &junk : {QByteArray("\xff\xfe\x00ONT Rx\r\n\r\n12 -", 18), QByteArray("ONT Rx\r\n"),
                                   QByteArray("\x1b[", 2), QByteArray(4096, '-')})
        EXPECT_TRUE(parseOpticalInfo(junk).empty());
}

// Default limits as the cases show them: below -27 is too low, -27 up to below -25 is low, -25 to
// -8 inclusive is normal, and above -8 is overload. -27.0 is therefore Low and -8.0 is still
// Normal.
TEST(OpticalClassifier, ReceiveLevelsAtTheLimitsOfClassBPlus) {
    const struct {
        std::optional<double> rx;
        RxLevel level;
        const char *text;
        Severity severity;
    } cases[] = {
        {std::nullopt, RxLevel::NoValue, "", Severity::None},
        {-30.0, RxLevel::TooLow, "过低", Severity::Red},
        {-27.01, RxLevel::TooLow, "过低", Severity::Red},
        {-27.0, RxLevel::Low, "偏低", Severity::Amber},
        {-25.01, RxLevel::Low, "偏低", Severity::Amber},
        {-25.0, RxLevel::Normal, "正常", Severity::None},
        {-8.0, RxLevel::Normal, "正常", Severity::None},
        {-7.99, RxLevel::Overload, "过载", Severity::Red},
        {0.0, RxLevel::Overload, "过载", Severity::Red},
    };
    for (const auto &c : cases) {
        // 999 stands in the trace only so the no-value case gets a label.
        SCOPED_TRACE(c.rx ? *c.rx : 999);
        EXPECT_EQ(classifyRx(c.rx), c.level);
        EXPECT_EQ(rxLevelText(c.level), QString::fromUtf8(c.text));
        EXPECT_EQ(severityOf(c.level), c.severity);
    }
    // With limits {-30, -28, -10}, -28.5 lies between the first two, so it is Low. -9.0 is above
    // -10, so it is Overload.
    const OpticalThresholds classC{-30.0, -28.0, -10.0};
    EXPECT_EQ(classifyRx(-28.5, classC), RxLevel::Low);
    EXPECT_EQ(classifyRx(-9.0, classC), RxLevel::Overload);
}

} // namespace

// Headings of one line ("Rx power(dBm)") stand between two rules: the rule under them is no second
// heading line. Both kinds are read, and a table's rows are seen as rows whatever its heading.
TEST(OpticalParser, OneLineHeadingsAreReadLikeTwoLineOnes) {
    // Each fixture is paired with the number of rows it must yield, and "none_online" must yield
    // zero.
    const struct {
        const char *fixture;
        size_t rows;
    } cases[] = {{"gpon_english_one_line_heading", 3}, {"epon_chinese_one_line_heading", 2},
                 {"gpon_english_paged", 4}, {"none_online", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        QFile file(QStringLiteral(TW_FIXTURES_DIR "/display_ont_optical_info/") + QString::fromUtf8(c.fixture) +
                   QStringLiteral(".txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        EXPECT_EQ(parseOpticalInfo(raw).size(), c.rows);
        // opticalRowLines must count the same lines the parser turns into rows, whichever heading
        // style the table uses.
        EXPECT_EQ(opticalRowLines(raw), int(c.rows));
    }
    QFile file(QStringLiteral(TW_FIXTURES_DIR "/display_ont_optical_info/gpon_english_one_line_heading.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<OpticalRow> rows = parseOpticalInfo(file.readAll());
    ASSERT_EQ(rows.size(), 3u);
    // The second row's cells: port text, ID, then the levels, temperature, voltage, current and
    // distance.
    EXPECT_EQ(opticalCells(rows[1]),
              (QStringList{"0/4/2", "6", "-26.4", "2.08", "-28.91", "47", "3.31", "16", "7452"}));
}
