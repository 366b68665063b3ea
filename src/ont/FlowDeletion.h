#pragma once
// The service-flow and multicast deletions of the "删除ONT" menu: by typed index or VLAN, or for
// the selected row's port or board.

#include "ont/OntOperation.h"

namespace tw {

// "ont.delete-flows-by-index" (indexes: a comma list), "ont.delete-flows-by-vlan" (vlan, multicast),
// "ont.delete-flows-of-port" (port, multicast), "ont.delete-flows-of-board" (board, multicast),
// "ont.delete-multicast-by-index" (index), "ont.delete-multicast-by-vlan" (vlan),
// "ont.delete-multicast-of-port" (port), "ont.delete-multicast-of-board" (board). With multicast on,
// the multicast users go first and the service ports only once they went.
const QList<OpSpec> &flowDeletionSpecs();

const QList<OntMenuOperation> &flowDeletionOperations();

} // namespace tw
