// Registrations made by the operator against the simulator: each owns its flows, a drop anywhere
// leaves no ONT half-done, the break stops a batch after the ONT under way, and an "ont add"
// typed at the console makes nothing of its own.

#include "ConsoleHarness.h"

#include "app/ConsolePane.h"
#include "common/Gbk.h"
#include "ont/OntPage.h"
#include "provision/BatchRegistrationWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::e2e;

namespace {

// Two flows per ONT, so that a cut can fall between them.
const QString TwoFlows = QStringLiteral(
    "自动建流=真\n自动重连=真\n[基本]\n业务外层=200\n业务内层=41\n"
    "GPON业务流=service-port vlan 业务外层 gpon 0/槽号/端口号 ont 编号 gemport 1 multi-service user-vlan 业务内层 "
    "tag-transform translate#service-port vlan 3444 gpon 0/槽号/端口号 ont 编号 gemport 2 multi-service "
    "user-vlan 45 tag-transform translate\n");

// The ONTs of `port` registered by LOID, with how many service ports each has: "L-2-7-1:2".
QStringList loidOntsWithFlows(const QJsonObject &dump, const QString &port) {
    QStringList out;
    for (const QJsonValue &o : dump["onts"].toArray()) {
        if (o["port"].toString() != port || o["loid"].toString().isEmpty()) continue;
        int flows = 0;
        for (const QJsonValue &sp : dump["servicePorts"].toArray())
            flows += sp["port"] == o["port"] && sp["ont"] == o["id"] ? 1 : 0;
        out << QStringLiteral("%1:%2").arg(o["loid"].toString()).arg(flows);
    }
    return out;
}

qsizetype servicePortCount(const QJsonObject &dump) {
    return dump["servicePorts"].toArray().size();
}

// A LOID batch of `count` on 0/2/<port>, started with the kind and the confirmation answered.
void startBatch(ConsoleHarness &h, const QString &port, int count = 3) {
    OntPage *page = h.window->ontPage;
    page->registration.frame->setText(QStringLiteral("0"));
    page->registration.slot->setCurrentText(QStringLiteral("2"));
    page->registration.port->setCurrentText(port);
    page->registrationMode->setCurrentText(QStringLiteral("LOID"));
    page->batch->start->setText(QStringLiteral("1"));
    page->batch->count->setText(QString::number(count));
    page->batch->rule->setText(QStringLiteral("L-(B)-(P)-(O)"));
    page->batch->padding->setChecked(false);
    h.op.answers = {true, true}; // GPON, register
    h.click(page->batch->registerButton);
}

// The batch told its end: the status bar when it was whole, a box otherwise.
bool batchTold(ConsoleHarness &h) {
    return QTest::qWaitFor(
        [&] {
            if (h.statusShows(QStringLiteral("批量注册完成"))) return true;
            for (const test::Box &b : h.op.boxes)
                if (b.text.startsWith(QStringLiteral("批量注册未完成"))) return true;
            return false;
        },
        60000);
}

QString lastBoxText(const ConsoleHarness &h) {
    return h.op.boxes.isEmpty() ? QString() : h.op.boxes.last().text;
}

} // namespace

// A drop anywhere in a three-ONT batch: after the reconnect every ONT the OLT registered has both
// its flows, or the operator is told which ONT lacks which; an ONT that never went is not logged
// as registered. Each drop point is a case of its own, so that the points run side by side.
struct BatchDropE2E : ::testing::TestWithParam<int> {};

