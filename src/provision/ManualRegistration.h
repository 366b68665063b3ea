#pragma once
// Registering a discovered ONT by hand: from the discovery grid's menu and from the manual group
// of "ONT 注册". Each shows its script for confirmation and starts "ont.register" with everything
// it needs; the log line, the flows' line and the row's status are written from its result.

#include "common/PageContext.h"
#include "common/ScriptOutcome.h"
#include "common/OntRef.h"
#include "response/OntRegistration.h"

#include <QString>

#include <functional>
#include <optional>

namespace tw {

class GridModel;
using RegistrationContext = PageContext;

// The top row of "ONT 注册" and the manual group's boxes.
struct RegisterFields {
    QString frame, slot, port;
    QString outerVlan, serviceVlan, lineProfile, serviceProfile;
    QString serial, description;
    // "开启自动注册" is ticked: the flows use config.ini's outer VLAN rather than 外层VLAN.
    bool autoRegisterTicked = true;
};

// The VLANs of the flows of a registration from the discovery grid, as the registration tab has
// them when the item is chosen: its 外层VLAN and 业务VLAN with "开启自动注册" off, config.ini's
// with it ticked.
struct TabVlans {
    bool autoRegisterTicked = true;
    QString outer, inner;
};

enum class Management { Omci, Snmp };

// The serial of a discovery cell: up to its last "(", trimmed; unchanged without "(".
QString serialFromCell(const QString &cell);

// The discovery row a registration works on: the current row's cells, read once the description
// is given (column 1 the port, column 2 the serial or MAC), and where the row's frame, slot and port
// are shown (the top row of "ONT 注册"), before the questions that follow.
struct DiscoveredRow {
    std::function<QString(int column)> cell;
    std::function<void(const QString &frame, const QString &slot, const QString &port)> showPort;
    // Where the registration's outcome shows (the row's 注册状态): told when the script went and
    // again once the OLT has answered, with the row's port and key to find it by.
    std::function<void(const QString &port, const QString &key, const QString &status)> showStatus;
};

// The discovery grid's column of registration outcomes.
inline constexpr int DiscoveryStatusColumn = 11;
// Writes `status` into the 注册状态 of every row of `discovery` with that port and key (the grid
// may have been listed again since the registration began); false when none has them.
bool showDiscoveryStatus(GridModel &discovery, const QString &port, const QString &key,
                         const QString &status);
// What became of a registration, for the row: "已注册，ONT编号：N", "注册失败：" and the OLT's words,
// what of its flows is missing, or what the lookup after a drop found.
QString registrationStatus(const OntOutcome &outcome);

// Writes the log lines of one ONT's registration from its outcome: `logText` (and " ONT编号：N"
// with `withId`) once registered, else "未完成：" with why; the flows' line after it.
void logRegistration(PageContext &c, const OntOutcome &outcome, const QString &logText, bool withId = false);
// The flows' line alone: as made, completed after a drop, or what is missing.
void logFlows(PageContext &c, const OntOutcome &outcome);

// "ONT注册(OMCI)" / "ONU注册(SNMP)" on a discovery row. True when the registration went out.
bool registerDiscovered(RegistrationContext &ctx, Management how, const DiscoveredRow &row,
                        const TabVlans &vlans = {});

// The autofind query of one port, as "获取序列号" sends it.
QString autofindScript(PonKind kind, const QString &frame, const QString &slot, const QString &port);

// "获取序列号": asks the kind, sends the port's autofind query, returns today's date for the
// description box; nullopt when nothing was sent.
std::optional<QString> fetchSerial(RegistrationContext &ctx, const RegisterFields &fields);

// "注册" of the manual group. True when the registration went out.
bool registerManually(RegistrationContext &ctx, const RegisterFields &fields);

} // namespace tw
