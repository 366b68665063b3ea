/*
 * Tests the manual ONT registration paths: registerDiscovered from a discovery row,
 * registerManually from the tab's fields, fetchSerial, and the windowless prepareRegistration.
 * Each case builds a Flow fixture. Its op replays queued answers to dialogs in the order they are
 * asked, and records each box. Its sink records what is written to the OLT and, with holdRuns,
 * keeps scripts pending until the test answers them. Log, settings and shared state are read
 * afterwards. The queued answers must match the question order, or a wrong answer lands on a box.
 */
#include "provision/ManualRegistration.h"
#include "Flow.h"
#include "common/GridModel.h"
#include "common/InputCheck.h"
#include "provision/RegistrationOperations.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {
// Adds a RegistrationContext built from the base fixture's op, sink, log, settings and shared
// members. These are declared in the base, so they already exist when ctx is initialised.
struct Flow : test::Flow {
    RegistrationContext ctx{op, sink, log, settings, shared};

    // A discovery row with these cells; what it shows goes to `shown`, with the number of boxes
    // asked by then.
    QString shown;
    // The cell lambda answers column 1 with the port, column 2 with the key, and anything else
    // with an empty string. The third member is left empty, so the row has no showStatus unless a
    // test sets one.
    DiscoveredRow row(const QString &port, const QString &key) {
        return {[=](int column) { return column == 1   ? port
                                         : column == 2 ? key
                                                       : QString(); },
                [this](const QString &frame, const QString &slot, const QString &p) {
                    // Counting boxes at call time shows when in the dialog sequence the port was
                    // shown. For example, frame "0", slot "1", port "3" after the first box gives
                    // "013 after 1 box".
                    shown = frame + slot + p + QStringLiteral(" after %1 box").arg(op.boxes.size());
                },
                {}};
    }
};
} // namespace

// The cell's parenthesised vendor suffix is dropped, keeping the serial before it. A cell without
// one comes back whole, dashes included.
TEST(ManualRegistration, SerialFromCell) {
    EXPECT_EQ(serialFromCell(QStringLiteral("4857544300000001 (HWTC-00000001)")),
              QStringLiteral("4857544300000001"));
    EXPECT_EQ(serialFromCell(QStringLiteral("00E0-FC00-0001")), QStringLiteral("00E0-FC00-0001"));
}

// The management mode and PON kind pick the script's words. GPON gives "interface gpon", sn-auth
// and profile id 1; EPON gives "interface epon", mac-auth, oam and profile id 2. Snmp sends no
// service profile and logs ONU instead of ONT.
TEST(ManualRegistration, FromTheDiscoveryMenu) {
    struct Case {
        Management how;
        bool gpon;
        const char *script;
        const char *log;
    } cases[] = {
        {Management::Omci, true,
         "interface gpon 0/1\r\nont add 3 sn-auth 4857544300000001 omci ont-lineprofile-id 1 "
         "ont-srvprofile-id 1 "
         "desc d1\r\n\r\nquit\r\n",
         "09:00:00   手动注册ONT，注册到0/1/3 注册序列号：4857544300000001\r\n"},
        {Management::Omci, false,
         "interface epon 0/1\r\nont add 3 mac-auth 4857544300000001 oam ont-lineprofile-id 2 "
         "ont-srvprofile-id 2 "
         "desc d1\r\n\r\nquit\r\n",
         "09:00:00   手动注册ONT，注册到0/1/3 注册序列号：4857544300000001\r\n"},
        {Management::Snmp, true,
         "interface gpon 0/1\r\nont add 3 sn-auth 4857544300000001 snmp ont-lineprofile-id 1 desc "
         "d1\r\n\r\nquit\r\n",
         "09:00:00   手动注册ONU，注册到0/1/3 注册序列号：4857544300000001\r\n"},
    };
    for (const Case &c : cases) {
        Flow f;
        // Queued in dialog order: the description text, then the GPON-or-not question, then
        // confirmation of the script.
        f.op.answerText(QStringLiteral("d1"));
        f.op.answer(c.gpon);
        f.op.answer(true);
        EXPECT_TRUE(registerDiscovered(
            f.ctx, c.how,
            f.row(QStringLiteral("0/1/3"), QStringLiteral("4857544300000001 (HWTC-00000001)"))));
        EXPECT_EQ(f.sink.all(), QByteArray(c.script));
        EXPECT_EQ(f.logText(), QString::fromUtf8(c.log));
        // The PON answer is kept in shared state as 1 for GPON and 0 for EPON.
        EXPECT_EQ(f.shared.ponKindFlag, c.gpon ? 1 : 0);
        // The first box is the description prompt, and it is prefilled with the fixture's date.
        EXPECT_EQ(f.op.boxes[0].initial, QStringLiteral("2024-05-06"));
        EXPECT_EQ(f.op.boxes[2].title, QStringLiteral("是否要执行以下脚本"));
        // The port is shown once the description box has been answered, before the remaining two
        // questions.
        EXPECT_EQ(f.shown, QStringLiteral("013 after 1 box"))
            << "the tab shows the port before the questions";
    }
}

