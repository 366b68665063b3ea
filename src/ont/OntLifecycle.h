#pragma once
// Deleting, activating, deactivating, resetting and factory-restoring ONTs from the ONT list's
// menu, on the selected ONT, its port or its board.

#include "ont/OntOperation.h"

namespace tw {

// The operations: "ont.activate", "ont.activate-port", "ont.deactivate", "ont.deactivate-port",
// "ont.reset", "ont.reset-port", "ont.reset-board", "ont.restore", "ont.restore-port",
// "ont.restore-board" (kind and port, ont or board), "ont.delete" (kind, port, ont, gemports: the
// GEM ports of a GPON ONT's service ports as a comma list, multicast), "ont.delete-port" (kind, port,
// multicast) and "ont.delete-board" (kind, board, multicast). With multicast on, a deletion removes
// the multicast users first (an ONT's: those its service-port listing names); each later step waits
// for the one before it and stops at a refusal.
const QList<OpSpec> &lifecycleSpecs();

// The thirteen items, by caption.
const QList<OntMenuOperation> &lifecycleOperations();

// The question asked before a deletion when IPTV is on.
inline const QString MulticastQuestion = QStringLiteral("该端口可能存在组播数据，是否同时删除组播数据");

// The multicast-user deletions of a port and of a board, each in its own btv script.
QString portMulticastDeletion(const OntRef &o);
QString boardMulticastDeletion(const QString &board);

// How a deletion is told: as tellResult does, except that one cut short before its last step (the
// deletion itself) says that `what` was not deleted.
void tellDeletion(PageContext &c, const OpResult &r, const QString &log, const QString &what,
                  const QString &notice);

} // namespace tw
