// Commissioning and the VLAN/IP rows against the simulator: what each button leaves in the device,
// and that the command line is back in configuration mode after every one of them.

#include "ConsoleHarness.h"

#include "../sim/SetupCases.h"

#include "common/Settings.h"
#include "ont/OntPage.h"
#include "wizards/BasicConfigTab.h"
#include "wizards/CommissioningPage.h"
#include "wizards/SettingsPage.h"
#include "wizards/UplinkTab.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::e2e;
using sim::testing::at;

// Failures show JSON as JSON.
inline void PrintTo(const QJsonValue &v, std::ostream *os) {
    *os << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonArray &v, std::ostream *os) {
    *os << QJsonDocument(v).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

// An OLT as it comes out of "erase": boards waiting for confirmation, factory profiles, no VLANs,
// and every ONT on the fibre waiting to be found.
sim::Device erasedDevice() {
    sim::Device d = demoDevice();
    sim::eraseDevice(d);
    return d;
}

struct SetupHarness : ConsoleHarness {
    using ConsoleHarness::ConsoleHarness;

    // After a button: the output stands still at the configuration prompt, and a query typed next
    // completes there too.
    void expectConfigurationMode() {
        // The first settle shows the button's own script ran out at the configuration prompt; a
        // failure prints the last 800 characters of the console.
        ASSERT_TRUE(settle()) << consoleText().right(800).toStdString();
        // A query typed right after proves the command line still takes commands, and
        // waitForConsole moves `consumed` past its echo, so later waits skip it.
        typeCommand(QStringLiteral("display board 0"));
        ASSERT_TRUE(waitForConsole(QStringLiteral("display board 0")));
        ASSERT_TRUE(settle()) << consoleText().right(800).toStdString();
        // Only the tail holding this query and its reply is searched for the "未知命令" reply, which
        // would mean the query reached the CLI outside configuration mode.
        EXPECT_FALSE(consoleText().right(2000).contains(QStringLiteral("未知命令")))
            << consoleText().right(2000).toStdString();
    }

    // Fills line and service profile 10 for both GPON and EPON, and DBA 20 in all three DBA
    // fields, then presses the button.
    void commission() {
        CommissioningPage &p = *window->commissioningPage;
        p.gponLineProfile->setText(QStringLiteral("10"));
        p.gponServiceProfile->setText(QStringLiteral("10"));
        p.eponLineProfile->setText(QStringLiteral("10"));
        p.eponServiceProfile->setText(QStringLiteral("10"));
        p.gponDba->setText(QStringLiteral("20"));
        p.eponDba->setText(QStringLiteral("20"));
        p.dbaProfile->setText(QStringLiteral("20"));
        // One yes is queued before the click so the button's confirmation finds it; tests later
        // check the queue is empty to show it was taken.
        op.answer(true);
        click(p.commissionButton);
    }
};

} // namespace

