/*
 * Joins the operation lists of every area into one list, built once, and finds an operation in it
 * by name.
 */
#include "session/OperationCatalogue.h"

#include "admin/BackupOperations.h"
#include "admin/BoardOperations.h"
#include "admin/FirmwareOperations.h"
#include "admin/SystemOperations.h"
#include "monitor/AlarmsAndFans.h"
#include "monitor/QueryCatalogue.h"
#include "ont/OntRequests.h"
#include "provision/RegistrationOperations.h"
#include "wizards/Commissioning.h"
#include "wizards/IpSetup.h"
#include "wizards/SecurityToggles.h"
#include "wizards/UplinkSetup.h"

namespace tw {

const QList<OpSpec> &operationCatalogue() {
    // A function-local static, filled on the first call; later calls return the same list, so the
    // pointers findOperation gives stay valid.
    static const QList<OpSpec> all = [] {
        QList<OpSpec> specs;
        for (const QList<OpSpec> *part :
             {&systemOperations(), &boardOperations(), &backupOperations(), &firmwareOperations(),
              &uplinkOperations(), &ipOperations(), &securityOperations(), &commissioningOperations(),
              &alarmAndFanOperations(), &queryOperations(), &ontOperations(), &provisionOperations()})
            specs += *part;
        return specs;
    }();
    return all;
}

// A linear scan; if two areas used one name, the first in the join order wins.
const OpSpec *findOperation(const QString &name) {
    for (const OpSpec &spec : operationCatalogue())
        if (spec.name == name) return &spec;
    return nullptr;
}

} // namespace tw
