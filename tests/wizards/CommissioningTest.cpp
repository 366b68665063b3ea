/*
 * Tests the commissioning wizards: the one-key template, the IPTV template, and the interworking
 * and voice ARP proxy prompts, each driven through a PageFlow whose scripted operator answers and
 * whose recording sink captures every write. Each test checks the boxes shown, the bytes sent and
 * which basic settings keys were stored, the last only after a template went through wholly.
 * Tables of altered inputs check that a bad field is refused before any question or write, with a
 * notice naming it. The later tests hold runs in the sink and answer them step by step to follow a
 * template through refusals and a dropped connection.
 */
#include "wizards/Commissioning.h"
#include "CommissioningFields.h"
#include "Flow.h"
#include "common/InputCheck.h"
#include "wizards/TemplateRun.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tw;
using namespace tw::test;

namespace {

// Lists the set keys of the 基本 group as key=value in this fixed order; an empty list means the run
// stored nothing.
QStringList basicKeys(const Flow &f) {
    QStringList out;
    for (const char *key : {"业务外层", "业务内层", "点播外层", "点播内层", "组播VLAN"})
        if (const QString v = f.settings.read(QStringLiteral("基本"), QString::fromUtf8(key)); !v.isEmpty())
            out << QString::fromUtf8(key) + u'=' + v;
    return out;
}

} // namespace

TEST(Commissioning, OneKeyAsksSendsAndStoresOnlyWhenSent) {
    PageFlow f;
    f.op.answer(true);
    // One Yes answers the OK/Cancel question; the summary box follows.
    EXPECT_TRUE(runCommissioning(f.context, firstStart()));
    ASSERT_EQ(f.op.boxes.size(), 2) << "the question, then the summary";
    EXPECT_EQ(f.op.boxes[0].kind, Box::OkCancel);
    EXPECT_EQ(f.op.boxes[0].text, CommissioningQuestion);
    EXPECT_EQ(f.op.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(f.op.boxes[0].title, QStringLiteral("信息："));
    EXPECT_EQ(f.sent(), commissioningScript(firstStart()));
    // One-key stores only the two service VLANs; the IPTV keys stay unset.
    EXPECT_EQ(basicKeys(f), (QStringList{"业务外层=100", "业务内层=41"}));

    PageFlow cancelled;
    cancelled.op.answer(false);
    EXPECT_FALSE(runCommissioning(cancelled.context, firstStart()));
    EXPECT_TRUE(cancelled.sink.writes.isEmpty());
    EXPECT_EQ(basicKeys(cancelled), QStringList()) << "Cancel stores nothing";

    PageFlow lost;
    // With sends failing the question is still asked first, then the not-connected notice is the
    // last box.
    lost.sink.connected = false;
    lost.op.answer(true);
    EXPECT_FALSE(runCommissioning(lost.context, firstStart()));
    EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
    EXPECT_EQ(basicKeys(lost), QStringList());
}

TEST(Commissioning, IptvSendsAndStoresOnlyWhenSent) {
    PageFlow f;
    // IPTV asks no question, so no answer is scripted; an unexpected question would throw from the
    // operator.
    EXPECT_TRUE(runIptv(f.context, iptvFirstStart()));
    ASSERT_EQ(f.op.boxes.size(), 1) << "no question; the summary";
    EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("一键IPTV完成")));
    EXPECT_EQ(f.sent(), iptvScript(iptvFirstStart()));
    EXPECT_EQ(basicKeys(f), (QStringList{"点播外层=3444", "点播内层=45", "组播VLAN=3501"}));

    PageFlow lost;
    lost.sink.connected = false;
    EXPECT_FALSE(runIptv(lost.context, iptvFirstStart()));
    EXPECT_EQ(lost.op.boxes.size(), 1);
    EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
    EXPECT_EQ(basicKeys(lost), QStringList());
}

