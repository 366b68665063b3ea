// What the console does with what the OLT sends, against the simulator: text that looks like the
// login dialogue is text, a pager in either CLI language is answered and leaves nothing for the
// command line, a stalled answer times out and the CLI is brought back before the next script, a
// help's partial command stays as the operator left it, and the automatic registration's ticks
// queue one query at a time.

#include "ConsoleHarness.h"

#include "olt/OltTexts.h"
#include "ont/OntPage.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::e2e;

namespace {

// What reached the simulator from the moment it is made: every byte any client sent.
struct Wire {
    QObject scope;
    QByteArray typed;
    explicit Wire(Simulator &sim) {
        QObject::connect(sim.server.get(), &sim::OltServer::received, &scope,
                         [this](const QByteArray &bytes) { typed += bytes; });
    }
};

} // namespace

using ReceivePathOverEachLink = OverEachLink;
INSTANTIATE_TEST_SUITE_P(, ReceivePathOverEachLink, ::testing::Values(Link::Telnet, Link::Ssh), linkName);

// Once logged in, "User name:" and "User password:" in what the OLT prints (ONT descriptions in a
// listing, the echo of a typed line) are text: neither the account nor the password goes onto the
// command line.
TEST_P(ReceivePathOverEachLink, LoginWordsInOutputPutNoCredentialsOnTheWire) {
    sim::Device device = demoDevice();
    int described = 0;
    for (sim::Ont &o : device.onts)
        if (o.at.slot == 1 && o.at.port == 0)
            o.desc = described++ % 2 ? QStringLiteral("User password:") : QStringLiteral("User name:");
    ASSERT_GE(described, 2);
    ConsoleHarness h(std::move(device), {}, GetParam());
    ASSERT_TRUE(h.startAndLogIn()) << h.consoleText().toStdString();
    Wire wire(h.sim);

    OntPage *page = h.window->ontPage;
    page->list.frame->setText(QStringLiteral("0"));
    page->list.slot->setCurrentText(QStringLiteral("1"));
    page->list.port->setCurrentText(QStringLiteral("0"));
    h.click(page->listPortButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.window->session.ontListGrid.count() >= described; }, WaitMs));
    ASSERT_TRUE(h.settle()) << h.consoleText().right(1500).toStdString();
    ASSERT_TRUE(h.consoleText().contains(QStringLiteral("User password:")));

    h.typeCommand(QStringLiteral("display sysname User password:"));
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("display sysname User password:")));
    ASSERT_TRUE(h.settle()) << h.consoleText().right(1500).toStdString();

    EXPECT_FALSE(wire.typed.contains("root")) << wire.typed.toStdString();
    EXPECT_FALSE(wire.typed.contains("admin")) << wire.typed.toStdString();
}

// In the English CLI mode (switched back after the login) a paged listing is answered page by
// page and fills the grid; the page keys all go to the pager: none is left over to bring an extra
// prompt after the listing.
TEST(ReceivePathE2E, AnEnglishPagedListingFillsTheGridAndLeavesNoKeyForTheCommandLine) {
    ConsoleHarness h;
    ASSERT_TRUE(h.startAndLogIn());
    h.typeCommand(QStringLiteral("switch language-mode"));
    ASSERT_TRUE(h.waitForConsole(QStringLiteral("The language mode is switched to English")));
    ASSERT_TRUE(h.settle());

    const qsizetype onts = h.sim.dump()["onts"].toArray().size();
    ASSERT_GT(onts, 40) << "more than a page";
    const qsizetype from = h.consoleText().size();
    OntPage *page = h.window->ontPage;
    page->version.frame->setText(QStringLiteral("0"));
    h.click(page->versionFrameButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.window->session.ontVersionGrid.count() >= onts; }, WaitMs))
        << h.window->session.ontVersionGrid.count() << " of " << onts << "\n"
        << h.consoleText().right(600).toStdString();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(h.window->session.ontVersionGrid.count(), onts);

    const QString listing = h.consoleText().mid(from);
    EXPECT_FALSE(listing.contains(QStringLiteral("More ( Press"))) << "answered and wiped, never shown";
    EXPECT_EQ(listing.count(ConfigPrompt), 1) << listing.right(600).toStdString();
}