// Commissions an erased OLT, then registers an ONT found on the fibre onto the profiles the
// commissioning made.
TEST(CommissioningE2E, OneKeyOnAnErasedOltThenAnOntRegistersOnItsProfiles) {
    SetupHarness h(erasedDevice());
    ASSERT_TRUE(h.startAndLogIn());
    h.commission();
    // The PPPOE description of VLAN 100 is the line waited for as the sign the script reached its
    // VLAN step.
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("vlan desc 100 description PPPOE")));
    h.expectConfigurationMode();
    EXPECT_TRUE(h.op.answers.empty());

    // `sim.dump()` fetches the device model as JSON over the control channel; `at()` is given
    // '|'-separated paths into it, so "lineProfiles|gpon:10|tconts" reads GPON line profile 10.
    const QJsonObject d = h.sim.dump();
    EXPECT_EQ(at(d, "dbaProfiles|20|max"), 102400);
    // T-CONT 1 takes the DBA profile 20 typed into `gponDba`, and GEM 1 maps VLAN 41.
    EXPECT_EQ(at(d, "lineProfiles|gpon:10|tconts"), QJsonArray({QJsonObject{{"id", 1}, {"dbaProfile", 20}}}));
    EXPECT_EQ(at(d, "lineProfiles|gpon:10|mappings"),
              QJsonArray({QJsonObject{{"gem", 1}, {"index", 1}, {"vlan", 41}}}));
    EXPECT_EQ(at(d, "lineProfiles|epon:10|llidDbaProfile"), 20);
    EXPECT_EQ(at(d, "srvProfiles|gpon:10|portVlans").toArray().size(), 2); // ETH 1 and 2
    EXPECT_EQ(at(d, "srvProfiles|epon:10|multicastTagstrip|1"), "untag");
    // The service VLAN 100 passes through uplink port 0/19/0, and the commissioning also stores
    // 100 as the service outer VLAN in the settings.
    EXPECT_EQ(at(d, "vlans|100|ports"), QJsonArray({"0/19/0"}));
    EXPECT_EQ(at(d, "vlans|100|desc"), "PPPOE");
    EXPECT_EQ(h.settings->read(settings::ServiceOuterVlan), QStringLiteral("100"));

    // An ONT waiting on the fibre registers from the tab on the profiles just made.
    QString key;
    QString port;
    // Both the autofind list and the unreported ONTs count as waiting; the first one on slot 1
    // that carries a serial is used.
    QJsonArray waiting = d["autofind"].toArray();
    for (const QJsonValue &v : d["unreported"].toArray())
        waiting.append(v);
    for (const QJsonValue &v : waiting)
        if (v["port"].toString().startsWith(QStringLiteral("0/1/")) && v.toObject().contains("sn")) {
            key = v["sn"].toString();
            // The port number is the third '/' field: "0/1/3" gives "3".
            port = v["port"].toString().section('/', 2);
            break;
        }
    // On failure the whole waiting list is printed, to show why no slot-1 ONT with a serial was
    // found.
    ASSERT_FALSE(key.isEmpty()) << QJsonDocument(waiting).toJson().toStdString();

    OntPage &page = *h.window->ontPage;
    page.registration.frame->setText(QStringLiteral("0"));
    page.registration.slot->setCurrentText(QStringLiteral("1"));
    page.registration.port->setCurrentText(port);
    // VLAN 100 and profiles 10 are the ones the commissioning just created, so the registration
    // depends on it having worked.
    page.serviceVlan->setText(QStringLiteral("100"));
    page.lineProfile->setText(QStringLiteral("10"));
    page.serviceProfile->setText(QStringLiteral("10"));
    page.manualSerial->setText(key);
    page.manualDescription->setText(QStringLiteral("after-commissioning"));
    // The two answers are taken in order: the first yes chooses GPON, the second starts the
    // script.
    h.op.answer(true); // GPON
    h.op.answer(true); // run the script
    page.registerButton->click();
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("sn-auth ") + key));
    h.expectConfigurationMode();

    // `found` makes a missing ONT fail the test instead of passing silently; the loop does not
    // break, so every entry with that serial is checked.
    bool found = false;
    for (const QJsonValue &o : h.sim.dump()["onts"].toArray())
        if (o["sn"].toString() == key) {
            found = true;
            EXPECT_EQ(o["lineProfile"].toInt(), 10);
            EXPECT_EQ(o["srvProfile"].toInt(), 10);
            EXPECT_EQ(o["runState"].toString(), QStringLiteral("online"));
        }
    EXPECT_TRUE(found);
}

