/*
 * Tests batch registration. batchCode builds each code from a naming rule. batchNumbering checks
 * the start and count. previewBatch shows codes without sending. registerBatch checks every field,
 * asks the PON kind and then a confirmation, registers the ONTs one at a time, logs each one and
 * stores the presets. With automatic flows configured, it also makes each registered ONT's flows.
 * confirmAllOnPort confirms a whole port after a single kind question. The HeldBatch fixture holds
 * each script so a test can answer, refuse, break or drop the batch step by step.
 */
#include "provision/BatchRegistration.h"
#include "Flow.h"
#include "common/InputCheck.h"
#include "provision/RegistrationOperations.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tw;
using namespace tw::test;

namespace {

// Valid fields for frame 0, board 1, port 3, inner VLAN 41, LOID mode, start 7 and rule
// G-(B)-(P)-(O). Each test changes only what it checks, so a failure points at that one field.
BatchFields loidBatch(const char *count = "3") {
    BatchFields f;
    f.frame = QStringLiteral("0");
    f.slot = QStringLiteral("1");
    f.port = QStringLiteral("3");
    f.serviceVlan = QStringLiteral("41");
    f.mode = QStringLiteral("LOID");
    f.start = QStringLiteral("7");
    f.count = QString::fromUtf8(count);
    f.rule = QStringLiteral("G-(B)-(P)-(O)");
    return f;
}

// Returns codes 1 to shown for board 1 and port 3. k is one-based, so with start 7, k=1 gives the
// code for 7.
QStringList codes(const char *rule, qint64 start, int count, bool padding, int shown) {
    QStringList out;
    for (int k = 1; k <= shown; ++k)
        out << batchCode(QString::fromUtf8(rule), QStringLiteral("1"), QStringLiteral("3"),
                         {start, count, padding}, k);
    return out;
}

// Prefixes each expected number. For example, "G-1-3-" and "07" give "G-1-3-07".
QStringList numbered(const char *prefix, QStringList numbers) {
    for (QString &n : numbers)
        n.prepend(QString::fromUtf8(prefix));
    return numbers;
}

} // namespace

// The width comes from the largest number, start plus count minus 1. Start 95 with count 10 ends
// at 104, three digits, so 95 prints as "095". Start 7 with count 3 ends at 9, one digit, so
// nothing is padded.
TEST(BatchRegistration, CodesPadToTheWidthOfTheLargestNumber) {
    const struct {
        const char *rule;
        qint64 start;
        int count;
        bool padding;
        QStringList expected; // codes 1 … count
    } cases[] = {
        {"G-(B)-(P)-(O)", 7, 12, true,
         numbered("G-1-3-", {"07", "08", "09", "10", "11", "12", "13", "14", "15", "16", "17", "18"})},
        {"G-(B)-(P)-(O)", 7, 12, false,
         numbered("G-1-3-", {"7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"})},
        // The count's own width (one digit) would have wrapped these to 9, 0, 1, 2, 3.
        {"G-(B)-(P)-(O)", 9, 5, true, numbered("G-1-3-", {"09", "10", "11", "12", "13"})},
        {"(O)", 95, 10, true, {"095", "096", "097", "098", "099", "100", "101", "102", "103", "104"}},
        {"(O)", 7, 3, true, {"7", "8", "9"}},
        {"(O)", 0, 1, true, {"0"}},
        {"(O)", 1, 100, true, {"001", "002"}}, // only the first two checked
        // Every marker, as often as it appears; everything else literally.
        {"(O)/(B)(P)-(O) (X)", 4, 1, false, {"4/13-4 (X)"}},
        {"loid", 1, 2, true, {"loid", "loid"}},
    };
    // The trace names the rule, start and count so the failing case can be found among the table
    // rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " start " << c.start << " count " << c.count);
        EXPECT_EQ(codes(c.rule, c.start, c.count, c.padding, int(c.expected.size())), c.expected);
    }
}

