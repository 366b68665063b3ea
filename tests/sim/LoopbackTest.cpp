// The simulator over loopback: telnet server, control channel, faults, idle time-out, the program.
#include "SimDriver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace tw::sim;
using namespace tw::sim::testing;

namespace {

TEST(SimLoopback, LoginPromptsArriveAsChunksOfTheirOwn) {
    LoopbackSim sim;
    Client client(sim.server->port());
    ASSERT_TRUE(client.waitFor(">>User name:"));
    // Each login prompt comes in its own chunk, led by CRLF, with nothing else joined to it.
    EXPECT_EQ(client.chunks.last(), "\r\n>>User name:");
    client.send("root\r\n");
    ASSERT_TRUE(client.waitFor(">>User password:"));
    EXPECT_EQ(client.chunks.last(), "\r\n>>User password:");
    // consoleLogin carries the session from the password prompt to the config prompt.
    client.send(consoleLogin());
    ASSERT_TRUE(client.waitFor("MA5680T(config)#"));
    EXPECT_TRUE(client.chunks.contains("\r\n  Huawei Integrated Access Software."));
}

TEST(SimLoopback, RejectedLoginArrivesAsAChunkOfItsOwn) {
    LoopbackSim sim;
    ASSERT_EQ(controlCommand(sim.control->port(), "fault reject-logins"), "ok");
    Client client(sim.server->port());
    ASSERT_TRUE(client.waitFor(">>User name:"));
    client.send("root\r\n");
    ASSERT_TRUE(client.waitFor(">>User password:"));
    client.send(consoleLogin());
    // With logins rejected, the session returns to the user-name prompt after the rejection chunk.
    ASSERT_TRUE(client.waitFor(">>User name:"));
    EXPECT_TRUE(client.chunks.contains("\r\n  Username or password invalid."));
}

TEST(SimLoopback, SeveralClientsAtOnceShareOneDevice) {
    LoopbackSim sim;
    Client a(sim.server->port()), b(sim.server->port());
    a.login();
    b.login();
    a.send("interface gpon 0/1\r\nont add 1 sn-auth 4857544311E70E9A omci ont-lineprofile-id 1 "
           "ont-srvprofile-id 1"
           "\r\n\r\nquit\r\n");
    // Waiting for a's confirmation ensures the registration is done before b asks for the port's
    // ONTs.
    ASSERT_TRUE(a.waitFor(QString::fromUtf8("ONT号 :0")));
    b.send("display ont info 0 1 1 all\r\n");
    EXPECT_TRUE(b.waitFor("4857544311E70E9A"));
}

TEST(SimLoopback, ChunkFaultCutsEveryWrite) {
    LoopbackSim sim;
    // Sets every write to at most 7 bytes, with 2 ms set as the delay between pieces.
    ASSERT_EQ(controlCommand(sim.control->port(), "fault chunk 7 2"), "ok");
    Client client(sim.server->port());
    client.login();
    // Login chunks are dropped, so only this command's output is measured.
    client.chunks.clear();
    client.send("display board 0\r\n");
    ASSERT_TRUE(client.waitFor("H801GICF"));
    ASSERT_TRUE(client.waitFor("MA5680T(config)#"));
    for (const QByteArray &chunk : client.chunks)
        EXPECT_LE(chunk.size(), 7);
}

TEST(SimLoopback, SplitPagingPutsThePagingPromptInTwoChunks) {
    LoopbackSim sim;
    ASSERT_EQ(controlCommand(sim.control->port(), "fault split-paging"), "ok");
    Client client(sim.server->port());
    client.login();
    // scroll 5 makes the board listing long enough to page, so the paging prompt appears.
    client.send("scroll 5\r\n");
    ASSERT_TRUE(client.waitFor("MA5680T(config)#"));
    client.chunks.clear();
    client.send("display board 0\r\n");
    ASSERT_TRUE(client.waitFor(kChinesePaging));
    // Chunks are raw bytes, so the prompt is compared in its GBK form.
    const QByteArray prompt = tw::toGbk(kChinesePaging);
    for (const QByteArray &chunk : client.chunks)
        EXPECT_FALSE(chunk.contains(prompt)) << "the whole prompt never arrives in one chunk";
}

TEST(SimLoopback, DropAfterClosesMidOutput) {
    LoopbackSim sim;
    Client client(sim.server->port());
    client.login();
    // Bytes are counted from before the fault is set, so exactly the 100 bytes after it must
    // arrive before the close.
    const qsizetype before = client.all.size();
    ASSERT_EQ(controlCommand(sim.control->port(), "fault drop-after 100"), "ok");
    client.send("display ont info 0 1 0 all\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.closed; }, 3000));
    EXPECT_EQ(client.all.size() - before, 100);
}

// A held output is made as usual and goes out once the hold is over: a device that stalls and
// then answers late. What was typed meanwhile reached the device.
TEST(SimLoopback, HoldKeepsTheOutputBackThenReleasesIt) {
    LoopbackSim sim;
    Client client(sim.server->port());
    client.login();
    QByteArray typed;
    QObject::connect(sim.server.get(), &OltServer::received, [&](const QByteArray &b) { typed += b; });
    ASSERT_EQ(controlCommand(sim.control->port(), "fault hold 800"), "ok");
    // Read right after the command, this is the earliest moment any output may leave.
    const qint64 releasedAt = sim.faults.holdUntilMs;
    qint64 firstAt = 0;
    // Connected after login, so only output sent during the hold is timed.
    QObject::connect(&client.socket, &QTcpSocket::readyRead, [&] {
        if (firstAt == 0) firstAt = steadyMs();
    });
    client.send("display board 0\r\n");
    ASSERT_TRUE(client.waitFor("H801GICF"));
    ASSERT_TRUE(client.waitFor("MA5680T(config)#"));
    // What the client typed reached the server in full while output was held back.
    EXPECT_EQ(typed, "display board 0\r\n");
    EXPECT_GE(firstAt, releasedAt) << "nothing, not even the echo, went out before the hold was over";
}

TEST(SimLoopback, AlarmFaultAppearsInsideTheNextOutput) {
    LoopbackSim sim;
    Client client(sim.server->port());
    client.login();
    ASSERT_EQ(controlCommand(sim.control->port(), "fault alarm"), "ok");
    client.send("display board 0\r\n");
    ASSERT_TRUE(client.waitFor("MA5680T(config)#"));
    const QString out = client.text();
    const qsizetype alarm = out.indexOf(QString::fromUtf8("! 告警 "));
    ASSERT_GE(alarm, 0) << out.toStdString();
    // The alarm must land after the echoed command and before the listing's last board line.
    EXPECT_LT(out.lastIndexOf("display board 0"), alarm);
    EXPECT_LT(alarm, out.lastIndexOf("H801GICF"));
}

TEST(SimLoopback, IdleTimeOutNoticeThenClose) {
    Device d = smallDevice();
    // A one-second idle time-out makes the server send its notice and close well within the
    // 4-second wait.
    d.idleSeconds = 1;
    LoopbackSim sim(std::move(d));
    Client client(sim.server->port());
    client.login();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.closed; }, 4000));
    EXPECT_TRUE(client.text().contains(QString::fromUtf8("请重建连接后登录")));
}