TEST_P(BatchDropE2E, LeavesNoOntHalfDone) {
    ConsoleHarness h(demoDevice(), TwoFlows);
    ASSERT_TRUE(h.startAndLogIn());
    const QString port = QStringLiteral("0/2/7");
    ASSERT_EQ(h.sim.command(QStringLiteral("fault drop-after %1").arg(GetParam())), "ok");
    startBatch(h, QStringLiteral("7"));
    ASSERT_TRUE(batchTold(h)) << h.consoleText().right(2000).toStdString();
    ASSERT_TRUE(h.settle());

    const QString told = lastBoxText(h);
    const QString log = fromGbk(h.run.readFile(QStringLiteral("日志/") + h.log->dateText() + QStringLiteral(".txt")));
    const QStringList onts = loidOntsWithFlows(h.sim.dump(), port);
    for (const QString &ont : onts) {
        const QString key = ont.section(u':', 0, 0);
        if (ont.endsWith(QStringLiteral(":2"))) {
            EXPECT_FALSE(log.contains(QStringLiteral("参数：") + key + QStringLiteral(" ONT 业务内层VLAN：41（")))
                << key.toStdString() << " is whole and not logged 未完成\n" << log.toStdString();
            continue;
        }
        // Half-done only when the operator was told exactly that.
        EXPECT_TRUE(told.contains(key + QStringLiteral("：已注册")) && told.contains(QStringLiteral("缺少业务流")))
            << ont.toStdString() << "\n" << told.toStdString();
    }
    for (int n = 1; n <= 3; ++n) {
        const QString key = QStringLiteral("L-2-7-%1").arg(n);
        const bool registered = std::any_of(onts.begin(), onts.end(), [&](const QString &o) { return o.startsWith(key + u':'); });
        EXPECT_TRUE(log.contains(QStringLiteral("参数：") + key + QStringLiteral(" ONT 业务内层VLAN：41")))
            << key.toStdString() << ": every ONT is logged from its outcome\n" << log.toStdString();
        if (!registered) {
            EXPECT_FALSE(log.contains(QStringLiteral("参数：") + key + QStringLiteral(" ONT 业务内层VLAN：41 ONT编号")))
                << key.toStdString() << " never registered, never logged as registered";
        }
    }
    EXPECT_TRUE(h.op.answers.empty());
}
INSTANTIATE_TEST_SUITE_P(, BatchDropE2E, ::testing::Range(0, 2400, 200),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "After" + std::to_string(info.param) + "Bytes";
                         });

// A two-flow registration from the tab, cut between its flows: the output comes a byte at a
// time, and the link drops while the first flow's prompt is still coming, so the OLT made the
// first flow and never saw the second. Once the CLI is back the ONT is looked up and given the
// one it lacks.
TEST(TwoFlowDropE2E, ARegistrationCutBetweenItsFlowsIsCompletedAfterTheReconnect) {
    ConsoleHarness h(demoDevice(), TwoFlows);
    ASSERT_TRUE(h.startAndLogIn());
    QString key;
    for (const QJsonValue &v : h.sim.dump()["autofind"].toArray())
        if (v["port"].toString() == QStringLiteral("0/2/5")) key = v["sn"].toString();
    ASSERT_FALSE(key.isEmpty());
    OntPage &page = *h.window->ontPage;
    ASSERT_FALSE(page.autoRegisterBox->isChecked());
    page.registration.frame->setText(QStringLiteral("0"));
    page.registration.slot->setCurrentText(QStringLiteral("2"));
    page.registration.port->setCurrentText(QStringLiteral("5"));
    page.outerVlan->setText(QStringLiteral("200"));
    page.serviceVlan->setText(QStringLiteral("41"));
    page.manualSerial->setText(key);
    page.manualDescription->setText(QStringLiteral("cut"));
    const auto flowsOfTheOnt = [&] {
        const QJsonObject d = h.sim.dump();
        for (const QJsonValue &o : d["onts"].toArray()) {
            if (o["sn"].toString() != key) continue;
            QStringList flows;
            for (const QJsonValue &sp : d["servicePorts"].toArray())
                if (sp["port"] == o["port"] && sp["ont"] == o["id"]) flows << QString::number(sp["gemport"].toInt());
            return flows;
        }
        return QStringList{QStringLiteral("not registered")};
    };

    ASSERT_EQ(h.sim.command(QStringLiteral("fault chunk 1 3")), "ok");
    h.op.answers = {true, true}; // GPON, run the script
    page.registerButton->click();
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("gemport 1 multi-service user-vlan 41 tag-transform translate")));
    ASSERT_EQ(h.sim.command(QStringLiteral("fault drop-after 2")), "ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->session.connection.isConnected(); }, WaitMs));
    ASSERT_EQ(h.sim.command(QStringLiteral("fault off")), "ok");
    EXPECT_EQ(flowsOfTheOnt(), QStringList{QStringLiteral("1")}) << "cut between its flows";

    const QString log = QStringLiteral("日志/") + h.log->dateText() + QStringLiteral(".txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fromGbk(h.run.readFile(log)).contains(QStringLiteral("手动注册ONT")); }, 60000))
        << h.consoleText().right(2000).toStdString();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(flowsOfTheOnt(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // After the reconnect only the missing flow went.
    const QString after = h.consoleText().mid(h.consoleText().lastIndexOf(QStringLiteral("语言模式已切换为中文")));
    EXPECT_TRUE(after.contains(QStringLiteral("display service-port port 0/2/5 ont")));
    EXPECT_FALSE(after.contains(QStringLiteral("gemport 1 multi-service")));
    EXPECT_TRUE(after.contains(QStringLiteral("gemport 2 multi-service")));
    const QString text = fromGbk(h.run.readFile(log));
    EXPECT_TRUE(text.contains(QStringLiteral("断线后补建业务流："))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("未完成"))) << text.toStdString();
}

// What the operator types is his: an "ont add" at the console registers the ONT and makes no
// flows, however 自动建流 is set.
TEST(OperatorRegistrationE2E, ATypedOntAddGetsNoFlows) {
    ConsoleHarness h(demoDevice(), TwoFlows);
    ASSERT_TRUE(h.startAndLogIn());
    QString key;
    for (const QJsonValue &v : h.sim.dump()["autofind"].toArray())
        if (v["port"].toString() == QStringLiteral("0/2/5")) key = v["sn"].toString();
    ASSERT_FALSE(key.isEmpty());
    const qsizetype before = servicePortCount(h.sim.dump());
    h.typeCommand(QStringLiteral("interface gpon 0/2\nont add 5 sn-auth ") + key +
                  QStringLiteral(" omci ont-lineprofile-id 1 ont-srvprofile-id 1\n\nquit"));
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("ONT号")));
    ASSERT_TRUE(h.idle()); // anything a reply handler would still send
    bool registered = false;
    for (const QJsonValue &o : h.sim.dump()["onts"].toArray())
        registered |= o["sn"].toString() == key;
    EXPECT_TRUE(registered);
    EXPECT_EQ(servicePortCount(h.sim.dump()), before) << h.consoleText().right(1500).toStdString();
    EXPECT_FALSE(h.consoleText().contains(QStringLiteral("service-port vlan")));
}