// A profile line that fails leaves its lines and "quit" to configuration mode: a template goes only
// with every ID and VLAN it needs a number.
TEST(Commissioning, TemplatesAreRefusedNamingTheFieldTheyNeed) {
    // `number` builds the refusal for a field that must be an integer in a range; `typed` the
    // refusal for a field holding a line break or control character.
    const auto number = [](const char *field, const char *expected) {
        return QStringLiteral("“") + QString::fromUtf8(field) + QStringLiteral("”应为") +
               QString::fromUtf8(expected) + QStringLiteral("，命令没有发送！请检查后重试。");
    };
    const char *profile = "0到8192之间的整数", *dba = "1到512之间的整数", *vlan = "1到4094之间的整数";
    const auto typed = [](const char *field) {
        return QStringLiteral("“") + QString::fromUtf8(field) +
               QStringLiteral("”中含有换行符或控制字符，命令没有发送！请删除后重试。");
    };
    // Each entry alters one field of the first-start input; values such as "2O" with a letter, "
    // 40" with a space and "-1" check that only a plain number in range passes.
    const struct {
        std::function<void(CommissioningInput &)> change;
        QString notice;
    } oneKey[] = {
        {[](CommissioningInput &in) { in.profiles.gponLine = ""; }, number("线路模板GPON", profile)},
        {[](CommissioningInput &in) { in.profiles.gponService = "2O"; }, number("业务模板GPON", profile)},
        {[](CommissioningInput &in) { in.profiles.eponLine = ""; }, number("线路模板EPON", profile)},
        {[](CommissioningInput &in) { in.profiles.eponService = " 40"; }, number("业务模板EPON", profile)},
        {[](CommissioningInput &in) { in.profiles.gponDba = ""; }, number("GPON DBA_ID", dba)},
        {[](CommissioningInput &in) { in.profiles.eponDba = "-1"; }, number("EPON DBA_ID", dba)},
        {[](CommissioningInput &in) { in.dbaProfile = ""; }, number("DBA_模板ID", dba)},
        {[](CommissioningInput &in) { in.innerVlan = "41\r\nquit"; }, typed("业务内层")},
        {[](CommissioningInput &in) { in.outerVlan = ""; }, number("业务外层", vlan)},
        {[](CommissioningInput &in) { in.ethPorts = "1,\n2"; }, typed("ETH 端口")},
        {[](CommissioningInput &in) { in.uplinkBoard = "0/19\r\n"; }, typed("上行板号")},
        {[](CommissioningInput &in) { in.uplinkPort = "0\t"; }, typed("上行端口")},
    };
    for (const auto &c : oneKey) {
        SCOPED_TRACE(c.notice.toStdString());
        CommissioningInput in = firstStart();
        c.change(in);
        PageFlow f;
        // An empty agreeWith answers any question Yes instead of throwing, so a refusal that came
        // after the question would show as a second box.
        f.op.agreeWith = QString();
        EXPECT_FALSE(runCommissioning(f.context, in));
        ASSERT_EQ(f.op.boxes.size(), 1) << "refused before the question";
        EXPECT_EQ(f.op.boxes[0].text, c.notice);
        EXPECT_TRUE(f.sink.writes.isEmpty());
        EXPECT_EQ(basicKeys(f), QStringList());
    }
    // Without the outer VLAN's lines their fields are not needed.
    CommissioningInput noTail = firstStart();
    // With createOuterVlan false, an empty outer VLAN and uplink board are accepted.
    noTail.createOuterVlan = false;
    noTail.outerVlan = "";
    noTail.uplinkBoard = "";
    PageFlow f;
    f.op.answer(true);
    EXPECT_TRUE(runCommissioning(f.context, noTail));

    const struct {
        std::function<void(IptvInput &)> change;
        QString notice;
    } iptv[] = {
        {[](IptvInput &in) { in.gponLine = ""; }, number("线路模板GPON", profile)},
        {[](IptvInput &in) { in.gponService = "x"; }, number("业务模板GPON", profile)},
        {[](IptvInput &in) { in.vodOuterVlan = ""; }, number("点播外层", vlan)},
        {[](IptvInput &in) { in.vodInnerVlan = "4 5"; }, number("点播内层", vlan)},
        {[](IptvInput &in) { in.multicastVlan = ""; }, number("组播VLAN", vlan)},
        {[](IptvInput &in) { in.uplinkBoard = "0/19\n"; }, typed("上行板号")},
        {[](IptvInput &in) { in.uplinkPort = "0\r"; }, typed("上行端口")},
        {[](IptvInput &in) { in.ethPorts = "1\n"; }, typed("ETH 端口")},
    };
    for (const auto &c : iptv) {
        SCOPED_TRACE(c.notice.toStdString());
        IptvInput in = iptvFirstStart();
        c.change(in);
        PageFlow g;
        // No question is asked, so nothing is scripted and agreeWith is not needed.
        EXPECT_FALSE(runIptv(g.context, in));
        ASSERT_EQ(g.op.boxes.size(), 1);
        EXPECT_EQ(g.op.boxes[0].text, c.notice);
        EXPECT_TRUE(g.sink.writes.isEmpty());
        EXPECT_EQ(basicKeys(g), QStringList());
    }
}

