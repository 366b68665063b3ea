#pragma once
// The "修改ONT" items: a new line or service profile, SN, LOID, password or description for the
// selected ONT, sent as "ont modify" inside its PON interface.

#include "ont/OntOperation.h"

namespace tw {

// "ont.set-line-profile", "ont.set-service-profile", "ont.set-serial", "ont.set-loid",
// "ont.set-password", "ont.set-description": kind, port, ont and the new value. A description goes
// in double quotes and may be empty; it may not hold a double quote.
const QList<OpSpec> &attributeSpecs();

const QList<OntMenuOperation> &attributeOperations();

} // namespace tw
