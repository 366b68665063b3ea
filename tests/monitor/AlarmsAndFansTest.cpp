/*
 * Checks alarm viewing and clearing and the fan controls against a PageFlow, whose operator
 * answers and sink writes the tests record. Viewing sends its listing at once, while clearing asks
 * a question first and sends only after a yes. Each fan control wraps its one command in an
 * "interface emu 0" … "quit" script. A sink that is not connected gets the not-connected notice
 * instead. Held runs let the test answer later, so that OLT refusals are checked in the box text.
 */
#include "monitor/AlarmsAndFans.h"
#include "Flow.h"
#include "common/InputCheck.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

// The first clear is declined, so it returns false and writes nothing. The writes therefore hold
// only the view listing and the one accepted clear. Viewing asks no question, so both boxes are
// the clear questions.
TEST(Alarms, ViewAtOnceClearOnlyAfterTheQuestion) {
    PageFlow f;
    EXPECT_TRUE(viewAlarms(f.context));
    f.op.answer(false);
    EXPECT_FALSE(clearAlarms(f.context));
    f.op.answer(true);
    EXPECT_TRUE(clearAlarms(f.context));
    EXPECT_EQ(f.writes(), (QStringList{"display alarm active all detail\r\n", "alarm active clear all\r\n"}));
    ASSERT_EQ(f.op.boxes.size(), 2);
    EXPECT_EQ(f.op.boxes[0].text, ClearAlarmsQuestion);
    EXPECT_EQ(f.op.boxes[0].icon, BoxIcon::Question);
}

// The writes are compared string for string, in call order. Any change to a command's spacing or
// wording, or to the emu wrapper, fails this list.
TEST(Fans, EveryControlSendsItsEmuScript) {
    const QString emu = QStringLiteral("interface emu 0\r\n");
    const QString quit = QStringLiteral("quit\r\n");
    PageFlow f;
    EXPECT_TRUE(setFanSpeedMode(f.context, 0));
    EXPECT_TRUE(setFanSpeedMode(f.context, 1));
    // Only 0 (emu) and 1 (mainboard) are modes: -1 returns false and adds no write.
    EXPECT_FALSE(setFanSpeedMode(f.context, -1));
    EXPECT_TRUE(setFanSpeedLevel(f.context, 3));
    // false sends "forbid" and true sends "permit", and each entry of FanAlarms has its own
    // alarmset keyword.
    EXPECT_TRUE(setFanAlarm(f.context, FanAlarms[2], false));
    EXPECT_TRUE(setFanAlarm(f.context, FanAlarms[2], true));
    EXPECT_TRUE(setFanAlarm(f.context, FanAlarms[0], true));
    EXPECT_TRUE(setFanAlarm(f.context, FanAlarms[1], false));
    // Index 3 returns false and writes nothing, so exactly four alarmset scripts appear below.
    EXPECT_FALSE(setFanAlarm(f.context, FanAlarms[3], true)) << "no mask command for a power fault";
    for (const FanDisplay &d : FanButtons)
        EXPECT_TRUE(runFanButton(f.context, d));
    EXPECT_EQ(f.writes(), (QStringList{
                              emu + "fan speed mode auto emu\r\n" + quit,
                              emu + "fan speed mode auto mainboard\r\n" + quit,
                              emu + "fan speed adjust 3\r\n" + quit,
                              emu + "fan alarmset block forbid\r\n" + quit,
                              emu + "fan alarmset block permit\r\n" + quit,
                              emu + "fan alarmset read-tem-fault permit\r\n" + quit,
                              emu + "fan alarmset tem-high forbid\r\n" + quit,
                              emu + "reset\r\ny\r\n" + quit,
                              emu + "display fan environment info\r\n" + quit,
                              emu + "display version\r\n" + quit,
                              emu + "display fan alarm\r\n" + quit,
                              emu + "display  fan  speed mode\r\n" + quit,
                              emu + "display fan system parameter\r\n" + quit,
                          }));
    // None of the fan controls asks a question or shows a box when the run succeeds.
    EXPECT_TRUE(f.op.boxes.isEmpty());

    // A second flow with a disconnected sink: the call returns false and only the notice is shown.
    PageFlow lost;
    lost.sink.connected = false;
    EXPECT_FALSE(setFanAlarm(lost.context, FanAlarms[0], true));
    EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
}

// Clearing alarms and the fan settings are told from the OLT's answer: a refusal in its words.
TEST(Alarms, ARefusedClearIsTold) {
    // Runs stay pending until sink.answer, so the test can see what is told before and after the
    // OLT replies.
    PageFlow f;
    f.sink.holdRuns = true;
    f.op.answer(true);
    ASSERT_TRUE(clearAlarms(f.context));
    EXPECT_EQ(f.op.boxes.size(), 1) << "nothing told before the answer";
    // The refusal line comes back with its leading spaces and CRLF trimmed, after the
    // "命令未完成：OLT拒绝：" prefix.
    f.sink.answer({{QStringLiteral("alarm active clear"), QStringLiteral("  Failure: There is no alarm in the system\r\n")}});
    EXPECT_EQ(f.lastBox(), QStringLiteral("命令未完成：OLT拒绝：Failure: There is no alarm in the system"));

    ASSERT_TRUE(setFanSpeedLevel(f.context, 3));
    // Here the refusal comes at the script's first line, the emu interface, rather than at the fan
    // command.
    f.sink.answer({{QStringLiteral("interface emu"), QStringLiteral("  Failure: The EMU does not exist\r\n")}});
    EXPECT_TRUE(f.lastBox().startsWith(QStringLiteral("命令未完成：")));
    EXPECT_TRUE(f.lastBox().contains(QStringLiteral("Failure: The EMU does not exist"))) << f.lastBox().toStdString();
    ASSERT_TRUE(setFanSpeedLevel(f.context, 3));
    // An answer with no text ends the run cleanly. The box count stays at the question plus the
    // two refusals.
    f.sink.answer();
    EXPECT_EQ(f.op.boxes.size(), 3) << "nothing more when done";
}