TEST(Commissioning, InterworkingAndVoiceAskSendAndTellOnlyWhenSent) {
    const struct {
        bool voice;
        Answer typed;
        bool connected;
        QStringList writes;
        const char *notice; // the last box; nullptr: none after the input box
    } cases[] = {
        {false,
         T("200-202"),
         true,
         {"vlan service-profile profile-id 1\r\n\r\nuser-bridging enable\r\n\r\ncommit\r\nquit\r\n"
          "vlan bind service-profile 200-202 profile-id 1\r\n"},
         "已使能ONT互通功能，请在命令行查看结果！"},
        {false, Cancel, true, {}, nullptr},
        {false,
         T("200\r\nundo vlan 1"),
         true,
         {},
         "“互通 ONT VLAN ID”中含有换行符或控制字符，命令没有发送！请删除后重试。"},
        {false, T("200"), false, {}, "OLT未连接，命令没有发送！请连接OLT后重试。"},
        {true,
         T("300"),
         true,
         {"arp proxy enable\r\ninterface vlanif 300\r\narp proxy enable\r\n\r\nquit\r\n"},
         "已使能ARP Proxy功能，请在命令行查看结果！"},
        {true, Cancel, true, {}, nullptr},
        // "interface vlanif" takes a number only.
        {true, T(""), true, {}, "“语音VLAN”应为1到4094之间的整数，命令没有发送！请检查后重试。"},
        {true, T("3OO"), true, {}, "“语音VLAN”应为1到4094之间的整数，命令没有发送！请检查后重试。"},
        {true, T("300"), false, {}, "OLT未连接，命令没有发送！请连接OLT后重试。"},
    };
    // Each case scripts the one answer for the input box and sets the connection; a null notice
    // means Cancel ended it with only the input box shown.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.voice << " " << (c.notice ? c.notice : "-"));
        PageFlow f;
        f.sink.connected = c.connected;
        f.op.answers.push_back(c.typed);
        // The function's result is true exactly when something was written.
        EXPECT_EQ(c.voice ? enableVoiceArpProxy(f.context) : enableOntInterworking(f.context),
                  !c.writes.isEmpty());
        EXPECT_EQ(f.writes(), c.writes);
        ASSERT_GE(f.op.boxes.size(), 1);
        const Box &input = f.op.boxes[0];
        EXPECT_EQ(input.kind, Box::Input);
        EXPECT_EQ(input.text,
                  c.voice ? QStringLiteral("请输入语音VLAN")
                          : QStringLiteral("请输入互通 ONT VLAN ID\r\n多个VLAN用-隔离，例如 200-202"));
        // The input box offers 300 for voice and 200 for interworking.
        EXPECT_EQ(input.initial, c.voice ? QStringLiteral("300") : QStringLiteral("200"));
        EXPECT_EQ(f.op.boxes.size(), c.notice ? 2 : 1);
        if (c.notice) {
            EXPECT_EQ(f.lastBox(), QString::fromUtf8(c.notice));
        }
        if (!c.writes.isEmpty()) {
            EXPECT_EQ(f.op.boxes[1].title, QStringLiteral("使能"));
            EXPECT_EQ(f.op.boxes[1].icon, BoxIcon::None);
        }
        // Neither action writes to the activity log, whether sent, cancelled or refused.
        EXPECT_EQ(f.logText(), QString());
    }
}

namespace {

// Answers every script the template sends, each from the same table, until none is held.
void answerAll(PageFlow &f, const QList<std::pair<QString, QString>> &answers) {
    // Each answer may hold the next step; the guard bounds the loop at 200 answers should a
    // template keep holding scripts.
    for (int guard = 0; !f.sink.held.isEmpty() && guard < 200; ++guard)
        f.sink.answer(answers);
}

} // namespace

