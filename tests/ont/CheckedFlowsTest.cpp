// Typed values across the flows: a refused value sends and stores nothing, a query stores its
// fields only once it went out, and Esc on the PON-kind question cancels.
#include "OntMenuFlows.h"
#include "admin/BoardOperations.h"
#include "admin/SystemOperations.h"
#include "common/GridModel.h"
#include "common/InputCheck.h"
#include "ont/FlowDeletion.h"
#include "ont/OntAttributes.h"
#include "ont/OntLifecycle.h"
#include "ont/OntQueries.h"
#include "provision/BatchRegistration.h"
#include "provision/ManualRegistration.h"
#include "response/ReplyHandlers.h"
#include "wizards/UplinkSetup.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tw;
using namespace tw::test;

namespace {

// A manual registration whose fields all pass the checks, given in RegisterFields' member order.
// The refusal cases below change one field each, so the changed field is the only one at fault.
// The "42" that a sent registration stores as the inner VLAN comes from this set.
RegisterFields manualFields() {
    return {QStringLiteral("0"),  QStringLiteral("2"), QStringLiteral("5"),
            QStringLiteral("100"), QStringLiteral("42"), QStringLiteral("7"),
            QStringLiteral("8"),   QStringLiteral("4857544300000001"), QStringLiteral("lobby")};
}

// A LOID-mode batch of two codes starting at 7 on port 0/1/3 with service VLAN 42, valid as it
// stands; one refusal case swaps the rule for one with a blank.
BatchFields loidBatch() {
    BatchFields f;
    f.frame = QStringLiteral("0");
    f.slot = QStringLiteral("1");
    f.port = QStringLiteral("3");
    f.serviceVlan = QStringLiteral("42");
    f.mode = QStringLiteral("LOID");
    f.start = QStringLiteral("7");
    f.count = QStringLiteral("2");
    f.rule = QStringLiteral("G-(B)-(P)-(O)");
    return f;
}

using Step = std::function<bool(MenuFlow &)>;

// MenuFlow's run() hides the run directory of Flow.
QByteArray configOf(const Flow &f) {
    // Read through a Flow reference so that the run directory is what is reached; the refusal test
    // compares these bytes before and after, so any stored value would show as a difference.
    return f.run.readFile(QStringLiteral("config.ini"));
}

// Binds a menu item, found by its caption, to the answers its boxes get. The lambda copies the
// function pointer, the caption and the answers, and calls operations() only when the step runs on
// the MenuFlow it is given.
Step menu(const QList<OntMenuOperation> &(*operations)(), const char *caption, std::vector<Answer> answers) {
    return [=](MenuFlow &f) { return f.run(operations(), caption, answers); };
}

} // namespace

