/*
 * Tests runFirmwareAction, bareFileName and browseFirmwareFile through PageFlow. The table test
 * fixes the exact script each action sends, both for default fields and for fields with a port, an
 * ONT, another mode or another file. The other tests check which inputs are refused before
 * sending, the not-connected notice, the file dialog, the way back out of diagnose mode after a
 * failed load, and how a whole board's progress listing becomes a partial result.
 */
#include "admin/FirmwareOperations.h"
#include "Flow.h"
#include "common/InputCheck.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

namespace {
// Asked when the fields name a board but no port, so the load would reach every ONT on board 0/1.
const char *const WholeBoardProgram = "确实要向 框/槽：0/1 业务板下的所有ONT加载固件 ont.bin？";

// Default FirmwareFields with only port and ONT replaced. The expected scripts show the defaults:
// board 0/1, file ont.bin and activemode next-startup.
FirmwareFields withTargets(const char *port, const char *ont) {
    FirmwareFields f;
    f.port = QString::fromUtf8(port);
    f.ont = QString::fromUtf8(ont);
    return f;
}
} // namespace

// The initial fields leave port and ONT empty, which leaves two blanks in "ont-load select 0/1  ".
// immediate has a port only; plain has a port, an ONT, the Default mode, which sends "ont-load
// start " with no activemode word, and an XML file.
TEST(FirmwareOperations, EveryButtonSendsItsScript) {
    const FirmwareFields initial;
    FirmwareFields immediate = withTargets("3", "");
    immediate.mode = ActiveMode::Immediate;
    FirmwareFields plain = withTargets("3", "12");
    plain.mode = ActiveMode::Default;
    plain.file = QStringLiteral("ont.xml");
    const struct {
        FirmwareAction action;
        FirmwareFields fields;
        std::vector<Answer> answers;
        const char *question; // nullptr: none asked
        const char *script;
    } cases[] = {
        {FirmwareAction::EnterDiagnose, initial, {}, nullptr, "diagnose\r\n\r\n"},
        // The initial fields name a board and no port: every ONT of the board, asked first.
        {FirmwareAction::LoadProgram,
         initial,
         {Y},
         WholeBoardProgram,
         "diagnose\r\nont-load info program ont.bin tftp 10.11.104.1\r\n\r\nont-load select 0/1  \r\n\r\n"
         "ont-load start activemode next-startup\r\n\r\n"},
        {FirmwareAction::LoadConfiguration,
         initial,
         {Y},
         "确实要向 框/槽：0/1 业务板下的所有ONT加载配置文件 ont.bin？",
         "diagnose\r\nont-load info configuration ont.bin tftp 10.11.104.1\r\n\r\nont-load select 0/1  "
         "\r\n\r\n"
         "ont-load start activemode next-startup\r\n\r\n"},
        {FirmwareAction::LoadProgram,
         immediate,
         {},
         nullptr,
         "diagnose\r\nont-load info program ont.bin tftp 10.11.104.1\r\n\r\nont-load select 0/1 3 \r\n\r\n"
         "ont-load start activemode immediate\r\n\r\n"},
        {FirmwareAction::LoadConfiguration,
         plain,
         {},
         nullptr,
         "diagnose\r\nont-load info configuration ont.xml tftp 10.11.104.1\r\n\r\nont-load select 0/1 3 "
         "12\r\n\r\n"
         "ont-load start \r\n\r\n"},
        {FirmwareAction::ShowLoadInfo, initial, {}, nullptr, "display ont-load info\r\n\r\n\r\n"},
        {FirmwareAction::ShowProgress, initial, {}, nullptr, "display ont-load select 0/1  \r\n\r\n\r\n"},
        {FirmwareAction::ShowProgress, plain, {}, nullptr, "display ont-load select 0/1 3 12\r\n\r\n\r\n"},
        {FirmwareAction::StopLoad, initial, {}, nullptr, "ont-load stop\r\n\r\n"},
        {FirmwareAction::LeaveDiagnose, initial, {}, nullptr, "quit\r\nconfig\r\n\r\n"},
    };
    // Every action sends exactly one write and logs nothing; only a whole-board load asks, with a
    // YesNo box.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        PageFlow f;
        for (const Answer &a : c.answers)
            f.op.answers.push_back(a);
        EXPECT_TRUE(runFirmwareAction(f.context, c.action, c.fields));
        EXPECT_EQ(f.writes(), QStringList{QString::fromUtf8(c.script)});
        if (c.question) {
            ASSERT_EQ(f.op.boxes.size(), 1);
            EXPECT_EQ(f.op.boxes[0].kind, Box::YesNo);
            EXPECT_EQ(f.op.boxes[0].text, QString::fromUtf8(c.question));
        } else {
            EXPECT_TRUE(f.op.boxes.isEmpty());
        }
        EXPECT_EQ(f.logText(), QString()) << "nothing is logged";
    }
}