// The IPTV template is run on top of a commissioning, because it extends the GPON profile 10 and
// the uplink that the commissioning made.
TEST(CommissioningE2E, IptvTemplateAfterCommissioning) {
    SetupHarness h(erasedDevice());
    ASSERT_TRUE(h.startAndLogIn());
    h.commission();
    h.expectConfigurationMode();

    CommissioningPage &p = *h.window->commissioningPage;
    p.iptvEthPorts->setText(QStringLiteral("1，2")); // a full-width comma as operators type it
    h.click(p.iptvButton);
    // The IGMP uplink-port line is what the test waits for as the sign the template reached its
    // multicast step.
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("igmp uplink-port 0/19/0")));
    h.expectConfigurationMode();

    const QJsonObject d = h.sim.dump();
    EXPECT_EQ(at(d, "vlans|3444|desc"), "IPTV_DIANBO");
    EXPECT_EQ(at(d, "vlans|3501|desc"), "IPTV_ZUBO");
    EXPECT_EQ(at(d, "vlans|3444|ports"), QJsonArray({"0/19/0"}));
    // VLAN 3501 becomes a multicast VLAN with IGMP proxy, version 2 and match mode off, sending
    // upstream through 0/19/0.
    EXPECT_EQ(at(d, "multicastVlans|3501|igmpMode"), "proxy");
    EXPECT_EQ(at(d, "multicastVlans|3501|igmpVersion"), "v2");
    EXPECT_EQ(at(d, "multicastVlans|3501|matchMode"), false);
    EXPECT_EQ(at(d, "multicastVlans|3501|uplinkPorts"), QJsonArray({"0/19/0"}));
    EXPECT_EQ(at(d, "lineProfiles|gpon:10|mappings").toArray().size(), 2); // service and VoD
    EXPECT_EQ(at(d, "srvProfiles|gpon:10|multicastForward"), "untag");
    // The commissioning left two port VLANs (ETH 1 and 2); the IPTV ports "1，2" add two more,
    // giving 4.
    EXPECT_EQ(at(d, "srvProfiles|gpon:10|portVlans").toArray().size(), 4);
}

// Runs the uplink tab's buttons in order on one VLAN; `buttons` is indexed 0 create, 1 pass
// through, 2 native VLAN, 3 delete VLAN, 4 delete port.
TEST(UplinkE2E, VlanCreatedPassedThroughNativeThenTakenOutAndDeleted) {
    SetupHarness h;
    ASSERT_TRUE(h.startAndLogIn());
    UplinkTab &u = *h.window->settingsPage->uplinkTab;

    u.createVlan->setText(QStringLiteral("2000"));
    u.description->setText(QStringLiteral("e2e"));
    u.vlanType->setCurrentText(QStringLiteral("smart"));
    h.op.answer(true);
    h.click(u.buttons[0]); // "创建"
    h.expectConfigurationMode();
    EXPECT_EQ(at(h.sim.dump(), "vlans|2000|desc"), "e2e");

    u.passThroughBoard->setText(QStringLiteral("0/19"));
    // The range "0-1" passes the VLAN through both ports 0 and 1 of board 0/19.
    u.createPort->setCurrentText(QStringLiteral("0-1"));
    h.op.answer(true);
    h.click(u.buttons[1]); // "透传"
    h.expectConfigurationMode();
    EXPECT_EQ(at(h.sim.dump(), "vlans|2000|ports"), QJsonArray({"0/19/0", "0/19/1"}));

    u.uplinkBoard->setText(QStringLiteral("0/19"));
    u.uplinkPort->setCurrentText(QStringLiteral("1"));
    u.nativeVlan->setText(QStringLiteral("2000"));
    h.op.answer(true);
    h.click(u.buttons[2]); // "设置"
    h.expectConfigurationMode();
    // Native VLANs are keyed in the dump by the full port name.
    EXPECT_EQ(at(h.sim.dump(), "nativeVlans|0/19/1"), 2000);

    // The native VLAN keeps 0/19/1 in; 0/19/0 comes out.
    u.deleteVlan->setText(QStringLiteral("2000"));
    u.deleteBoard->setText(QStringLiteral("0/19"));
    u.deletePort->setCurrentText(QStringLiteral("0"));
    // Nothing is queued for port removal, and the final empty-queue check still holds, so this
    // click consumed no answer.
    h.click(u.buttons[4]); // "删除端口"
    h.expectConfigurationMode();
    EXPECT_EQ(at(h.sim.dump(), "vlans|2000|ports"), QJsonArray({"0/19/1"}));

    // A VLAN still in use is refused by the device; once free it goes. Both asked first.
    u.nativeVlan->setText(QStringLiteral("1"));
    h.op.answer(true);
    h.click(u.buttons[2]);
    h.expectConfigurationMode();
    u.deletePort->setCurrentText(QStringLiteral("1"));
    h.click(u.buttons[4]);
    h.expectConfigurationMode();
    // The no answer cancels the deletion, so the VLAN must still exist as an object in the dump.
    h.op.answer(false);
    h.click(u.buttons[3]); // "删除VLAN", Cancel
    h.expectConfigurationMode();
    EXPECT_TRUE(at(h.sim.dump(), "vlans|2000").isObject());
    h.op.answer(true);
    h.click(u.buttons[3]);
    h.expectConfigurationMode();
    EXPECT_TRUE(at(h.sim.dump(), "vlans|2000").isUndefined());
    // All five queued answers (four yes, one no) were consumed.
    EXPECT_TRUE(h.op.answers.empty());
}