// Start must be plain digits, so "-1", "1.5", " 1" and empty are refused, and so is 1000000000.
// Count must be an integer from 1 to 128. Leading zeros pass: "007" gives start 7, and count "012"
// is accepted.
TEST(BatchRegistration, StartAndCountMustBeSensibleNumbers) {
    const QString startNotice = QStringLiteral("起始编号应为0或正整数，请检查后重试！");
    const QString countNotice =
        QStringLiteral("生成数量应为1到128之间的整数（每个PON端口最多128个ONT），请检查后重试！");
    const struct {
        const char *start, *count;
        qint64 expectedStart; // -1: refused
        const QString *notice;
    } cases[] = {
        {"7", "128", 7, nullptr},       {"007", "1", 7, nullptr},       {"0", "012", 0, nullptr},
        {"", "3", -1, &startNotice},    {"abc", "3", -1, &startNotice}, {"-1", "3", -1, &startNotice},
        {"1.5", "3", -1, &startNotice}, {" 1", "3", -1, &startNotice},  {"1000000000", "3", -1, &startNotice},
        {"1", "0", -1, &countNotice},   {"1", "129", -1, &countNotice}, {"1", "100000", -1, &countNotice},
        {"1", "-3", -1, &countNotice},  {"1", "2.5", -1, &countNotice}, {"1", "", -1, &countNotice},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "start '" << c.start << "' count '" << c.count << "'");
        PageFlow f;
        BatchFields fields = loidBatch(c.count);
        fields.start = QString::fromUtf8(c.start);
        // A refusal returns nullopt and boxes the matching notice. Success boxes nothing, which
        // lastBox reports as an empty string.
        const std::optional<BatchNumbering> n = batchNumbering(f.op, fields);
        EXPECT_EQ(n ? n->start : -1, c.expectedStart);
        EXPECT_EQ(f.lastBox(), c.notice ? *c.notice : QString());
    }
}

// The preview shows five codes from the start even though count is 2. Start 9 with padding gives
// G-1-3-09 to G-1-3-13 in one Notice box, with nothing sent or logged.
TEST(BatchRegistration, PreviewShowsFiveCodesWhateverTheCount) {
    PageFlow f;
    BatchFields fields = loidBatch("2");
    fields.start = QStringLiteral("9");
    fields.padding = true;
    EXPECT_TRUE(previewBatch(f.context, fields));
    ASSERT_EQ(f.op.boxes.size(), 1);
    EXPECT_EQ(f.op.boxes[0].kind, Box::Notice);
    EXPECT_EQ(f.op.boxes[0].title, QStringLiteral("信息："));
    EXPECT_EQ(f.op.boxes[0].text,
              QStringLiteral("注册码：G-1-3-09\r\n注册码：G-1-3-10\r\n注册码：G-1-3-11\r\n"
                             "注册码：G-1-3-12\r\n注册码：G-1-3-13\r\n"));
    EXPECT_TRUE(f.sink.writes.isEmpty());
    EXPECT_TRUE(f.logText().isEmpty());

    PageFlow g;
    fields.count = QStringLiteral("0");
    // Count 0 fails numbering, so the preview is refused instead of showing codes for a batch that
    // could not be sent.
    EXPECT_FALSE(previewBatch(g.context, fields)) << "no preview of a batch that would be refused";
}

