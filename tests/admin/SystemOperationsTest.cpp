/*
 * Tests the system-level admin operations: runSystemAction, renameSystem, setIdleTimeout and the
 * two autosave switches, plus runOperation called with no window. Each case runs in a PageFlow,
 * whose scripted operator answers the questions and whose sink records every write. Checks cover
 * the confirmation box, the exact script sent, the timestamped log line and any closing notice.
 * Most operations are then rerun with the sink disconnected, to show the operator is told only
 * once and nothing is logged or stored. The last test holds the sink's replies, so the OLT's
 * answer arrives after the send and decides what the operator is told.
 */
#include "admin/SystemOperations.h"
#include "Flow.h"
#include "common/InputCheck.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

TEST(SystemOperations, QuestionsScriptsLogsAndNotices) {
    // The field ok is the operator's reply to the OK/Cancel question. A null script means nothing
    // may be sent and runSystemAction must return false. A null log or notice means no log line
    // and no second box, as in the Save case, which sends but neither logs nor notifies.
    const struct {
        SystemAction action;
        bool ok;
        const char *question;
        BoxIcon icon;
        const char *script;
        const char *log;
        const char *notice;
    } cases[] = {
        {SystemAction::EraseDatabase, true,
         "该命令将清除主板已经加载或保存的数据, 请注意备份系统配置数据\r\n确实要擦除主板数据库？",
         BoxIcon::Information, "erase flash data active\r\ny\r\n", "   手动复位OLT系统！",
         "复位成功，请等待重启OLT系统！"},
        {SystemAction::Reboot, true,
         "请检查数据是否完全保存, 复位系统可能导致未保存数据丢失, 确实要复位系统？", BoxIcon::Information,
         "reboot system\r\ny\r\n", "   手动重启OLT系统！", "重启成功，请等待系统启动！"},
        {SystemAction::SwitchOver, true, "确实要将主控倒换？", BoxIcon::Question,
         "system switch-over\r\ny\r\n", "   OLT主备倒换！", "命令已发送，主备倒换成功！"},
        {SystemAction::Save, true, "确实要将配置文件及数据库文件写入OLT？", BoxIcon::Question, "save\r\n\r\n",
         nullptr, nullptr},
        {SystemAction::Reboot, false,
         "请检查数据是否完全保存, 复位系统可能导致未保存数据丢失, 确实要复位系统？", BoxIcon::Information,
         nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question);
        PageFlow f;
        // Preloads the reply to the question, so the outcome depends only on ok and the connected
        // sink.
        f.op.answer(c.ok);
        // The return value is expected true exactly when a script is expected. The cancelled
        // Reboot case therefore expects false.
        EXPECT_EQ(runSystemAction(f.context, c.action), c.script != nullptr);
        ASSERT_GE(f.op.boxes.size(), 1);
        EXPECT_EQ(f.op.boxes[0].kind, Box::OkCancel);
        EXPECT_EQ(f.op.boxes[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(f.op.boxes[0].icon, c.icon);
        EXPECT_EQ(f.op.boxes[0].title, QStringLiteral("信息："));
        // The whole script must go out as a single write, including the "y" that confirms the
        // OLT's own prompt, e.g. "reboot system\r\ny\r\n".
        EXPECT_EQ(f.writes(), c.script ? QStringList{QString::fromUtf8(c.script)} : QStringList());
        // The expected log text begins with the fixed time 09:00:00, then the log text and a CRLF.
        // It is empty when no log is expected.
        EXPECT_EQ(f.logText(),
                  c.log ? QStringLiteral("09:00:00") + QString::fromUtf8(c.log) + QStringLiteral("\r\n")
                        : QString());
        // One box when only the question appears (Save, cancelled Reboot), two when a notice
        // follows.
        EXPECT_EQ(f.op.boxes.size(), c.notice ? 2 : 1);
        if (c.notice) {
            EXPECT_EQ(f.lastBox(), QString::fromUtf8(c.notice));
        }

        // Not connected: told once; "复位成功"/"重启成功"/"主备倒换成功" and the log never appear.
        PageFlow lost;
        lost.sink.connected = false;
        // Answers yes here, so the false return can only come from the disconnected sink.
        lost.op.answer(true);
        EXPECT_FALSE(runSystemAction(lost.context, c.action));
        EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
        // Two boxes: the question is still asked first, then a single not-connected notice.
        EXPECT_EQ(lost.op.boxes.size(), 2);
        EXPECT_EQ(lost.logText(), QString());
    }
}

TEST(SystemOperations, RenameAndIdleTimeout) {
    PageFlow f;
    f.op.answer(true);
    // A confirmed rename shows the name inside the question, sends "sysname" plus the name, and
    // logs the new name.
    EXPECT_TRUE(renameSystem(f.context, QStringLiteral("OLT-东区")));
    EXPECT_EQ(f.op.boxes[0].text, QStringLiteral("确实要将系统更名为：OLT-东区"));
    EXPECT_EQ(f.writes(), QStringList{"sysname OLT-东区\r\n\r\n"});
    EXPECT_EQ(f.logText(), QStringLiteral("09:00:00   系统更名为：OLT-东区\r\n"));

    // A name that is not one word, or holds a line break, never reaches the question.
    for (const char *bad : {"two words", "say\"x", "a\nb"}) {
        PageFlow g;
        // A bad name gives exactly one Notice box and no write, so the OK/Cancel question is never
        // reached.
        EXPECT_FALSE(renameSystem(g.context, QString::fromUtf8(bad))) << bad;
        ASSERT_EQ(g.op.boxes.size(), 1) << bad;
        EXPECT_EQ(g.op.boxes[0].kind, Box::Notice);
        EXPECT_TRUE(g.sink.writes.isEmpty());
    }
    PageFlow cancelled;
    cancelled.op.answer(false);
    // Cancelling a valid name returns false and sends nothing.
    EXPECT_FALSE(renameSystem(cancelled.context, QStringLiteral("X")));
    EXPECT_TRUE(cancelled.sink.writes.isEmpty());

    PageFlow idle;
    // The idle timeout is sent with no question and no box at all.
    EXPECT_TRUE(setIdleTimeout(idle.context, QStringLiteral("120")));
    EXPECT_EQ(idle.writes(), QStringList{"idle-timeout 120\r\n"});
    EXPECT_TRUE(idle.op.boxes.isEmpty());
    // A value containing a line break is refused. The same flow is reused, so the write count
    // stays at the one from the call above.
    EXPECT_FALSE(setIdleTimeout(idle.context, QStringLiteral("12\r\n0")));
    EXPECT_EQ(idle.writes().size(), 1);
}

TEST(SystemOperations, AutosaveSwitchesAreStoredOnlyWhenSent) {
    const struct {
        bool timed, on;
        const char *script;
        const char *stored;
    } cases[] = {
        {true, true, "autosave type all\r\nautosave  time 03:00:00\r\nautosave time on\r\n\r\n", "真"},
        {true, false, "autosave time off\r\n\r\n", "假"},
        {false, true,
         "autosave type all\r\nautosave  interval 1440\r\nautosave  interval configuration 1440\r\nautosave "
         "interval "
         "on\r\n\r\n",
         "真"},
        {false, false, "autosave interval off\r\n\r\n", "假"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        // The setting that should change depends on which switch the case drives.
        const Setting &key = c.timed ? settings::TimedSave : settings::IntervalSave;
        // Wraps the call so the identical request can run against both the connected and the
        // disconnected flow.
        const auto apply = [&](PageFlow &f) {
            return c.timed ? setTimedSave(f.context, c.on, QStringLiteral("03:00:00"))
                           : setIntervalSave(f.context, c.on, QStringLiteral("1440"));
        };
        PageFlow f;
        EXPECT_TRUE(apply(f));
        // Switching on sends several setup lines before the "on" line, e.g. type, time, then
        // "autosave time on". Switching off sends only the off line.
        EXPECT_EQ(f.writes(), QStringList{QString::fromUtf8(c.script)});
        EXPECT_EQ(f.settings.read(key), QString::fromUtf8(c.stored));
        EXPECT_TRUE(f.op.boxes.isEmpty());

        PageFlow lost;
        lost.sink.connected = false;
        // Presets the opposite value, so the check below can tell an untouched setting from one
        // that was overwritten.
        lost.settings.writeSwitch(key, !c.on);
        EXPECT_FALSE(apply(lost));
        EXPECT_EQ(lost.settings.read(key), c.on ? QStringLiteral("假") : QStringLiteral("真"))
            << "kept as it was";
        EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
    }
    PageFlow f;
    // A time with an embedded line break is refused before sending, and the setting is never
    // written, so it reads as empty.
    EXPECT_FALSE(setTimedSave(f.context, true, QStringLiteral("03:00\n:00")));
    EXPECT_TRUE(f.sink.writes.isEmpty());
    EXPECT_EQ(f.settings.read(settings::TimedSave), QString());
}

// What the OLT answered is what the operator is told: a refused switch-over or reboot never shows
// its success notice, and a refused autosave switch is not stored.
TEST(SystemOperations, ARefusalIsToldAsARefusal) {
    PageFlow f;
    // With holdRuns set, the OLT's reply is only supplied by sink.answer(). This lets the test
    // look at the state between the send and the reply.
    f.sink.holdRuns = true;
    f.op.answer(true);
    // Returns true once the script is sent, before any answer exists.
    ASSERT_TRUE(runSystemAction(f.context, SystemAction::SwitchOver));
    EXPECT_EQ(f.op.boxes.size(), 1) << "nothing is told before the answer";
    EXPECT_EQ(f.logText(), QString());
    // The reply is keyed by the line it answers ("y"). Its failure line, without the leading
    // blanks and CRLF, becomes the text of the warning box and of the log entry.
    f.sink.answer({{QStringLiteral("y"), QStringLiteral("  Failure: The standby control board is not ready\r\n")}});
    ASSERT_EQ(f.op.boxes.size(), 2);
    EXPECT_EQ(f.op.boxes[1].icon, BoxIcon::Warning);
    EXPECT_EQ(f.op.boxes[1].text,
              QStringLiteral("命令未完成：OLT拒绝：Failure: The standby control board is not ready"));
    EXPECT_EQ(f.logText(), QStringLiteral("09:00:00   未完成：OLT主备倒换！（OLT拒绝：Failure: The standby control "
                                          "board is not ready）\r\n"));

    PageFlow save;
    save.sink.holdRuns = true;
    ASSERT_TRUE(setTimedSave(save.context, true, QStringLiteral("03:00:00")));
    // The key keeps the double space the timed script uses. A parameter error on that line means
    // the switch is not stored.
    save.sink.answer({{QStringLiteral("autosave  time"), QStringLiteral("  % Parameter error\r\n")}});
    EXPECT_EQ(save.settings.read(settings::TimedSave), QString()) << "not stored as applied";

    // The same operation from a request with no window behind it: a destructive one needs its yes.
    OpEnv env{save.sink, save.settings, save.shared};
    OpResult got;
    // Requests a reboot with its last request field false. The expected Invalid result and the
    // unchanged count of one write, left by the autosave call above, show nothing was sent.
    runOperation(env, systemActionSpec(SystemAction::Reboot), {QStringLiteral("system.reboot"), {}, false},
                 [&](const OpResult &r) { got = r; });
    EXPECT_EQ(got.status, OpStatus::Invalid);
    EXPECT_EQ(save.sink.writes.size(), 1);
}
