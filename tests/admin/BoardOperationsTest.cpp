/*
 * Tests runBoardAction and confirmAllBoards through PageFlow. Queued answers stand in for the
 * operator, and each case's question box, writes and log line are compared. Cases cover each
 * action's script, a No, a malformed or out-of-range board, a disconnected sink, and an OLT that
 * refuses one command or some of the auto-find ports.
 */
#include "admin/BoardOperations.h"
#include "Flow.h"
#include "common/InputCheck.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

TEST(BoardOperations, EachGroupAsksSendsAndLogs) {
    // The expected auto-find script: interface mode of the board, one enable line for each of
    // ports 0 to 15, then a blank line and quit, all as one write.
    QString autoFind = QStringLiteral("interface epon 0/2\r\n");
    for (int n = 0; n < 16; ++n)
        autoFind += QStringLiteral("port %1 ont-auto-find enable\r\n").arg(n);
    autoFind += QStringLiteral("\r\nquit\r\n");
    const struct {
        BoardAction action;
        const char *board;
        std::vector<Answer> answers;
        const char *question;
        QStringList writes;
        const char *log; // nullptr: nothing logged
    } cases[] = {
        {BoardAction::Confirm,
         "0/2",
         {Y},
         "确实要确认该单板？",
         {"board confirm 0/2\r\n"},
         "   业务板确认0/2"},
        {BoardAction::PowerOff,
         "0/2",
         {Y},
         "该单板有业务正在运行, 关断电源会导致单板业务中断,确定要关断单板吗？",
         {"board power-off 0/2\r\ny\r\n"},
         "   业务板断电0/2"},
        {BoardAction::Delete,
         "0/2",
         {Y},
         "确实要删除该单板？",
         {"board delete 0/2\r\ny\r\n"},
         "   业务板删除0/2"},
        {BoardAction::PowerOn,
         "0/2",
         {Y},
         "确实要将该单板上电？",
         {"board power-on 0/2\r\n"},
         "   业务板上电0/2"},
        {BoardAction::Reset,
         "0/2",
         {Y},
         "确实要复位单板？",
         {"board reset 0/2\r\ny\r\n"},
         "   业务板复位0/2"},
        {BoardAction::AutoFind,
         "0/2",
         {Y, N},
         "确实要开启业务板所有端口发现吗？",
         {autoFind},
         "   开启0/2业务板所有端口发现！"},
        // No at the question, a pasted line break, and a board the interface line cannot take.
        {BoardAction::Delete, "0/2", {N}, "确实要删除该单板？", {}, nullptr},
        {BoardAction::AutoFind, "0/2", {N}, "确实要开启业务板所有端口发现吗？", {}, nullptr},
        {BoardAction::Reset, "0/2\r\nreboot system", {}, nullptr, {}, nullptr},
        {BoardAction::AutoFind, "0/", {}, nullptr, {}, nullptr},
        {BoardAction::AutoFind, "", {}, nullptr, {}, nullptr},
        // Every board command takes a frame/slot in the CLI's ranges.
        {BoardAction::Confirm, "", {}, nullptr, {}, nullptr},
        {BoardAction::PowerOff, "0/23", {}, nullptr, {}, nullptr},
    };
    // The return must be true exactly when writes are expected; a refused board or a No gives
    // false with nothing sent.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.action) << " board " << c.board << " answers " << c.answers.size());
        PageFlow f;
        f.op.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(runBoardAction(f.context, c.action, QString::fromUtf8(c.board)), !c.writes.isEmpty());
        // Every queued answer must be taken. AutoFind answered Y also takes the N, so it asks a
        // second time, while a No at its first question ends it there.
        EXPECT_TRUE(f.op.answers.empty());
        EXPECT_EQ(f.writes(), c.writes);
        if (c.question) {
            // value(0) yields an empty box rather than failing when no box was shown, so a missing
            // question shows up as a text mismatch.
            EXPECT_EQ(f.op.boxes.value(0).text, QString::fromUtf8(c.question));
            EXPECT_EQ(f.op.boxes.value(0).icon, BoxIcon::Question);
        } else {
            ASSERT_EQ(f.op.boxes.size(), 1) << "refused with a notice, before any question";
            EXPECT_EQ(f.op.boxes[0].kind, Box::Notice);
        }
        EXPECT_EQ(f.logText(),
                  c.log ? QStringLiteral("09:00:00") + QString::fromUtf8(c.log) + QStringLiteral("\r\n")
                        : QString());
    }
}

