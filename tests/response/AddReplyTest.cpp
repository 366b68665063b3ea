/*
 * Checks the helpers that read an OLT's replies to registration and build what follows them: the
 * echoed "ont add" line, the ONT ids in the answer in either CLI language, flow scripts rendered
 * from config.ini templates with their counters, the closing block with its BTV lines, the checks
 * that refuse a bad value before anything renders, and the service ports a cut script still lacks.
 * The template tests use a fresh Flow fixture per case, write config.ini through its run object,
 * call plan(), and read the FlowPlan's script, problem and log line along with the counters left
 * in the fixture's settings.
 */
#include "response/AddReply.h"
#include "Flow.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {
// Fixture that fixes the target ONT, so each case varies only config.ini and the PON kind.
struct Flow : test::Flow {
    // The flows of ONT 0 on 0/1/0, with config.ini's VLANs for that port.
    FlowPlan plan(bool gpon = true, const QString &ontId = QStringLiteral("0")) {
        // VLANs come from configuredVlans for slot 1, port 0, so the expected text shows 2001 when
        // [映射] maps 1/0 to it, the configured 业务外层 when one is set, and 100 in the cases that set
        // neither.
        FlowTarget t{gpon, QStringLiteral("0/1"), QStringLiteral("0"), ontId, QStringLiteral("48575443A1B2C3D4"),
                     configuredVlans(settings, QStringLiteral("1"), QStringLiteral("0"))};
        // planFlows also writes moved counters back to settings, which the tests then read from
        // the fixture.
        return planFlows(t, settings);
    }
};

// Closing blank block every planned script ends with; expected scripts are written without it and
// have it appended.
const QString Blank = QStringLiteral("\r\n\r\n           \r\n\r\n");
} // namespace

TEST(AddReply, ParsesTheEcho) {
    // The board comes from the interface in the prompt, the PON port from the first argument of
    // "ont add", and the key is the value after the -auth keyword.
    const AddEcho e = parseAddEcho(QStringLiteral(
        "MA5680T(config-if-epon-0/2)#ont add 3 7 mac-auth 00E0-FC00-0001 oam ont-lineprofile-id 2"));
    EXPECT_EQ(e.board, QStringLiteral("0/2"));
    EXPECT_EQ(e.ponPort, QStringLiteral("3"));
    EXPECT_EQ(e.key, QStringLiteral("00E0-FC00-0001"));
    // A batch's LOID or password is its key, without the quotes it may come in.
    EXPECT_EQ(
        parseAddEcho(QStringLiteral("ont add 3 loid-auth G-1-3-07 always-on omci ont-lineprofile-id 1")).key,
        QStringLiteral("G-1-3-07"));
    // Surrounding double quotes are dropped while the inner space stays, giving p 07.
    EXPECT_EQ(parseAddEcho(QStringLiteral("ont add 3 password-auth \"p 07\" always-on oam")).key,
              QStringLiteral("p 07"));
}

// The id of the ONT an answer gives, in either CLI language; an "ont confirm" gives several.
TEST(AddReply, OntIdsFromTheAnswerInBothLanguages) {
    const struct {
        const char *answer;
        QStringList ids;
    } cases[] = {
        {"  Number of ONTs that can be added: 1, success: 1\r\n  PortID :3, ONTID :7\r\n", {"7"}},
        {"  可以增加的ONT数目: 1, 成功: 1\r\n  端口号 :3, ONT号 :12\r\n", {"12"}},
        {"  可以增加的ONT数目: 3, 成功: 2\r\n  端口号 :5, ONT号 :0\r\n  端口号 :5, ONT号 :2\r\n", {"0", "2"}},
        {"  Failure: SN already exists\r\n", {}},
    };
    // Ids come back in the order the answer lists them; a failure answer gives an empty list.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(addedOntIds(QString::fromUtf8(c.answer)), c.ids);
        // addedOntId is the first id, and an empty QString for the failure case, because
        // QStringList::value(0) returns a default value when the list is empty.
        EXPECT_EQ(addedOntId(QString::fromUtf8(c.answer)), c.ids.value(0));
    }
}

