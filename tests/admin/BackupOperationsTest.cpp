/*
 * Tests the TFTP backup, restore and activate operations through PageFlow. Answers queued on f.op
 * stand for the operator, f.sink records the writes (or is set disconnected, or set to hold runs),
 * and the boxes and log text are compared after each call. The table test covers both directions
 * and both file types; the other tests cover an empty or multi-line address, a lost link, and
 * transfers the OLT answers with a failure.
 */
#include "admin/BackupOperations.h"
#include "Flow.h"
#include "common/InputCheck.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

namespace {
// The exact texts of the OK/Cancel question asked before loading a configuration file or user
// data; the box text is compared with these whole.
const char *const ConfigQuestion = "加载新的配置文件将覆盖原有的配置文件确实需要加载配置文件？";
const char *const DataQuestion = "加载用户配置数据将覆盖原有的用户配置数据回滚功能将被取消, "
                                 "请确认系统已经不需要回滚该操作不可恢复, 确实需要加载数据？";
} // namespace

// Type 0 is the configuration file and type 1 the data file, as the scripts show. Type -1 selects
// nothing and returns false with no box, write or log line. The call must return true exactly when
// a script is expected, so a restore answered No counts as false.
TEST(BackupOperations, BackupAndRestoreOfEachTypeAskSendAndLog) {
    const struct {
        bool restore;
        int type;
        std::vector<Answer> answers;
        const char *question; // nullptr: none asked
        const char *script;   // nullptr: nothing sent
        const char *log;      // nullptr: nothing logged
    } cases[] = {
        {false,
         0,
         {},
         nullptr,
         "backup configuration tftp 10.11.104.1 MA5680T.cfg\r\ny\r\n",
         "   备份OLT配置文件 MA5680T.cfg 成功"},
        {false,
         1,
         {},
         nullptr,
         "backup data tftp 10.11.104.1 MA5680T.dat\r\ny\r\n",
         "   备份OLT数据文件 MA5680T.dat 成功"},
        {true,
         0,
         {Y},
         ConfigQuestion,
         "load configuration tftp 10.11.104.1 MA5680T.cfg all\r\ny\r\n",
         nullptr},
        {true, 1, {Y}, DataQuestion, "load data tftp 10.11.104.1 MA5680T.dat all\r\ny\r\n", nullptr},
        {true, 0, {N}, ConfigQuestion, nullptr, nullptr},
        {true, 1, {N}, DataQuestion, nullptr, nullptr},
        // Nothing selected ends silently.
        {false, -1, {}, nullptr, nullptr, nullptr},
        {true, -1, {}, nullptr, nullptr, nullptr},
    };
    // A fresh PageFlow per case keeps one case's boxes, writes and log out of the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.restore ? "还原 " : "备份 ") << c.type);
        PageFlow f;
        for (const Answer &a : c.answers)
            f.op.answers.push_back(a);
        const BackupFields fields{QStringLiteral("10.11.104.1"), c.type};
        EXPECT_EQ(c.restore ? restoreFromTftp(f.context, fields) : backupToTftp(f.context, fields),
                  c.script != nullptr);
        // Only restores ask; a backup writes at once and logs its success line.
        if (c.question) {
            ASSERT_EQ(f.op.boxes.size(), 1);
            EXPECT_EQ(f.op.boxes[0].kind, Box::OkCancel);
            EXPECT_EQ(f.op.boxes[0].text, QString::fromUtf8(c.question));
            EXPECT_EQ(f.op.boxes[0].icon, BoxIcon::Question);
            EXPECT_EQ(f.op.boxes[0].title, QStringLiteral("信息："));
        } else {
            EXPECT_TRUE(f.op.boxes.isEmpty());
        }
        // The whole script, command and "y" answer together, goes out as one write.
        EXPECT_EQ(f.writes(), c.script ? QStringList{QString::fromUtf8(c.script)} : QStringList());
        // Only successful backups log. The expected line is the flow's time stamp, then the case's
        // text (which starts with its own blanks), then CRLF.
        EXPECT_EQ(f.logText(),
                  c.log ? QStringLiteral("09:00:00") + QString::fromUtf8(c.log) + QStringLiteral("\r\n")
                        : QString());
    }
}