// A line whose answer the OLT holds back past the line's time-out ends as timed out. The next
// script goes only after the break key, once the late output has come and the CLI shows its
// prompt again: its answer is its own, after the late one, and the console says what happened.
TEST(ReceivePathE2E, AStalledAnswerTimesOutAndTheNextScriptFollowsAResync) {
    ConsoleHarness h;
    ASSERT_TRUE(h.startAndLogIn());
    Wire wire(h.sim);
    h.window->session.connection.runner().setLineTimeout(1500);
    ASSERT_EQ(h.sim.command(QStringLiteral("fault hold 4000")), "ok");

    std::optional<ScriptOutcome> first, second;
    CommandSink &sink = h.window->session.sink();
    ASSERT_TRUE(sink.run(QStringLiteral("display board 0\r\n"), [&](const ScriptOutcome &o) { first = o; }));
    ASSERT_TRUE(sink.run(QStringLiteral("display version\r\n"), [&](const ScriptOutcome &o) { second = o; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, WaitMs));
    EXPECT_EQ(first->status, ScriptOutcome::TimedOut);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }, WaitMs))
        << h.consoleText().right(1500).toStdString();
    EXPECT_EQ(second->status, ScriptOutcome::Done) << second->reason.toStdString();
    const QString version = second->allText();
    EXPECT_TRUE(version.contains(QStringLiteral("VERSION"))) << version.toStdString();
    EXPECT_FALSE(version.contains(QStringLiteral("H806GPBD"))) << "nothing of the late answer";

    // The break key after the line that got no answer; Enter for the version's choice of options.
    EXPECT_EQ(wire.typed, "display board 0\r\nQ\r\ndisplay version\r\n\r\n") << wire.typed.toStdString();
    const QString console = h.consoleText();
    EXPECT_TRUE(console.contains(olt::ResyncNote.trimmed()));
    EXPECT_LT(console.lastIndexOf(QStringLiteral("H806GPBD")),
              console.lastIndexOf(QStringLiteral("display version")));
    ASSERT_TRUE(h.settle());
}

// "帮助" asked in an interface mode: the OLT keeps the partial command on the line, and the
// console types nothing onto it (no way home: the operator is still typing there). What the
// operator sends next has it erased first.
TEST(ReceivePathE2E, AHelpInAnInterfaceModeKeepsThePartialCommandAsItIs) {
    ConsoleHarness h;
    ASSERT_TRUE(h.startAndLogIn());
    const QString interface = QStringLiteral("MA5680T(config-if-gpon-0/1)#");
    h.typeCommand(QStringLiteral("interface gpon 0/1"));
    ASSERT_TRUE(h.waitForConsole(interface));
    Wire wire(h.sim);

    h.window->console->entry->setPlainText(QStringLiteral("ont delete 0 "));
    h.window->consolePane->helpButton->click();
    ASSERT_TRUE(h.waitForConsole(interface + QStringLiteral("ont delete 0 ")))
        << h.consoleText().right(1500).toStdString();
    EXPECT_EQ(wire.typed, "ont delete 0 ?") << "nothing typed onto the partial command";

    h.typeCommand(QStringLiteral("quit"));
    ASSERT_TRUE(h.settle()) << h.consoleText().right(1500).toStdString();
    EXPECT_EQ(wire.typed, QByteArray("ont delete 0 ?") + QByteArray(13, '\b') + "quit\r\n")
        << wire.typed.toPercentEncoding().toStdString();
    const QString after = h.consoleText().mid(h.consumed);
    EXPECT_FALSE(after.contains(QStringLiteral("%"))) << after.toStdString();
}

// The automatic registration's ticks while the OLT is slow to answer: one query waits, not one
// per tick.
TEST(ReceivePathE2E, TicksWhileTheOltStallsQueueOneQuery) {
    ConsoleHarness h;
    ASSERT_TRUE(h.startAndLogIn());
    Wire wire(h.sim);
    OltSession &session = h.window->session;
    int ticks = 0;
    QObject::connect(&session.autoRegisterTimer, &QTimer::timeout, &wire.scope, [&] { ++ticks; });
    ASSERT_EQ(h.sim.command(QStringLiteral("fault hold 3000")), "ok");
    session.setAutoRegisterInterval(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 10; }, WaitMs));
    session.setAutoRegisterInterval(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.connection.runner().busy(); }, WaitMs));
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(wire.typed.count("display ont autofind all"), 1) << wire.typed.toStdString();
}