// A batch on a port the board lacks: every "ont add" would be a syntax error; the batch stops at
// the first, registers and logs no ONT as registered, and says what happened.
TEST(BatchE2E, APortTheBoardLacksLogsNoRegistration) {
    ConsoleHarness h(demoDevice(), TwoFlows);
    ASSERT_TRUE(h.startAndLogIn());
    const QJsonObject before = h.sim.dump();
    startBatch(h, QStringLiteral("9")); // the board has ports 0 to 7
    ASSERT_TRUE(batchTold(h));
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(lastBoxText(h).startsWith(QStringLiteral("批量注册未完成（OLT拒绝）：已注册 0 个ONT；"))) << lastBoxText(h).toStdString();
    EXPECT_TRUE(lastBoxText(h).contains(QStringLiteral("参数错误"))) << lastBoxText(h).toStdString();
    EXPECT_TRUE(h.statusShows(QStringLiteral("批量注册未完成")));
    EXPECT_EQ(h.sim.dump()["onts"].toArray().size(), before["onts"].toArray().size());
    const QString log = fromGbk(h.run.readFile(QStringLiteral("日志/") + h.log->dateText() + QStringLiteral(".txt")));
    for (const QString &line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("批量注册"))) {
            EXPECT_TRUE(line.contains(QStringLiteral("未完成："))) << line.toStdString();
        }
    EXPECT_EQ(h.consoleText().count(QStringLiteral("ont add 9 ")), 1) << "stopped at the first";
}

// "中断命令" while a batch runs: no break key reaches the OLT's question; the ONT under way is
// registered with its flows, the others are not sent, and the operator is told which.
TEST(BatchE2E, TheBreakStopsTheBatchAfterTheOntUnderWay) {
    ConsoleHarness h(demoDevice(), TwoFlows);
    ASSERT_TRUE(h.startAndLogIn());
    startBatch(h, QStringLiteral("6"));
    h.click(h.window->consolePane->breakButton);
    ASSERT_TRUE(batchTold(h));
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(loidOntsWithFlows(h.sim.dump(), QStringLiteral("0/2/6")), QStringList{QStringLiteral("L-2-6-1:2")});
    EXPECT_TRUE(lastBoxText(h).startsWith(QStringLiteral("批量注册未完成（已中断）：已注册 1 个ONT"))) << lastBoxText(h).toStdString();
    EXPECT_TRUE(lastBoxText(h).contains(QStringLiteral("L-2-6-2：未发送")));
    EXPECT_TRUE(lastBoxText(h).contains(QStringLiteral("L-2-6-3：未发送")));
    EXPECT_FALSE(h.consoleText().contains(QStringLiteral("ont add 6 loid-auth L-2-6-2")));
}
