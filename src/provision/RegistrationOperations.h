#pragma once
// Registrations as operations: a request that carries everything the registration needs (the
// port, the key, the profiles, the description, whether flows are made and their VLANs, taken
// when the operator pressed the button) and a result that tells each ONT's outcome.
//
// "ont.register"       one ONT by SN or MAC (the discovery grid's menu, the manual group)
// "ont.register-batch" a series of ONTs by LOID or password, ONT by ONT; the operator's break
//                      stops it after the ONT under way
// "ont.confirm-all"    every ONT waiting on a port ("ont confirm … all"), then the flows of each
//                      ONT id the answer gives
//
// Each ONT is its own transaction: its "ont add", then the flows of the ONT id its own answer
// gives (response/OntRegistration). The result's rows are the ONTs' outcomes (outcomeFromRow).

#include "common/Operation.h"
#include "response/OntRegistration.h"

#include <QList>
#include <QString>

namespace tw {

class SettingsStore;

const QList<OpSpec> &provisionOperations();
const OpSpec &provisionOperation(const QString &name);

// Checks a request of "ont.register" (or "ont.register-batch") whole, as the operation will, and
// gives the ONT's plan (the plans of the series): what a front-end shows for confirmation before
// it starts it. The problem when it cannot run, else empty.
QString prepareRegistration(const OpRequest &request, const SettingsStore &settings, OntAddPlan &plan);
QString prepareBatch(const OpRequest &request, const SettingsStore &settings, QList<OntAddPlan> &plans);

// The request's switches and kinds, as text.
inline const QString OpOn = QStringLiteral("on");
inline const QString OpOff = QStringLiteral("off");

} // namespace tw