// A No at the whole-board question returns false, leaves that question as the only box, and sends
// nothing.
TEST(FirmwareOperations, WholeBoardLoadAnsweredNoSendsNothing) {
    PageFlow f;
    f.op.answer(false);
    EXPECT_FALSE(runFirmwareAction(f.context, FirmwareAction::LoadProgram, FirmwareFields()));
    EXPECT_EQ(f.lastBox(), QString::fromUtf8(WholeBoardProgram));
    EXPECT_TRUE(f.sink.writes.isEmpty());
}

// A line the OLT rejects does not stop the script: "ont-load start" would then load what an
// earlier load declared into the ONTs an earlier load selected.
TEST(FirmwareOperations, LoadsThatWouldFailALineAreRefusedBeforeSending) {
    // Each case breaks one field of otherwise valid fields. Both load actions must refuse it with
    // a single notice containing the given piece, before any question and with nothing written.
    const struct {
        const char *what;
        FirmwareFields fields;
        const char *notice; // a piece of it
    } cases[] = {
        {"no file",
         [] {
             FirmwareFields f = withTargets("0", "");
             f.file.clear();
             return f;
         }(),
         "固件/配置 文件"},
        {"file with a blank",
         [] {
             FirmwareFields f = withTargets("0", "");
             f.file = QStringLiteral("my fw.bin");
             return f;
         }(),
         "固件/配置 文件"},
        {"no address",
         [] {
             FirmwareFields f = withTargets("0", "");
             f.address.clear();
             return f;
         }(),
         "TFTP地址"},
        {"no board",
         [] {
             FirmwareFields f = withTargets("0", "");
             f.board.clear();
             return f;
         }(),
         "ONT所在板卡"},
        {"board without a frame",
         [] {
             FirmwareFields f = withTargets("0", "");
             f.board = QStringLiteral("1");
             return f;
         }(),
         "ONT所在板卡"},
        {"port not a number", withTargets("x", ""), "端口"},
        {"ONT not a number", withTargets("0", "1-2"), "ONT"},
        {"ONT without its port", withTargets("", "5"), "端口"},
        {"line break in the port", withTargets("0\r\nont-load stop", ""), "端口"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const FirmwareAction action : {FirmwareAction::LoadProgram, FirmwareAction::LoadConfiguration}) {
            PageFlow f;
            EXPECT_FALSE(runFirmwareAction(f.context, action, c.fields));
            ASSERT_EQ(f.op.boxes.size(), 1) << "refused before any question";
            EXPECT_EQ(f.op.boxes[0].kind, Box::Notice);
            EXPECT_TRUE(f.lastBox().contains(QString::fromUtf8(c.notice))) << f.lastBox().toStdString();
            EXPECT_TRUE(f.sink.writes.isEmpty());
        }
    }
    // The progress query reads only; it is refused only for what would add a line.
    PageFlow f;
    // ShowProgress accepts an ONT with no port, giving "display ont-load select 0/1  5", but
    // refuses a port with a line break, so only the first call writes.
    EXPECT_TRUE(runFirmwareAction(f.context, FirmwareAction::ShowProgress, withTargets("", "5")));
    EXPECT_FALSE(runFirmwareAction(f.context, FirmwareAction::ShowProgress, withTargets("1\n", "")));
    EXPECT_EQ(f.writes(), QStringList{"display ont-load select 0/1  5\r\n\r\n\r\n"});
}

