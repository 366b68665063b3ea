// Answers as the OLT prints them, in both CLI languages, and what they say of the command; and the
// result an operation's script comes to.
#include "common/AnswerClass.h"
#include "common/OpResult.h"
#include "TestDoubles.h"

#include <gtest/gtest.h>

using namespace tw;

// Each case pairs an answer with the kind it must classify as and the line that decides it. The
// cases exercise these rules: a tally of n with n successes is Ok, fewer but some successes is
// Partial, zero successes of a nonzero count is Failed, and a count of zero is Ok. Full-width
// colons read like ASCII ones, and a tally outweighs failure lines after it.
TEST(AnswerClass, AnswersInBothLanguagesReadAsTheOltMeantThem) {
    const struct {
        const char *name;
        const char16_t *answer;
        AnswerClass::Kind kind;
        const char16_t *text; // the line that says so
    } cases[] = {
        {"plain success", u"\r\n", AnswerClass::Ok, u""},
        {"added, English", u"  Number of ONTs that can be added: 1, success: 1\r\n  PortID :6, ONTID :2\r\n",
         AnswerClass::Ok, u"Number of ONTs that can be added: 1, success: 1"},
        {"added, Chinese", u"  可以增加的ONT数目: 1, 成功: 1\r\n  端口号 :6, ONT号 :2\r\n", AnswerClass::Ok,
         u"可以增加的ONT数目: 1, 成功: 1"},
        {"tally short, English", u"  Number of ONTs that can be deleted: 8, success: 5\r\n", AnswerClass::Partial,
         u"Number of ONTs that can be deleted: 8, success: 5"},
        {"tally short, Chinese", u"  可以删除的ONT数目: 8, 成功: 5\r\n", AnswerClass::Partial,
         u"可以删除的ONT数目: 8, 成功: 5"},
        {"tally with full-width colons", u"  可以操作的ONT数目：4，成功：0\r\n", AnswerClass::Failed,
         u"可以操作的ONT数目：4，成功：0"},
        {"nothing done of a tally, with the reason", u"  Number of ONTs that can be operated: 3, success: 0\r\n"
                                                     u"  Failure: The ONT is not online\r\n",
         AnswerClass::Failed, u"Failure: The ONT is not online"},
        {"a tally outweighs the failures of the rest",
         u"  The total of ONTs: 3, success: 2, failure: 1\r\n  Failure: ONT 4 is offline\r\n", AnswerClass::Partial,
         u"The total of ONTs: 3, success: 2, failure: 1"},
        {"a loading's tally, Chinese", u"  ONT总数：8，成功：5，失败：3\r\n", AnswerClass::Partial,
         u"ONT总数：8，成功：5，失败：3"},
        {"a loading's tally, all done", u"  ONT总数：8，成功：8，失败：0\r\n", AnswerClass::Ok, u"ONT总数：8，成功：8，失败：0"},
        {"empty tally", u"  Number of ONTs that can be operated: 0, success: 0\r\n", AnswerClass::Ok,
         u"Number of ONTs that can be operated: 0, success: 0"},
        {"failure, English", u"  Failure: SN already exists\r\n", AnswerClass::Failed, u"Failure: SN already exists"},
        {"failure, Chinese", u"  失败：SN已经存在\r\n", AnswerClass::Failed, u"失败：SN已经存在"},
        {"parameter error with its caret", u"                   ^\r\n  % Parameter error, the error locates at '^'\r\n",
         AnswerClass::Failed, u"% Parameter error, the error locates at '^'"},
        {"unknown command, Chinese", u"  % 未知命令，错误定位在'^'所在位置\r\n", AnswerClass::Failed,
         u"% 未知命令，错误定位在'^'所在位置"},
        {"no such profile", u"  DBA模板不存在\r\n", AnswerClass::Failed, u"DBA模板不存在"},
        {"success words inside an error", u"  Failure: The ONT was added successfully before\r\n",
         AnswerClass::Failed, u"Failure: The ONT was added successfully before"},
        {"an alarm notice in the middle of a success",
         u"\r\n  ! ALARM MAJOR 2026-12-12 10:00:00\r\n  ALARM NAME :The ONT is offline (LOS)\r\n"
         u"  PARAMETERS :FrameID: 0, SlotID: 1, PortID: 0, ONT ID: 3, 失败\r\n\r\n"
         u"  Number of ONTs that can be operated: 1, success: 1\r\n",
         AnswerClass::Ok, u"Number of ONTs that can be operated: 1, success: 1"},
        {"an event notice in Chinese, then a refusal",
         u"\r\n  ! 事件 重要 2026-12-12 10:00:00\r\n  事件名称 :ONT掉电下线\r\n  事件参数 :错误\r\n\r\n"
         u"  失败：ONT不在线\r\n",
         AnswerClass::Failed, u"失败：ONT不在线"},
        {"the command repeated after its question holds the operator's words",
         u"\r\n  Command:\r\n          ont add 0 1 loid-auth 失败 desc \"错误\"\r\n"
         u"  Number of ONTs that can be added: 1, success: 1\r\n",
         AnswerClass::Ok, u"Number of ONTs that can be added: 1, success: 1"},
        {"a listing's rows are not read for failures",
         u"  F/S/P   ONT  SN\r\n  ----\r\n  0/1/0  1  A\r\n  0/1/0  2  B\r\n  0/1/0  3  C\r\n"
         u"  0/1/0  4  D\r\n  0/1/0  5  E 失败\r\n",
         AnswerClass::Ok, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Besides the tally, the later cases show that alarm and event notices, the command echoed
        // after a prompt, and rows of a listing are skipped, even when they hold a failure word.
        const AnswerClass got = classifyAnswer(QString::fromUtf16(c.answer));
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.text, QString::fromUtf16(c.text));
    }
}