// The first answer picks the kind (true for GPON, false for EPON) and the second confirms. The two
// cases change kind and mode together, so the auth keyword, omci or oam, and the profile ids
// change with them. The description is built from the DefaultDescription setting "lobby". Each ONT
// gets its own script and log line.
TEST(BatchRegistration, RegistersOntByOntThenLogsEachOntAndStoresThePresets) {
    const struct {
        const char *mode;
        bool gpon;
        const char *count;
        QStringList scripts;
        QStringList logs;
    } cases[] = {
        {"LOID",
         true,
         "3",
         {"interface gpon 0/1\r\n"
          "ont add 3 loid-auth G-1-3-7 always-on omci ont-lineprofile-id 1 ont-srvprofile-id 1 desc "
          "\"2024-05-06_lobby\"\r\n\r\nquit\r\n",
          "interface gpon 0/1\r\n"
          "ont add 3 loid-auth G-1-3-8 always-on omci ont-lineprofile-id 1 ont-srvprofile-id 1 desc "
          "\"2024-05-06_lobby\"\r\n\r\nquit\r\n",
          "interface gpon 0/1\r\n"
          "ont add 3 loid-auth G-1-3-9 always-on omci ont-lineprofile-id 1 ont-srvprofile-id 1 desc "
          "\"2024-05-06_lobby\"\r\n\r\nquit\r\n"},
         {"09:00:00   批量注册GPON_ONT，注册到0框1板3端口 注册方式：LOID 参数：G-1-3-7 ONT 业务内层VLAN：41",
          "09:00:00   批量注册GPON_ONT，注册到0框1板3端口 注册方式：LOID 参数：G-1-3-8 ONT 业务内层VLAN：41",
          "09:00:00   批量注册GPON_ONT，注册到0框1板3端口 注册方式：LOID 参数：G-1-3-9 ONT "
          "业务内层VLAN：41"}},
        {"密码",
         false,
         "1",
         {"interface epon 0/1\r\n"
          "ont add 3 password-auth G-1-3-7 always-on oam ont-lineprofile-id 2 ont-srvprofile-id 2 desc "
          "\"2024-05-06_lobby\"\r\n\r\nquit\r\n"},
         {"09:00:00   批量注册EPON_ONT，注册到0框1板3端口 注册方式：密码 参数：G-1-3-7 ONT "
          "业务内层VLAN：41"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        PageFlow f;
        f.settings.write(settings::DefaultDescription, QStringLiteral("lobby"));
        BatchFields fields = loidBatch(c.count);
        fields.mode = QString::fromUtf8(c.mode);
        f.op.answer(c.gpon);
        f.op.answer(true);
        EXPECT_TRUE(registerBatch(f.context, fields));
        EXPECT_EQ(f.writes(), c.scripts);
        EXPECT_EQ(f.logText(), c.logs.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // ponKindFlag keeps the chosen kind: 1 for GPON, 0 for EPON.
        EXPECT_EQ(f.shared.ponKindFlag, c.gpon ? 1 : 0);
        ASSERT_EQ(f.op.boxes.size(), 2);
        EXPECT_EQ(f.op.boxes[0].text, QStringLiteral("GPON选是，EPON选否"));
        // The confirmation quotes the mode and count exactly as typed, and it is a Question box.
        EXPECT_EQ(f.op.boxes[1].text, QStringLiteral("本次注册方式：") + fields.mode +
                                          QStringLiteral("，注册数量：") + fields.count +
                                          QStringLiteral("，确实要批量注册？"));
        EXPECT_EQ(f.op.boxes[1].icon, BoxIcon::Question);
        // Once sent, the rule, first number, frame, slot, port and inner VLAN are stored for the
        // next batch.
        EXPECT_EQ(f.settings.read(settings::NamingRule), QStringLiteral("G-(B)-(P)-(O)"));
        EXPECT_EQ(f.settings.read(settings::FirstOntNumber), QStringLiteral("7"));
        EXPECT_EQ(f.settings.read(settings::Frame) + f.settings.read(settings::Slot) +
                      f.settings.read(settings::Port),
                  QStringLiteral("013"));
        EXPECT_EQ(f.settings.read(settings::ServiceInnerVlan), QStringLiteral("41"));
    }
}

// Connected, the operator declines. Disconnected, the operator confirms and the write is lost.
// Either way nothing is written, logged or stored, but the kind that was chosen stays in
// ponKindFlag.
TEST(BatchRegistration, DeclinedOrLostBatchLogsAndStoresNothing) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "declined" : "not connected");
        PageFlow f;
        f.sink.connected = connected;
        BatchFields fields = loidBatch();
        fields.rule = QStringLiteral("X-(O)");
        f.op.answer(true);
        f.op.answer(!connected); // a lost write is the one that was confirmed
        EXPECT_FALSE(registerBatch(f.context, fields));
        EXPECT_TRUE(f.sink.writes.isEmpty());
        EXPECT_TRUE(f.logText().isEmpty());
        // NamingRule still reads 0-(B)-(P)-(O) rather than the refused batch's X-(O).
        EXPECT_EQ(f.settings.read(settings::NamingRule), QStringLiteral("0-(B)-(P)-(O)")) << "not stored";
        EXPECT_EQ(f.settings.read(settings::FirstOntNumber), QStringLiteral("0"));
        EXPECT_EQ(f.shared.ponKindFlag, 1) << "the kind was chosen";
        if (connected)
            EXPECT_EQ(f.op.boxes.last().kind, Box::YesNo);
        else
            EXPECT_EQ(f.lastBox(), NotConnectedNotice);
    }
}

