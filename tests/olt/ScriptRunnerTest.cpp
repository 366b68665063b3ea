// The script runner against a CLI played by the test: what it writes, when, and how each script
// ends.
#include "olt/ScriptRunner.h"

#include "common/Gbk.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

QByteArray gbk(const char *utf8) {
    return toGbk(QString::fromUtf8(utf8));
}

const QByteArray Config = "\r\nMA5680T(config)#";

// The runner and the CLI's side of the wire, as the test plays it.
struct Cli {
    QList<QByteArray> writes;
    QList<ScriptOutcome> outcomes;
    ScriptRunner runner{[this](const QByteArray &bytes) {
        writes << bytes;
        return true;
    }};

    explicit Cli(const QByteArray &prompt = Config) {
        runner.setReady(true);
        say(prompt);
    }
    void say(const QByteArray &bytes) { runner.received(bytes); }
    void run(const QString &script, RunOptions options = {}) {
        ScriptDone done = [this](const ScriptOutcome &o) { outcomes << o; };
        runner.run(script, std::move(done), options);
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
