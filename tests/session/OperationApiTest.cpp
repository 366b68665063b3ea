// Operations run by name through the session, as a script or a service would run them: a request
// in, a typed result out, checked against the simulator's model.
#include "session/OltSession.h"
#include "session/OperationCatalogue.h"

#include "SimDriver.h"
#include "TestDoubles.h"
#include "common/ActivityLog.h"
#include "common/PasswordCodec.h"
#include "common/SettingsStore.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace tw;

namespace {

// Upper bound for every wait on the connection or on a result; qWaitFor keeps processing events
// while it polls.
constexpr int WaitMs = 20000;

// Puts a simulator on a loopback port chosen by the system and writes a config pointing at it. A
// session is then built on that config, a log and a scripted operator, so operations travel over
// real telnet.
struct SessionApi : ::testing::Test {
    // A fixed seed gives a known model, and the server works on this same Device, so tests read
    // the effects directly from it.
    sim::Device device = sim::demoScenario(1);
    sim::Faults faults;
    sim::OltServer server{device, faults};
    test::TempRunDir run;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ActivityLog> log;
    test::ScriptedOperator op;
    std::unique_ptr<OltSession> session;

    void SetUp() override {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // The config carries the port read back from the listening server and the password passed
        // through encodePassword.
        run.writeConfig(QStringLiteral("[OLT]\nIP地址=127.0.0.1\n端口=%1\n帐号=root\n密码=%2\n")
                            .arg(server.port())
                            .arg(encodePassword(QStringLiteral("admin"))));
        // Built only after the config file exists, since SettingsStore is made from its path; log
        // and session take it by reference.
        settings = std::make_unique<SettingsStore>(run.config());
        log = std::make_unique<ActivityLog>(*settings, run.path());
        session = std::make_unique<OltSession>(*settings, *log, op);
        // connectOlt returns before the login completes, so SetUp waits until the connection
        // reports Connected.
        session->connectOlt();
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->connection.state() == LinkState::Connected; }, WaitMs));
    }

    OpResult execute(const OpRequest &request) {
        std::optional<OpResult> result;
        // The callback may fire only from the event loop, so the result is captured in an optional
        // and polled.
        session->execute(request, [&](const OpResult &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, WaitMs)) << request.name.toStdString();
        // If the time-out expires, the value falls back to OpResult::notSent(), so the test fails
        // on its status instead of throwing from value().
        return result.value_or(OpResult::notSent());
    }
};

} // namespace

TEST_F(SessionApi, RunsOperationsByNameWithoutAWindow) {
    // The session runs under a plain QCoreApplication; the check fails if a GUI application object
    // is in place.
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication")) << "no Qt Gui behind this program";

    const OpResult renamed = execute({QStringLiteral("system.rename"), {{QStringLiteral("name"), QStringLiteral("EAST-1")}}});
    EXPECT_EQ(renamed.status, OpStatus::Done) << resultLine(renamed).toStdString();
    EXPECT_EQ(device.sysname, QStringLiteral("EAST-1"));

    // Checked again whoever built the request: "?" would fire the CLI's help.
    const OpResult help = execute({QStringLiteral("system.rename"), {{QStringLiteral("name"), QStringLiteral("OLT?")}}});
    EXPECT_EQ(help.status, OpStatus::Invalid);
    EXPECT_EQ(device.sysname, QStringLiteral("EAST-1"));

    // A destructive operation runs only confirmed; the OLT's refusal comes back as a refusal.
    for (sim::Board &b : device.boards)
        if (b.state == sim::BoardState::StandbyNormal) b.state = sim::BoardState::StandbyFailed;
    // Without the third request field set, the destructive operation is rejected as Invalid and
    // nothing is sent.
    EXPECT_EQ(execute({QStringLiteral("system.switch-over")}).status, OpStatus::Invalid);
    const OpResult switched = execute({QStringLiteral("system.switch-over"), {}, true});
    // Once confirmed, the device's refusal comes back as Refused with the device's text attached.
    EXPECT_EQ(switched.status, OpStatus::Refused) << resultLine(switched).toStdString();
    EXPECT_FALSE(switched.oltText.isEmpty());

    // A listing's result carries the OLT's answer.
    const OpResult boards =
        execute({QStringLiteral("query.display-board"), {{QStringLiteral("value"), QStringLiteral("0")}}});
    EXPECT_EQ(boards.status, OpStatus::Done) << resultLine(boards).toStdString();
    for (const sim::Board &b : device.boards)
        if (b.present()) {
            // Every present board's name must appear somewhere in the outcome text.
            EXPECT_TRUE(boards.outcome.allText().contains(b.name)) << b.name.toStdString();
        }

    EXPECT_EQ(execute({QStringLiteral("no.such-thing")}).status, OpStatus::Invalid);
    // boxes records what the ScriptedOperator was asked; it must stay empty after all the
    // operations above.
    EXPECT_TRUE(op.boxes.isEmpty()) << "the session asks nothing";
}

// For every catalogue entry: a unique name with exactly one dot, a start function, a caption, and
// a name and label on each parameter.
TEST(OperationCatalogue, NamesAreUniqueAndEveryParameterIsLabelled) {
    QSet<QString> names;
    for (const OpSpec &spec : operationCatalogue()) {
        SCOPED_TRACE(spec.name.toStdString());
        EXPECT_FALSE(names.contains(spec.name));
        names.insert(spec.name);
        EXPECT_TRUE(spec.start);
        EXPECT_FALSE(spec.caption.isEmpty());
        EXPECT_EQ(spec.name.count(u'.'), 1);
        for (const OpParam &p : spec.params)
            EXPECT_FALSE(p.name.isEmpty() || p.label.isEmpty());
    }
}
