#pragma once
// The eight global protection switches of "基本配置": a click sends the switch's line and, once
// the OLT has taken it, stores the new state in config.ini (section 其他).

#include "common/Operation.h"
#include "common/PageContext.h"

#include <QList>
#include <QString>

#include <functional>

namespace tw {

struct SecurityToggle {
    const char16_t *name; // the operation: "security." and this
    const char16_t *caption;
    const char16_t *key;     // the config.ini key (其他)
    const char16_t *enable;  // the script when ticked
    const char16_t *disable; // the script when unticked
};

// In the group's order.
inline constexpr SecurityToggle SecurityToggles[] = {
    {u"anti-ipattack", u"IP优化全局", u"IP优化全局", u"security anti-ipattack enable\r\n",
     u"security anti-ipattack disable\r\n"},
    {u"anti-ipspoofing", u"防御IP欺骗", u"防御IP欺骗", u"security anti-ipspoofing enable\r\n",
     u"security anti-ipspoofing disable\r\n"},
    {u"anti-macduplicate", u"防御MAC漂移", u"防御MAC漂移", u"security anti-macduplicate enable\r\n",
     u"security anti-macduplicate disable\r\n"},
    {u"anti-macspoofing", u"防御MAC欺骗", u"防御MAC欺骗", u"security anti-macspoofing enable\r\n",
     u"security anti-macspoofing disable\r\n"},
    {u"anti-dos", u"防御DOS攻击", u"防御DOS攻击", u"security anti-dos enable\r\n", u"security anti-dos disable\r\ny\r\n"},
    {u"anti-icmpattack", u"防御ICMP攻击", u"防御ICMP攻击", u"security anti-icmpattack enable\r\n",
     u"security anti-icmpattack disable\r\n"},
    {u"ring-check", u"防御环路功能", u"防御环路", u"ring check enable\r\n", u"ring check disable\r\ny\r\n"},
    {u"anti-ipv6spoofing", u"防御IPV6欺骗", u"防御IPV6欺骗", u"security anti-ipv6spoofing enable\r\n",
     u"security anti-ipv6spoofing disable\r\ny\r\n"},
};

// "security.anti-ipattack", … (on): the switch's line, and the state stored once the OLT took it.
// A refused switch asks nothing more: no "y" follows a refusal.
const QList<OpSpec> &securityOperations();

// Sends the toggle's script for the new state. False (after telling the operator) when the OLT did
// not get it: the box goes back. Once the OLT has answered, `settled` is told whether the switch
// took (the state is stored then); a refusal is told as one.
bool applySecurityToggle(PageContext &c, const SecurityToggle &toggle, bool on,
                         std::function<void(bool took)> settled = {});

} // namespace tw
