#pragma once
// The three rows of the IP group on "基本配置": the management Ethernet interface (METH), the
// management VLAN interface and the static default route.

#include "common/Operation.h"
#include "common/PageContext.h"

#include <QList>

#include <QString>

namespace tw {

enum class IpRow { Meth, ManagementVlan, DefaultRoute };

// The row's three fields in their order: METH index, address, mask; management VLAN, address,
// mask; destination, mask, gateway.
struct IpRowFields {
    QString first, second, third;
};

// "ip.meth", "ip.management-vlan", "ip.default-route", each with the row's fields as "first",
// "second", "third"; the row's three keys of section 配置 are stored once the OLT took it.
const QList<OpSpec> &ipOperations();

// "设置" of a row: every field is required; asks, sends, and once the OLT has answered stores the
// keys (when it took the row) or tells what it refused.
bool applyIpRow(PageContext &c, IpRow row, const IpRowFields &in);

} // namespace tw
