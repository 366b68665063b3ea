// The script runner against a CLI played by the test: what it writes, when, and how each script
// ends, for questions, time-outs, breaks, the connection's own lines, board errors and help.
#include "olt/ScriptRunner.h"
#include "common/OpResult.h"
#include "olt/OltTexts.h"

#include "common/Gbk.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tw;

namespace {

QByteArray gbk(const char *utf8) {
    return toGbk(QString::fromUtf8(utf8));
}

const QByteArray Config = "\r\nMA5680T(config)#";
const QByteArray Interface = "\r\nMA5680T(config-if-gpon-0/1)#";

// The runner and the CLI's side of the wire, as the test plays it.
struct Cli {
    QList<QByteArray> writes;
    QStringList notes;
    QList<ScriptOutcome> outcomes;
    ScriptRunner runner{[this](const QByteArray &bytes) {
        writes << bytes;
        return true;
    }};

    explicit Cli(const QByteArray &prompt = Config) {
        QObject::connect(&runner, &ScriptRunner::consoleNote, [this](const QString &n) { notes << n; });
        runner.setReady(true);
        say(prompt);
    }
    void say(const QByteArray &bytes) { runner.received(bytes); }
    void run(const QString &script, RunOptions options = {}) {
        ScriptDone done = [this](const ScriptOutcome &o) { outcomes << o; };
        runner.run(script, std::move(done), options);
    }
    bool waitOutcomes(qsizetype n, int ms = 5000) {
        return QTest::qWaitFor([&] { return outcomes.size() >= n; }, ms);
    }
    bool waitWrites(qsizetype n, int ms = 5000) {
        return QTest::qWaitFor([&] { return writes.size() >= n; }, ms);
    }
};

} // namespace