TEST(AddReply, ServiceFlowsFromTemplates) {
    struct Case {
        const char *name;
        // 1 plans for GPON and any other value for EPON, through c.ponKind == 1 in the loop.
        int ponKind;
        const char *config;
        const char *script; // before the closing blank block
        // Index of the 递增数值 counter whose stored value after planning is compared with
        // counterAfter.
        int counter;
        const char *counterAfter;
        // Ends the log line; its inner-vlan is the counter's value before planning, such as 300 in
        // the first case while the counter ends at 301.
        const char *logTail;
    } cases[] = {
        {"gpon defaults and flows with # separators, counter and 映射", 1,
         "[OLT]\n自动建流=真\n[基本]\nGPON缺省=ont port native-vlan 端口号 编号 eth 1 vlan 业务外层\n"
         "GPON业务流=service-port vlan 业务外层 gpon 0/槽号/端口号 ont 编号 gemport 1 multi-service "
         "user-vlan "
         "业务内层#service-port vlan 业务外层 gpon 0/槽号/端口号 ont 编号 gemport 2 user-vlan 递增数值1\n"
         "递增数值1=300\n端口数1=1\n业务内层=41\n[映射]\n1/0=2001\n",
         "interface gpon 0/1\r\nont port native-vlan 0 0 eth 1 vlan 2001\r\n\r\nquit\r\n"
         "service-port vlan 2001 gpon 0/1/0 ont 0 gemport 1 multi-service user-vlan 41\r\n"
         "service-port vlan 2001 gpon 0/1/0 ont 0 gemport 2 user-vlan 300\r\n\r\n",
         1, "301", "业务外层：2001，业务内层：41，inner-vlan：300"},
        {"epon templates, no 缺省, outer vlan from 基本, counter 2 of 2 with a third occurrence", 0,
         "[OLT]\n自动建流=真\n[基本]\nGPON业务流=wrong\n"
         "EPON业务流=sp 业务外层 递增数值2 递增数值2 递增数值2 "
         "编号\n业务外层=120\n递增数值2=100\n端口数2=2\n",
         "sp 120 100 101 递增数值2 0\r\n\r\n", 2, "102", "业务外层：120，业务内层：41，inner-vlan：100"},
        {"counter without a port count stays and keeps its value", 1,
         "[OLT]\n自动建流=真\n[基本]\nGPON业务流=x 递增数值3\n递增数值3=7\n", "x 递增数值3\r\n\r\n", 3, "7",
         "业务外层：100，业务内层：41，inner-vlan：7"},
        {"negative port count replaces nothing and moves the counter back", 1,
         "[OLT]\n自动建流=真\n[基本]\nGPON业务流=x 递增数值1\n递增数值1=7\n端口数1=-2\n",
         "x 递增数值1\r\n\r\n", 1, "5", "业务外层：100，业务内层：41，inner-vlan：7"},
        {"counter at the top of the int range goes on past it", 1,
         "[OLT]\n自动建流=真\n[基本]\nGPON业务流=x 递增数值4 递增数值4\n递增数值4=2147483647\n端口数4=2\n",
         "x 2147483647 2147483648\r\n\r\n", 4, "2147483649",
         "业务外层：100，业务内层：41，inner-vlan：2147483647"},
        {"counter already past the int range keeps counting up", 1,
         "[OLT]\n自动建流=真\n[基本]\nGPON业务流=x 递增数值2 递增数值2\n递增数值2=3000000000\n端口数2=2\n",
         "x 3000000000 3000000001\r\n\r\n", 2, "3000000002",
         "业务外层：100，业务内层：41，inner-vlan：3000000000"},
    };
    // Second case traced: 递增数值2 starts at 100 with 端口数2=2, so two occurrences become 100 and 101,
    // the third stays as written, and the counter ends at 102. In the fourth case, 端口数1=-2
    // replaces nothing and takes 7 down to 5. The fifth case passes 2147483647 without wrapping.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.run.writeConfig(QString::fromUtf8(c.config));
        const FlowPlan plan = f.plan(c.ponKind == 1);
        // An empty problem means every value passed its check and the script was rendered.
        EXPECT_EQ(plan.problem, QString());
        EXPECT_EQ(plan.script, QString::fromUtf8(c.script) + Blank);
        EXPECT_EQ(f.settings.read(settings::counter(c.counter)), QString::fromUtf8(c.counterAfter));
        EXPECT_EQ(plan.logLine, QStringLiteral("   自动注册ONT业务流，注册到OLT，槽位号： "
                                               "1，端口号：0，注册序列号：48575443A1B2C3D4，"
                                               "ONT编号：0，") +
                                    QString::fromUtf8(c.logTail));
    }
}