// "board confirm 0" for the whole frame goes out with no question and no log line.
TEST(BoardOperations, ConfirmAllAndLostWrites) {
    PageFlow f;
    EXPECT_TRUE(confirmAllBoards(f.context));
    EXPECT_EQ(f.writes(), QStringList{"board confirm 0\r\n"});
    EXPECT_TRUE(f.op.boxes.isEmpty());
    EXPECT_EQ(f.logText(), QString());

    // For each group in BoardGroups, a disconnected sink ends the action with the not-connected
    // notice as the last box, and nothing is logged.
    for (const BoardGroup &g : BoardGroups) {
        PageFlow lost;
        lost.sink.connected = false;
        lost.op.agreeWith = QString();
        EXPECT_FALSE(runBoardAction(lost.context, g.action, QStringLiteral("0/2")));
        EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
        EXPECT_EQ(lost.logText(), QString()) << "nothing logged as done";
    }
    PageFlow lost;
    lost.sink.connected = false;
    EXPECT_FALSE(confirmAllBoards(lost.context));
    EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
}

// What the OLT answered is what is told: a refused board command in its words (and its "y" is
// not left for a question it never asked), a board whose ports took the switch in part as partly
// done naming the ports refused.
TEST(BoardOperations, RefusalsAndPortsLeftUndoneAreTold) {
    PageFlow f;
    f.sink.holdRuns = true;
    f.op.answer(true);
    ASSERT_TRUE(runBoardAction(f.context, BoardAction::PowerOff, QStringLiteral("0/2")));
    // The held run shows the options it was sent with: power-off runs with stopAtFailure set.
    EXPECT_TRUE(f.sink.held.front().options.stopAtFailure);
    EXPECT_EQ(f.logText(), QString()) << "nothing logged before the answer";
    // The reply is keyed by the start of the refused line. The box is a warning carrying the OLT's
    // words, and the log line marks the power-off as unfinished, with the same words in brackets.
    f.sink.answer({{QStringLiteral("board power-off"), QStringLiteral("  Failure: The board does not exist\r\n")}});
    EXPECT_EQ(f.lastBox(), QStringLiteral("命令未完成：OLT拒绝：Failure: The board does not exist"));
    EXPECT_EQ(f.op.boxes.last().icon, BoxIcon::Warning);
    EXPECT_EQ(f.logText(),
              QStringLiteral("09:00:00   未完成：业务板断电0/2（OLT拒绝：Failure: The board does not exist）\r\n"));

    PageFlow ports;
    ports.sink.holdRuns = true;
    // Two answers, since the auto-find asks twice.
    ports.op.answers = {Y, N};
    ASSERT_TRUE(runBoardAction(ports.context, BoardAction::AutoFind, QStringLiteral("0/2")));
    QList<std::pair<QString, QString>> answers;
    // Ports 8 to 15 are refused and 0 to 7 are accepted, so the result is partial. The box names
    // port 8's line as the first unfinished one, and the log names port 15 but not port 7.
    for (int n = 8; n <= 15; ++n)
        answers.append({QStringLiteral("port %1 ").arg(n), QStringLiteral("  Failure: The port does not exist\r\n")});
    ports.sink.answer(answers);
    EXPECT_TRUE(ports.lastBox().startsWith(QStringLiteral("命令未完成：部分完成：Failure: The port does not exist；"
                                                          "未完成：port 8 ont-auto-find enable：")))
        << ports.lastBox().toStdString();
    EXPECT_TRUE(ports.logText().contains(QStringLiteral("未完成：开启0/2业务板所有端口发现！（部分完成：")));
    EXPECT_TRUE(ports.logText().contains(QStringLiteral("port 15 ont-auto-find enable")));
    EXPECT_FALSE(ports.logText().contains(QStringLiteral("port 7 ont-auto-find enable")));
}
