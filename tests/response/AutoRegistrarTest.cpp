/*
 * Drives AutoRegistrar through whole registrations against a sink that holds each script until the
 * test answers it. A discovery record becomes an "ont add" script, and the OLT's answer gives the
 * ONT id that the flow script then names. An existing serial number leads, with AutoMove on, to a
 * lookup, a listing of the old ONT's service ports and a deletion. A drop or timeout leads to a
 * lookup that makes only the flows the ONT lacks. Each call to discovered() stands for one tick,
 * and a key the registrar owns is left alone by later ticks until its work ends.
 */
#include "response/AutoRegistrar.h"
#include "response/AutoRegistration.h"
#include "Flow.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Discovery record as the OLT lists it; the port line and the ONT SN line are what registration
// uses, and the bracketed vendor form after the SN is not part of the key.
const QString GponRecord = QStringLiteral("   序号             : 1\r\n"
                                          "   框/槽/端口        : 0/1/3\r\n"
                                          "   ONT SN           : 48575443A1B2C3D4 (HWTC-A1B2C3D4)\r\n"
                                          "   ----------------------------------------------------------------\r\n");
// A second waiting ONT on another slot and port, used to show that replies are matched to their
// own ONT.
const QString SecondGpon = QStringLiteral("   序号             : 2\r\n"
                                          "   框/槽/端口        : 0/2/6\r\n"
                                          "   ONT SN           : 4857544300000026 (HWTC-00000026)\r\n"
                                          "   ----------------------------------------------------------------\r\n");
// EPON record keyed by MAC rather than SN.
const QString EponRecord = QStringLiteral("   序号             : 1\r\n"
                                          "   框/槽/端口        : 0/2/5\r\n"
                                          "   ONT MAC          : 00E0-FC00-0001 (x)\r\n"
                                          "   ----------------------------------------------------------------\r\n");

// Add script expected for GponRecord with the profile defaults and an empty 默认备注: the slot's
// interface, then ont add on port 3.
const QString GponAdd = QStringLiteral("interface gpon 0/1\r\nont add 3 sn-auth 48575443A1B2C3D4 omci "
                                       "ont-lineprofile-id 1 ont-srvprofile-id 1 desc \"2024-05-06_\"\r\n\r\nquit\r\n");
// Successful answer naming ONT 5 on port 3, where GponRecord's flows then go.
const QString Added = QStringLiteral("  可以增加的ONT数目: 1, 成功: 1\r\n  端口号 :3, ONT号 :5\r\n");
// Answer saying the serial number already exists, which starts a move when AutoMove is on.
const QString SnExists = QStringLiteral("  失败：序列码已经存在\r\n");
// The lookup finding the SN as ONT 3 on 0/1/0, a port other than the one it was discovered on, so
// it is the old registration a move deletes.
const QString Location = QStringLiteral("  框/槽/端口              : 0/1/0\r\n"
                                        "  ONT编号                 : 3\r\n"
                                        "  序列号                  : 48575443A1B2C3D4 (HWTC-A1B2C3D4)\r\n");
// Two service ports of that old ONT: 10 on GEM 1, and 11 on GEM 2 with VLAN 3444, the IPTV outer
// VLAN the move tests set.
const QString ServicePorts =
    QStringLiteral("      10  100 common   gpon 0/1 /0  3    1     vlan  41         -    -    up\r\n"
                   "      11 3444 common   gpon 0/1 /0  3    2     vlan  45         -    -    up\r\n");
// Where the automatic registration's own ONT is found after a drop: on the port it was added on.
const QString LocationHere = QStringLiteral("  框/槽/端口              : 0/1/3\r\n"
                                            "  ONT编号                 : 5\r\n"
                                            "  序列号                  : 48575443A1B2C3D4 (HWTC-A1B2C3D4)\r\n");
// Only the GEM 1 port of ONT 5 on 0/1/3: the whole of the one-flow default, or the first flow of a
// two-flow template.
const QString PortsHere =
    QStringLiteral("      10  100 common   gpon 0/1 /3  5    1     vlan  41         -    -    up\r\n");

struct Flow : test::Flow {
    // Base members are built before this one, so the sink, settings and log exist when the
    // registrar takes them.
    AutoRegistrar registrar{sink, settings, log};
    QStringList reports;

