/*
 * Drives each item of the ONT lifecycle menu (activate, deactivate, reset, factory restore and
 * delete) through a MenuFlow with scripted answers, and checks the exact scripts sent, the log
 * line and the last box. With sink.holdRuns set, each script stays pending until sink.answer().
 * That lets the tests show that a deletion's steps go one at a time (multicast users, then service
 * ports, then the ONT), each only after the one before it was answered. Refusals, short tallies,
 * drops and time-outs are logged as not done, and nothing later is sent. The last test runs every
 * item of the four ONT menus without a connection.
 */
#include "ont/OntLifecycle.h"
#include "OntMenuFlows.h"
#include "common/InputCheck.h"
#include "ont/FlowDeletion.h"
#include "ont/OntAttributes.h"
#include "ont/OntLookups.h"

using namespace tw;
using namespace tw::test;

namespace {

// Success notices are the action's words followed by this request to wait and query again; the
// tests build the expected last box with it.
QString requery(const char *what) {
    return QString::fromUtf8(what) + QStringLiteral("请等待程序执行完毕后重新查询以更新列表！");
}

} // namespace

TEST(OntLifecycle, EveryItemAsksSendsLogsAndNotifies) {
    // One row per run of a menu item. writes holds one script per recorded run; an empty list
    // means nothing went and run() returns false. In most rows the last Yes/No answers the
    // PON-kind question, Yes giving interface gpon and No interface epon. The target is the
    // fixture's row: port 0/11/3 and ONT 5 with its serial.
    const struct {
        const char *caption;
        bool iptv;
        std::vector<Answer> answers;
        QStringList writes;
        const char *log;    // after "09:00:00", nullptr: nothing logged
        const char *notice; // the last box; nullptr: no notice
    } cases[] = {
        {"激活当前选定ONT",
         false,
         {Y, Y},
         {"interface gpon 0/11\r\nont activate 3 5\r\nquit\r\n"},
         "   激活ONT命令已发送，编号：5序列号：48575443ABCDEF01",
         "激活命令已发送，"},
        {"激活当前选定ONT", false, {N}, {}, nullptr, nullptr},
        {"激活端口下所有的ONT",
         false,
         {Y, N},
         {"interface epon 0/11\r\nont activate 3 all\r\nquit\r\n"},
         "   激活ONT命令已发送，激活 框/槽/端口：0/11/3 下的所有ONT",
         "激活命令已发送，"},
        {"停用当前选定ONT",
         false,
         {Y, Y},
         {"interface gpon 0/11\r\nont deactivate 3 5\r\nquit\r\n"},
         "   停用ONT命令已发送，编号：5序列号：48575443ABCDEF01",
         "停用命令已发送，"},
        {"停用端口下所有的ONT",
         false,
         {Y, Y},
         {"interface gpon 0/11\r\nont deactivate 3 all\r\nquit\r\n"},
         "   停用ONT命令已发送，停用 框/槽/端口：0/11/3 下的所有ONT",
         "停用命令已发送，"},
        {"重启选定ONT",
         false,
         {Y, N},
         {"interface epon 0/11\r\nont reset 3 5\r\ny\r\nquit\r\n"},
         "   复位ONT命令已发送，编号：5序列号：48575443ABCDEF01",
         "复位命令已发送，"},
        {"重启选定端口所有ONT",
         false,
         {Y, Y},
         {"interface gpon 0/11\r\nont reset 3 all\r\ny\r\nquit\r\n"},
         "   重启ONT命令已发送，重启 框/槽/端口：0/11/3 下的所有ONT设备",
         "重启命令已发送，"},
        {"重启该业务板所有ONT",
         false,
         {Y, Y},
         {boardLines("interface gpon 0/11\r\n", "ont reset", "y\r\n")},
         "   重启ONT命令已发送，重启 该业务板：0/11 下的所有ONT设备",
         "重启命令已发送，"},
        {"恢复选定ONT",
         false,
         {Y, Y},
         {"interface gpon 0/11\r\nont factory-setting-restore 3 5\r\ny\r\nquit\r\n"},
         "   ONT恢复出厂设置命令已发送，编号：5序列号：48575443ABCDEF01",
         "ONT恢复出厂设置命令已发送，"},
        {"恢复选定端口所有ONT",
         false,
         {Y, N},
         {"interface epon 0/11\r\nont factory-setting-restore 3 all\r\ny\r\nquit\r\n"},
         "   ONT恢复出厂设置命令已发送，恢复 框/槽/端口：0/11/3 下的所有ONT设备",
         "ONT恢复出厂设置命令已发送，"},
        {"恢复该业务板所有ONT",
         false,
         {Y, Y},
         {boardLines("interface gpon 0/11\r\n", "ont factory-setting-restore", "y\r\n")},
         "   ONT恢复出厂设置命令已发送，恢复 该业务板：0/11 下的所有ONT设备",
         "ONT恢复出厂设置命令已发送，"},

        // The selected ONT: GEM ports as typed, with either comma; empty pieces name nothing.
        {"删除选定ONT",
         false,
         {Y, Y, T("1，2")},
         {"undo service-port port 0/11/3 ont 5 gemport 1\r\n\r\ny\r\nundo service-port port 0/11/3 ont 5 "
          "gemport "
          "2\r\n\r\ny\r\ninterface gpon 0/11\r\nont delete 3 5\r\nquit\r\n"},
         "   删除ONT命令已发送，编号：5，序列号：48575443ABCDEF01",
         "删除命令已发送，"},
        {"删除选定ONT",
         false,
         {Y, Y, T("0,,1,")},
         {"undo service-port port 0/11/3 ont 5 gemport 0\r\n\r\ny\r\nundo service-port port 0/11/3 ont 5 "
          "gemport "
          "1\r\n\r\ny\r\ninterface gpon 0/11\r\nont delete 3 5\r\nquit\r\n"},
         "   删除ONT命令已发送，编号：5，序列号：48575443ABCDEF01",
         "删除命令已发送，"},
        {"删除选定ONT",
         false,
         {Y, Y, T("")},
         {"interface gpon 0/11\r\nont delete 3 5\r\nquit\r\n"},
         "   删除ONT命令已发送，编号：5，序列号：48575443ABCDEF01",
         "删除命令已发送，"},
        {"删除选定ONT", false, {Y, Y, Cancel}, {}, nullptr, nullptr},
        {"删除选定ONT",
         false,
         {Y, N},
         {"undo service-port port 0/11/3 ont 5\r\n\r\ny\r\ninterface epon 0/11\r\nont delete 3 "
          "5\r\nquit\r\n"},
         "   删除ONT命令已发送，编号：5，序列号：48575443ABCDEF01",
         "删除命令已发送，"},
        {"删除选定ONT", true, {Y, N}, {}, nullptr, nullptr}, // No to the multicast question
        {"删除选定ONT", true, {Y, Y, Y, Cancel}, {}, nullptr, nullptr},
        // The service ports, then (once they went) the ONTs.
        {"删除选定端口所有ONT",
         false,
         {Y, Y},
         {"undo service-port port 0/11/3\r\n\r\ny\r\n", "interface gpon 0/11\r\nont delete 3 all\r\ny\r\nquit\r\n"},
         "   删除ONT命令已发送，删除 框/槽/端口：0/11/3 下的所有ONT及业务虚端口",
         "删除命令已发送，"},
        {"删除选定端口所有ONT",
         true,
         {Y, Y, N},
         {"btv\r\nigmp user delete  port 0/11/3\r\ny\r\n\r\nquit\r\n", "undo service-port port 0/11/3\r\n\r\ny\r\n",
          "interface epon 0/11\r\nont delete 3 all\r\ny\r\nquit\r\n"},
         "   删除ONT命令已发送，删除 框/槽/端口：0/11/3 下的所有ONT及业务虚端口",
         "删除命令已发送，"},
        {"删除选定端口所有ONT", true, {Y, N}, {}, nullptr, nullptr},
        {"删除该业务板所有ONT",
         true,
         {Y, Y, Y},
         {"btv\r\nigmp user delete slot 0/11\r\ny\r\n\r\nquit\r\n", "undo service-port board 0/11\r\n\r\ny\r\n",
          boardLines("interface gpon 0/11\r\n", "ont delete", "y\r\n")},
         "   删除ONT命令已发送，删除 该业务板：0/11 下的所有ONT及业务虚端口",
         "删除命令已发送，"},
        {"删除该业务板所有ONT", false, {N}, {}, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        // Captions repeat, so the trace also carries the IPTV setting and the number of answers to
        // tell the rows apart.
        SCOPED_TRACE(testing::Message()
                     << c.caption << " iptv " << c.iptv << " answers " << c.answers.size());
        MenuFlow f(c.iptv);
        // run() must return true exactly when something was written; a No or a Cancel returns
        // false with nothing sent.
        EXPECT_EQ(f.run(lifecycleOperations(), c.caption, c.answers), !c.writes.isEmpty());
        EXPECT_EQ(f.writes(), c.writes);
        // Every expected log line starts with the fixture's time, 09:00:00, and ends in CRLF.
        EXPECT_EQ(f.logText(),
                  c.log ? QStringLiteral("09:00:00") + QString::fromUtf8(c.log) + QStringLiteral("\r\n")
                        : QString());
        if (c.notice) {
            EXPECT_EQ(f.lastBox(), requery(c.notice));
            EXPECT_EQ(f.op.boxes.last().kind, Box::Notice);
        } else {
            // Without a notice, the last box must be of another kind, such as the question that
            // was declined.
            EXPECT_NE(f.op.boxes.last().kind, Box::Notice);
        }
    }
}

TEST(OntLifecycle, QuestionsNameTheTargetAndTheKindIsAskedLast) {
    MenuFlow f(true);
    f.run(lifecycleOperations(), "删除选定ONT", {Y, Y, Y, T("1")});
    // Five boxes in all, of which the first four are checked: the confirmation, the multicast
    // question, the kind question, then the GemPort input offering 1.
    ASSERT_EQ(f.op.boxes.size(), 5);
    EXPECT_EQ(
        f.op.boxes[0].text,
        QStringLiteral("确实要删除 框/槽/端口：0/11/3 编号：5\r\n序列号：48575443ABCDEF01  的ONT设备？"));
    EXPECT_EQ(f.op.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(f.op.boxes[0].title, QStringLiteral("信息："));
    EXPECT_EQ(f.op.boxes[1].text, MulticastQuestion);
    EXPECT_EQ(f.op.boxes[2].text, QStringLiteral("GPON选是，EPON选否"));
    EXPECT_EQ(f.op.boxes[3].kind, Box::Input);
    EXPECT_EQ(f.op.boxes[3].title, QStringLiteral("GemPort"));
    EXPECT_EQ(f.op.boxes[3].initial, QStringLiteral("1")) << "基本 / gemport, default 1";

    // The board-wide items name the board in their confirmation by frame/slot, 0/11, or not at
    // all.
    MenuFlow g;
    g.run(lifecycleOperations(), "删除该业务板所有ONT", {Y, Y});
    EXPECT_EQ(g.op.boxes[0].text,
              QStringLiteral("确实要批量删除 框/槽：0/11 业务板下的所有ONT及业务虚端口？"));
    MenuFlow h;
    h.run(lifecycleOperations(), "重启该业务板所有ONT", {Y, Y});
    EXPECT_EQ(h.op.boxes[0].text, QStringLiteral("确实要批量重启该业务板下的所有ONT设备？"));
}

// With IPTV on, the ONT's multicast users must go before its service ports, and those before the
// ONT: each step waits for the answer to the one before it, the first for the ONT's own
// service-port listing. Nothing is logged or notified before the deletion was answered.
TEST(OntLifecycle, IptvDeletionWaitsForTheListingThenCleansUpInOrder) {
    const QString listing = QStringLiteral("display service-port port 0/11/3 ont 5\r\n\r\n");
    // Only index 31, whose row carries the 3444 written as the IPTV outer VLAN, gets its multicast
    // users deleted; index 32, with VLAN 100, is not.
    const QString users = QStringLiteral("btv\r\nigmp user delete service-port 31\r\ny\r\nquit\r\n");
    const QString deletion =
        QStringLiteral("undo service-port port 0/11/3 ont 5 gemport 1\r\n\r\ny\r\nundo service-port port 0/11/3 ont "
                       "5 gemport 2\r\n\r\ny\r\ninterface gpon 0/11\r\nont delete 3 5\r\nquit\r\n");
    const QString rows = QStringLiteral("   31  3444 common   gpon 0/11/3 5 1 vlan 3444 5 5 up\r\n"
                                        "   32  100  common   gpon 0/11/3 5 2 vlan 41 5 5 up\r\n");
    MenuFlow f(true);
    // holdRuns keeps each script pending until sink.answer(), so each step can be checked before
    // the next one goes.
    f.sink.holdRuns = true;
    f.settings.write(settings::IptvOuterVlan, QStringLiteral("3444"));
    // run() returns true once the listing went, even though the deletion itself is still ahead.
    EXPECT_TRUE(f.run(lifecycleOperations(), "删除选定ONT", {Y, Y, Y, T("1,2")}));
    EXPECT_EQ(f.writes(), QStringList{listing});
    EXPECT_EQ(f.op.boxes.last().kind, Box::Input) << "no notice before the answer";

    // Answers are keyed by the start of the command they answer; here the listing gets the two
    // rows.
    f.sink.answer({{QStringLiteral("display service-port"), rows}});
    EXPECT_EQ(f.writes(), (QStringList{listing, users}));
    // An empty answer to the multicast step counts as answered, so the deletion goes.
    f.sink.answer();
    EXPECT_EQ(f.writes(), (QStringList{listing, users, deletion}));
    EXPECT_EQ(f.logText(), QString()) << "logged when the deletion has been answered";
    f.sink.answer();
    EXPECT_EQ(f.logText(), QStringLiteral("09:00:00   删除ONT命令已发送，编号：5，序列号：48575443ABCDEF01\r\n"));
    EXPECT_EQ(f.lastBox(), requery("删除命令已发送，"));

    // The deletion fails: the log says so, with the OLT's reason.
    MenuFlow h(true);
    h.sink.holdRuns = true;
    h.run(lifecycleOperations(), "删除选定ONT", {Y, Y, Y, T("1")});
    // An empty listing leaves no multicast users to delete, so the next held run is already the
    // deletion, and that is the run that gets refused.
    h.sink.answer();
    h.sink.answer({{QStringLiteral("ont delete"), QStringLiteral("  失败：该配置对象存在业务虚端口\r\n")}});
    EXPECT_TRUE(h.logText().contains(QStringLiteral("未完成：删除ONT命令已发送")));
    EXPECT_TRUE(h.logText().contains(QStringLiteral("失败：该配置对象存在业务虚端口")));
    EXPECT_NE(h.lastBox(), requery("删除命令已发送，"));

    // A lost listing arms nothing.
    MenuFlow n(true);
    n.sink.connected = false;
    // Without a connection even the listing fails to go: run() returns false and the last box is
    // the not-connected notice.
    EXPECT_FALSE(n.run(lifecycleOperations(), "删除选定ONT", {Y, Y, N}));
    EXPECT_EQ(n.lastBox(), NotConnectedNotice);
}

// A deletion cut short (a drop or an answer that never came) in its listing or in an early step
// runs nothing of itself later: not when the OLT's output comes back, not on another query's output.
// It says what was not deleted, and never that the deletion went.
TEST(OntLifecycle, ADeletionCutShortRunsNothingLater) {
    const QString rows = QStringLiteral("   31  3444 common   gpon 0/11/3 5 1 vlan 3444 5 5 up\r\n");
    const struct {
        const char *what;
        const char *caption;
        std::vector<Answer> answers;
        int answeredFirst;           // steps answered before the one cut short
        ScriptOutcome::Status cut;
        const char *notDeleted;
    } cases[] = {
        {"the ONT's listing drops", "删除选定ONT", {Y, Y, Y, T("1")}, 0, ScriptOutcome::Interrupted, "0/11/3 ONT号：5"},
        {"the ONT's listing gets no answer", "删除选定ONT", {Y, Y, Y, T("1")}, 0, ScriptOutcome::TimedOut,
         "0/11/3 ONT号：5"},
        {"its multicast user gets no answer", "删除选定ONT", {Y, Y, Y, T("1")}, 1, ScriptOutcome::TimedOut,
         "0/11/3 ONT号：5"},
        {"the port's multicast users get no answer", "删除选定端口所有ONT", {Y, Y, Y}, 0, ScriptOutcome::TimedOut,
         "框/槽/端口：0/11/3 下的ONT"},
        {"the port's service ports drop", "删除选定端口所有ONT", {Y, Y, Y}, 1, ScriptOutcome::Interrupted,
         "框/槽/端口：0/11/3 下的ONT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MenuFlow f(true);
        f.sink.holdRuns = true;
        f.settings.write(settings::IptvOuterVlan, QStringLiteral("3444"));
        QStringList reports;
        f.context.report = [&](const QString &m) { reports << m; };
        // The listing goes at once, so run() succeeds even though the case later cuts the run
        // short.
        ASSERT_TRUE(f.run(lifecycleOperations(), c.caption, c.answers));
        // The steps before the cut are answered; only a listing matches the key, so any later step
        // gets empty output.
        for (int i = 0; i < c.answeredFirst; ++i)
            f.sink.answer({{QStringLiteral("display service-port"), rows}});
        const qsizetype written = f.sink.writes.size();
        // The pending run ends with the case's status instead of an answer; afterwards nothing of
        // the deletion may be held.
        f.sink.answer({}, c.cut);
        EXPECT_TRUE(f.sink.held.isEmpty());

        // An unrelated query afterwards gets its answer; the deletion stays where it stopped.
        EXPECT_TRUE(f.run(inspectionOperations(), "查看选定端口所有ONT状态", {N}));
        f.sink.answer({{QStringLiteral("display ont info"), rows}});
        EXPECT_EQ(f.sink.writes.size(), written + 1);
        EXPECT_FALSE(f.sent().contains(QStringLiteral("ont delete"))) << f.sent().toStdString();

        const QString told = QStringLiteral("删除已中断，未删除 ") + QString::fromUtf8(c.notDeleted);
        for (const Box &b : f.op.boxes)
            EXPECT_NE(b.text, requery("删除命令已发送，"));
        // Exactly one report, starting with what was not deleted; the log's first line says the
        // same.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].startsWith(told)) << reports[0].toStdString();
        EXPECT_TRUE(f.logText().startsWith(QStringLiteral("09:00:00   ") + told)) << f.logText().toStdString();
    }
}

// The steps of a deletion depend on each other: the first refusal stops them, and the log names the
// refused step, what was done before it and what never went. In either CLI language.
TEST(OntLifecycle, ADeletionStopsAtItsFirstRefusalAndSaysWhatWasDone) {
    const QString rows = QStringLiteral("   31  3444 common   gpon 0/11/3 5 1 vlan 3444 5 5 up\r\n");
    // The same refusal, in English and in Chinese, must be read alike.
    for (const char *refusal : {"  Failure: The service virtual port is used by a multicast user\r\n",
                                "  失败：业务虚端口已被组播用户使用\r\n"}) {
        SCOPED_TRACE(refusal);
        MenuFlow f(true);
        f.sink.holdRuns = true;
        f.settings.write(settings::IptvOuterVlan, QStringLiteral("3444"));
        ASSERT_TRUE(f.run(lifecycleOperations(), "删除选定ONT", {Y, Y, Y, T("1,2")}));
        // The listing names index 31 as multicast, the multicast delete is answered with its
        // count, and the first undo line is refused.
        f.sink.answer({{QStringLiteral("display service-port"), rows}});
        f.sink.answer({{QStringLiteral("igmp user delete"), QStringLiteral("  Number of multicast users deleted: 1\r\n")}});
        f.sink.answer({{QStringLiteral("undo service-port port 0/11/3 ont 5 gemport 1"), QString::fromUtf8(refusal)}});
        const QString failure = QString::fromUtf8(refusal).trimmed();
        // The deletion script has nine lines: two undo lines, each followed by an empty line and
        // y, then interface, ont delete and quit. The log gives 9 as the lines never sent, and its
        // done part names the multicast delete by index.
        EXPECT_EQ(f.logText(),
                  QStringLiteral("09:00:00   未完成：删除ONT命令已发送，编号：5，序列号：48575443ABCDEF01（部分完成：") + failure +
                      QStringLiteral("（已完成：igmp user delete service-port 31）；未完成：undo service-port port 0/11/3 ont 5 "
                                     "gemport 1：") +
                      failure + QStringLiteral("；未发送的命令：9 行）\r\n"));
        EXPECT_EQ(f.op.boxes.last().icon, BoxIcon::Warning);
        EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("命令未完成：部分完成：") + failure));

        // Refused at once: nothing was done, and the later steps never went.
        MenuFlow g;
        g.sink.holdRuns = true;
        ASSERT_TRUE(g.run(lifecycleOperations(), "删除选定端口所有ONT", {Y, Y}));
        g.sink.answer({{QStringLiteral("undo service-port"), QString::fromUtf8(refusal)}});
        EXPECT_EQ(g.writes(), QStringList{"undo service-port port 0/11/3\r\n\r\ny\r\n"});
        EXPECT_TRUE(g.logText().contains(QStringLiteral("（OLT拒绝：") + failure + u'）')) << g.logText().toStdString();
    }
}

// A tally short of its count is partly done, in either CLI language: the log line and the box say so,
// never the notice of a finished operation.
TEST(OntLifecycle, APortWideTallyShortOfItsCountIsToldAsPartlyDone) {
    const struct {
        const char *caption;
        const char *command; // the line the tally answers
        const char *tally;
        int before; // steps answered before it
        const char *log;
    } cases[] = {
        {"删除选定端口所有ONT", "ont delete", "  Number of ONTs that can be deleted: 8, success: 5\r\n", 1,
         "   删除ONT命令已发送，删除 框/槽/端口：0/11/3 下的所有ONT及业务虚端口"},
        {"删除选定端口所有ONT", "ont delete", "  可以删除的ONT数目: 8, 成功: 5\r\n", 1,
         "   删除ONT命令已发送，删除 框/槽/端口：0/11/3 下的所有ONT及业务虚端口"},
        {"激活端口下所有的ONT", "ont activate", "  Number of ONTs that can be operated: 8, success: 5\r\n", 0,
         "   激活ONT命令已发送，激活 框/槽/端口：0/11/3 下的所有ONT"},
        {"重启选定端口所有ONT", "ont reset", "  可以操作的ONT数目: 8, 成功: 5\r\n", 0,
         "   重启ONT命令已发送，重启 框/槽/端口：0/11/3 下的所有ONT设备"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption << " " << c.tally);
        MenuFlow f;
        f.sink.holdRuns = true;
        QStringList reports;
        f.context.report = [&](const QString &m) { reports << m; };
        ASSERT_TRUE(f.run(lifecycleOperations(), c.caption, {Y, Y}));
        // The port-wide deletion has its service-port step first, so one answer lets the tally
        // reach ont delete; the other items have a single script.
        for (int i = 0; i < c.before; ++i)
            f.sink.answer();
        EXPECT_EQ(f.logText(), QString());
        f.sink.answer({{QString::fromUtf8(c.command), QString::fromUtf8(c.tally)}});
        const QString tally = QString::fromUtf8(c.tally).trimmed();
        // The second line of the last script is the command after interface, such as "ont delete 3
        // all", and the log names it as the part not done.
        const QString line = f.writes().last().split(QStringLiteral("\r\n"))[1];
        EXPECT_EQ(f.logText(), QStringLiteral("09:00:00   未完成：") + QString::fromUtf8(c.log).trimmed() +
                                   QStringLiteral("（部分完成：") + tally + QStringLiteral("；未完成：") + line +
                                   QStringLiteral("：") + tally + QStringLiteral("）\r\n"));
        EXPECT_EQ(f.lastBox(), QStringLiteral("命令未完成：部分完成：") + tally + QStringLiteral("；未完成：") + line +
                                   QStringLiteral("：") + tally);
        // The report carries the box's text exactly once, and no success notice is given.
        EXPECT_EQ(reports, QStringList{f.lastBox()});
    }
}

// A refusal is told as one, with the OLT's words, in either CLI language; nothing says it went.
TEST(OntLifecycle, ARefusedDeactivationIsLoggedAndToldAsRefused) {
    for (const char *refusal : {"  Failure: The ONT does not exist\r\n", "  失败：ONT不存在\r\n"}) {
        SCOPED_TRACE(refusal);
        MenuFlow f;
        f.sink.holdRuns = true;
        QStringList reports;
        f.context.report = [&](const QString &m) { reports << m; };
        // Yes confirms and Yes answers the kind, so the deactivation goes under interface gpon.
        ASSERT_TRUE(f.run(lifecycleOperations(), "停用当前选定ONT", {Y, Y}));
        EXPECT_EQ(f.logText(), QString());
        EXPECT_EQ(f.op.boxes.size(), 2) << "the question and the kind, nothing more before the answer";
        f.sink.answer({{QStringLiteral("ont deactivate"), QString::fromUtf8(refusal)}});
        const QString failure = QString::fromUtf8(refusal).trimmed();
        EXPECT_EQ(f.logText(), QStringLiteral("09:00:00   未完成：停用ONT命令已发送，编号：5序列号：48575443ABCDEF01（OLT拒绝：") +
                                   failure + QStringLiteral("）\r\n"));
        ASSERT_EQ(f.op.boxes.size(), 3);
        EXPECT_EQ(f.lastBox(), QStringLiteral("命令未完成：OLT拒绝：") + failure);
        EXPECT_EQ(f.op.boxes.last().icon, BoxIcon::Warning);
        EXPECT_EQ(f.op.boxes.last().title, ErrorBoxTitle);
        EXPECT_EQ(reports, QStringList{f.lastBox()});
    }
}

// Every item of every ONT menu: a lost write is told once; nothing is logged, no success notice.
TEST(OntMenus, ALostWriteIsToldOnceAndNothingElseHappens) {
    for (bool iptv : {false, true}) {
        // Each of the four ONT menus is walked through, with and without IPTV, with every item run
        // on a fresh, unconnected MenuFlow.
        for (const auto *operations : {&lifecycleOperations(), &attributeOperations(),
                                       &inspectionOperations(), &flowDeletionOperations()}) {
            for (const OntMenuOperation &o : *operations) {
                SCOPED_TRACE(QString::fromUtf16(o.caption).toStdString() + (iptv ? " iptv" : ""));
                MenuFlow f(iptv);
                f.sink.connected = false;
                // A value each box takes: a number, or for the new SN an SN.
                const bool serial = QString::fromUtf16(o.caption) == QStringLiteral("修改ONT序列号(SN)");
                // agreeWith is the value every input box gets. The SN item needs a serial of 16
                // hex digits and any other box a number, so each item gets past its checks to the
                // write that fails.
                f.op.agreeWith = serial ? QStringLiteral("4857544300000001") : QStringLiteral("1");
                // Every item must return false, since nothing could be written.
                EXPECT_FALSE(o.run(f.context, f.row));
                EXPECT_EQ(f.logText(), QString());
                // The lost write is told exactly once, as the last box.
                EXPECT_EQ(std::count_if(f.op.boxes.begin(), f.op.boxes.end(),
                                        [](const Box &b) { return b.kind == Box::Notice; }),
                          1);
                EXPECT_EQ(f.lastBox(), NotConnectedNotice);
            }
        }
    }
}