// The discovery row a registration was started from tells what became of it: the ONT id the OLT
// gave, the OLT's words of a failure, or why it was cut short. The row is found by its port and key,
// so a grid listed again meanwhile still shows it, and no other row changes.
TEST(ManualRegistration, TheDiscoveryRowTellsTheOutcome) {
    const QString key = QStringLiteral("4857544300000001");
    const struct {
        const char *name;
        QList<std::pair<QString, QString>> answers;
        ScriptOutcome::Status status;
        const char *shown;
        // Only interrupted cases set this; the others are settled by the ont add answer alone.
        const char *lookup = nullptr; // after a drop: what the lookup once the CLI is back finds
    } cases[] = {
        {"registered",
         {{"ont add", "  Number of ONTs that can be added: 1, success: 1\r\n  PortID :3, ONTID :7\r\n"}},
         ScriptOutcome::Done,
         "已注册，ONT编号：7"},
        {"registered, Chinese CLI",
         {{"ont add", "  端口号 :3, ONT号 :12\r\n"}},
         ScriptOutcome::Done,
         "已注册，ONT编号：12"},
        {"refused",
         {{"ont add", "  Failure: SN already exists\r\n"}},
         ScriptOutcome::Done,
         "注册失败：Failure: SN already exists"},
        {"connection lost, and the ONT is not there", {}, ScriptOutcome::Interrupted,
         "未注册（与OLT的连接已断开，重新连接后查询没有该ONT）", "  失败：ONT不存在\r\n"},
        {"connection lost after the OLT registered it", {}, ScriptOutcome::Interrupted, "已注册，ONT编号：4",
         "  框/槽/端口              : 0/1/3\r\n  ONT编号                 : 4\r\n"
         "  序列号                  : 4857544300000001 (HWTC-00000001)\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid(ontDiscoveryColumns());
        // Both rows carry the same serial, so only the port tells them apart. The first cell has
        // the vendor suffix, the second does not.
        grid.appendRows({{"1", "0/1/3", key + " (HWTC-00000001)"}, {"2", "0/1/4", key}});
        Flow f;
        // Held runs let the test check the grid while the OLT has not yet answered.
        f.sink.holdRuns = true;
        f.op.answerText(QStringLiteral("d1"));
        f.op.answer(true);
        f.op.answer(true);
        // The key is read from the grid cell with its suffix, as a real row would give it.
        DiscoveredRow row = f.row(QStringLiteral("0/1/3"), grid.cell(0, 2));
        row.showStatus = [&grid](const QString &port, const QString &k, const QString &status) {
            showDiscoveryStatus(grid, port, k, status);
        };
        ASSERT_TRUE(registerDiscovered(f.ctx, Management::Omci, row));
        // The in-progress text is written as soon as the script is sent, before any answer.
        EXPECT_EQ(grid.cell(0, DiscoveryStatusColumn), QStringLiteral("注册中…"));
        // The started row moves to index 1, so the status must be found by port and key, not by
        // position.
        grid.replaceRows({GridRow(grid.row(1)), GridRow(grid.row(0))}); // listed again meanwhile
        f.sink.answer(c.answers, c.status);
        // After a drop nothing is logged and the status stays in progress until the CLI returns
        // and a lookup by serial answers.
        if (c.lookup) {
            EXPECT_EQ(grid.cell(1, DiscoveryStatusColumn), QStringLiteral("注册中…")) << "not known before the lookup";
            EXPECT_TRUE(f.logText().isEmpty());
            f.sink.cliBack();
            ASSERT_EQ(f.sink.held.size(), 1);
            // The lookup uses the bare serial, not the cell text with its suffix.
            EXPECT_EQ(f.sink.held[0].script, QStringLiteral("display ont info by-sn ") + key + QStringLiteral("\r\n"));
            f.sink.answer({{QStringLiteral("display ont info"), QString::fromUtf8(c.lookup)}});
        }
        EXPECT_EQ(grid.cell(1, DiscoveryStatusColumn), QString::fromUtf8(c.shown));
        // The 0/1/4 row has the same serial but another port, and must stay blank.
        EXPECT_EQ(grid.cell(0, DiscoveryStatusColumn), QString()) << "another port's row";
    }
    // Not connected: the row is as it was.
    GridModel grid(ontDiscoveryColumns());
    grid.appendRow({"1", "0/1/3", key});
    Flow f;
    // Disconnected: registration fails, and showStatus never writes the in-progress text.
    f.sink.connected = false;
    f.op.answerText(QStringLiteral("d1"));
    f.op.answer(true);
    f.op.answer(true);
    DiscoveredRow row = f.row(QStringLiteral("0/1/3"), key);
    row.showStatus = [&grid](const QString &port, const QString &k, const QString &status) {
        showDiscoveryStatus(grid, port, k, status);
    };
    EXPECT_FALSE(registerDiscovered(f.ctx, Management::Omci, row));
    EXPECT_EQ(grid.cell(0, DiscoveryStatusColumn), QString());
}

// Cancelling the description box (nullopt) stops before the port is shown.
TEST(ManualRegistration, CancelAndNoSendNothing) {
    Flow f;
    f.op.answerText(std::nullopt);
    EXPECT_FALSE(
        registerDiscovered(f.ctx, Management::Omci, f.row(QStringLiteral("0/1/3"), QStringLiteral("X"))));
    EXPECT_TRUE(f.shown.isEmpty()) << "the tab stays unchanged";
    // A second run declines the final script question. The port is still shown and the GPON flag
    // is still set, because both happen before that question.
    f.op.answerText(QStringLiteral("d"));
    f.op.answer(true);
    f.op.answer(false); // the script is not run
    EXPECT_FALSE(
        registerDiscovered(f.ctx, Management::Omci, f.row(QStringLiteral("0/1/3"), QStringLiteral("X"))));
    EXPECT_TRUE(f.shown.startsWith(QStringLiteral("013"))) << "the tab keeps the row's port";
    EXPECT_EQ(f.shared.ponKindFlag, 1);
    EXPECT_TRUE(f.sink.writes.isEmpty());
}

TEST(ManualRegistration, FromTheTabWithValidation) {
    Flow f;
    // Field order runs frame, slot, port, outer VLAN, service VLAN, line profile, service profile,
    // serial, description. The service VLAN "0" is outside 1 to 4094.
    RegisterFields fields{QStringLiteral("0"),   QStringLiteral("2"),   QStringLiteral("5"),
                          QStringLiteral("100"), QStringLiteral("0"),   QStringLiteral("7"),
                          QStringLiteral("8"),   QStringLiteral("4857544300000009"), QStringLiteral("lobby")};
    EXPECT_FALSE(registerManually(f.ctx, fields));
    EXPECT_EQ(f.op.boxes.last().text,
              QStringLiteral("“业务VLAN”应为1到4094之间的整数，命令没有发送！请检查后重试。"));
    // The stored inner VLAN stays 41, so a rejected value never overwrites settings.
    EXPECT_EQ(f.settings.read(settings::ServiceInnerVlan), QStringLiteral("41")) << "a refused VLAN is not stored";
    // With the VLAN now valid, the empty serial trips the required-field check.
    fields.serial.clear();
    fields.serviceVlan = QStringLiteral("41");
    EXPECT_FALSE(registerManually(f.ctx, fields));
    EXPECT_EQ(f.op.boxes.last().text, QStringLiteral("必填项不能为空，请检查后重试！"));
    fields.serial = QStringLiteral("4857544300000009");
    f.op.answer(true);
    f.op.answer(true);
    // Two yes answers let it through. The tab path asks no description box, so the description
    // goes into the script in quotes.
    EXPECT_TRUE(registerManually(f.ctx, fields));
    EXPECT_EQ(f.sink.all(),
              QByteArray("interface gpon 0/2\r\nont add 5 sn-auth 4857544300000009 omci ont-lineprofile-id 7 "
                         "ont-srvprofile-id 8 desc \"lobby\"\r\n\r\nquit\r\n"));
    // The log names frame, slot and port separately and includes the service VLAN and description.
    EXPECT_EQ(
        f.logText(),
        QStringLiteral(
            "09:00:00   手动注册ONT，注册到0框2板5 注册序列号：4857544300000009 ONT 业务内层VLAN：41 ONT备注：lobby\r\n"));
}

// Answering no to the GPON question makes the autofind query use "interface epon 0/1" with port 2.
// The blank line before quit comes with the script, and the flag becomes 0.
TEST(ManualRegistration, FetchSerialSetsTheKindAndReturnsTheDate) {
    Flow f;
    f.op.answer(false);
    RegisterFields fields;
    fields.frame = QStringLiteral("0");
    fields.slot = QStringLiteral("1");
    fields.port = QStringLiteral("2");
    EXPECT_EQ(fetchSerial(f.ctx, fields), QStringLiteral("2024-05-06"));
    EXPECT_EQ(f.sink.all(), QByteArray("interface epon 0/1\r\ndisplay ont autofind 2\r\n     \r\nquit\r\n"));
    EXPECT_EQ(f.shared.ponKindFlag, 0);
}

TEST(ManualRegistration, LostWritesAndBadFieldsAreNotRegistrations) {
    RegisterFields fields{QStringLiteral("0"),   QStringLiteral("2"),   QStringLiteral("5"),
                          QStringLiteral("100"), QStringLiteral("41"),  QStringLiteral("7"),
                          QStringLiteral("8"),   QStringLiteral("4857544300000009"), QStringLiteral("lobby")};
    // The confirmations are answered, but the write fails: registration returns false with the
    // not-connected notice and logs nothing.
    Flow lost;
    lost.sink.connected = false;
    lost.op.answer(true);
    lost.op.answer(true);
    EXPECT_FALSE(registerManually(lost.ctx, fields));
    EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
    EXPECT_TRUE(lost.logText().isEmpty());
    // fetchSerial fails the same way, returning nullopt so the caller leaves its box unchanged.
    lost.op.answer(true);
    EXPECT_EQ(fetchSerial(lost.ctx, fields), std::nullopt) << "the description box keeps its text";

    // A frame the interface line cannot take would leave "ont add" and "quit" to configuration mode.
    Flow f;
    // "0a" is refused by both functions before any write. Otherwise "ont add" and "quit" would
    // land in configuration mode.
    fields.frame = QStringLiteral("0a");
    EXPECT_FALSE(registerManually(f.ctx, fields));
    EXPECT_EQ(fetchSerial(f.ctx, fields), std::nullopt);
    fields.frame = QStringLiteral("0");
    // A double quote in the description is refused too.
    fields.description = QStringLiteral("a\"b");
    EXPECT_FALSE(registerManually(f.ctx, fields));
    EXPECT_TRUE(f.sink.writes.isEmpty());
    // The three notices are the frame for registerManually, the frame for fetchSerial, and the
    // quote.
    ASSERT_EQ(f.op.boxes.size(), 3) << "three notices, no question";

    // A description with blanks stays one word.
    Flow g;
    // "room 1" is sent quoted, so the space does not split the description.
    g.op.answerText(QStringLiteral("room 1"));
    g.op.answer(true);
    g.op.answer(true);
    EXPECT_TRUE(
        registerDiscovered(g.ctx, Management::Snmp, g.row(QStringLiteral("0/1/3"), QStringLiteral("X"))));
    EXPECT_TRUE(g.sent().endsWith(QStringLiteral(" desc \"room 1\"\r\n\r\nquit\r\n")));
}

// A registration from the tab is a transaction of its own: nothing is logged before its answer,
// its flows go to the ONT id of its own answer (English or Chinese CLI) on its own port with the
// tab's VLANs, and a drop between two flows is completed after the reconnect with the one the
// ONT lacks; the log then says nothing is left undone.
TEST(ManualRegistration, OwnsItsFlowsAndCompletesThemAfterADrop) {
    const RegisterFields fields{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5"),
                                QStringLiteral("300"), QStringLiteral("41"), QStringLiteral("7"),
                                QStringLiteral("8"), QStringLiteral("4857544300000009"), QStringLiteral("lobby"),
                                false};
    // The config turns automatic flows on and holds two GPON flow templates split by "#". The
    // first template's placeholders take the tab's outer VLAN 300 instead of the config's 200,
    // inner VLAN 41, slot 2, port 5 and the ONT id.
    const QString config = QStringLiteral(
        "[OLT]\n自动建流=真\n[基本]\n业务外层=200\n"
        "GPON业务流=service-port vlan 业务外层 gpon 0/槽号/端口号 ont 编号 gemport 1 multi-service user-vlan 业务内层"
        "#service-port vlan 3444 gpon 0/槽号/端口号 ont 编号 gemport 2 multi-service user-vlan 45\n");
    const QString flow1 = QStringLiteral("service-port vlan 300 gpon 0/2/5 ont %1 gemport 1 multi-service user-vlan 41");
    const QString flow2 = QStringLiteral("service-port vlan 3444 gpon 0/2/5 ont %1 gemport 2 multi-service user-vlan 45");
    const QString logLine = QStringLiteral(
        "09:00:00   手动注册ONT，注册到0框2板5 注册序列号：4857544300000009 ONT 业务内层VLAN：41 ONT备注：lobby\r\n");
    // The English and the Chinese CLI answers both give ONT id 6.
    for (const char *answer : {"  Number of ONTs that can be added: 1, success: 1\r\n  PortID :5, ONTID :6\r\n",
                               "  可以增加的ONT数目: 1, 成功: 1\r\n  端口号 :5, ONT号 :6\r\n"}) {
        SCOPED_TRACE(answer);
        Flow f;
        f.run.writeConfig(config);
        f.sink.holdRuns = true;
        f.op.answers = {test::Y, test::Y};
        ASSERT_TRUE(registerManually(f.ctx, fields));
        EXPECT_TRUE(f.logText().isEmpty()) << "nothing before the answer";
        // The ont add answer yields id 6, and both flows go out together as one held script.
        f.sink.answer({{QStringLiteral("ont add"), QString::fromUtf8(answer)}});
        EXPECT_EQ(f.settings.read(settings::ServiceInnerVlan), QStringLiteral("41"));
        ASSERT_EQ(f.sink.held.size(), 1);
        EXPECT_EQ(f.sink.held[0].script,
                  flow1.arg(6) + QStringLiteral("\r\n") + flow2.arg(6) + QStringLiteral("\r\n\r\n\r\n\r\n           \r\n\r\n"));
        // Cut mid-script, the log stays empty until the flows are settled.
        f.sink.answer({}, ScriptOutcome::Interrupted); // cut between its flows
        EXPECT_EQ(f.logText(), QString()) << "told once the flows are settled";

        // Its id is known: its service ports are listed once the CLI is back.
        f.sink.cliBack();
        ASSERT_EQ(f.sink.held.size(), 1);
        EXPECT_EQ(f.sink.held[0].script, QStringLiteral("display service-port port 0/2/5 ont 6\r\n\r\n"));
        // The listing shows only the outer-300, inner-41 port. So flow1 exists, and only flow2 is
        // sent again.
        f.sink.answer({{QStringLiteral("display service-port"),
                        QStringLiteral("      10  300 common   gpon 0/2 /5  6    1     vlan  41         -    -    up\r\n")}});
        ASSERT_EQ(f.sink.held.size(), 1);
        EXPECT_EQ(f.sink.held[0].script, flow2.arg(6) + QStringLiteral("\r\n\r\n\r\n\r\n           \r\n\r\n"));
        f.sink.answer();
        // Completion logs the registration line and then a line for the flows rebuilt after the
        // drop.
        EXPECT_EQ(f.logText(), logLine + QStringLiteral("09:00:00   断线后补建业务流：自动注册ONT业务流，注册到OLT，槽位号： 2，"
                                                        "端口号：5，注册序列号：4857544300000009，ONT编号：6，"
                                                        "业务外层：300，业务内层：41，inner-vlan：\r\n"));
        EXPECT_FALSE(f.logText().contains(QStringLiteral("未完成")));
    }

    // Refused: logged as not done in the OLT's words, no flows, the box not remembered.
    Flow g;
    g.run.writeConfig(config);
    g.sink.holdRuns = true;
    g.op.answers = {test::Y, test::Y};
    ASSERT_TRUE(registerManually(g.ctx, fields));
    // The OLT refuses, so no flows are queued and the log line carries a not-done prefix with the
    // OLT's text. The inner VLAN setting stays 41.
    g.sink.answer({{QStringLiteral("ont add"), QStringLiteral("  失败：序列码已经存在\r\n")}});
    EXPECT_TRUE(g.sink.held.isEmpty());
    EXPECT_EQ(g.logText(), QStringLiteral("09:00:00   未完成：手动注册ONT，注册到0框2板5 注册序列号：4857544300000009 "
                                          "ONT 业务内层VLAN：41 ONT备注：lobby（OLT拒绝：失败：序列码已经存在）\r\n"));
    EXPECT_EQ(g.settings.read(settings::ServiceInnerVlan), QString("41"));
}

// The tab's 外层VLAN goes into the flows with "开启自动注册" off: it must be a VLAN. A 备注 with the
// help key never reaches the command line.
TEST(ManualRegistration, TheTabsValuesAreCheckedBeforeAnythingGoes) {
    // Automatic flows are on, so the tab's outer VLAN is used and "30a" is refused first.
    Flow f;
    f.settings.writeSwitch(settings::AutoServiceFlows, true);
    RegisterFields fields{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5"),
                          QStringLiteral("30a"), QStringLiteral("41"), QStringLiteral("7"),
                          QStringLiteral("8"), QStringLiteral("4857544300000009"), QStringLiteral("lobby"),
                          false};
    EXPECT_FALSE(registerManually(f.ctx, fields));
    EXPECT_EQ(f.lastBox(), QStringLiteral("“外层VLAN”应为1到4094之间的整数，命令没有发送！请检查后重试。"));
    fields.outerVlan = QStringLiteral("300");
    // "?" would open help on the OLT CLI, so it is refused. Both refusals come before any question
    // or write.
    fields.description = QStringLiteral("room?");
    EXPECT_FALSE(registerManually(f.ctx, fields));
    EXPECT_EQ(f.lastBox(), QStringLiteral("“终端备注”中含有“?”（OLT命令行的帮助键），命令没有发送！请删除后重试。"));
    EXPECT_EQ(f.op.boxes.size(), 2) << "refused before any question";
    EXPECT_TRUE(f.sink.writes.isEmpty());

    // The same request from a script with no window: the operation checks it again.
    OpRequest request{QStringLiteral("ont.register"),
                      {{"port", "0/2/5"}, {"pon", "gpon"}, {"key", "4857544300000009"}, {"line-profile", "1"},
                       {"service-profile", "1"}, {"desc", "a\"b"}},
                      false};
    OntAddPlan plan;
    // A double quote in desc is refused with a message.
    EXPECT_EQ(prepareRegistration(request, f.settings, plan), QStringLiteral("“备注”中不能含有双引号（\"），命令没有发送！"));
    // A valid request returns an empty string and fills plan.script, with the description quoted.
    request.params[QStringLiteral("desc")] = QStringLiteral("a b");
    EXPECT_EQ(prepareRegistration(request, f.settings, plan), QString());
    EXPECT_TRUE(plan.script.endsWith(QStringLiteral(" desc \"a b\"\r\n\r\nquit\r\n")));
}