    Flow() {
        // Submitted scripts wait in sink.held until answered, so each step can be checked before
        // the next one goes.
        sink.holdRuns = true;
        // Collects status reports so tests can count how often a failure is told.
        registrar.report = [this](const QString &m) { reports << m; };
        // One-flow template: after an add, the held flow script starts with service-port vlan 100
        // and the port and id from the answer.
        settings.write(settings::GponServiceFlows,
                       QStringLiteral("service-port vlan 业务外层 gpon 0/槽号/端口号 ont 编号 gemport 1"));
        settings.writeSwitch(settings::AutoServiceFlows, true);
    }
    // Empty when nothing is held, since QList::value gives a default value out of range.
    QString heldScript(int i = 0) const { return sink.held.value(i).script; }
};

} // namespace

TEST(AutoRegistrar, AddScriptsAsBefore) {
    struct Case {
        const char *name;
        const char *config;
        QString record;
        QString script;
    } cases[] = {
        {"gpon, vendor form cut, profile defaults, empty remark", "", GponRecord, GponAdd},
        {"epon with its own profiles and remark", "[基本]\nE线路模板=7\nE业务模板=8\nG线路模板=5\n默认备注=楼A\n",
         EponRecord,
         QStringLiteral("interface epon 0/2\r\nont add 5 mac-auth 00E0-FC00-0001 oam ont-lineprofile-id 7 "
                        "ont-srvprofile-id 8 desc \"2024-05-06_楼A\"\r\n\r\nquit\r\n")},
    };
    // In the EPON case G线路模板=5 is ignored: EPON takes 7 and 8 from its own keys, 0/2/5 gives
    // interface epon 0/2 with port 5, and 默认备注 goes into desc.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.run.writeConfig(QString::fromUtf8(c.config));
        f.registrar.discovered(c.record);
        EXPECT_EQ(f.writes(), QStringList{c.script});
        EXPECT_TRUE(f.logText().isEmpty()) << "nothing is logged before the OLT answered";
    }
    // A record without its port, or without a key, registers nothing.
    Flow f;
    // A record with the key alone, then one with the port alone; neither leads to a write.
    f.registrar.discovered(QStringLiteral("   ONT SN           : 4857544300000009\r\n"));
    f.registrar.discovered(QStringLiteral("   框/槽/端口        : 0/1/3\r\n"));
    EXPECT_TRUE(f.sink.writes.isEmpty());
}

TEST(AutoRegistrar, FlowsGoToTheOntTheOltConfirmedOnItsOwnPort) {
    Flow f;
    // Both records go in one call, so both add scripts are submitted on the same tick before
    // either is answered.
    f.registrar.discovered(GponRecord + SecondGpon);
    ASSERT_EQ(f.sink.held.size(), 2) << "every waiting ONT on the same tick";
    // Ownership is checked without regard to case: the lower-case key still matches.
    EXPECT_TRUE(f.registrar.owns(QStringLiteral("48575443a1b2c3d4")));
    // The second ONT's reply comes first: its flows name its own port and id.
    f.sink.held.swapItemsAt(0, 1);
    // After the swap this answer belongs to the second ONT; it lacks the count line, yet port 6
    // and ONT 2 are still taken from it.
    f.sink.answer({{QStringLiteral("ont add"), QStringLiteral("  端口号 :6, ONT号 :2\r\n")}});
    EXPECT_TRUE(f.sink.held.last().script.startsWith(QStringLiteral("service-port vlan 100 gpon 0/2/6 ont 2 gemport 1\r\n")));
    // The flow script for each answered add is read from the end of held.
    f.sink.answer({{QStringLiteral("ont add"), Added}});
    EXPECT_TRUE(f.sink.held.last().script.startsWith(QStringLiteral("service-port vlan 100 gpon 0/1/3 ont 5 ")));
    f.sink.answer(); // the flows of 0/2/6
    // The flows of 0/1/3; once they are answered, the key is no longer owned.
    f.sink.answer();
    EXPECT_FALSE(f.registrar.owns(QStringLiteral("48575443A1B2C3D4")));
    const QString log = f.logText();
    // The add log names the discovered port, and each flow log line names the slot, port, SN and
    // ONT id from its own answer.
    EXPECT_TRUE(log.contains(QStringLiteral("自动注册GPON-ONT，注册到0/1/3 注册序列号：48575443A1B2C3D4")));
    EXPECT_TRUE(log.contains(QStringLiteral("槽位号： 2，端口号：6，注册序列号：4857544300000026，ONT编号：2")));
    EXPECT_TRUE(log.contains(QStringLiteral("槽位号： 1，端口号：3，注册序列号：48575443A1B2C3D4，ONT编号：5")));
}