// With the sink disconnected, each listed action ends on the not-connected notice. LoadProgram
// with default fields first shows the whole-board question, which makes two boxes.
TEST(FirmwareOperations, LostWriteIsToldOnce) {
    for (const FirmwareAction action : {FirmwareAction::EnterDiagnose, FirmwareAction::LoadProgram,
                                        FirmwareAction::ShowProgress, FirmwareAction::LeaveDiagnose}) {
        PageFlow f;
        f.sink.connected = false;
        f.op.agreeWith = QString();
        EXPECT_FALSE(runFirmwareAction(f.context, action, FirmwareFields()));
        EXPECT_EQ(f.lastBox(), NotConnectedNotice);
        EXPECT_EQ(f.op.boxes.count(), action == FirmwareAction::LoadProgram ? 2 : 1);
    }
}

// bareFileName keeps what follows the last separator, slash or backslash alike, even when both
// kinds are mixed; a name with no separator comes back unchanged.
TEST(FirmwareOperations, BrowseKeepsTheBareFileName) {
    const struct {
        const char *path, *name;
    } names[] = {
        {"/srv/tarnwick/sub/HG8245_V3.bin", "HG8245_V3.bin"},
        {"C:\\OLT\\固件\\ont.bin", "ont.bin"},
        {"mixed/dir\\cfg.XML", "cfg.XML"},
        {"ont.bin", "ont.bin"},
    };
    for (const auto &n : names)
        EXPECT_EQ(bareFileName(QString::fromUtf8(n.path)), QString::fromUtf8(n.name)) << n.path;

    PageFlow f;
    // T queues the path the dialog returns. browseFirmwareFile opens in the given directory with
    // .bin and .XML filters and returns only the file name, or nullopt after Cancel.
    f.op.answers.push_back(T("/run/dir/sub/fw.bin"));
    EXPECT_EQ(browseFirmwareFile(f.op, QStringLiteral("/run/dir")), QStringLiteral("fw.bin"));
    ASSERT_EQ(f.op.boxes.size(), 1);
    EXPECT_EQ(f.op.boxes[0].kind, Box::OpenFile);
    EXPECT_EQ(f.op.boxes[0].initial, QStringLiteral("/run/dir")) << "opens in the run directory";
    EXPECT_TRUE(f.op.boxes[0].text.contains(QStringLiteral("固件文件（*.bin）")));
    EXPECT_TRUE(f.op.boxes[0].text.contains(QStringLiteral("配置文件（*.XML）")));
    f.op.answers.push_back(Cancel);
    EXPECT_EQ(browseFirmwareFile(f.op, QStringLiteral("/run/dir")), std::nullopt);
}

// A load the OLT refused leaves diagnose mode again, so that the next load does not fail at its
// own "diagnose"; the operator is told what the OLT said. One that failed at "diagnose" itself
// leaves nothing.
TEST(FirmwareOperations, AFailedLoadLeavesDiagnoseMode) {
    // A port-3 load refused at "ont-load info" leads to a second write, "quit\r\nconfig", that
    // leaves diagnose mode. The warning appears only once that write is answered; it names the
    // refused line with the OLT's words and ends by noting that diagnose mode was left.
    PageFlow f;
    f.sink.holdRuns = true;
    ASSERT_TRUE(runFirmwareAction(f.context, FirmwareAction::LoadProgram, withTargets("3", "")));
    f.sink.answer({{QStringLiteral("ont-load info"), QStringLiteral("  Failure: The TFTP server does not respond, "
                                                                  "the operation timed out\r\n")}});
    ASSERT_EQ(f.sink.writes.size(), 2);
    EXPECT_EQ(f.writes()[1], QStringLiteral("quit\r\nconfig\r\n\r\n"));
    EXPECT_TRUE(f.op.boxes.isEmpty()) << "told once the way back is known";
    f.sink.answer();
    ASSERT_EQ(f.op.boxes.size(), 1);
    EXPECT_EQ(f.op.boxes[0].icon, BoxIcon::Warning);
    EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("命令未完成：")));
    EXPECT_TRUE(f.lastBox().contains(QStringLiteral(
        "ont-load info program ont.bin tftp 10.11.104.1：Failure: The TFTP server does not respond, the operation "
        "timed out")));
    EXPECT_TRUE(f.lastBox().endsWith(QStringLiteral("已退出调试模式"))) << f.lastBox().toStdString();

    PageFlow again;
    again.sink.holdRuns = true;
    ASSERT_TRUE(runFirmwareAction(again.context, FirmwareAction::LoadProgram, withTargets("3", "")));
    // Refused at "diagnose" itself: no second write follows, and one box tells of it.
    again.sink.answer({{QStringLiteral("diagnose"), QStringLiteral("  % Unknown command, the error locates at '^'\r\n")}});
    EXPECT_EQ(again.sink.writes.size(), 1) << "never entered: nothing to leave";
    EXPECT_EQ(again.op.boxes.size(), 1);

    // The address goes into "ont-load info": an IPv4 address, checked before anything is sent.
    FirmwareFields host = withTargets("3", "");
    // A host name instead of an IPv4 address is refused with a notice mentioning IPv4, and nothing
    // is written.
    host.address = QStringLiteral("tftp.example");
    PageFlow refused;
    EXPECT_FALSE(runFirmwareAction(refused.context, FirmwareAction::LoadProgram, host));
    EXPECT_TRUE(refused.lastBox().contains(QStringLiteral("IPv4"))) << refused.lastBox().toStdString();
    EXPECT_TRUE(refused.sink.writes.isEmpty());
}