// A question is answered by the script's next line; one the script has no line for gets Enter, so
// that the CLI comes back to its prompt, and the script fails with the question as the OLT asked
// it: what it asked about was not done. A "{ <cr>|… }" choice is no such question.
TEST(ScriptRunner, QuestionsAreAnsweredAndAnUnscriptedOneFailsTheScript) {
    struct Exchange {
        QByteArray write, reply;
    };
    struct Case {
        const char *name;
        QString script;
        QList<Exchange> exchanges;
        ScriptOutcome::Status status;
        QString reason;
    } cases[] = {
        {"a yes/no question with no line for it",
         QStringLiteral("board reset 0/1\r\n"),
         {{"board reset 0/1\r\n", "board reset 0/1\r\n  Are you sure to reset the board? (y/n)[n]:"},
          {"\r\n", "\r\n" + Config}},
         ScriptOutcome::Failed,
         QStringLiteral("Are you sure to reset the board? (y/n)[n]:")},
        {"a numbered choice with no line for it",
         QStringLiteral("ont confirm 0 ontid 1 sn-auth 48575443A1B2C3D4\r\n"),
         {{"ont confirm 0 ontid 1 sn-auth 48575443A1B2C3D4\r\n",
           gbk("ont confirm 0 ontid 1 sn-auth 48575443A1B2C3D4\r\n  1. 继续\r\n  2. 取消\r\n  请选择 "
               "(1-2)[2]:")},
          {"\r\n", "\r\n" + Config}},
         ScriptOutcome::Failed,
         QStringLiteral("请选择 (1-2)[2]:")},
        {"a yes/no question the script answers",
         QStringLiteral("board reset 0/1\r\ny\r\n"),
         {{"board reset 0/1\r\n", "board reset 0/1\r\n  Are you sure to reset the board? (y/n)[n]:"},
          {"y\r\n", "y\r\n  Resetting the board" + Config}},
         ScriptOutcome::Done,
         {}},
        {"a choice of options at the script's end",
         QStringLiteral("display ont info 0 1 0 all\r\n"),
         {{"display ont info 0 1 0 all\r\n", "display ont info 0 1 0 all\r\n{ <cr>||<K> }:"},
          {"\r\n", "\r\n\r\n  Command:\r\n          display ont info 0 1 0 all\r\n  rows" + Config}},
         ScriptOutcome::Done,
         {}},
        {"a choice of options before another command",
         QStringLiteral("display ont info 0 1 0 all\r\ndisplay board 0\r\n"),
         {{"display ont info 0 1 0 all\r\n", "display ont info 0 1 0 all\r\n{ <cr>||<K> }:"},
          {"\r\n", "\r\n  rows" + Config},
          {"display board 0\r\n", "display board 0\r\n  boards" + Config}},
         ScriptOutcome::Done,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cli cli;
        cli.run(c.script);
        for (qsizetype i = 0; i < c.exchanges.size(); ++i) {
            ASSERT_EQ(cli.writes.size(), i + 1);
            EXPECT_EQ(cli.writes[i], c.exchanges[i].write);
            cli.say(c.exchanges[i].reply);
        }
        ASSERT_EQ(cli.outcomes.size(), 1);
        EXPECT_EQ(cli.outcomes[0].status, c.status);
        EXPECT_EQ(cli.outcomes[0].reason, c.reason);
        EXPECT_EQ(cli.writes.size(), c.exchanges.size());
    }
}

TEST(ScriptRunner, TransfersGetTheLongTimeOut) {
    Cli cli;
    cli.runner.setLineTimeout(100);
    cli.runner.setTransferTimeout(60000);
    for (const char *line :
         {"backup configuration tftp 10.0.0.9 MA5680T.cfg", "load data tftp 10.0.0.9 MA5680T.dat",
          "ont-load info program 5608.bin tftp 10.0.0.9", "active configuration system",
          " backup data tftp 10.0.0.9 MA5680T.dat"})
        EXPECT_EQ(cli.runner.timeoutFor(QString::fromUtf8(line)), 60000) << line;
    for (const char *line : {"display board 0", "y", "display backup", "loader", "active"})
        EXPECT_EQ(cli.runner.timeoutFor(QString::fromUtf8(line)), 100) << line;

    // The answer to the transfer's question belongs to it: the silence of the transfer is no
    // time-out, however much longer than an ordinary line's it lasts.
    cli.run(QStringLiteral("backup data tftp 10.0.0.9 MA5680T.dat\r\ny\r\n"));
    cli.say("backup data tftp 10.0.0.9 MA5680T.dat\r\n  Are you sure to back up the data? (y/n)[n]:");
    ASSERT_EQ(cli.writes.last(), "y\r\n");
    cli.say("y\r\n");
    QTimer::singleShot(600, [&] { cli.say("  Backing up the data succeeded" + Config); });
    ASSERT_TRUE(cli.waitOutcomes(1));
    EXPECT_EQ(cli.outcomes[0].status, ScriptOutcome::Done) << cli.outcomes[0].reason.toStdString();
}

// After a line with no answer the CLI is anywhere: before the next script goes the break key goes,
// the runner waits for the CLI to answer with its prompt (the late answer comes first), brings it
// back to configuration mode from wherever it stopped, and says so.
TEST(ScriptRunner, ATimedOutLineIsFollowedByAResyncBeforeTheNextScript) {
    struct Case {
        const char *name;
        QByteArray late;        // what comes after the break key, ending at the CLI's prompt
        QList<QByteArray> home; // the lines that bring it back, each answered in turn
        QString homeNote;
    } cases[] = {
        {"configuration mode",
         "display board 0\r\n  boards" + Config + "Q\r\n  % Unknown command" + Config,
         {},
         {}},
        {"an interface mode",
         "display board 0\r\n  boards" + Interface + "Q\r\n  % Unknown command" + Interface,
         {"quit\r\n"},
         QStringLiteral("[控制台] 命令行停在了(config-if-gpon-0/1)#，已自动发送 quit 回到配置模式。")},
        {"the privileged prompt",
         "Q\r\n  % Unknown command\r\nMA5680T#",
         {"config\r\n"},
         olt::RestoreConfigurationNote.trimmed()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cli cli;
        cli.runner.setLineTimeout(200);
        cli.run(QStringLiteral("display board 0\r\n"));
        cli.run(QStringLiteral("display version\r\n"));
        ASSERT_TRUE(cli.waitOutcomes(1));
        EXPECT_EQ(cli.outcomes[0].status, ScriptOutcome::TimedOut);
        EXPECT_EQ(cli.outcomes[0].reason, QStringLiteral("display board 0"));
        ASSERT_EQ(cli.writes, (QList<QByteArray>{"display board 0\r\n", "Q\r\n"}));
        EXPECT_EQ(cli.notes, QStringList{olt::ResyncNote});
        EXPECT_TRUE(cli.runner.resyncing());

        cli.say(c.late);
        for (const QByteArray &line : c.home) {
            ASSERT_EQ(cli.writes.last(), line);
            cli.say(line + Config);
        }
        ASSERT_EQ(cli.writes.size(), 3 + c.home.size());
        EXPECT_EQ(cli.writes.last(), "display version\r\n");
        if (!c.homeNote.isEmpty()) {
            ASSERT_EQ(cli.notes.size(), 2);
            EXPECT_EQ(cli.notes[1].trimmed(), c.homeNote);
        }
        cli.say("display version\r\n  VERSION : MA5600V800R018" + Config);
        ASSERT_TRUE(cli.waitOutcomes(2));
        EXPECT_EQ(cli.outcomes[1].status, ScriptOutcome::Done);
    }
}

// A prompt that comes after the line without its echo is no answer to it: the line never reached
// the command line as written. It is not taken as a success.
TEST(ScriptRunner, APromptWithoutTheEchoIsNoSuccess) {
    Cli cli;
    cli.run(QStringLiteral("ont delete 0 1\r\n"));
    cli.say("\r\n  rows of something else" + Config);
    ASSERT_TRUE(cli.waitOutcomes(1));
    EXPECT_EQ(cli.outcomes[0].status, ScriptOutcome::TimedOut);
    ASSERT_TRUE(cli.waitWrites(2));
    EXPECT_EQ(cli.writes[1], "Q\r\n") << "the CLI is brought back to a known prompt";
}

// "中断命令" ends the running script as interrupted by the operator, and the next script waits
// until the CLI answers the break with its prompt. A pager that takes the break gets it there
// instead, and nothing is typed.
TEST(ScriptRunner, ABreakEndsTheRunningScriptAndTheNextWaitsForThePrompt) {
    for (const bool atPager : {false, true}) {
        SCOPED_TRACE(atPager ? "a pager takes it" : "typed");
        Cli cli;
        int pagerBreaks = 0;
        cli.runner.breakAtPager = [&](bool canWait) {
            EXPECT_TRUE(canWait);
            pagerBreaks += atPager;
            return atPager;
        };
        cli.run(QStringLiteral("display ont info 0 all\r\n"));
        cli.say("display ont info 0 all\r\n  rows\r\n");
        EXPECT_EQ(cli.runner.breakOutput(), !atPager);
        ASSERT_EQ(cli.outcomes.size(), 1);
        EXPECT_EQ(cli.outcomes[0].status, ScriptOutcome::Interrupted);
        EXPECT_EQ(cli.outcomes[0].reason, QStringLiteral("已中断"));
        EXPECT_EQ(resultOf(cli.outcomes[0]).status, OpStatus::Interrupted) << "the operator's, not the link's";
        EXPECT_EQ(pagerBreaks, atPager ? 1 : 0);
        EXPECT_EQ(cli.writes.size(), atPager ? 1 : 2);
        if (!atPager) {
            EXPECT_EQ(cli.writes[1], "Q\r\n");
        }

        const qsizetype before = cli.writes.size();
        cli.run(QStringLiteral("display board 0\r\n"));
        EXPECT_EQ(cli.writes.size(), before) << "not while the broken output still comes";
        cli.say("  more rows" + Config + (atPager ? "" : "Q\r\n  % Unknown command" + Config));
        ASSERT_TRUE(cli.waitWrites(before + 1));
        EXPECT_EQ(cli.writes.last(), "display board 0\r\n");
    }
}

// The connection's own lines ("config" at the privileged prompt) never land while a line waits for
// its answer or a question for the script's answer: they go between lines, and the next line
// waits for their prompt.
TEST(ScriptRunner, ForeignLinesGoBetweenPacedLines) {
    Cli cli;
    cli.run(QStringLiteral("board reset 0/1\r\ny\r\ndisplay board 0\r\n"));
    cli.runner.writeForeign(QStringLiteral("config\r\n"), 1);
    ASSERT_EQ(cli.writes, QList<QByteArray>{"board reset 0/1\r\n"});
    cli.say("board reset 0/1\r\n  Are you sure to reset the board? (y/n)[n]:");
    ASSERT_EQ(cli.writes.last(), "y\r\n") << "the question gets the script's answer";
    cli.say("y\r\n  Resetting" + Config);
    ASSERT_EQ(cli.writes.last(), "config\r\n");
    cli.say("config" + Config);
    ASSERT_EQ(cli.writes.last(), "display board 0\r\n");
    EXPECT_EQ(cli.writes.size(), 4);
}

// A board that is not there or not of the kind the command needs: the CLI is sent back to
// configuration mode once the script has ended, when the OLT answered so, not when the words are
// only in the echo of what was typed.
TEST(ScriptRunner, ABoardErrorInTheAnswerSendsTheCliBackToConfigurationOnce) {
    struct Case {
        const char *name;
        QString line;
        QByteArray answer;
        bool back;
    } cases[] = {
        {"wrong board type", QStringLiteral("interface epon 0/1"), gbk("  失败：单板类型错误"), true},
        {"no such board", QStringLiteral("display board 0/8"), gbk("  失败：该板不存在"), true},
        {"no such board, in English", QStringLiteral("display board 0/8"),
         "  Failure: The board does not exist", true},
        {"only in the echo", QString::fromUtf8("ont modify 0 1 desc 该板不存在"), "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cli cli;
        cli.run(c.line + QStringLiteral("\r\n"));
        cli.say(toGbk(c.line) + "\r\n" + c.answer + Config);
        ASSERT_EQ(cli.outcomes.size(), 1);
        if (!c.back) {
            EXPECT_EQ(cli.writes.size(), 1);
            continue;
        }
        ASSERT_EQ(cli.writes.size(), 2);
        EXPECT_EQ(cli.writes[1], "config\r\n");
        cli.say("config" + Config);
        ASSERT_EQ(cli.writes.size(), 3);
        EXPECT_EQ(cli.writes[2], "\r\n");
        cli.say(Config);
        EXPECT_EQ(cli.writes.size(), 3) << "once";
    }
}

// After "帮助" the OLT keeps the partial command on its input line. Asked in an interface mode it
// stays there (no way home is typed onto it); whatever the runner writes next, a script or the
// break key, erases it first, and a script that completes it sends only the rest.
TEST(ScriptRunner, WhatAHelpLeavesOnTheLineIsErasedOrContinued) {
    Cli cli(Interface);
    cli.runner.help(QStringLiteral("ont add 0 "));
    ASSERT_EQ(cli.writes, QList<QByteArray>{"ont add 0 ?"});
    cli.say("ont add 0 ?\r\n  sn-auth  ...\r\n" + Interface.mid(2) + "ont add 0 ");
    EXPECT_FALSE(cli.runner.busy());
    EXPECT_EQ(cli.writes.size(), 1) << "nothing typed onto the held command";

    cli.run(QStringLiteral("display board 0\r\n"));
    ASSERT_EQ(cli.writes.size(), 2);
    EXPECT_EQ(cli.writes[1], QByteArray(10, '\b') + "display board 0\r\n");
    cli.say(QByteArray(10, '\b') + QByteArray(10, ' ') + QByteArray(10, '\b') +
            "display board 0\r\n  boards" + Interface);
    ASSERT_EQ(cli.writes.size(), 3) << "the script goes home";
    EXPECT_EQ(cli.writes[2], "quit\r\n");
    cli.say("quit" + Config);

    cli.runner.help(QStringLiteral("disp"));
    cli.say("disp?\r\n  display\r\n" + Config.mid(2) + "disp");
    EXPECT_TRUE(cli.runner.breakOutput());
    EXPECT_EQ(cli.writes.last(), "\b\b\b\bQ\r\n");

    Cli again;
    again.runner.help(QStringLiteral("display ont"));
    again.say("display ont?\r\n  info\r\n" + Config.mid(2) + "display ont");
    again.run(QStringLiteral("display ont info 0 1 0 all\r\n"));
    EXPECT_EQ(again.writes.last(), " info 0 1 0 all\r\n");
    again.say(" info 0 1 0 all\r\n  rows" + Config);
    ASSERT_EQ(again.outcomes.size(), 1);
    EXPECT_EQ(again.outcomes[0].status, ScriptOutcome::Done);
}

// A CLI that shows no prompt after the break either: the scripts that wait end as timed out
// instead of waiting for ever, and the next script tries the break again.
TEST(ScriptRunner, ScriptsWaitingForACliThatNeverComesBackEnd) {
    Cli cli;
    cli.runner.setLineTimeout(100);
    cli.runner.setResyncTimeout(300);
    cli.run(QStringLiteral("display board 0\r\n"));
    cli.run(QStringLiteral("display version\r\n"));
    ASSERT_TRUE(cli.waitOutcomes(2));
    EXPECT_EQ(cli.outcomes[0].status, ScriptOutcome::TimedOut);
    EXPECT_EQ(cli.outcomes[1].status, ScriptOutcome::TimedOut);
    EXPECT_EQ(cli.outcomes[1].reason, olt::NoPromptReason);
    EXPECT_EQ(cli.writes, (QList<QByteArray>{"display board 0\r\n", "Q\r\n"}));

    cli.run(QStringLiteral("display version\r\n"));
    ASSERT_EQ(cli.writes.size(), 3);
    EXPECT_EQ(cli.writes[2], "Q\r\n");
    cli.say("Q\r\n  % Unknown command" + Config);
    ASSERT_TRUE(cli.waitWrites(4));
    EXPECT_EQ(cli.writes[3], "display version\r\n");
}