TEST(BatchRegistration, RefusesBeforeAskingAnything) {
    const QString required = QStringLiteral("必填项不能为空，请检查后重试！");
    const QString badVlan = QStringLiteral("“业务VLAN”应为1到4094之间的整数，命令没有发送！请检查后重试。");
    const QString badFrame = QStringLiteral("“机框”应为0到7之间的整数，命令没有发送！请检查后重试。");
    const QString badBoard = QStringLiteral("“业务板”应为0到22之间的整数，命令没有发送！请检查后重试。");
    const QString count =
        QStringLiteral("生成数量应为1到128之间的整数（每个PON端口最多128个ONT），请检查后重试！");
    const QString ruleBreak =
        QStringLiteral("“注册码规则”中含有换行符或控制字符，命令没有发送！请删除后重试。");
    const QString ruleQuote =
        QStringLiteral("“注册码规则”应为1到24个字符，不含空格和双引号，命令没有发送！请检查后重试。");
    const QString vlanBreak =
        QStringLiteral("“业务VLAN”中含有换行符或控制字符，命令没有发送！请删除后重试。");
    const QString descriptionQuote = QStringLiteral("“默认备注”中不能含有双引号（\"），命令没有发送！");
    const QString ruleHelp = QStringLiteral("“注册码规则”中含有“?”（OLT命令行的帮助键），命令没有发送！请删除后重试。");
    const QString descriptionHelp = QStringLiteral("“默认备注”中含有“?”（OLT命令行的帮助键），命令没有发送！请删除后重试。");
    // Each case changes one field or one setting. registerBatch must refuse with exactly that
    // notice as its only box, ask nothing before it, and send and log nothing.
    const struct {
        const char *what;
        std::function<void(BatchFields &, SettingsStore &)> change;
        const QString &notice;
    } cases[] = {
        {"empty start", [](BatchFields &b, SettingsStore &) { b.start.clear(); }, required},
        {"empty rule", [](BatchFields &b, SettingsStore &) { b.rule.clear(); }, required},
        {"empty frame", [](BatchFields &b, SettingsStore &) { b.frame.clear(); }, required},
        {"VLAN 0", [](BatchFields &b, SettingsStore &) { b.serviceVlan = QStringLiteral("0"); }, badVlan},
        {"frame not a number", [](BatchFields &b, SettingsStore &) { b.frame = QStringLiteral("0 "); },
         badFrame},
        {"board not a number", [](BatchFields &b, SettingsStore &) { b.slot = QStringLiteral("1/2"); },
         badBoard},
        {"thousands of ONTs", [](BatchFields &b, SettingsStore &) { b.count = QStringLiteral("5000"); },
         count},
        {"count not a number", [](BatchFields &b, SettingsStore &) { b.count = QStringLiteral("x"); }, count},
        {"rule with a line break",
         [](BatchFields &b, SettingsStore &) { b.rule = QStringLiteral("G-(O)\nont delete 3 all"); },
         ruleBreak},
        {"rule with a quote", [](BatchFields &b, SettingsStore &) { b.rule = QStringLiteral("G\"(O)"); },
         ruleQuote},
        {"rule with the help key", [](BatchFields &b, SettingsStore &) { b.rule = QStringLiteral("G?(O)"); },
         ruleHelp},
        {"description with the help key",
         [](BatchFields &, SettingsStore &s) { s.write(settings::DefaultDescription, QStringLiteral("a?b")); },
         descriptionHelp},
        {"VLAN with a line break",
         [](BatchFields &b, SettingsStore &) { b.serviceVlan = QStringLiteral("41\r\n"); }, vlanBreak},
        {"description with a quote",
         [](BatchFields &, SettingsStore &s) {
             // The description comes from settings, not from the fields, so it is checked before
             // sending too.
             s.write(settings::DefaultDescription, QStringLiteral("a\"b"));
         },
         descriptionQuote},
    };
    // Exactly one box proves the refusal came before the kind question, which would have been a
    // second box.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PageFlow f;
        BatchFields fields = loidBatch();
        c.change(fields, f.settings);
        EXPECT_FALSE(registerBatch(f.context, fields));
        ASSERT_EQ(f.op.boxes.size(), 1);
        EXPECT_EQ(f.op.boxes[0].text, c.notice);
        EXPECT_TRUE(f.sink.writes.isEmpty());
        EXPECT_TRUE(f.logText().isEmpty());
    }
    // A separate run with VLAN "41\n". After the refusal, ServiceInnerVlan reads "41", never the
    // text with the line break.
    PageFlow f;
    BatchFields fields = loidBatch();
    fields.serviceVlan = QStringLiteral("41\n");
    registerBatch(f.context, fields);
    EXPECT_EQ(f.settings.read(settings::ServiceInnerVlan), QStringLiteral("41"))
        << "a VLAN with a line break never reaches config.ini";
}