TEST(IpE2E, RowsShowInTheCurrentConfiguration) {
    SetupHarness h;
    ASSERT_TRUE(h.startAndLogIn());
    BasicConfigTab &b = *h.window->settingsPage->basicTab;

    // The management VLAN interface needs its VLAN.
    UplinkTab &u = *h.window->settingsPage->uplinkTab;
    // VLAN 4000 must exist first, because the management row creates its VLAN interface on it.
    u.createVlan->setText(QStringLiteral("4000"));
    h.op.answer(true);
    h.click(u.buttons[0]);
    h.expectConfigurationMode();

    // Each row names the three fields of one IP row, the values to type and its index in
    // `ipButtons`; they run in order: meth0, management VLAN, default route.
    const struct {
        QLineEdit *first, *second, *third;
        const char *values[3];
        int button;
    } rows[] = {
        {b.methIndex, b.methIp, b.methMask, {"0", "10.11.104.9", "255.255.255.0"}, 0},
        {b.managementVlan, b.managementIp, b.managementMask, {"4000", "192.168.50.2", "255.255.255.0"}, 1},
        {b.routeIp, b.routeMask, b.routeGateway, {"0.0.0.0", "0.0.0.0", "10.11.104.1"}, 2},
    };
    for (const auto &r : rows) {
        r.first->setText(QString::fromUtf8(r.values[0]));
        r.second->setText(QString::fromUtf8(r.values[1]));
        r.third->setText(QString::fromUtf8(r.values[2]));
        h.op.answer(true);
        h.click(b.ipButtons[r.button]);
        h.expectConfigurationMode();
    }
    EXPECT_TRUE(h.op.answers.empty());

    h.typeCommand(QStringLiteral("display current-configuration\n")); // and the Enter its { <cr> } asks for
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("display current-configuration")));
    ASSERT_TRUE(h.settle()) << h.consoleText().right(1500).toStdString();
    // Reading from `consumed` keeps only the output after the echoed display command, so each
    // match must come from the shown configuration rather than the earlier row commands.
    const QString shown = h.consoleText().mid(h.consumed);
    EXPECT_TRUE(shown.contains(QStringLiteral("interface meth0")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ip address 10.11.104.9 255.255.255.0")));
    EXPECT_TRUE(shown.contains(QStringLiteral("interface vlanif4000")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ip address 192.168.50.2 255.255.255.0")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ip route-static 0.0.0.0 0.0.0.0 10.11.104.1")));
}