// resultOf turns a ScriptOutcome into an OpStatus with the OLT's text and the steps done.
// outcomeOf builds the outcome from a script, replies keyed by the line they answer, and an
// optional ending.
TEST(OpResult, AScriptsOutcomeSaysWhatWasDoneAndWhatWasNot) {
    using test::outcomeOf;
    // Enters the port, deletes every ONT, confirms with "y" and quits.
    const QString deletePort = QStringLiteral("interface gpon 0/1\r\nont delete 0 all\r\ny\r\nquit\r\n");
    // An empty oltText or done list means that field is not checked for the case. When every line
    // is answered, done lists only "ont delete 0 all", not the interface, confirmation or quit
    // lines.
    const struct {
        const char *name;
        ScriptOutcome outcome;
        OpStatus status;
        QString oltText;
        QStringList done;
    } cases[] = {
        {"every line answered", outcomeOf(deletePort, {}), OpStatus::Done, {}, {QStringLiteral("ont delete 0 all")}},
        {"a tally of 5 of 8",
         outcomeOf(deletePort, {{QStringLiteral("y"), QStringLiteral("  Number of ONTs that can be deleted: 8, success: 5\r\n")}}),
         OpStatus::Partial, QStringLiteral("Number of ONTs that can be deleted: 8, success: 5"), {}},
        {"refused",
         outcomeOf(QStringLiteral("system switch-over\r\ny\r\n"),
                   {{QStringLiteral("y"), QStringLiteral("  Failure: The standby board is not ready\r\n")}}),
         OpStatus::Refused, QStringLiteral("Failure: The standby board is not ready"), {}},
        {"independent steps, the second refused",
         outcomeOf(QStringLiteral("service-port vlan 100 gpon 0/1/0 ont 1 gemport 1\r\n"
                                  "service-port vlan 100 gpon 0/1/0 ont 2 gemport 1\r\n"),
                   {{QStringLiteral("service-port vlan 100 gpon 0/1/0 ont 2"), QStringLiteral("  失败：业务虚端口已经存在\r\n")}}),
         OpStatus::Partial, QStringLiteral("失败：业务虚端口已经存在"),
         {QStringLiteral("service-port vlan 100 gpon 0/1/0 ont 1 gemport 1")}},
        {"the link went", outcomeOf(deletePort, {}, ScriptOutcome::Interrupted), OpStatus::LinkLost, {}, {}},
        {"no answer", outcomeOf(deletePort, {}, ScriptOutcome::TimedOut), OpStatus::TimedOut, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = resultOf(c.outcome);
        EXPECT_EQ(r.status, c.status);
        if (!c.oltText.isEmpty()) {
            EXPECT_EQ(r.oltText, c.oltText);
        }
        if (!c.done.isEmpty()) {
            EXPECT_EQ(r.done, c.done);
        }
    }

    // The same interrupted outcome, marked as broken off by the operator, reports Interrupted
    // rather than LinkLost.
    ScriptOutcome broken = outcomeOf(deletePort, {}, ScriptOutcome::Interrupted);
    broken.byOperator = true;
    EXPECT_EQ(resultOf(broken).status, OpStatus::Interrupted);
}