TEST(AddReply, ClosingBlockAndBtvLines) {
    struct Case {
        const char *name;
        const char *config;
        const char *tail; // after the closing blank block
    } cases[] = {
        {"iptv off", "[基本]\nBTV业务=btv\n", ""},
        {"iptv on with its values and # separators",
         "[OLT]\n开启IPTV=真\n[基本]\nBTV业务=btv 点播外层 点播内层#igmp 组播VLAN\n点播外层=3444\n"
         "点播内层=45\n组播VLAN=3501\n",
         "btv 3444 45\r\nigmp 3501\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.run.writeConfig(QString::fromUtf8(c.config));
        // Neither case turns on 自动建流, so the flow part is only a blank pair before the closing
        // block. The BTV template follows the block only when 开启IPTV is 真, with # splitting it
        // into separate lines.
        EXPECT_EQ(f.plan().script, QStringLiteral("\r\n\r\n") + Blank + QString::fromUtf8(c.tail));
    }
}

// Values from config.ini are checked before anything of a registration goes: a template with
// "?" (the CLI's help key) or a control character, a VLAN that is none. Nothing is rendered then,
// so no counter moves.
TEST(AddReply, FlowsFromConfigIniAreCheckedBeforeTheyGo) {
    const struct {
        const char *config;
        const char *problem;
    } cases[] = {
        {"[基本]\nGPON业务流=service-port vlan 业务外层 ? 递增数值1\n递增数值1=5\n端口数1=1\n", "“GPON业务流”中含有“?”"},
        {"[基本]\nGPON缺省=ont port native-vlan 端口号 编号 eth 1 vlan 业务外层\x01\n", "“GPON缺省”中含有换行符或控制字符"},
        {"[基本]\nGPON业务流=sp 业务外层\n业务外层=12a\n", "“业务外层VLAN”应为1到4094之间的整数"},
        {"[OLT]\n开启IPTV=真\n[基本]\nBTV业务=igmp 组播VLAN\n组播VLAN=?\n", "“组播VLAN”"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.config);
        Flow f;
        f.run.writeConfig(QString::fromUtf8(c.config));
        const FlowPlan plan = f.plan();
        // Only the start of the problem is compared, so a message may carry more after it.
        EXPECT_TRUE(plan.problem.startsWith(QString::fromUtf8(c.problem))) << plan.problem.toStdString();
        EXPECT_EQ(plan.script, QString());
        // Where the config set 递增数值1=5 the counter still reads 5, and otherwise it stays unset,
        // showing that the check ran before any rendering moved it.
        EXPECT_EQ(f.settings.read(settings::counter(1)), QString::fromUtf8(c.config).contains(u"递增数值1=5"_qs) ? u"5"_qs : QString());
    }
}

// A flow script cut by a drop is completed with the service ports the ONT lacks: told apart by
// VLAN, GEM port and user VLAN, each listed port answering for one line.
TEST(AddReply, MissingServicePortsAndTheScriptThatCompletesThem) {
    const QString script = QString::fromUtf8(
        "interface gpon 0/1\r\nont port native-vlan 0 3 eth 1 vlan 200\r\n\r\nquit\r\n"
        "service-port vlan 200 gpon 0/1/0 ont 3 gemport 1 multi-service user-vlan 41 tag-transform translate\r\n"
        "service-port vlan 3444 gpon 0/1/0 ont 3 gemport 2 multi-service user-vlan 45 tag-transform translate\r\n\r\n") +
                           Blank;
    const QString first = QStringLiteral("      10  200 common   gpon 0/1 /0  3    1     vlan  41         -    -    up\r\n");
    const QString second = QStringLiteral("      11 3444 common   gpon 0/1 /0  3    2     vlan  45         -    -    up\r\n");
    const QString other = QStringLiteral("      12  200 common   gpon 0/1 /0  3    1     vlan  42         -    -    up\r\n");
    // Only the two service-port lines are picked out; the interface, native-vlan, quit and blank
    // lines are not.
    const QStringList lines = servicePortLines(script);
    ASSERT_EQ(lines.size(), 2);
    // Both lines have a matching row here, so nothing is missing; rows are matched on VLAN, GEM
    // port and user VLAN, as first does for the script's first line.
    EXPECT_EQ(missingServicePorts(lines, first + second), QStringList());
    EXPECT_EQ(missingServicePorts(lines, first), QStringList{lines[1]});
    EXPECT_EQ(missingServicePorts(lines, other + second), QStringList{lines[0]}) << "another user VLAN is another flow";
    // A failure answer lists no ports, so every line is missing.
    EXPECT_EQ(missingServicePorts(lines, QStringLiteral("  失败：没有可操作的业务虚端口\r\n")), lines);
    // completionScript removes each line not asked for together with its CRLF and keeps everything
    // else, so given every line it returns the script unchanged.
    EXPECT_EQ(completionScript(script, {lines[1]}),
              QString(script).replace(lines[0] + QStringLiteral("\r\n"), QString()));
    EXPECT_EQ(completionScript(script, lines), script);
}