// A template runs a step at a time and its pieces are the script: what goes when every step is
// taken is the template to the byte.
TEST(Commissioning, TheTemplatesStepsAreItsScript) {
    for (const QString &script : {commissioningScript(firstStart()), iptvScript(iptvFirstStart())}) {
        QString joined;
        // Concatenating the step texts must give back the script byte for byte.
        for (const TemplateStep &s : templateSteps(script))
            joined += s.text;
        EXPECT_EQ(joined, script);
    }
    // The GPON line profile: its mode, its parts, its commit, and the way out; a VLAN with the "y"
    // to its question.
    const QList<TemplateStep> steps = templateSteps(commissioningScript(firstStart()));
    QStringList kinds;
    const auto described = [](const TemplateStep &s) {
        // Kind number, command, and how many "\r\ny\r\n" the step's text holds: the line profile
        // reads as kinds 1, 2, 2, 2, 3, 4 (mode, parts, commit, quit) and the VLAN as kind 0 with
        // one "y".
        return QString::number(s.kind) + u' ' + s.command + u' ' + QString::number(s.text.count(u"\r\ny\r\n"));
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i].command.startsWith(u"ont-lineprofile gpon"))
            for (qsizetype j = i; j < i + 6 && j < steps.size(); ++j)
                kinds << described(steps[j]);
        if (steps[i].command == u"vlan 100 smart") kinds << described(steps[i]);
    }
    EXPECT_EQ(kinds, (QStringList{"1 ont-lineprofile gpon profile-id 10 profile-name \"GPON_Kelvara\" 0",
                                  "2 tcont 1 dba-profile-id 11 0", "2 gem add 1 eth tcont 1 0",
                                  "2 gem mapping 1 1 vlan 41 0", "3 commit 0", "4 quit 0", "0 vlan 100 smart 1"}));
}

