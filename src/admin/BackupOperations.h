#pragma once
// The backup group of "基本设置": the OLT's configuration or database file to a TFTP server and
// back ("备份", "还原"), and the activation of a loaded configuration ("激活").

#include "common/Operation.h"
#include "common/PageContext.h"

#include <QList>

#include <QString>

namespace tw {

// "操作类型：" items, by index.
enum class BackupType { Configuration = 0, Database = 1 };

struct BackupFields {
    QString address = QStringLiteral("10.11.104.1"); // "TFTP地址：" as typed
    int typeIndex = 0;                               // "操作类型："; -1 when nothing is selected
};

// The operations: "backup.backup" and "backup.restore" (address, type: configuration or data; a
// restore is destructive), "backup.activate". A transfer is done once the OLT said so after the
// TFTP server answered; a failed one keeps the OLT's words.
const QList<OpSpec> &backupOperations();

// Asks nothing; logs once the OLT has answered (the transfer done, or what the OLT said of its
// failure, also in a warning box). True when it was sent.
bool backupToTftp(PageContext &c, const BackupFields &fields);
// Asks first (OK/Cancel); logs nothing; a refusal or failed transfer is told.
bool restoreFromTftp(PageContext &c, const BackupFields &fields);
// Sends at once; no address needed; a refusal is told.
bool activateConfiguration(PageContext &c);

} // namespace tw