// The progress of a whole board's load, as the OLT lists it per ONT: a board of which 5 of 8 ONTs
// loaded is partly done, naming the three that failed with the OLT's cause.
TEST(FirmwareOperations, TheProgressOfABoardTellsEachOntThatFailed) {
    // Eight ONTs on port 0/1/0: ids 0 to 4 succeed, ids 5 to 7 fail with a cause, and the totals
    // line gives 8, 5 and 3.
    QString listing = QStringLiteral("  -----------------------------------------------------------------\r\n"
                                     "  F/S/P     ONT-ID  State       Progress  Cause\r\n"
                                     "  -----------------------------------------------------------------\r\n");
    for (int id = 0; id < 8; ++id)
        listing += id < 5 ? QStringLiteral("  0/ 1/0   %1       success     100%      -\r\n").arg(id)
                          : QStringLiteral("  0/ 1/0   %1       fail        0%        The file is empty or invalid\r\n").arg(id);
    listing += QStringLiteral("  -----------------------------------------------------------------\r\n"
                              "  The total of ONTs: 8, success: 5, failure: 3\r\n"
                              "  -----------------------------------------------------------------\r\n");
    PageFlow f;
    f.sink.holdRuns = true;
    ASSERT_TRUE(runFirmwareAction(f.context, FirmwareAction::ShowProgress, FirmwareFields()));
    f.sink.answer({{QStringLiteral("display ont-load select"), listing}});
    ASSERT_EQ(f.op.boxes.size(), 1);
    // The box gives the counts 8, 5 and 3, then one entry per failed ONT: F/S/P with its inner
    // blanks removed, the ONT id, the state, and the cause in brackets.
    EXPECT_EQ(f.lastBox(), QStringLiteral("命令未完成：部分完成：ONT 8 台，成功 5 台，失败 3 台；未完成：0/1/0 ONT 5："
                                          "fail（The file is empty or invalid）；0/1/0 ONT 6：fail（The file is empty or "
                                          "invalid）；0/1/0 ONT 7：fail（The file is empty or invalid）"));

    // The same request with no window: a row per ONT.
    OpEnv env{f.sink, f.settings, f.shared};
    OpResult got;
    // Runs the progress spec directly through runOperation with only the board parameter, so no
    // page context or box is involved; the result is caught in the callback.
    for (const OpSpec &s : firmwareOperations())
        if (s.name == u"firmware.progress")
            runOperation(env, s, {s.name, {{QStringLiteral("board"), QStringLiteral("0/1")}}},
                         [&](const OpResult &r) { got = r; });
    f.sink.answer({{QStringLiteral("display ont-load select"), listing}});
    // One row per ONT with the listing's five columns and F/S/P compacted to "0/1/0". The status
    // is Partial, and done has five entries, the count of ONTs that loaded.
    EXPECT_EQ(got.status, OpStatus::Partial);
    ASSERT_EQ(got.rows.size(), 8);
    EXPECT_EQ(got.rows[7], (QStringList{"0/1/0", "7", "fail", "0%", "The file is empty or invalid"}));
    EXPECT_EQ(got.done.size(), 5);
}