// A LOID is one word of up to 24 characters and a password one of up to 10: a rule that makes any
// code of the batch otherwise is refused before the kind is asked.
TEST(BatchRegistration, CodesAreOneWordOfTheLengthTheOltTakes) {
    // Lengths are checked for every code of the batch, not just the first. Start 7 with count 4
    // puts the two-digit code 10 last. A password must be 10 characters or fewer: "PASSW-1-3-7"
    // has 11. ASCII and ideographic spaces both break the one-word rule.
    const struct {
        const char *mode, *rule, *count;
        bool accepted;
    } cases[] = {
        {"LOID", "G (O)", "1", false},
        {"LOID", "G\u3000(O)", "1", false},
        {"LOID", "ABCDEFGHIJKLMNOPQRSTUV(O)", "4", true},   // codes 7 … 10: 23 and 24 characters
        {"LOID", "ABCDEFGHIJKLMNOPQRSTUVW(O)", "4", false}, // the last code has 25
        {"密码", "P-(B)-(O)", "3", true},
        {"密码", "PASSW-(B)-(P)-(O)", "3", false}, // 11 characters
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        PageFlow f;
        BatchFields fields = loidBatch(c.count);
        fields.mode = QString::fromUtf8(c.mode);
        fields.rule = QString::fromUtf8(c.rule);
        // Accepted cases need a kind answer and a confirmation. Refused cases are stopped before
        // any question, so they get none.
        if (c.accepted) f.op.answers = {Y, Y};
        EXPECT_EQ(registerBatch(f.context, fields), c.accepted);
        EXPECT_EQ(f.sink.writes.isEmpty(), !c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(f.op.boxes.size(), 1);
            EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("“注册码规则”应为"))) << f.lastBox().toStdString();
        }
    }
}

// The kind is the only question. GPON confirms with sn-auth and omci, EPON with mac-auth and oam.
// Line profile 10 and service profile 11 are passed through, and this flow logs nothing.
TEST(BatchRegistration, ConfirmAllOnThePort) {
    const ConfirmAllFields fields{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5"),
                                  QStringLiteral("10"), QStringLiteral("11")};
    for (const bool gpon : {true, false}) {
        PageFlow f;
        f.op.answer(gpon);
        EXPECT_TRUE(confirmAllOnPort(f.context, fields));
        EXPECT_EQ(f.sent(),
                  gpon ? QStringLiteral("interface gpon 0/2\r\nont confirm 5 all sn-auth omci "
                                        "ont-lineprofile-id 10 ont-srvprofile-id 11\r\n\r\nquit\r\n")
                       : QStringLiteral("interface epon 0/2\r\nont confirm 5 all mac-auth oam "
                                        "ont-lineprofile-id 10 ont-srvprofile-id 11\r\n\r\nquit\r\n"));
        EXPECT_TRUE(f.logText().isEmpty());
        EXPECT_EQ(f.op.boxes.size(), 1) << "the kind is the only question";
    }

    // Disconnected: the kind is asked, then the lost write returns false and shows
    // NotConnectedNotice.
    PageFlow lost;
    lost.sink.connected = false;
    lost.op.answer(true);
    EXPECT_FALSE(confirmAllOnPort(lost.context, fields));
    EXPECT_EQ(lost.lastBox(), NotConnectedNotice);

    // An empty frame, a non-numeric board and a line profile carrying a second CLI line each end
    // with one box and nothing written.
    for (const ConfirmAllFields &bad :
         {ConfirmAllFields{"", "2", "5", "10", "11"}, ConfirmAllFields{"0", "x", "5", "10", "11"},
          ConfirmAllFields{"0", "2", "5", "10\r\nont delete 5 all", "11"}}) {
        PageFlow f;
        EXPECT_FALSE(confirmAllOnPort(f.context, bad));
        EXPECT_TRUE(f.sink.writes.isEmpty());
        EXPECT_EQ(f.op.boxes.size(), 1);
    }
}

