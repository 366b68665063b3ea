/*
 * Turns each of the three IP rows into a named operation and drives it from the form. shapeOf
 * gives a row's labels, settings keys, first-field kind and confirmation question, and scriptOf
 * builds the lines sent. specOf joins the two into an OpSpec whose handler stores the three keys
 * only after the OLT accepted the script. applyIpRow checks the fields, asks, then starts the
 * row's entry of ipOperations, whose order must match the IpRow enumerators.
 */
#include "wizards/IpSetup.h"

#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/SettingsStore.h"
#include "wizards/FormChecks.h"
#include "wizards/UplinkSetup.h"

namespace tw {

namespace {

struct RowShape {
    const char16_t *names[3]; // the fields as the operator knows them
    const Setting *keys[3];
    FieldKind first; // the first field; an interface index or VLAN enters its mode with it
    QString question;
};

// DefaultRoute breaks out of the switch, so the return after it also covers any value outside the
// enumeration; scriptOf and nameOf follow the same pattern.
RowShape shapeOf(IpRow row) {
    using namespace settings;
    switch (row) {
    case IpRow::Meth:
        return {{u"METH接口索引", u"设置IP地址", u"子网掩码"},
                {&MethIndex, &MethIp, &MethMask},
                FieldKind::Number,
                QStringLiteral("本参数属于高级功能，更改后需重新配置登录参数，确实要更改？")};
    case IpRow::ManagementVlan:
        return {{u"管理VLAN", u"设置IP地址", u"子网掩码"},
                {&ManagementVlan, &ManagementIp, &ManagementMask},
                FieldKind::Vlan,
                AdvancedQuestion};
    case IpRow::DefaultRoute:
        break;
    }
    return {{u"默认路由IP地址", u"子网掩码", u"网关地址"},
            {&DefaultRouteIp, &DefaultRouteMask, &DefaultGateway},
            FieldKind::Ipv4,
            AdvancedQuestion};
}

QString scriptOf(IpRow row, const IpRowFields &in) {
    switch (row) {
    case IpRow::Meth:
        // The index follows "meth" directly; the interface mode is left like every other.
        return QStringLiteral("interface meth") + in.first + QStringLiteral("\r\nip address ") + in.second +
               u' ' + in.third + QStringLiteral(" description Telnet\r\nquit\r\n");
    case IpRow::ManagementVlan:
        return QStringLiteral("interface vlanif ") + in.first + QStringLiteral("\r\nip address ") +
               in.second + u' ' + in.third + QStringLiteral(" description ManageVlan\r\nquit\r\n");
    case IpRow::DefaultRoute:
        break;
    }
    // The route is a single line, so no mode is entered and no quit follows.
    return QStringLiteral("ip route-static ") + in.first + u' ' + in.second + u' ' + in.third +
           QStringLiteral(" description DefaultRoute\r\n");
}

const char16_t *nameOf(IpRow row) {
    switch (row) {
    case IpRow::Meth:
        return u"ip.meth";
    case IpRow::ManagementVlan:
        return u"ip.management-vlan";
    case IpRow::DefaultRoute:
        break;
    }
    return u"ip.default-route";
}

// Parameter names shared by specOf and applyIpRow; a request must use exactly these keys for the
// handler to find its values.
const QString Params[] = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};

OpSpec specOf(IpRow row) {
    const RowShape shape = shapeOf(row);
    QList<OpParam> params;
    for (int i = 0; i < 3; ++i)
        params.append({Params[i], QString::fromUtf16(shape.names[i]), i == 0 ? shape.first : FieldKind::Ipv4});
    const QString caption = row == IpRow::Meth             ? QStringLiteral("METH接口")
                            : row == IpRow::ManagementVlan ? QStringLiteral("管理VLAN")
                                                           : QStringLiteral("默认路由");
    return {QString::fromUtf16(nameOf(row)), caption, params, false, [row](OpEnv &env, const OpRequest &r, OpDone done) {
                const IpRowFields in{r[Params[0]], r[Params[1]], r[Params[2]]};
                // The environment is the caller's; the settings outlive the script.
                SettingsStore *settings = &env.settings;
                // The row and fields are captured by value, so the completion does not depend on
                // the request still existing when the OLT answers.
                runScriptOp(env.sink, scriptOf(row, in), [settings, row, in, done](const OpResult &result) {
                    // A result that is not ok stores nothing, so the keys keep the last values
                    // that went through.
                    if (result.ok()) {
                        const RowShape shape = shapeOf(row);
                        const QString values[] = {in.first, in.second, in.third};
                        for (int i = 0; i < 3; ++i)
                            settings->write(*shape.keys[i], values[i]);
                    }
                    if (done) done(result);
                });
            }};
}

} // namespace

const QList<OpSpec> &ipOperations() {
    static const QList<OpSpec> specs = {specOf(IpRow::Meth), specOf(IpRow::ManagementVlan),
                                        specOf(IpRow::DefaultRoute)};
    return specs;
}

bool applyIpRow(PageContext &c, IpRow row, const IpRowFields &in) {
    const RowShape shape = shapeOf(row);
    // Emptiness is checked for all three fields before any format check, so an empty field gets
    // the required notice rather than a kind error.
    if (!requireFilled(c.op, {in.first, in.second, in.third})) return false;
    if (!checkFields(c.op, {{in.first, shape.names[0], shape.first},
                            {in.second, shape.names[1], FieldKind::Ipv4},
                            {in.third, shape.names[2], FieldKind::Ipv4}}))
        return false;
    if (!c.op.askOkCancel(shape.question)) return false;
    // Indexing by int(row) relies on ipOperations listing the rows in enumeration order: Meth,
    // ManagementVlan, DefaultRoute.
    const OpSpec &spec = ipOperations()[int(row)];
    PageContext *context = &c;
    return startOperation(c, spec, {spec.name, {{Params[0], in.first}, {Params[1], in.second}, {Params[2], in.third}}},
                          [context](const OpResult &r) { tellChange(*context, r); });
}

} // namespace tw