// For both directions, an empty address is refused with a notice that names the needed FTP
// address. An address carrying a line break and a second command is refused with a notice
// mentioning TFTP地址, before any question. In both cases nothing is written.
TEST(BackupOperations, AddressIsNeededAndAddsNoLines) {
    for (const bool restore : {false, true}) {
        PageFlow empty;
        const BackupFields none{QString(), 0};
        EXPECT_FALSE(restore ? restoreFromTftp(empty.context, none) : backupToTftp(empty.context, none));
        ASSERT_EQ(empty.op.boxes.size(), 1);
        EXPECT_EQ(empty.op.boxes[0].kind, Box::Notice);
        EXPECT_EQ(empty.op.boxes[0].text, QStringLiteral("请填写一个与OLT在同网段内可以匿名读写的FTP地址！"));
        EXPECT_EQ(empty.op.boxes[0].icon, BoxIcon::None);
        EXPECT_TRUE(empty.sink.writes.isEmpty());

        PageFlow pasted;
        // A pasted CRLF would otherwise put a second command line on the wire after the address.
        const BackupFields twoLines{QStringLiteral("10.11.104.1\r\nreboot system"), 0};
        EXPECT_FALSE(restore ? restoreFromTftp(pasted.context, twoLines)
                             : backupToTftp(pasted.context, twoLines));
        ASSERT_EQ(pasted.op.boxes.size(), 1) << "refused before the question";
        EXPECT_TRUE(pasted.lastBox().contains(QStringLiteral("TFTP地址")));
        EXPECT_TRUE(pasted.sink.writes.isEmpty());
        EXPECT_EQ(pasted.logText(), QString());
    }
}

// Activate sends its command with the "y" answer and asks nothing.
TEST(BackupOperations, ActivateAndLostWrites) {
    PageFlow f;
    EXPECT_TRUE(activateConfiguration(f.context));
    EXPECT_EQ(f.writes(), QStringList{"active  configuration  system\r\ny\r\n"});
    EXPECT_TRUE(f.op.boxes.isEmpty());

    // Not connected: told once; the backup is not logged as a success.
    PageFlow lost;
    lost.sink.connected = false;
    // Empty BackupFields still give the not-connected notice rather than the address notice, so
    // the connection is checked first.
    EXPECT_FALSE(backupToTftp(lost.context, {}));
    EXPECT_FALSE(activateConfiguration(lost.context));
    lost.op.answer(true);
    EXPECT_FALSE(restoreFromTftp(lost.context, {}));
    // Box 1 is the backup's notice and box 2 activate's. Box 3 is the restore question, answered
    // yes, and box 4 is the restore's notice, so four boxes in all.
    ASSERT_EQ(lost.op.boxes.size(), 4);
    EXPECT_EQ(lost.op.boxes[0].text, NotConnectedNotice);
    EXPECT_EQ(lost.op.boxes[1].text, NotConnectedNotice);
    EXPECT_EQ(lost.op.boxes[3].text, NotConnectedNotice);
    EXPECT_EQ(lost.logText(), QString());
}

// The OLT answers a transfer once the TFTP server has: a failed backup is not logged as a success,
// and what the OLT said of it is kept in the log line and told; a refused restore is told too.
TEST(BackupOperations, AFailedTransferKeepsTheOltsWords) {
    const QString refused = QStringLiteral("  Failure: The TFTP server refused the transfer: Access violation\r\n");
    PageFlow f;
    // holdRuns keeps the run pending until sink.answer supplies the OLT's reply, so the log can be
    // checked while the run is still open.
    f.sink.holdRuns = true;
    ASSERT_TRUE(backupToTftp(f.context, {QStringLiteral("10.11.104.1"), 0}));
    EXPECT_EQ(f.logText(), QString()) << "nothing logged before the answer";
    // The reply pairs the start of the line it answers, here the "y" after the backup command,
    // with the OLT's text. The log line and the box carry that text without its leading blanks and
    // CRLF.
    f.sink.answer({{QStringLiteral("y"), refused}});
    const QString words = QStringLiteral("Failure: The TFTP server refused the transfer: Access violation");
    EXPECT_EQ(f.logText(), QStringLiteral("09:00:00   未完成：备份OLT配置文件 MA5680T.cfg（OLT拒绝：") + words +
                               QStringLiteral("）\r\n"));
    EXPECT_EQ(f.lastBox(), QStringLiteral("命令未完成：OLT拒绝：") + words);

    PageFlow restore;
    restore.sink.holdRuns = true;
    restore.op.answer(true);
    ASSERT_TRUE(restoreFromTftp(restore.context, {QStringLiteral("10.11.104.1"), 1}));
    restore.sink.answer({{QStringLiteral("y"), QStringLiteral("  Failure: The file is empty or invalid\r\n")}});
    EXPECT_EQ(restore.lastBox(), QStringLiteral("命令未完成：OLT拒绝：Failure: The file is empty or invalid"));
    // A restore logs nothing, whether it is refused or succeeds.
    EXPECT_EQ(restore.logText(), QString());
}