// Each case runs on a fresh MenuFlow and must return false. It must write nothing, leave the
// stored configuration unchanged, log nothing and set no PON kind, and its last box must be a
// notice whose start names the refused field. The cases cover typed values, values taken from the
// grid row and values passed straight to the admin operations.
TEST(CheckedFlows, ARefusedValueSendsNothingAndStoresNothing) {
    const struct {
        const char *what;
        Step run;
        const char *notice; // the start of the refusal: it names the field
    } cases[] = {
        {"VLAN abc on the register tab",
         [](MenuFlow &f) {
             RegisterFields r = manualFields();
             r.serviceVlan = QStringLiteral("abc");
             return registerManually(f.context, r);
         },
         "“业务VLAN”应为1到4094"},
        {"an SN with a blank",
         [](MenuFlow &f) {
             RegisterFields r = manualFields();
             r.serial = QStringLiteral("HWTC 1234");
             // Only this register case queues an answer for the PON-kind question; even so, the
             // refusal must leave the PON-kind flag at 0.
             f.op.answer(true); // GPON
             return registerManually(f.context, r);
         },
         "“序列号”应为16位十六进制数字"},
        {"a line profile of two words",
         [](MenuFlow &f) {
             RegisterFields r = manualFields();
             r.lineProfile = QStringLiteral("1 2");
             return registerManually(f.context, r);
         },
         "“线路模版”应为0到8192"},
        {"batch codes with a blank",
         [](MenuFlow &f) {
             BatchFields b = loidBatch();
             b.rule = QStringLiteral("a b(O)");
             return registerBatch(f.context, b);
         },
         "“注册码规则”应为1到24个字符"},
        {"an ONT LOID of two words", menu(attributeOperations, "修改ONT逻辑标识(LOID)", {Y, T("a b")}),
         "“LOID”应为1到24个字符"},
        // "?" is the CLI's help key wherever it stands: the OLT would cut the line there.
        {"an ONT LOID with the help key", menu(attributeOperations, "修改ONT逻辑标识(LOID)", {Y, T("a?b")}),
         "“LOID”中含有“?”"},
        {"an ONT password with the help key", menu(attributeOperations, "修改ONT密码(PASSWORD)", {Y, T("pw?")}),
         "“PASSWORD”中含有“?”"},
        {"a description with the help key", menu(attributeOperations, "修改ONT备注", {Y, T("room ?")}),
         "“ONT备注”中含有“?”"},
        {"an ONT id from the grid with the help key",
         [](MenuFlow &f) {
             // A value taken from the selected grid row is checked like a typed one: an ONT id
             // carrying the help key stops the item before anything is sent.
             f.row.id = QStringLiteral("5?");
             return f.run(lifecycleOperations(), "停用当前选定ONT", {});
         },
         "“ONT编号”中含有“?”"},
        {"a port from the grid that is none",
         [](MenuFlow &f) {
             f.row.port = QStringLiteral("0/11/3 all");
             return f.run(flowDeletionOperations(), "按端口删除组播数据", {});
         },
         "“框/槽/端口”应为"},
        {"a new SN of two words", menu(attributeOperations, "修改ONT序列号(SN)", {Y, T("HWTC 1234")}),
         "“ONT序列号”应为16位"},
        {"an empty profile id", menu(attributeOperations, "修改ONT线路模板编号", {Y, T("")}),
         "“线路模板编号”应为0到8192"},
        {"two service-port indexes in one piece", menu(flowDeletionOperations, "按索引删除业务流", {T("111 112")}),
         "“索引ID”应为0到65535"},
        {"a VLAN that is no number", menu(flowDeletionOperations, "按VLAN删除业务流", {T("abc")}),
         "“业务VLAN”应为1到4094"},
        {"a GEM port list with a word", menu(lifecycleOperations, "删除选定ONT", {Y, Y, T("0,x")}),
         "“GemPort”应为0到1023"},
        {"a system name GBK cannot carry",
         [](MenuFlow &f) { return renameSystem(f.context, QStringLiteral("OLT😀")); },
         "“系统更名”中含有OLT不能接收的字符“😀”"},
        {"a VLAN of 4095",
         [](MenuFlow &f) { return createVlan(f.context, {QStringLiteral("4095"), QStringLiteral("smart"), {}, {}}); },
         "“创建VLAN”应为1到4094"},
        {"a period of seconds",
         [](MenuFlow &f) { return setIntervalSave(f.context, true, QStringLiteral("abc")); },
         "“间隔时间”应为10到10080"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MenuFlow f;
        const QByteArray before = configOf(f);
        EXPECT_FALSE(c.run(f));
        EXPECT_TRUE(f.sink.writes.isEmpty());
        EXPECT_EQ(configOf(f), before);
        EXPECT_TRUE(f.logText().isEmpty());
        EXPECT_EQ(f.shared.ponKindFlag, 0);
        ASSERT_FALSE(f.op.boxes.isEmpty());
        // Only the start of the refusal is fixed here; the full text is printed when it does not
        // match.
        EXPECT_TRUE(f.lastBox().startsWith(QString::fromUtf8(c.notice))) << f.lastBox().toStdString();
        EXPECT_EQ(f.op.boxes.last().kind, Box::Notice);
    }
}

// 业务内层 feeds every later automatic flow, and 框/板/端口 the next start: they are what was sent.
TEST(CheckedFlows, FieldsAreStoredOnlyOnceTheyWentOut) {
    // Runs once without and once with a connection. A registration or listing that could not be
    // sent must leave the stored values at the fixture's starting ones ("41" for the inner VLAN,
    // slot "1", port "0"), and a sent one stores what it sent.
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected);
        PageFlow manual;
        manual.sink.connected = connected;
        manual.op.answers = {Y, Y};
        EXPECT_EQ(registerManually(manual.context, manualFields()), connected);
        EXPECT_EQ(manual.settings.read(settings::ServiceInnerVlan), connected ? "42" : "41");

        PageFlow batch;
        batch.sink.connected = connected;
        batch.op.answers = {Y, Y};
        EXPECT_EQ(registerBatch(batch.context, loidBatch()), connected);
        EXPECT_EQ(batch.settings.read(settings::ServiceInnerVlan), connected ? "42" : "41");

        PageFlow query;
        SettingsStore &settings = query.settings;
        RecordingSink &sink = query.sink;
        sink.connected = connected;
        OntQueries queries{query.context};
        GridModel grid{ontListColumns()};
        // listPort takes frame, slot and port; slot 2 and port 5 are stored only when the listing
        // was written.
        queries.listPort({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5")}, grid);
        EXPECT_EQ(settings.read(settings::Slot), connected ? "2" : "1");
        EXPECT_EQ(settings.read(settings::Port), connected ? "5" : "0");
        // Port "x" is refused, so this call neither writes nor stores: the slot stays where the
        // first call left it, and at most one write is recorded.
        queries.listPort({QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("x")}, grid);
        EXPECT_EQ(settings.read(settings::Slot), connected ? "2" : "1") << "a refused port stores nothing";
        EXPECT_EQ(sink.writes.size(), connected ? 1 : 0);
    }
}

// Esc or closing "GPON选是，EPON选否" is no answer: nothing goes, not even a first part.
TEST(CheckedFlows, EscOnThePonKindQuestionSendsNothing) {
    const struct {
        const char *what;
        bool iptv;
        Step run;
    } cases[] = {
        {"activate", false, menu(lifecycleOperations, "激活当前选定ONT", {Y, Esc})},
        {"delete a port's ONTs with IPTV", true, menu(lifecycleOperations, "删除选定端口所有ONT", {Y, Y, Esc})},
        {"delete one ONT", false, menu(lifecycleOperations, "删除选定ONT", {Y, Esc})},
        {"change a LOID", false, menu(attributeOperations, "修改ONT逻辑标识(LOID)", {Y, T("loid1"), Esc})},
        {"register by hand",
         false,
         [](MenuFlow &f) {
             // The Esc is queued before the call, so the first box that asks takes it; the checks
             // below require that box to be the PON-kind question.
             f.op.answerEscape();
             return registerManually(f.context, manualFields());
         }},
        {"register a batch",
         false,
         [](MenuFlow &f) {
             f.op.answerEscape();
             return registerBatch(f.context, loidBatch());
         }},
        {"fetch a serial",
         false,
         [](MenuFlow &f) {
             f.op.answerEscape();
             // fetchSerial gives an optional, and has_value turns a cancelled fetch into the false
             // that every case expects.
             return fetchSerial(f.context, manualFields()).has_value();
         }},
        {"auto-find on a board",
         false,
         [](MenuFlow &f) {
             f.op.answers = {Y, Esc};
             return runBoardAction(f.context, BoardAction::AutoFind, QStringLiteral("0/2"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MenuFlow f(c.iptv);
        EXPECT_FALSE(c.run(f));
        EXPECT_TRUE(f.sink.writes.isEmpty());
        EXPECT_TRUE(f.logText().isEmpty());
        EXPECT_EQ(f.shared.ponKindFlag, 0);
        // An empty answer queue shows that every scripted answer was asked for, so the Esc was
        // really taken and not left over; the last box ending with the question shows that nothing
        // came after it.
        EXPECT_TRUE(f.op.answers.empty());
        ASSERT_FALSE(f.op.boxes.isEmpty());
        EXPECT_TRUE(f.lastBox().endsWith(QStringLiteral("GPON选是，EPON选否"))) << "nothing after the question";
    }
}

// After "display board 0" the question says which kind the board is and offers it as the default;
// a board the listing does not name is asked as before.
TEST(CheckedFlows, TheChassisListingGivesTheKindQuestionItsDefault) {
    PageFlow f;
    GridModel list{ontListColumns()}, discovery{ontListColumns()}, versions{ontListColumns()};
    ReplyHandlers handlers{list, discovery, versions, f.shared};
    // The chassis listing is parsed into the shared board names that askPonKind reads. Slots 1 and
    // 3 get the GPON and EPON wording, with Yes and No as their defaults. Slot 9, listed as a
    // board of another kind, and slot 5, not listed, get the bare question with Yes as the
    // default.
    handlers.redrawChassis(toGbk(QStringLiteral("  SlotID  BoardName  Status\r\n"
                                                "  1       H806GPBD   正常\r\n"
                                                "  3       H803EPBD   正常\r\n"
                                                "  9       H801SCUN   主用正常\r\n")));
    const struct {
        const char *board;
        const char *question;
        bool yesByDefault;
    } cases[] = {
        {"0/1", "该板为GPON板。GPON选是，EPON选否", true},
        {"0/3", "该板为EPON板。GPON选是，EPON选否", false},
        {"0/9", "GPON选是，EPON选否", true},
        {"0/5", "GPON选是，EPON选否", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.board);
        // Each question is answered No, so the result is EPON in every case: the default shapes
        // only the box, not the answer.
        f.op.answers = {N};
        EXPECT_EQ(askPonKind(f.context, QString::fromUtf8(c.board)), PonKind::Epon);
        EXPECT_EQ(f.lastBox(), QString::fromUtf8(c.question));
        EXPECT_EQ(f.op.boxes.last().yesByDefault, c.yesByDefault);
    }

    // The operation on an ONT of the EPON board asks with that default.
    MenuFlow m;
    // The board names are copied from the page's shared state, so the menu flow sees the listing
    // parsed above.
    m.shared.boardNames = f.shared.boardNames;
    m.row.port = QStringLiteral("0/3/2");
    // Yes confirms and No answers the kind, which is boxes[1]. The script uses port 2 of "0/3/2"
    // and the row's ONT id 5, under interface epon 0/3.
    EXPECT_TRUE(m.run(lifecycleOperations(), "激活当前选定ONT", {Y, N}));
    EXPECT_EQ(m.op.boxes[1].text, QStringLiteral("该板为EPON板。GPON选是，EPON选否"));
    EXPECT_EQ(m.sent(), QStringLiteral("interface epon 0/3\r\nont activate 2 5\r\nquit\r\n"));
}