namespace {

// A LOID batch of three on 0/1/3 with one flow per ONT, answered by the test.
struct HeldBatch : PageFlow {
    // Collects every context.report message, so a test can compare the final report with the last
    // box.
    QStringList reports;
    // The config turns automatic flows on and gives outer VLAN 200 plus a GPON flow template whose
    // words are filled in for each ONT. For ONT 4 on 0/1/3 with inner VLAN 41, it becomes
    // "service-port vlan 200 gpon 0/1/3 ont 4 gemport 1 multi-service user-vlan 41".
    HeldBatch() {
        sink.holdRuns = true;
        run.writeConfig(QStringLiteral("[OLT]\n自动建流=真\n[基本]\n业务外层=200\n"
                                       "GPON业务流=service-port vlan 业务外层 gpon 0/槽号/端口号 ont 编号 gemport 1 "
                                       "multi-service user-vlan 业务内层\n"));
        context.report = [this](const QString &m) { reports << m; };
    }
    // Queues GPON and a confirmation, then starts the default three-ONT LOID batch, codes G-1-3-7
    // to G-1-3-9. Because runs are held, only the first ONT's script is pending afterwards.
    bool start() {
        op.answers = {Y, Y};
        return registerBatch(context, loidBatch());
    }
    // The script of the i-th held run, or an empty string if there is none.
    QString held(int i = 0) const { return sink.held.value(i).script; }
    // An "ont add" answer reporting one ONT added under the given id on port 3, in English or
    // Chinese.
    static QString added(int id, bool english = false) {
        return english ? QStringLiteral("  Number of ONTs that can be added: 1, success: 1\r\n  PortID :3, ONTID :%1\r\n").arg(id)
                       : QStringLiteral("  可以增加的ONT数目: 1, 成功: 1\r\n  端口号 :3, ONT号 :%1\r\n").arg(id);
    }
    // The log split into lines, dropping the empty entry after the final CRLF.
    QStringList logLines() const { return logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
};

// The common start of every GPON registration log line for 0/1/3.
const QString Head = QStringLiteral("09:00:00   批量注册GPON_ONT，注册到0框1板3端口 注册方式：LOID 参数：");

} // namespace

// ONT by ONT, each its own transaction: the next "ont add" goes only after the flows of the one
// before, each ONT's flows on the id of its own answer (English or Chinese), and each ONT logged
// from its own outcome once the batch is settled.
TEST(BatchRegistration, EachOntIsATransactionOfItsOwn) {
    // ONT 7 is added as id 4 and gets its flow. ONT 8 is refused because its LOID exists, gets no
    // flow, and the batch moves on. ONT 9 is added as id 5 and gets its flow. The result is five
    // log lines: registration and flow for each added ONT, plus one unfinished line for ONT 8.
    HeldBatch f;
    ASSERT_TRUE(f.start());
    ASSERT_EQ(f.sink.held.size(), 1) << "one ONT at a time";
    EXPECT_TRUE(f.held().contains(QStringLiteral("loid-auth G-1-3-7 ")));
    f.sink.answer({{QStringLiteral("ont add"), HeldBatch::added(4, true)}});
    EXPECT_EQ(f.held(), QStringLiteral("service-port vlan 200 gpon 0/1/3 ont 4 gemport 1 multi-service user-vlan 41\r\n"
                                       "\r\n\r\n\r\n           \r\n\r\n"));
    f.sink.answer();
    EXPECT_TRUE(f.held().contains(QStringLiteral("loid-auth G-1-3-8 ")));
    f.sink.answer({{QStringLiteral("ont add"), QStringLiteral("  失败：LOID已经存在\r\n")}});
    EXPECT_TRUE(f.held().contains(QStringLiteral("loid-auth G-1-3-9 "))) << "a refused ONT does not stop the others";
    // Nothing is logged while ONTs are still pending. Logging waits until the batch is settled.
    EXPECT_TRUE(f.logText().isEmpty());
    f.sink.answer({{QStringLiteral("ont add"), HeldBatch::added(5)}});
    EXPECT_TRUE(f.held().startsWith(QStringLiteral("service-port vlan 200 gpon 0/1/3 ont 5 ")));
    f.sink.answer();
    EXPECT_TRUE(f.sink.held.isEmpty());
    const QStringList lines = f.logLines();
    ASSERT_EQ(lines.size(), 5) << f.logText().toStdString();
    EXPECT_EQ(lines[0], Head + QStringLiteral("G-1-3-7 ONT 业务内层VLAN：41 ONT编号：4"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("注册序列号：G-1-3-7，ONT编号：4，业务外层：200")));
    EXPECT_EQ(lines[2], QStringLiteral("09:00:00   未完成：批量注册GPON_ONT，注册到0框1板3端口 注册方式：LOID 参数：G-1-3-8 "
                                       "ONT 业务内层VLAN：41（OLT拒绝：失败：LOID已经存在）"));
    EXPECT_EQ(lines[3], Head + QStringLiteral("G-1-3-9 ONT 业务内层VLAN：41 ONT编号：5"));
    ASSERT_EQ(f.op.boxes.size(), 3);
    // The third box, after the kind and confirmation questions, is a Warning summary that counts
    // two registered ONTs and names the refusal.
    EXPECT_EQ(f.op.boxes[2].icon, BoxIcon::Warning);
    EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("批量注册未完成（部分完成）：已注册 2 个ONT；失败：LOID已经存在")))
        << f.lastBox().toStdString();
    EXPECT_TRUE(f.lastBox().contains(QStringLiteral("G-1-3-8：注册失败：失败：LOID已经存在")));
}