TEST(AutoRegistrar, AFailingKeyIsSetAsideAndTheOthersGoOn) {
    Flow f;
    f.registrar.discovered(GponRecord + SecondGpon);
    // The first ONT's add fails; the second ONT's add is still answered next and goes on to its
    // flows.
    f.sink.answer({{QStringLiteral("ont add"), QStringLiteral("  失败：线路模板不存在\r\n")}});
    f.sink.answer({{QStringLiteral("ont add"), QStringLiteral("  端口号 :6, ONT号 :2\r\n")}});
    f.sink.answer();
    EXPECT_TRUE(f.logText().contains(QStringLiteral("自动注册失败：0/1/3 48575443A1B2C3D4：失败：线路模板不存在")));
    // One report for the one failure.
    EXPECT_EQ(f.reports.size(), 1);

    // Left out for the next tick, tried again on the one after; the backoff grows with each failure.
    f.sink.writes.clear();
    // The next tick skips the failed key, so no write appears.
    f.registrar.discovered(GponRecord);
    EXPECT_TRUE(f.sink.writes.isEmpty());
    // The tick after that sends the same add script again.
    f.registrar.discovered(GponRecord);
    EXPECT_EQ(f.writes(), QStringList{GponAdd});
    // The wait grows from 1 tick after one failure to 4 after three, and is 16 by the twentieth.
    EXPECT_EQ(AutoRegistrar::backoffTicks(1), 1);
    EXPECT_EQ(AutoRegistrar::backoffTicks(3), 4);
    EXPECT_EQ(AutoRegistrar::backoffTicks(20), 16);
}