// Commissioning an OLT that already has profiles: the device refuses what exists ("模板已经存在",
// "模板名称已经存在", "GEM索引已经存在", "VLAN已经存在"). A profile with a refused part is left
// uncommitted, one whose mode was refused gets none of its lines, no "y" reaches the command line
// as a command, and the summary says what went and what did not.
TEST(CommissioningE2E, OnAnOltWithProfilesAFailedPartIsNotCommittedAndTheSummaryTellsIt) {
    sim::Device d = erasedDevice();
    // DBA profile 20 already exists with a different name and a lower maximum, so the
    // commissioning's DBA 20 is refused.
    d.dbaProfiles.push_back({20, QStringLiteral("DBA_OLD"), 4, 0, 0, 51200});
    sim::Profile line;
    line.pon = sim::PonKind::Gpon;
    line.id = 10;
    line.name = QStringLiteral("GPON_Kelvara");
    line.content.tconts = {{1, 0}, {2, 0}}; // "tcont 1 dba-profile-id 20" changes it
    line.content.gems = {{1, QStringLiteral("eth"), 2}};
    d.lineProfiles.push_back(line);
    sim::Profile other;
    other.pon = sim::PonKind::Gpon;
    other.id = 5;
    other.name = QStringLiteral("GPON_Brindle");
    // Service profile 5 already carries the name the commissioning gives GPON service profile 10,
    // so that profile is refused by name and its lines are never sent.
    d.srvProfiles.push_back(other);
    // VLAN 100 already exists, so its creation is refused, yet the pass-through to 0/19 0 still
    // goes.
    d.vlans.push_back({100, QStringLiteral("smart"), QStringLiteral("common"), {}, {}, 0});

    SetupHarness h(std::move(d));
    ASSERT_TRUE(h.startAndLogIn());
    h.commission();
    // The summary is read from the second box, so the wait is for at least two boxes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.op.boxes.size() >= 2; }, WaitMs))
        << h.consoleText().right(1500).toStdString();
    h.expectConfigurationMode();
    // The whole console is searched, not just the tail, so no stray "y" anywhere was taken as an
    // unknown command.
    EXPECT_FALSE(h.consoleText().contains(QStringLiteral("未知命令"))) << h.consoleText().toStdString();

    const QString summary = h.op.boxes[1].text;
    EXPECT_EQ(h.op.boxes[1].icon, BoxIcon::Warning);
    for (const QString &line : {
             QStringLiteral("OLT拒绝：dba-profile add profile-id 20 profile-name \"DBA_FTTH_4\" type4 max 102400（失败：模板已经存在）"),
             QStringLiteral("完成：tcont 1 dba-profile-id 20"),
             QStringLiteral("OLT拒绝：gem add 1 eth tcont 1（失败：GEM索引已经存在）"),
             QStringLiteral("未提交：ont-lineprofile gpon profile-id 10 profile-name \"GPON_Kelvara\"（gem add 1 eth tcont 1：失败：GEM索引已经存在）"),
             QStringLiteral("OLT拒绝：ont-srvprofile gpon profile-id 10 profile-name \"GPON_Brindle\"（失败：模板名称已经存在）"),
             QStringLiteral("未发送：ont-port pots adaptive eth adaptive（未能进入：ont-srvprofile gpon profile-id 10 profile-name \"GPON_Brindle\"）"),
             QStringLiteral("完成：commit（ont-lineprofile epon profile-id 10 profile-name \"EPON_Kelvara\"）"),
             QStringLiteral("OLT拒绝：vlan 100 smart（失败：VLAN已经存在）"),
             QStringLiteral("完成：port vlan 100 0/19 0"),
         })
        EXPECT_TRUE(summary.contains(line)) << line.toStdString() << "\n" << summary.toStdString();

    const QJsonObject dump = h.sim.dump();
    // The refused GEM leaves GPON line profile 10 uncommitted and without mappings; GPON service
    // profile 10 never comes into being; both EPON profiles commit.
    EXPECT_EQ(at(dump, "lineProfiles|gpon:10|committed"), false) << "its edits wait: no commit went";
    EXPECT_TRUE(at(dump, "lineProfiles|gpon:10|mappings").toArray().isEmpty()) << "nothing after the refused part";
    EXPECT_TRUE(at(dump, "srvProfiles|gpon:10").isUndefined());
    EXPECT_EQ(at(dump, "lineProfiles|epon:10|committed"), true);
    EXPECT_EQ(at(dump, "srvProfiles|epon:10|committed"), true);
    // The device's own VLAN 100 still gets uplink 0/19/0 through the pass-through line that went.
    EXPECT_EQ(at(dump, "vlans|100|ports"), QJsonArray({"0/19/0"}));
}
