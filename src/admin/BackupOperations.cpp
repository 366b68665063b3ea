/*
 * Builds the backup group's three operations as OpSpecs (backup and restore of a configuration or
 * data file over TFTP, and activation) and the page calls that start them. The two transfer calls
 * first pass checked, which needs a present IPv4 address and a selected type, then start, which
 * finds the spec by name and hands the request to startOperation. The result then comes back
 * through a callback on the same PageContext. The Transfer table per type feeds both paths: the
 * page calls pick it by index, and the spec runners pick it again from the request's type word
 * through typeIndexOf.
 */
#include "admin/BackupOperations.h"

#include "common/ActivityLog.h"
#include "common/InputCheck.h"
#include "common/Operator.h"

#include <functional>
#include <optional>

namespace tw {

namespace {

// The words for one file type: the command prefixes go before the address and file follows it,
// backupLog is written after a backup succeeds, restoreQuestion is asked before a restore.
struct Transfer {
    const char16_t *backupPrefix;
    const char16_t *restorePrefix;
    const char16_t *file; // the name on the TFTP server, after the address
    const char16_t *backupLog;
    const char16_t *restoreQuestion;
};

// Only indexes 0 and 1 give a Transfer; any other, including -1 for no selection, gives nullopt,
// which ends the call without a message.
std::optional<Transfer> transferOf(int typeIndex) {
    switch (typeIndex) {
    case int(BackupType::Configuration):
        return Transfer{u"backup configuration tftp ", u"load configuration tftp ", u" MA5680T.cfg",
                        u"   备份OLT配置文件 MA5680T.cfg 成功",
                        u"加载新的配置文件将覆盖原有的配置文件确实需要加载配置文件？"};
    case int(BackupType::Database):
        return Transfer{u"backup data tftp ", u"load data tftp ", u" MA5680T.dat",
                        u"   备份OLT数据文件 MA5680T.dat 成功",
                        u"加载用户配置数据将覆盖原有的用户配置数据回滚功能将被取消, "
                        u"请确认系统已经不需要回滚该操作不可恢复, 确实需要加载数据？"};
    }
    return std::nullopt;
}

QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

// The address is needed and must not add CLI lines; nothing selected ends the operation silently.
std::optional<Transfer> checked(PageContext &c, const BackupFields &fields) {
    if (fields.address.isEmpty()) {
        c.op.notice(QStringLiteral("请填写一个与OLT在同网段内可以匿名读写的FTP地址！"));
        return std::nullopt;
    }
    if (!acceptField(c.op, fields.address, QStringLiteral("TFTP地址"), FieldKind::Ipv4)) return std::nullopt;
    // An address that passed but with no type selected returns nullopt here with no notice, so the
    // page call just returns false.
    return transferOf(fields.typeIndex);
}

const QString AddressP = QStringLiteral("address"), TypeP = QStringLiteral("type");

// The request carries the type as a word; an unknown word gives -1, which transferOf turns into
// the invalid result below.
int typeIndexOf(const QString &word) {
    if (word == u"configuration") return int(BackupType::Configuration);
    if (word == u"data") return int(BackupType::Database);
    return -1;
}

// Callers reach this only after transferOf accepted the index, so it is 0 or 1 here.
QString typeWord(int typeIndex) {
    return typeIndex == int(BackupType::Database) ? QStringLiteral("data") : QStringLiteral("configuration");
}

// A transfer asked for, by type; the OLT answers once the TFTP server has (the runner waits for
// it). A refused command asked nothing, so its "y" does not go.
OpSpec transferSpec(const QString &name, const QString &caption, bool restore) {
    return {name,
            caption,
            {{AddressP, QStringLiteral("TFTP地址"), FieldKind::Ipv4}, {TypeP, QStringLiteral("操作类型"), FieldKind::Word}},
            restore,
            [restore](OpEnv &env, const OpRequest &r, OpDone done) {
                const std::optional<Transfer> t = transferOf(typeIndexOf(r[TypeP]));
                if (!t) {
                    if (done) done(OpResult::invalid(QStringLiteral("操作类型应为 configuration 或 data。")));
                    return;
                }
                const QString script = restore ? text(t->restorePrefix) + r[AddressP] + text(t->file) +
                                                     QStringLiteral(" all\r\ny\r\n")
                                               : text(t->backupPrefix) + r[AddressP] + text(t->file) +
                                                     QStringLiteral("\r\ny\r\n");
                runScriptOp(env.sink, script, std::move(done), RunOptions{true, true});
            }};
}

// Called only with the three names defined in backupOperations, so the loop always returns.
const OpSpec &specNamed(const QString &name) {
    for (const OpSpec &s : backupOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

// What went wrong, in the OLT's words (a failed transfer says why), in a warning box and on the
// status bar.
void tellFailure(PageContext &c, const OpResult &r) {
    const QString what = QStringLiteral("命令未完成：") + resultLine(r);
    if (c.report) c.report(what);
    c.op.notice(what, ErrorBoxTitle, BoxIcon::Warning);
}

bool start(PageContext &c, const QString &name, QHash<QString, QString> params, bool confirmed,
           std::function<void(PageContext &, const OpResult &)> tell) {
    // The callback keeps a pointer to c, not a copy, so that PageContext must still exist when the
    // OLT's answer arrives.
    PageContext *context = &c;
    return startOperation(c, specNamed(name), {name, std::move(params), confirmed},
                          [context, tell](const OpResult &r) { tell(*context, r); });
}

} // namespace

const QList<OpSpec> &backupOperations() {
    // Built once on first use; only the restore spec is marked destructive.
    static const QList<OpSpec> specs = {
        transferSpec(QStringLiteral("backup.backup"), QStringLiteral("备份"), false),
        transferSpec(QStringLiteral("backup.restore"), QStringLiteral("还原"), true),
        {QStringLiteral("backup.activate"), QStringLiteral("激活"), {}, false,
         [](OpEnv &env, const OpRequest &, OpDone done) {
             runScriptOp(env.sink, QStringLiteral("active  configuration  system\r\ny\r\n"), std::move(done),
                         RunOptions{true, true});
         }},
    };
    return specs;
}

bool backupToTftp(PageContext &c, const BackupFields &fields) {
    const std::optional<Transfer> t = checked(c, fields);
    if (!t) return false;
    const QString logText = text(t->backupLog);
    return start(c, QStringLiteral("backup.backup"), {{AddressP, fields.address}, {TypeP, typeWord(fields.typeIndex)}},
                 false, [logText](PageContext &c, const OpResult &r) {
                     if (r.ok()) {
                         c.log.write(logText);
                     } else {
                         // "…成功" is the done line; a failed one says what the OLT said instead.
                         QString what = logText.trimmed();
                         // The trimmed success line "备份OLT配置文件 MA5680T.cfg 成功" loses its last
                         // three characters, leaving "备份OLT配置文件 MA5680T.cfg" for the failure line.
                         what.chop(QStringLiteral(" 成功").size());
                         c.log.write(QStringLiteral("   未完成：") + what + QStringLiteral("（") + resultLine(r) +
                                     QStringLiteral("）"));
                         tellFailure(c, r);
                     }
                 });
}

bool restoreFromTftp(PageContext &c, const BackupFields &fields) {
    const std::optional<Transfer> t = checked(c, fields);
    if (!t) return false;
    // The OLT's configuration is replaced by the file's.
    if (!c.op.askDestructive(text(t->restoreQuestion), DefaultBoxTitle, BoxIcon::Question,
                             QuestionButtons::OkCancel))
        return false;
    return start(c, QStringLiteral("backup.restore"), {{AddressP, fields.address}, {TypeP, typeWord(fields.typeIndex)}},
                 true, [](PageContext &c, const OpResult &r) {
                     if (!r.ok()) tellFailure(c, r);
                 });
}

bool activateConfiguration(PageContext &c) {
    // Activation has no fields and no question here, so it starts unconfirmed.
    return start(c, QStringLiteral("backup.activate"), {}, false, [](PageContext &c, const OpResult &r) {
        if (!r.ok()) tellFailure(c, r);
    });
}

} // namespace tw