// "中断" during a batch: no break key goes to the OLT (it would answer "ont add"'s question); the
// ONT under way finishes with its flows and the rest are not sent, and the operator is told which.
TEST(BatchRegistration, TheBreakStopsAfterTheOntUnderWay) {
    // A break during the batch returns true but writes nothing. The ONT under way still gets its
    // flows. The rest are logged as unsent and named in the box.
    HeldBatch f;
    ASSERT_TRUE(f.start());
    const qsizetype writes = f.sink.writes.size();
    EXPECT_TRUE(f.sink.breakOutput());
    EXPECT_EQ(f.sink.writes.size(), writes) << "nothing typed into the question";
    f.sink.answer({{QStringLiteral("ont add"), HeldBatch::added(4)}});
    ASSERT_EQ(f.sink.held.size(), 1) << "its flows still go";
    f.sink.answer();
    EXPECT_TRUE(f.sink.held.isEmpty()) << "no ONT after it";
    EXPECT_FALSE(f.sent().contains(QStringLiteral("G-1-3-8")));
    const QStringList lines = f.logLines();
    // Four lines: ONT 7's registration and flow, then one unsent line each for G-1-3-8 and
    // G-1-3-9.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], Head + QStringLiteral("G-1-3-7 ONT 业务内层VLAN：41 ONT编号：4"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("参数：G-1-3-8 ONT 业务内层VLAN：41（未发送）")));
    EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("批量注册未完成（已中断）：已注册 1 个ONT")));
    EXPECT_TRUE(f.lastBox().contains(QStringLiteral("G-1-3-9：未发送")));

    // Once the batch is over, the break is the OLT's again.
    f.sink.breakOutput();
    // The last write is now the OLT's break line, "Q\r\n".
    EXPECT_EQ(f.sink.writes.last(), QByteArray("Q\r\n"));
}