// On an OLT that already holds what the template makes: each refusal is read, a profile whose part
// failed is left without its commit (its mode is still left), the rest goes on, nothing is stored
// as applied, and the end tells every step.
TEST(Commissioning, AFailedProfilePartIsNotCommittedAndTheSummaryTellsEachStep) {
    PageFlow f;
    f.sink.holdRuns = true;
    f.op.answer(true);
    // With runs held, runCommissioning returns true as soon as the first step is written, with
    // only the question shown; answerAll drives the rest.
    ASSERT_TRUE(runCommissioning(f.context, firstStart()));
    EXPECT_EQ(f.sink.writes.size(), 1) << "a step at a time";
    EXPECT_EQ(f.op.boxes.size(), 1) << "nothing told before the answers";
    // Three refusals keyed by command prefix: a DBA profile, a GEM index and a VLAN that already
    // exist.
    answerAll(f, {{QStringLiteral("dba-profile add"), QStringLiteral("  Failure: The profile already exists\r\n")},
                  {QStringLiteral("gem add"), QStringLiteral("  Failure: The GEM index already exists\r\n")},
                  {QStringLiteral("vlan 100 smart"), QStringLiteral("  Failure: The VLAN already exists\r\n")}});

    const QStringList w = f.writes();
    // The refused gem step was written on its own, so the write right after it must be the
    // profile's quit.
    const qsizetype gem = w.indexOf(QStringLiteral("\r\ngem add 1 eth tcont 1\r\n"));
    ASSERT_GE(gem, 0) << w.join(u'|').toStdString();
    EXPECT_EQ(w.value(gem + 1), QStringLiteral("\r\nquit\r\n")) << "no mapping, no commit: the mode is left";
    EXPECT_FALSE(f.sent().contains(QStringLiteral("gem mapping")));
    // Of the four profiles only the one with the refused part goes without commit.
    EXPECT_EQ(f.sent().count(QStringLiteral("commit\r\n")), 3) << "the other three profiles are committed";
    EXPECT_TRUE(f.sent().contains(QStringLiteral("port vlan 100 0/19 0"))) << "independent steps go on";
    EXPECT_EQ(basicKeys(f), QStringList()) << "not stored as applied";

    ASSERT_EQ(f.op.boxes.size(), 2);
    const Box &told = f.op.boxes[1];
    EXPECT_EQ(told.icon, BoxIcon::Warning);
    const QString gemRefusal = QStringLiteral("Failure: The GEM index already exists");
    // Each summary line is checked with contains, so their order and any other lines in the box
    // are left open.
    for (const QString &line :
         {QStringLiteral("命令未完成：部分完成：Failure: The profile already exists"),
          QStringLiteral("完成：board confirm 0"),
          QStringLiteral("OLT拒绝：dba-profile add profile-id 11 profile-name \"DBA_FTTH_4\" type4 max 102400"
                         "（Failure: The profile already exists）"),
          QStringLiteral("OLT拒绝：gem add 1 eth tcont 1（") + gemRefusal + u'）',
          QStringLiteral("未发送：gem mapping 1 1 vlan 41（前一步失败：gem add 1 eth tcont 1：") + gemRefusal + u'）',
          QStringLiteral("未提交：ont-lineprofile gpon profile-id 10 profile-name \"GPON_Kelvara\"（gem add 1 eth "
                         "tcont 1：") + gemRefusal + u'）',
          QStringLiteral("完成：commit（ont-srvprofile gpon profile-id 20 profile-name \"GPON_Brindle\"）"),
          QStringLiteral("OLT拒绝：vlan 100 smart（Failure: The VLAN already exists）"),
          QStringLiteral("完成：port vlan 100 0/19 0")})
        EXPECT_TRUE(told.text.contains(line)) << line.toStdString() << "\n" << told.text.toStdString();
    // The log line carries the fixed clock's time and marks the template unfinished.
    EXPECT_TRUE(f.logText().startsWith(QStringLiteral("09:00:00   未完成：一键开局（部分完成：")))
        << f.logText().toStdString();

    // Every step taken: the same box says it was done, and the keys are stored.
    PageFlow ok;
    ok.op.answer(true);
    ASSERT_TRUE(runCommissioning(ok.context, firstStart()));
    EXPECT_EQ(ok.sent(), commissioningScript(firstStart()));
    EXPECT_EQ(basicKeys(ok), (QStringList{"业务外层=100", "业务内层=41"}));
    ASSERT_EQ(ok.op.boxes.size(), 2);
    EXPECT_TRUE(ok.lastBox().startsWith(QStringLiteral("一键开局完成\r\n\r\n完成：board confirm 0")));
    EXPECT_EQ(ok.logText(), QStringLiteral("09:00:00   一键开局\r\n"));
}

// A profile mode the OLT refused gets none of its lines (they would go to configuration mode) and
// no "quit" (it would leave configuration mode); a drop ends the template with nothing sent after.
TEST(Commissioning, ARefusedModeIsSkippedAndADropEndsTheTemplate) {
    PageFlow f;
    f.sink.holdRuns = true;
    ASSERT_TRUE(runIptv(f.context, iptvFirstStart()));
    // The refused mode entry skips its igmp lines and its quit, so the sent text ends with that
    // command.
    answerAll(f, {{QStringLiteral("multicast-vlan 3501"), QStringLiteral("  Failure: The VLAN does not exist\r\n")}});
    EXPECT_FALSE(f.sent().contains(QStringLiteral("igmp")));
    EXPECT_TRUE(f.sent().endsWith(QStringLiteral("multicast-vlan 3501\r\n"))) << f.sent().right(200).toStdString();
    EXPECT_TRUE(f.lastBox().contains(QStringLiteral("未发送：igmp version v2（未能进入：multicast-vlan 3501）")))
        << f.lastBox().toStdString();
    EXPECT_EQ(basicKeys(f), QStringList());

    PageFlow lost;
    lost.sink.holdRuns = true;
    ASSERT_TRUE(runIptv(lost.context, iptvFirstStart()));
    // The first step is answered normally and the second as Interrupted: the template stops with
    // two writes and no held run.
    lost.sink.answer();
    lost.sink.answer({}, ScriptOutcome::Interrupted);
    EXPECT_TRUE(lost.sink.held.isEmpty());
    EXPECT_EQ(lost.sink.writes.size(), 2) << "nothing after the drop";
    EXPECT_TRUE(lost.lastBox().startsWith(QStringLiteral("命令未完成：连接已断开"))) << lost.lastBox().toStdString();
    EXPECT_EQ(basicKeys(lost), QStringList());
}