TEST(SimLoopback, RestartDropsEverySessionAndRefusesLoginsUntilBooted) {
    const std::pair<QByteArray, const char *> cases[] = {
        {"reboot system\r\ny\r\n", "  系统正在复位，请稍候...\r\n"},
        {"system switch-over\r\ny\r\n", "  正在进行主备倒换，请稍后重新登录\r\n"},
    };
    for (const auto &[script, notice] : cases) {
        SCOPED_TRACE(script.constData());
        Device d = smallDevice();
        // Gives the device a standby board in a normal state, which the switch-over case needs.
        d.boards[10].state = BoardState::StandbyNormal;
        LoopbackSim sim(std::move(d));
        // A 500 ms restart keeps the boot window short enough to test both closed and reopened
        // states.
        sim.server->setRestartMs(500);
        Client a(sim.server->port()), b(sim.server->port());
        a.login();
        b.login();
        a.send(script);
        ASSERT_TRUE(QTest::qWaitFor([&] { return a.closed && b.closed; }, 3000));
        // The notice is the last thing a receives before the close.
        EXPECT_TRUE(a.text().endsWith(QString::fromUtf8(notice))) << "the notice, then the close";

        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, sim.server->port());
        // While booting, the telnet port refuses connections but the control channel still
        // answers.
        EXPECT_FALSE(probe.waitForConnected(1000)) << "the port is closed while the device boots";
        EXPECT_EQ(controlCommand(sim.control->port(), "fault off"), "ok") << "the control channel stays";

        // Once booting ends, a fresh client can log in and see the boards again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sim.server->booting(); }, 3000));
        Client again(sim.server->port());
        again.login();
        again.send("display board 0\r\n");
        EXPECT_TRUE(again.waitFor("H801SCUN"));
    }
}

TEST(SimLoopback, ControlChannelChangesWhatTheCliShows) {
    LoopbackSim sim;
    const quint16 control = sim.control->port();
    EXPECT_EQ(controlCommand(control, "plug 0/1/5 sn 48575443CAFE0001"), "ok");
    // An unknown control command is answered with an error naming it.
    EXPECT_EQ(controlCommand(control, "bogus"), "error unknown command bogus");
    Client client(sim.server->port());
    client.login();
    client.send("display ont autofind all\r\n");
    EXPECT_TRUE(client.waitFor("48575443CAFE0001 (HWTC-CAFE0001)"));
    const QJsonObject dump = QJsonDocument::fromJson(controlCommand(control, "dump").toUtf8()).object();
    // Counting the ONT plugged above, the dumped autofind list holds 3 entries.
    EXPECT_EQ(dump["autofind"].toArray().size(), 3);
}

TEST(SimProgram, PrintsItsPortsAndServesTelnetAndControl) {
    QProcess sim;
    sim.start(TW_BINARY_DIR "/sim/tarnwick-olt-sim",
              {"--listen", "127.0.0.1:0", "--scenario", "demo", "--control", "127.0.0.1:0", "--seed", "7"});
    ASSERT_TRUE(sim.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.canReadLine(); }, 5000));
    const QString first = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.canReadLine(); }, 5000));
    const QString second = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith("listening 127.0.0.1:")) << first.toStdString();
    ASSERT_TRUE(second.startsWith("control 127.0.0.1:")) << second.toStdString();
    // The port is the text after the colon in the printed "listening" line.
    Client client(first.section(':', 1).toUShort());
    client.login();
    client.send("display ont info 0 1 0 all\r\n\r\n");
    EXPECT_TRUE(client.waitFor(QString::fromUtf8("在端口 0/ 1/0 上")));
    EXPECT_EQ(controlCommand(second.section(':', 1).toUShort(), "fault off"), "ok");
    sim.kill();
    sim.waitForFinished();

    QProcess bad;
    bad.start(TW_BINARY_DIR "/sim/tarnwick-olt-sim",
              {"--listen", "127.0.0.1:0", "--scenario", "/no/such.json"});
    ASSERT_TRUE(bad.waitForFinished(5000));
    EXPECT_NE(bad.exitCode(), 0);
    // A scenario file that cannot be read ends the program with a non-zero exit code and a message
    // on stderr.
    EXPECT_TRUE(bad.readAllStandardError().contains("cannot read scenario"));
}

} // namespace