// A board the OLT does not have refuses the interface line, and a port it lacks makes every
// "ont add" a syntax error: the batch stops at the first, logs no registration and says why.
TEST(BatchRegistration, APortTheBoardLacksRegistersNothingAndSaysSo) {
    // One case fails the interface line and the other fails "ont add" with a syntax error. Either
    // way only the first script was written and no later ONT is tried. Every log line says
    // unfinished, and the one report, counting 0 registered, is also the last box.
    const struct {
        const char *line;
        const char *answer;
    } cases[] = {
        {"interface gpon", "  失败：单板不存在\r\n"},
        {"ont add", "                           ^\r\n  % 参数错误，错误定位在'^'所指的位置\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        HeldBatch f;
        ASSERT_TRUE(f.start());
        f.sink.answer({{QString::fromUtf8(c.line), QString::fromUtf8(c.answer)}});
        EXPECT_TRUE(f.sink.held.isEmpty());
        EXPECT_EQ(f.sink.writes.size(), 1);
        for (const QString &line : f.logLines())
            EXPECT_TRUE(line.contains(QStringLiteral("未完成："))) << line.toStdString();
        ASSERT_EQ(f.reports.size(), 1);
        EXPECT_TRUE(f.reports[0].startsWith(QStringLiteral("批量注册未完成（OLT拒绝）：已注册 0 个ONT；"))) << f.reports[0].toStdString();
        EXPECT_EQ(f.lastBox(), f.reports[0]);
    }
}

// A drop while the second ONT's "ont add" is answered: once the CLI is back, that ONT is looked
// up by its LOID and given the flow it lacks; the third was never sent and is not logged as registered; nothing of the
// two registered ONTs is logged "未完成".
TEST(BatchRegistration, ADropIsFinishedAfterTheReconnectAndEndsTheBatch) {
    // ONT 7 and its flow complete, then ONT 8's run ends Interrupted. Nothing is logged or held
    // until cliBack. Then ONT 8 is looked up by its LOID and found as ONT 5 on 0/1/3. Its service
    // ports are queried, none are found, so its flow is made. ONT 9 is never sent.
    HeldBatch f;
    ASSERT_TRUE(f.start());
    f.sink.answer({{QStringLiteral("ont add"), HeldBatch::added(4)}});
    f.sink.answer();
    f.sink.answer({}, ScriptOutcome::Interrupted); // the OLT registered it, the answer was lost
    EXPECT_TRUE(f.sink.held.isEmpty());
    EXPECT_TRUE(f.logText().isEmpty()) << "settled only after the reconnect";
    f.sink.cliBack();
    EXPECT_EQ(f.held(), QStringLiteral("display ont info by-loid G-1-3-8\r\n"));
    f.sink.answer({{QStringLiteral("display ont info"), QStringLiteral("  框/槽/端口              : 0/1/3\r\n"
                                                                       "  ONT编号                 : 5\r\n"
                                                                       "  逻辑标识                : G-1-3-8\r\n")}});
    EXPECT_EQ(f.held(), QStringLiteral("display service-port port 0/1/3 ont 5\r\n\r\n"));
    f.sink.answer({{QStringLiteral("display service-port"), QStringLiteral("  失败：没有可操作的业务虚端口\r\n")}});
    EXPECT_TRUE(f.held().startsWith(QStringLiteral("service-port vlan 200 gpon 0/1/3 ont 5 ")));
    f.sink.answer();
    EXPECT_TRUE(f.sink.held.isEmpty());
    EXPECT_FALSE(f.sent().contains(QStringLiteral("G-1-3-9")));
    const QStringList lines = f.logLines();
    ASSERT_EQ(lines.size(), 5) << f.logText().toStdString();
    // The recovered ONT 8 is logged as registered under the id the lookup found, not as
    // unfinished.
    EXPECT_EQ(lines[2], Head + QStringLiteral("G-1-3-8 ONT 业务内层VLAN：41 ONT编号：5"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("09:00:00   断线后补建业务流：自动注册ONT业务流"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].contains(QStringLiteral("G-1-3-9")) && lines[4].contains(QStringLiteral("（未发送）")));
    // "未完成" appears once, on ONT 9's unsent line. Neither registered ONT is marked unfinished.
    EXPECT_EQ(f.logText().count(QStringLiteral("未完成")), 1);
    EXPECT_TRUE(f.lastBox().contains(QStringLiteral("G-1-3-9：未发送"))) << f.lastBox().toStdString();
}

// "批量注册" confirms the port's ONTs and makes the flows of each id its answer gives.
TEST(BatchRegistration, ConfirmAllMakesTheFlowsOfEachConfirmedOnt) {
    // The confirm answer lists ids 0 and 2 (two of three succeeded). Each id gets one flow script,
    // in the order listed. Then come two log lines and a partial-completion box.
    HeldBatch f;
    f.op.answer(true);
    ASSERT_TRUE(confirmAllOnPort(f.context, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"),
                                             QStringLiteral("10"), QStringLiteral("11")}));
    f.sink.answer({{QStringLiteral("ont confirm"),
                    QStringLiteral("  Number of ONTs that can be added: 3, success: 2\r\n"
                                   "  PortID :3, ONTID :0\r\n  PortID :3, ONTID :2\r\n")}});
    EXPECT_TRUE(f.held().startsWith(QStringLiteral("service-port vlan 200 gpon 0/1/3 ont 0 ")));
    f.sink.answer();
    EXPECT_TRUE(f.held().startsWith(QStringLiteral("service-port vlan 200 gpon 0/1/3 ont 2 ")));
    f.sink.answer();
    EXPECT_TRUE(f.sink.held.isEmpty());
    EXPECT_EQ(f.logLines().size(), 2);
    EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("批量注册未完成（部分完成）：已注册 2 个ONT"))) << f.lastBox().toStdString();
}

// The same operation from a request with no window behind it.
TEST(BatchRegistration, TheOperationRunsFromARequest) {
    PageFlow f;
    OpEnv env{f.sink, f.settings, f.shared};
    OpResult got;
    // Every parameter is text, and confirmed is false, yet the run completes with Done.
    OpRequest request{QStringLiteral("ont.register-batch"),
                      {{"port", "0/1/3"}, {"pon", "gpon"}, {"mode", "loid"}, {"start", "1"}, {"count", "2"},
                       {"rule", "L-(O)"}, {"desc", "x"}, {"line-profile", "1"}, {"service-profile", "1"}},
                      false};
    runOperation(env, provisionOperation(QStringLiteral("ont.register-batch")), request, [&](const OpResult &r) { got = r; });
    EXPECT_EQ(got.status, OpStatus::Done);
    // Count 2 gives two rows in the result and two writes.
    EXPECT_EQ(got.rows.size(), 2);
    EXPECT_EQ(f.writes().size(), 2);
    // A rule containing "?" is refused as Invalid, and the write count stays at 2, so nothing more
    // was sent.
    request.params[QStringLiteral("rule")] = QStringLiteral("L?(O)");
    runOperation(env, provisionOperation(QStringLiteral("ont.register-batch")), request, [&](const OpResult &r) { got = r; });
    EXPECT_EQ(got.status, OpStatus::Invalid);
    EXPECT_EQ(f.writes().size(), 2);
}
