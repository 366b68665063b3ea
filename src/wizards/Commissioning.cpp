#include "wizards/Commissioning.h"

#include "common/ActivityLog.h"
#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/SettingsStore.h"
#include "common/Text.h"
#include "wizards/ServiceTemplates.h"
#include "wizards/TemplateRun.h"

#include <cmath>
#include <memory>
#include <tuple>

namespace tw {

namespace {

// The box title of both "enable" notices.
const QString EnabledTitle = QStringLiteral("使能");

QString name(const char16_t *field) {
    return QString::fromUtf16(field);
}

// The leading decimal number of the text, fraction included ("48.5MB" -> 48.5); 0 when none.
double leadingNumber(const QString &text) {
    // Blanks are trimmed first, so "  48.5MB" reads as 48.5.
    const QString t = trimBlanks(text);
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
    // Only ASCII digits count; the scan stops at the first other character.
    const auto digits = [&] {
        while (end < t.size() && t[end] >= u'0' && t[end] <= u'9')
            ++end;
    };
    digits();
    // One point and the digits after it: "1.2.3" reads as 1.2.
    if (end < t.size() && t[end] == u'.') {
        ++end;
        digits();
    }
    return t.left(end).toDouble(); // "", "-" and "." give 0
}

// The VLAN of the service group, created on the uplink, unless it is VLAN 1 or switched off.
bool withOuterVlan(const CommissioningInput &in) {
    // An exact text compare: the outer VLAN must be exactly "1" to be skipped.
    return in.createOuterVlan && in.outerVlan != u"1";
}

QString uplinkVlan(const QString &vlan, const QString &board, const QString &port) {
    // E.g. VLAN 100, board 0/19, port 0 gives "vlan 100 smart", "y", an empty line, "port vlan 100
    // 0/19 0", "y", an empty line.
    return QStringLiteral("vlan ") + vlan + QStringLiteral(" smart\r\ny\r\n\r\nport vlan ") + vlan + u' ' +
           board + u' ' + port + QStringLiteral("\r\ny\r\n\r\n");
}

// "ETH 端口": ONT Ethernet port numbers, comma-separated; empty for none.
bool ethPortsOk(Operator &op, const QString &typed) {
    // True only when acceptList gives a value; a bad port has already been told through the
    // Operator.
    return acceptList(op, typed, QStringLiteral("ETH 端口"), FieldKind::Number).has_value();
}

} // namespace

int dbaMaxBandwidth(const QString &megabits) {
    // Megabytes to kbit: "100" gives 102400; "40" gives 40960, under 50000, so 51200; "48.5" gives
    // 49664, also 51200; empty text gives 0, so 51200.
    const double kbits = std::trunc(leadingNumber(megabits) * 1024);
    if (kbits < 50000) return 51200;
    // Capped at the largest int so the cast cannot overflow.
    return kbits >= 2147483647.0 ? 2147483647 : static_cast<int>(kbits);
}

QString commissioningScript(const CommissioningInput &in) {
    QString script = serviceTemplate();
    // The ETH rows go in before the placeholders are filled, since those rows carry "*业务内层*"
    // themselves.
    script.replace(ServiceEthRow, ethTranslationLines(ethPorts(in.ethPorts), QStringLiteral("*业务内层*")));
    // Every "max 102400" of the template takes the computed bandwidth; if the text is absent
    // nothing changes.
    script.replace(QStringLiteral("max 102400"),
                   QStringLiteral("max ") + QString::number(dbaMaxBandwidth(in.maxBandwidth)));
    const ProfileIds &p = in.profiles;
    script = fillPlaceholders(script, {{QStringLiteral("*dba4*"), in.dbaProfile},
                                       {QStringLiteral("*业务内层*"), in.innerVlan},
                                       {QStringLiteral("*gxl*"), p.gponLine},
                                       {QStringLiteral("*gyw*"), p.gponService},
                                       {QStringLiteral("*gdba*"), p.gponDba},
                                       {QStringLiteral("*exl*"), p.eponLine},
                                       {QStringLiteral("*eyw*"), p.eponService},
                                       {QStringLiteral("*edba*"), p.eponDba}});
    // The uplink VLAN, its description and q-in-q come after the template, and only when an outer
    // VLAN is made.
    if (withOuterVlan(in)) {
        script += uplinkVlan(in.outerVlan, in.uplinkBoard, in.uplinkPort) + QStringLiteral("vlan desc ") +
                  in.outerVlan + QStringLiteral(" description PPPOE\r\n");
        if (in.qinq)
            script += QStringLiteral("vlan attrib ") + in.outerVlan + QStringLiteral(" q-in-q\r\ny\r\n\r\n");
    }
    return script;
}

QString iptvScript(const IptvInput &in) {
    // The two uplink VLANs and their descriptions go first, then the IPTV template.
    QString script = uplinkVlan(in.vodOuterVlan, in.uplinkBoard, in.uplinkPort) +
                     uplinkVlan(in.multicastVlan, in.uplinkBoard, in.uplinkPort) +
                     QStringLiteral("vlan desc ") + in.vodOuterVlan +
                     QStringLiteral(" description IPTV_DIANBO\r\nvlan desc ") + in.multicastVlan +
                     QStringLiteral(" description IPTV_ZUBO\r\n") + iptvTemplate();
    // As with the service script, the ETH rows must be in before "*点播内层*" is filled.
    script.replace(IptvEthRow, ethTranslationLines(ethPorts(in.ethPorts), QStringLiteral("*点播内层*")));
    return fillPlaceholders(script, {{QStringLiteral("*点播内层*"), in.vodInnerVlan},
                                     {QStringLiteral("*gxl*"), in.gponLine},
                                     {QStringLiteral("*gyw*"), in.gponService},
                                     {QStringLiteral("*组播VLAN*"), in.multicastVlan},
                                     {QStringLiteral("*组播上行*"), in.uplinkBoard + u'/' + in.uplinkPort}});
}

namespace {

// The request's parameters, by name.
const QString GponLine = QStringLiteral("gponLine"), GponService = QStringLiteral("gponService"),
              EponLine = QStringLiteral("eponLine"), EponService = QStringLiteral("eponService"),
              GponDba = QStringLiteral("gponDba"), EponDba = QStringLiteral("eponDba"),
              MaxBandwidth = QStringLiteral("maxBandwidth"), DbaProfile = QStringLiteral("dbaProfile"),
              OuterVlan = QStringLiteral("outerVlan"), UplinkBoard = QStringLiteral("uplinkBoard"),
              UplinkPort = QStringLiteral("uplinkPort"), InnerVlan = QStringLiteral("innerVlan"),
              EthPorts = QStringLiteral("ethPorts"), CreateOuterVlan = QStringLiteral("createOuterVlan"),
              Qinq = QStringLiteral("qinq"), VodOuterVlan = QStringLiteral("vodOuterVlan"),
              VodInnerVlan = QStringLiteral("vodInnerVlan"), MulticastVlanParam = QStringLiteral("multicastVlan"),
              Vlans = QStringLiteral("vlans"), Vlan = QStringLiteral("vlan");

bool isOn(const QString &value) {
    // Only these exact texts are on; "ON", "yes" or empty are off.
    return value == u"on" || value == u"1" || value == u"true";
}

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

CommissioningInput commissioningOf(const OpRequest &r) {
    CommissioningInput in;
    // Positional: the order must follow ProfileIds' members, which commissioningScript reads by
    // name.
    in.profiles = {r[GponLine], r[GponService], r[EponLine], r[EponService], r[GponDba], r[EponDba]};
    in.maxBandwidth = r[MaxBandwidth];
    in.dbaProfile = r[DbaProfile];
    in.outerVlan = r[OuterVlan];
    in.uplinkBoard = r[UplinkBoard];
    in.uplinkPort = r[UplinkPort];
    in.innerVlan = r[InnerVlan];
    in.ethPorts = r[EthPorts];
    // The switches round-trip through the "on"/"off" texts commissioningRequest writes.
    in.createOuterVlan = isOn(r[CreateOuterVlan]);
    in.qinq = isOn(r[Qinq]);
    return in;
}

OpRequest commissioningRequest(const CommissioningInput &in) {
    const ProfileIds &p = in.profiles;
    return {QStringLiteral("commissioning.service"),
            {{GponLine, p.gponLine},
             {GponService, p.gponService},
             {EponLine, p.eponLine},
             {EponService, p.eponService},
             {GponDba, p.gponDba},
             {EponDba, p.eponDba},
             {MaxBandwidth, in.maxBandwidth},
             {DbaProfile, in.dbaProfile},
             {OuterVlan, in.outerVlan},
             {UplinkBoard, in.uplinkBoard},
             {UplinkPort, in.uplinkPort},
             {InnerVlan, in.innerVlan},
             {EthPorts, in.ethPorts},
             {CreateOuterVlan, onOff(in.createOuterVlan)},
             {Qinq, onOff(in.qinq)}},
            true};
}

IptvInput iptvOf(const OpRequest &r) {
    // Positional again: the order must follow IptvInput's members.
    return {r[GponLine], r[GponService], r[VodOuterVlan], r[UplinkBoard],
            r[UplinkPort], r[VodInnerVlan], r[MulticastVlanParam], r[EthPorts]};
}

OpRequest iptvRequest(const IptvInput &in) {
    return {QStringLiteral("commissioning.iptv"),
            {{GponLine, in.gponLine},
             {GponService, in.gponService},
             {VodOuterVlan, in.vodOuterVlan},
             {UplinkBoard, in.uplinkBoard},
             {UplinkPort, in.uplinkPort},
             {VodInnerVlan, in.vodInnerVlan},
             {MulticastVlanParam, in.multicastVlan},
             {EthPorts, in.ethPorts}}};
}

// The ONT Ethernet ports: each a number; empty for none.
QString ethPortsProblem(const QString &typed) {
    // An empty list has no problem; otherwise the first bad port's problem is returned and the
    // rest are not checked.
    for (const QString &port : splitCommaList(typed))
        if (const QString problem = fieldProblem(port, QStringLiteral("ETH 端口"), FieldKind::Number);
            !problem.isEmpty())
            return problem;
    return {};
}

// Runs the template and hands on its result; `store` once every step went through.
void runTemplateOp(OpEnv &env, const QString &script, std::function<void(SettingsStore &)> store, OpDone done) {
    // The environment is the caller's; the settings outlive the template.
    SettingsStore *settings = &env.settings;
    // Shared so the completion and the not-sent path reach the same callable.
    auto shared = std::make_shared<OpDone>(std::move(done));
    const bool sent = runTemplate(env.sink, script, [settings, store, shared](const OpResult &r) {
        // Settings are written only on success and before `done`, so the caller already sees them.
        if (r.ok() && store) store(*settings);
        if (*shared) (*shared)(r);
    });
    // A script that could not start reports NotSent instead of a completion.
    if (!sent && *shared) (*shared)(OpResult::notSent());
}

OpSpec serviceSpec() {
    return {QStringLiteral("commissioning.service"),
            QStringLiteral("一键开局"),
            {{GponLine, QStringLiteral("线路模板GPON"), FieldKind::ProfileId},
             {GponService, QStringLiteral("业务模板GPON"), FieldKind::ProfileId},
             {EponLine, QStringLiteral("线路模板EPON"), FieldKind::ProfileId},
             {EponService, QStringLiteral("业务模板EPON"), FieldKind::ProfileId},
             {GponDba, QStringLiteral("GPON DBA_ID"), FieldKind::DbaProfileId},
             {EponDba, QStringLiteral("EPON DBA_ID"), FieldKind::DbaProfileId},
             {DbaProfile, QStringLiteral("DBA_模板ID"), FieldKind::DbaProfileId},
             {InnerVlan, QStringLiteral("业务内层"), FieldKind::Vlan},
             {MaxBandwidth, QStringLiteral("最大带宽(MB)"), FieldKind::Text, false},
             {EthPorts, QStringLiteral("ETH 端口"), FieldKind::Text, false},
             {OuterVlan, QStringLiteral("业务外层"), FieldKind::Text, false},
             {UplinkBoard, QStringLiteral("上行板号"), FieldKind::Text, false},
             {UplinkPort, QStringLiteral("上行端口"), FieldKind::Text, false},
             {CreateOuterVlan, QStringLiteral("开启"), FieldKind::Word, false},
             {Qinq, QStringLiteral("qinq"), FieldKind::Word, false}},
            true,
            [](OpEnv &env, const OpRequest &r, OpDone done) {
                const CommissioningInput in = commissioningOf(r);
                QString problem = ethPortsProblem(in.ethPorts);
                // The three checks run in order and the first problem found is the one reported.
                if (problem.isEmpty() && withOuterVlan(in))
                    for (const auto &[value, label, kind] :
                         {std::tuple(in.outerVlan, QStringLiteral("业务外层"), FieldKind::Vlan),
                          std::tuple(in.uplinkBoard, QStringLiteral("上行板号"), FieldKind::Board),
                          std::tuple(in.uplinkPort, QStringLiteral("上行端口"), FieldKind::Port)})
                        if (problem.isEmpty()) problem = fieldProblem(value, label, kind);
                if (!problem.isEmpty()) {
                    if (done) done(OpResult::invalid(problem));
                    return;
                }
                runTemplateOp(
                    env, commissioningScript(in),
                    [in](SettingsStore &s) {
                        // The service VLANs are stored only after every step went through.
                        s.write(settings::ServiceOuterVlan, in.outerVlan);
                        s.write(settings::ServiceInnerVlan, in.innerVlan);
                    },
                    std::move(done));
            }};
}

// Here every field but the ETH list is typed; the handler checks that list itself.
OpSpec iptvSpec() {
    return {QStringLiteral("commissioning.iptv"),
            QStringLiteral("一键IPTV"),
            {{GponLine, QStringLiteral("线路模板GPON"), FieldKind::ProfileId},
             {GponService, QStringLiteral("业务模板GPON"), FieldKind::ProfileId},
             {VodOuterVlan, QStringLiteral("点播外层"), FieldKind::Vlan},
             {VodInnerVlan, QStringLiteral("点播内层"), FieldKind::Vlan},
             {MulticastVlanParam, QStringLiteral("组播VLAN"), FieldKind::Vlan},
             {UplinkBoard, QStringLiteral("上行板号"), FieldKind::Board},
             {UplinkPort, QStringLiteral("上行端口"), FieldKind::Port},
             {EthPorts, QStringLiteral("ETH 端口"), FieldKind::Text, false}},
            false,
            [](OpEnv &env, const OpRequest &r, OpDone done) {
                const IptvInput in = iptvOf(r);
                if (const QString problem = ethPortsProblem(in.ethPorts); !problem.isEmpty()) {
                    if (done) done(OpResult::invalid(problem));
                    return;
                }
                runTemplateOp(
                    env, iptvScript(in),
                    [in](SettingsStore &s) {
                        s.write(settings::MulticastVlan, in.multicastVlan);
                        s.write(settings::IptvOuterVlan, in.vodOuterVlan);
                        s.write(settings::IptvInnerVlan, in.vodInnerVlan);
                    },
                    std::move(done));
            }};
}

QString interworkingScript(const QString &vlans) {
    // E.g. vlans "200-202" ends the script with "vlan bind service-profile 200-202 profile-id 1".
    return QStringLiteral("vlan service-profile profile-id 1\r\n\r\nuser-bridging enable\r\n\r\n"
                          "commit\r\nquit\r\nvlan bind service-profile ") +
           vlans + QStringLiteral(" profile-id 1\r\n");
}

QString arpProxyScript(const QString &vlan) {
    // ARP proxy is enabled globally first, then on the VLAN's interface.
    return QStringLiteral("arp proxy enable\r\ninterface vlanif ") + vlan +
           QStringLiteral("\r\narp proxy enable\r\n\r\nquit\r\n");
}

const OpSpec &specNamed(const QString &name) {
    // The name must be one of the four listed; every caller here passes such a literal.
    for (const OpSpec &s : commissioningOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

// The template's end: its log line, and its summary in a box (a warning when not all went).
void tellTemplate(PageContext &c, const OpResult &r, const QString &caption) {
    // The log line is indented by three spaces; the status bar hears of it only on failure.
    c.log.write(resultLogLine(QStringLiteral("   ") + caption, r));
    const QString summary = templateSummary(r);
    const QString head = r.ok() ? caption + QStringLiteral("完成") : QStringLiteral("命令未完成：") + resultLine(r);
    if (!r.ok() && c.report) c.report(caption + QStringLiteral("：") + resultLine(r));
    c.op.notice(head + (summary.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + summary), caption,
                r.ok() ? BoxIcon::Information : BoxIcon::Warning);
}

} // namespace

const QList<OpSpec> &commissioningOperations() {
    // Built on the first call, so serviceSpec and iptvSpec run once.
    static const QList<OpSpec> specs = {
        serviceSpec(),
        iptvSpec(),
        {QStringLiteral("commissioning.interworking"),
         QStringLiteral("ONT互通"),
         {{Vlans, QStringLiteral("互通 ONT VLAN ID"), FieldKind::VlanSpan}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // Nothing is committed or bound after a failed line; the runner leaves the profile mode.
             runScriptOp(env.sink, interworkingScript(r[Vlans]), std::move(done), RunOptions{true, true});
         }},
        {QStringLiteral("commissioning.voice-arp-proxy"),
         QStringLiteral("语音ARP Proxy"),
         {{Vlan, QStringLiteral("语音VLAN"), FieldKind::Vlan}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // The same run options as interworking.
             runScriptOp(env.sink, arpProxyScript(r[Vlan]), std::move(done), RunOptions{true, true});
         }},
    };
    return specs;
}

bool runCommissioning(PageContext &c, const CommissioningInput &in) {
    const ProfileIds &p = in.profiles;
    // Every check comes before anything is sent: a false return means nothing went to the OLT.
    if (!checkFields(c.op, {{p.gponLine, u"线路模板GPON", FieldKind::ProfileId},
                            {p.gponService, u"业务模板GPON", FieldKind::ProfileId},
                            {p.eponLine, u"线路模板EPON", FieldKind::ProfileId},
                            {p.eponService, u"业务模板EPON", FieldKind::ProfileId},
                            {p.gponDba, u"GPON DBA_ID", FieldKind::DbaProfileId},
                            {p.eponDba, u"EPON DBA_ID", FieldKind::DbaProfileId},
                            {in.dbaProfile, u"DBA_模板ID", FieldKind::DbaProfileId},
                            {in.innerVlan, u"业务内层", FieldKind::Vlan}}) ||
        !ethPortsOk(c.op, in.ethPorts))
        return false;
    if (withOuterVlan(in) && !checkFields(c.op, {{in.outerVlan, u"业务外层", FieldKind::Vlan},
                                                 {in.uplinkBoard, u"上行板号", FieldKind::Board},
                                                 {in.uplinkPort, u"上行端口", FieldKind::Port}}))
        return false;
    // Stored even when no VLAN is made of it: it must still be text config.ini can hold.
    if (!acceptTyped(c.op, in.outerVlan, name(u"业务外层"))) return false;
    // Over an OLT that holds data, commissioning writes a whole configuration.
    if (!c.op.askDestructive(CommissioningQuestion, DefaultBoxTitle, BoxIcon::Question,
                             QuestionButtons::OkCancel))
        return false;
    // The completion holds a pointer, so the context must outlive the operation.
    PageContext *context = &c;
    return startOperation(c, specNamed(QStringLiteral("commissioning.service")), commissioningRequest(in),
                          [context](const OpResult &r) { tellTemplate(*context, r, QStringLiteral("一键开局")); });
}

// Unlike commissioning, IPTV asks no confirmation before it runs.
bool runIptv(PageContext &c, const IptvInput &in) {
    if (!checkFields(c.op, {{in.gponLine, u"线路模板GPON", FieldKind::ProfileId},
                            {in.gponService, u"业务模板GPON", FieldKind::ProfileId},
                            {in.vodOuterVlan, u"点播外层", FieldKind::Vlan},
                            {in.vodInnerVlan, u"点播内层", FieldKind::Vlan},
                            {in.multicastVlan, u"组播VLAN", FieldKind::Vlan},
                            {in.uplinkBoard, u"上行板号", FieldKind::Board},
                            {in.uplinkPort, u"上行端口", FieldKind::Port}}) ||
        !ethPortsOk(c.op, in.ethPorts))
        return false;
    PageContext *context = &c;
    return startOperation(c, specNamed(QStringLiteral("commissioning.iptv")), iptvRequest(in),
                          [context](const OpResult &r) { tellTemplate(*context, r, QStringLiteral("一键IPTV")); });
}

bool enableOntInterworking(PageContext &c) {
    const std::optional<QString> vlans =
        c.op.askText(QStringLiteral("请输入互通 ONT VLAN ID\r\n多个VLAN用-隔离，例如 200-202"),
                     DefaultBoxTitle, QStringLiteral("200"));
    // A cancelled box gives no value and nothing is sent.
    if (!vlans || !acceptField(c.op, *vlans, QStringLiteral("互通 ONT VLAN ID"), FieldKind::VlanSpan)) return false;
    PageContext *context = &c;
    return startOperation(c, specNamed(QStringLiteral("commissioning.interworking")),
                          {QStringLiteral("commissioning.interworking"), {{Vlans, *vlans}}},
                          [context](const OpResult &r) {
                              tellResult(*context, r, {}, QStringLiteral("已使能ONT互通功能，请在命令行查看结果！"),
                                         EnabledTitle);
                          });
}

bool enableVoiceArpProxy(PageContext &c) {
    const std::optional<QString> vlan =
        c.op.askText(QStringLiteral("请输入语音VLAN"), DefaultBoxTitle, QStringLiteral("300"));
    // The typed VLAN is checked as one VLAN, not as a span.
    if (!vlan || !acceptField(c.op, *vlan, QStringLiteral("语音VLAN"), FieldKind::Vlan)) return false;
    PageContext *context = &c;
    return startOperation(c, specNamed(QStringLiteral("commissioning.voice-arp-proxy")),
                          {QStringLiteral("commissioning.voice-arp-proxy"), {{Vlan, *vlan}}},
                          [context](const OpResult &r) {
                              tellResult(*context, r, {}, QStringLiteral("已使能ARP Proxy功能，请在命令行查看结果！"),
                                         EnabledTitle);
                          });
}

} // namespace tw