TEST(AutoRegistrar, MoveDeletesTheOldRegistrationAndTellsTheOutcome) {
    struct Case {
        const char *name;
        bool iptv;
        QList<std::pair<QString, QString>> deletion; // answers to the deletion script
        const char *log;
    } cases[] = {
        {"deleted", false, {}, "GPON移机删除成功，已删除 0/1/0 ONT号：3 SN：48575443A1B2C3D4(HWTC-A1B2C3D4) 的ONT设备"},
        {"a multicast user holds the iptv port: the old ONT stays",
         false,
         {{QStringLiteral("undo service-port port 0/1/0 ont 3 gemport 2"), QStringLiteral("  失败：业务虚端口已被组播用户使用\r\n")}},
         "GPON移机删除失败：旧ONT 0/1/0 3 未删除：失败：业务虚端口已被组播用户使用"},
        {"with iptv the multicast users go first", true, {}, "GPON移机删除成功"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        // AutoMove turns an existing SN into a move; IptvOuterVlan 3444 marks port 11 as the IPTV
        // port, and GemPort lists 1 and 2, the GEM ports the deletion undoes.
        f.settings.writeSwitch(settings::AutoMove, true);
        f.settings.writeSwitch(settings::Iptv, c.iptv);
        f.settings.write(settings::IptvOuterVlan, QStringLiteral("3444"));
        f.settings.write(settings::GemPort, QStringLiteral("1,2"));
        f.registrar.discovered(GponRecord);
        // The SN already exists, so the held script becomes a lookup of where it is registered.
        f.sink.answer({{QStringLiteral("ont add"), SnExists}});
        ASSERT_EQ(f.heldScript(), QStringLiteral("display ont info by-sn 48575443A1B2C3D4\r\n"));
        f.sink.answer({{QStringLiteral("display ont info"), Location}});
        // The old ONT's service ports are listed first: the deletion names those it has.
        ASSERT_EQ(f.heldScript(), QStringLiteral("display service-port port 0/1/0 ont 3\r\n\r\n"));
        f.sink.answer({{QStringLiteral("display service-port"), ServicePorts}});
        // With IPTV on, the multicast user of port 11 is deleted in btv mode before any service
        // port.
        if (c.iptv) {
            ASSERT_EQ(f.heldScript(), QStringLiteral("btv\r\nigmp user delete service-port 11\r\ny\r\nquit\r\n"));
            f.sink.answer();
        }
        // The IPTV port first, with nothing after a failed line: the internet port never goes
        // before a deletion that fails.
        ASSERT_EQ(f.heldScript(),
                  QStringLiteral("undo service-port port 0/1/0 ont 3 gemport 2\r\n\r\ny\r\n\r\n"
                                 "undo service-port port 0/1/0 ont 3 gemport 1\r\n\r\ny\r\n\r\n"
                                 "interface gpon 0/1\r\nont delete 0 3\r\nquit\r\n"));
        // stopAtFailure means no line after a failed one runs, which keeps the GEM 1 port and the
        // ONT when the GEM 2 undo fails.
        EXPECT_TRUE(f.sink.held.first().options.stopAtFailure);
        // Empty answers stand for success; the second case answers the GEM 2 undo with the OLT's
        // failure, which the log repeats.
        f.sink.answer(c.deletion);
        EXPECT_TRUE(f.logText().contains(QString::fromUtf8(c.log))) << f.logText().toStdString();
        // Either outcome ends the move with nothing left held.
        EXPECT_TRUE(f.sink.held.isEmpty());
    }
}

TEST(AutoRegistrar, ADropBetweenAddAndFlowsIsFinishedAfterTheReconnect) {
    struct Case {
        const char *name;
        bool addAnswered;       // the drop came after "ont add" was answered
        QString location;       // what the lookup finds
        QString servicePorts;   // the ONT's service ports then
        bool flowsAgain;
    } cases[] = {
        {"registered, flows cut off", true, LocationHere, QString(), true},
        {"registered before the drop, reply lost", false, LocationHere, QString(), true},
        {"flows had gone out whole", true, LocationHere, PortsHere, false},
        {"registered on another port before: not this registration's ONT", false, Location, QString(), false},
        {"never registered", false, QStringLiteral("  失败：ONT不存在\r\n"), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.registrar.discovered(GponRecord);
        if (c.addAnswered) f.sink.answer({{QStringLiteral("ont add"), Added}});
        // Interrupted stands for a dropped link: the registration is kept as one pending recovery
        // and the key stays owned.
        f.sink.answer({}, ScriptOutcome::Interrupted);
        EXPECT_EQ(f.registrar.pendingRecoveries(), 1);
        EXPECT_TRUE(f.registrar.owns(QStringLiteral("48575443A1B2C3D4"))) << "the next tick leaves it alone";
        f.sink.writes.clear();
        // A tick while the recovery waits sends nothing for this key.
        f.registrar.discovered(GponRecord);
        EXPECT_TRUE(f.sink.writes.isEmpty());

        // resume() starts the recovery with a lookup by SN.
        f.registrar.resume();
        ASSERT_EQ(f.heldScript(), QStringLiteral("display ont info by-sn 48575443A1B2C3D4\r\n"));
        f.sink.answer({{QStringLiteral("display ont info"), c.location}});
        // Only a find on 0/1/3 as ONT 5, where this registration added it, leads to listing its
        // service ports; the id comes from the lookup, so a lost add reply does not matter.
        // Location names another port, and the failure answer means the ONT was never added: both
        // end the recovery there.
        if (c.location == LocationHere) {
            ASSERT_EQ(f.heldScript(), QStringLiteral("display service-port port 0/1/3 ont 5\r\n\r\n"));
            f.sink.answer({{QStringLiteral("display service-port"), c.servicePorts}});
        }
        // New flows go out only when the listing shows none; PortsHere already holds the whole
        // one-flow default.
        if (c.flowsAgain) {
            ASSERT_TRUE(f.heldScript().startsWith(QStringLiteral("service-port vlan 100 gpon 0/1/3 ont 5 gemport 1")));
            f.sink.answer();
            EXPECT_TRUE(f.logText().contains(QStringLiteral("断线后补建业务流")));
        }
        // Every case ends with nothing held, the key released and no recovery pending.
        EXPECT_TRUE(f.sink.held.isEmpty());
        EXPECT_FALSE(f.registrar.owns(QStringLiteral("48575443A1B2C3D4")));
        EXPECT_EQ(f.registrar.pendingRecoveries(), 0);
    }
}

// A two-flow template cut after its first flow is not finished by any service port: the lookup
// after the reconnect makes the flow the ONT lacks, and only that one (its counter unmoved).
TEST(AutoRegistrar, RecoveryMakesEveryFlowTheTemplateMakes) {
    Flow f;
    f.settings.write(settings::GponServiceFlows,
                     QStringLiteral("service-port vlan 业务外层 gpon 0/槽号/端口号 ont 编号 gemport 1 user-vlan 41#"
                                    "service-port vlan 3444 gpon 0/槽号/端口号 ont 编号 gemport 2 user-vlan 递增数值1"));
    // Counter 1 starts at 300 with a limit of 1, so one occurrence takes 300 and the counter moves
    // to 301.
    f.settings.write(settings::counter(1), QStringLiteral("300"));
    f.settings.write(settings::counterLimit(1), QStringLiteral("1"));
    f.registrar.discovered(GponRecord);
    f.sink.answer({{QStringLiteral("ont add"), Added}});
    const QString flows = f.heldScript();
    ASSERT_TRUE(flows.contains(QStringLiteral("gemport 2 user-vlan 300")));
    f.sink.answer({}, ScriptOutcome::Interrupted); // cut between the two flows
    f.registrar.resume();
    f.sink.answer({{QStringLiteral("display ont info"), LocationHere}});
    f.sink.answer({{QStringLiteral("display service-port"), PortsHere}}); // the first flow only
    ASSERT_EQ(f.sink.held.size(), 1);
    // The completion holds only the GEM 2 line, still with user VLAN 300 from the first rendering
    // rather than a new value.
    EXPECT_FALSE(f.heldScript().contains(QStringLiteral("gemport 1"))) << f.heldScript().toStdString();
    EXPECT_TRUE(f.heldScript().startsWith(QStringLiteral("service-port vlan 3444 gpon 0/1/3 ont 5 gemport 2 user-vlan 300\r\n")));
    EXPECT_EQ(f.settings.read(settings::counter(1)), QStringLiteral("301")) << "rendered once";
    // The key stays owned until the completion is answered.
    EXPECT_TRUE(f.registrar.owns(QStringLiteral("48575443A1B2C3D4")));
    f.sink.answer();
    EXPECT_FALSE(f.registrar.owns(QStringLiteral("48575443A1B2C3D4")));
    EXPECT_TRUE(f.logText().contains(QStringLiteral("断线后补建业务流")));
}

// No answer in time while the link stayed up: the ONT is looked up at once, not at the next login.
TEST(AutoRegistrar, ATimedOutRegistrationIsLookedUpWhileTheLinkIsUp) {
    Flow f;
    f.registrar.discovered(GponRecord);
    // A timeout keeps the link, so nothing waits for resume(); the lookup is submitted at once.
    f.sink.answer({}, ScriptOutcome::TimedOut);
    EXPECT_EQ(f.registrar.pendingRecoveries(), 0);
    ASSERT_EQ(f.heldScript(), QStringLiteral("display ont info by-sn 48575443A1B2C3D4\r\n"));
    f.sink.answer({{QStringLiteral("display ont info"), LocationHere}});
    // A failure listing no service ports means every flow is made.
    f.sink.answer({{QStringLiteral("display service-port"), QStringLiteral("  失败：没有可操作的业务虚端口\r\n")}});
    EXPECT_TRUE(f.heldScript().startsWith(QStringLiteral("service-port vlan 100 gpon 0/1/3 ont 5 gemport 1")));
    f.sink.answer();
    EXPECT_FALSE(f.registrar.owns(QStringLiteral("48575443A1B2C3D4")));

    // Timing out again and again, it waits for the next login after a few tries.
    Flow g;
    g.registrar.discovered(GponRecord);
    // MaxTimeouts + 1 timed-out answers in a row, each to whatever script is held, leave nothing
    // held and one recovery for the next resume().
    for (int i = 0; i <= AutoRegistrar::MaxTimeouts; ++i)
        g.sink.answer({}, ScriptOutcome::TimedOut);
    EXPECT_TRUE(g.sink.held.isEmpty());
    EXPECT_EQ(g.registrar.pendingRecoveries(), 1);
}

// The answer in English CLI mode gives "ONTID": the flows go to that ONT all the same.
TEST(AutoRegistrar, EnglishAnswerGivesTheOntId) {
    Flow f;
    f.registrar.discovered(GponRecord);
    f.sink.answer({{QStringLiteral("ont add"),
                    QStringLiteral("  Number of ONTs that can be added: 1, success: 1\r\n  PortID :3, ONTID :9\r\n")}});
    // The English PortID and ONTID fields give ONT 9, the id the flow script names.
    EXPECT_TRUE(f.heldScript().startsWith(QStringLiteral("service-port vlan 100 gpon 0/1/3 ont 9 gemport 1")));
}

// What the OLT reported and what config.ini holds is checked before "ont add" goes: a vendor id
// with "?" left in the key, a 默认备注 with a double quote, a profile that is none. Nothing is
// sent, the log and the status bar say why, and the key is left out for a while.
TEST(AutoRegistrar, ValuesThatCannotGoIntoACommandAreRefusedAndTold) {
    const struct {
        const char *name;
        QString record;
        const char *config;
        const char *told;
    } cases[] = {
        {"a vendor form with ? in the key",
         QStringLiteral("   框/槽/端口        : 0/1/4\r\n   ONT SN           : 3F282828ABCDEF09 (?(((-ABCDEF09)\r\n"), "",
         "“0/1/4 的序列号”中含有“?”"},
        {"a 默认备注 with a double quote", GponRecord, "[基本]\n默认备注=note\" extraword \"x\n", "“默认备注”中不能含有双引号"},
        {"a 默认备注 with the help key", GponRecord, "[基本]\n默认备注=a?b\n", "“默认备注”中含有“?”"},
        {"a line profile that is none", GponRecord, "[基本]\nG线路模板=1 x\n", "“G线路模板”应为"},
        {"a flow template with the help key", GponRecord, "[OLT]\n自动建流=真\n[基本]\nGPON业务流=service-port ?\n",
         "“GPON业务流”中含有“?”"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.run.writeConfig(QString::fromUtf8(c.config));
        // Each case fails a check before "ont add": on the key from the record, 默认备注, a line
        // profile, or a flow template read from config.ini.
        f.registrar.discovered(c.record);
        // Nothing is written, and the one report starts with the not-sent prefix and quotes the
        // check that failed.
        EXPECT_TRUE(f.sink.writes.isEmpty()) << f.sent().toStdString();
        ASSERT_EQ(f.reports.size(), 1);
        EXPECT_TRUE(f.reports[0].startsWith(QStringLiteral("自动注册未发送："))) << f.reports[0].toStdString();
        EXPECT_TRUE(f.reports[0].contains(QString::fromUtf8(c.told))) << f.reports[0].toStdString();
        EXPECT_TRUE(f.logText().contains(QStringLiteral("自动注册未发送：")));
        // The next tick finds the key set aside, so there is no second report.
        f.registrar.discovered(c.record);
        EXPECT_EQ(f.reports.size(), 1) << "set aside, not told on every tick";
    }
}

// A move whose multicast user cannot be deleted stops there: no success line, the old ONT keeps
// every service port, and the failure is told in the OLT's words.
TEST(AutoRegistrar, AFailedMulticastDeletionStopsTheMove) {
    Flow f;
    f.settings.writeSwitch(settings::AutoMove, true);
    f.settings.writeSwitch(settings::Iptv, true);
    f.settings.write(settings::IptvOuterVlan, QStringLiteral("3444"));
    f.settings.write(settings::GemPort, QStringLiteral("1,2"));
    f.registrar.discovered(GponRecord);
    // SnExists, the old ONT on 0/1/0 and its two ports lead to the multicast deletion for port 11.
    f.sink.answer({{QStringLiteral("ont add"), SnExists}});
    f.sink.answer({{QStringLiteral("display ont info"), Location}});
    f.sink.answer({{QStringLiteral("display service-port"), ServicePorts}});
    ASSERT_EQ(f.heldScript(), QStringLiteral("btv\r\nigmp user delete service-port 11\r\ny\r\nquit\r\n"));
    // The OLT refuses that deletion, in English.
    f.sink.answer({{QStringLiteral("igmp user delete"), QStringLiteral("  Failure: The multicast user is online\r\n")}});
    EXPECT_TRUE(f.sink.held.isEmpty()) << "no deletion after it";
    // No undo service-port line was ever sent, so the old ONT keeps both ports.
    EXPECT_FALSE(f.sent().contains(QStringLiteral("undo service-port")));
    EXPECT_FALSE(f.logText().contains(QStringLiteral("IPTV组播移机删除成功")));
    // The failure line names the old ONT's port and id and carries the OLT's own words.
    EXPECT_TRUE(f.logText().contains(QStringLiteral("IPTV组播移机删除失败：旧ONT 0/1/0 3 未删除：")));
    EXPECT_TRUE(f.logText().contains(QStringLiteral("Failure: The multicast user is online")));
}
