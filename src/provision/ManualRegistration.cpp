/*
 * Registers one ONT at a time, either from a row of the discovery grid or from the tab's typed
 * fields, and sends the autofind listing of a port. Both registration paths build an
 * "ont.register" request with registerRequest. confirmAndStart then checks it with
 * prepareRegistration, shows the planned script for a yes/no answer and starts the operation. The
 * ONT's outcome comes back to a callback that logs it through logRegistration, which in turn calls
 * logFlows for a registered ONT. The discovery path marks the grid row before sending, and again
 * once the outcome is known.
 */
#include "provision/ManualRegistration.h"

#include "common/ActivityLog.h"
#include "common/GridModel.h"
#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/Settings.h"
#include "common/SettingsStore.h"
#include "common/Text.h"
#include "common/SharedValues.h"
#include "common/OntRef.h"
#include "provision/RegistrationInput.h"
#include "provision/RegistrationOperations.h"

namespace tw {

namespace {

const QString ScriptTitle = QStringLiteral("是否要执行以下脚本");

// The request of "ont.register" for what the operator gave; flows and their VLANs as the tab and
// config.ini say now.
OpRequest registerRequest(const SettingsStore &settings, const QString &port, bool gpon, const QString &key,
                          Management how, const QString &description, bool quote, const TabVlans &vlans) {
    // The service profile is sent only for OMCI management. With auto-register off, both VLANs go
    // in even if empty; with it on, the inner VLAN goes in only when given.
    OpRequest r{QStringLiteral("ont.register"), {}, false};
    r.params = {{QStringLiteral("port"), port},
                {QStringLiteral("pon"), gpon ? QStringLiteral("gpon") : QStringLiteral("epon")},
                {QStringLiteral("key"), key},
                {QStringLiteral("management"), how == Management::Snmp ? QStringLiteral("snmp") : QStringLiteral("omci")},
                {QStringLiteral("line-profile"), settings.read(gpon ? settings::GponLineProfile : settings::EponLineProfile)},
                {QStringLiteral("desc"), description},
                {QStringLiteral("quote-desc"), quote ? OpOn : OpOff},
                {QStringLiteral("flows"), settings.isOn(settings::AutoServiceFlows) ? OpOn : OpOff}};
    if (how == Management::Omci)
        r.params.insert(QStringLiteral("service-profile"),
                        settings.read(gpon ? settings::GponServiceProfile : settings::EponServiceProfile));
    if (!vlans.autoRegisterTicked) {
        r.params.insert(QStringLiteral("outer-vlan"), vlans.outer);
        r.params.insert(QStringLiteral("inner-vlan"), vlans.inner);
    } else if (!vlans.inner.isEmpty()) {
        r.params.insert(QStringLiteral("inner-vlan"), vlans.inner);
    }
    return r;
}

// Checks the request as the operation will, asks with its script, and starts it; `told` gets
// the ONT's outcome. False when nothing went out.
bool confirmAndStart(RegistrationContext &ctx, const OpRequest &request, const std::function<void()> &went,
                     std::function<void(const OntOutcome &)> told) {
    OntAddPlan plan;
    // The plan gives the exact script the operator is asked to approve.
    const QString problem = prepareRegistration(request, ctx.settings, plan);
    if (!problem.isEmpty()) {
        ctx.op.notice(problem, ErrorBoxTitle, BoxIcon::Warning);
        return false;
    }
    // Declining returns before went runs, so the row never shows the in-progress status.
    if (!ctx.op.askYesNo(plan.script, ScriptTitle)) return false;
    if (went) went();
    // Only the first row of the result is read; rows.value(0) gives an empty row when there is
    // none.
    return startOperation(ctx, provisionOperation(QStringLiteral("ont.register")), request,
                          [told = std::move(told)](const OpResult &r) { told(outcomeFromRow(r.rows.value(0))); });
}

} // namespace

void logRegistration(PageContext &c, const OntOutcome &o, const QString &logText, bool withId) {
    // A registration line carries the id only when withId is set and the id is known. Refused and
    // any other unfinished outcome each write one "未完成" line and return, so flows are logged only
    // for a registered ONT.
    switch (o.state) {
    case OntOutcome::Registered:
        c.log.write(withId && !o.ontId.isEmpty() ? logText + QStringLiteral(" ONT编号：") + o.ontId : logText);
        break;
    case OntOutcome::Refused:
        c.log.write(QStringLiteral("   未完成：") + logText.trimmed() + QStringLiteral("（OLT拒绝：") + o.oltText +
                    QStringLiteral("）"));
        return;
    default:
        c.log.write(QStringLiteral("   未完成：") + logText.trimmed() + QStringLiteral("（") + ontOutcomeText(o) +
                    QStringLiteral("）"));
        return;
    }
    logFlows(c, o);
}

void logFlows(PageContext &c, const OntOutcome &o) {
    // Nothing is written when flows were not asked. An empty flowsLog logs the port, id and key
    // with what was left undone. Otherwise the flow line is written with its undone part when not
    // all flows were made, or under the recovered prefix when marked recovered.
    if (!o.flowsAsked) return;
    const QString undone = o.flowsUndone.join(QStringLiteral("；"));
    if (o.flowsLog.isEmpty())
        c.log.write(QStringLiteral("   未完成：ONT业务流，") + o.port + QStringLiteral(" ONT编号：") + o.ontId +
                    QStringLiteral(" ") + o.key + QStringLiteral("（") + undone + QStringLiteral("）"));
    else if (!o.flowsDone)
        c.log.write(o.flowsLog + QStringLiteral("（未完成：") + undone + u'）');
    else if (o.recovered)
        c.log.write(QStringLiteral("   断线后补建业务流：") + o.flowsLog.trimmed());
    else
        c.log.write(o.flowsLog);
}

bool showDiscoveryStatus(GridModel &discovery, const QString &port, const QString &key,
                         const QString &status) {
    // Column 1 must equal the port and column 2, after serialFromCell, the key. Every matching row
    // is updated, not just the first; false when none matched.
    bool found = false;
    for (int r = 0; r < discovery.count(); ++r) {
        if (discovery.cellView(r, 1) != port || serialFromCell(discovery.cell(r, 2)) != key) continue;
        discovery.setCell(r, DiscoveryStatusColumn, status);
        found = true;
    }
    return found;
}

QString registrationStatus(const OntOutcome &outcome) {
    return ontOutcomeText(outcome);
}

QString autofindScript(PonKind kind, const QString &frame, const QString &slot, const QString &port) {
    // Example: port "3" on frame "0", slot "1" enters "interface <kind> 0/1", runs "display ont
    // autofind 3", then a line of blanks and "quit", each ended by \r\n.
    return QStringLiteral("interface ") + kindWord(kind) + QLatin1Char(' ') + frame + QLatin1Char('/') +
           slot + QStringLiteral("\r\ndisplay ont autofind ") + port +
           QStringLiteral("\r\n     \r\nquit\r\n");
}

QString serialFromCell(const QString &cell) {
    // Drops everything from the last "(" and trims the rest: "ABC (x)" gives "ABC". A cell without
    // "(" comes back untouched, untrimmed.
    const qsizetype paren = cell.lastIndexOf(QLatin1Char('('));
    return paren < 0 ? cell : trimBlanks(cell.left(paren));
}

bool registerDiscovered(RegistrationContext &ctx, Management how, const DiscoveredRow &row, const TabVlans &vlans) {
    const std::optional<QString> description = ctx.op.askText(
        QStringLiteral("请输入ONT备注信息\r\n注意：仅支持英文和数字等半角字符，默认为当前日期"),
        QStringLiteral("备注"), ctx.log.dateText());
    // Nothing is sent when the description box is cancelled, the text fails oneWord, or the kind
    // question is cancelled.
    if (!description) return false;
    if (!oneWord(ctx.op, *description, QStringLiteral("备注"))) return false;
    const QString portCell = row.cell(1);
    const qsizetype lastSlash = portCell.lastIndexOf(QLatin1Char('/'));
    // Example: "0/1/3" gives frameSlot "0/1" and port "3". With no slash, frameSlot is empty and
    // port is the whole cell.
    const QString frameSlot = lastSlash < 0 ? QString() : portCell.left(lastSlash);
    const QString port = portCell.mid(lastSlash + 1);
    row.showPort(portCell.section(QLatin1Char('/'), 0, 0), textBetween(portCell, u"/", u"/"), port);
    const QString key = serialFromCell(row.cell(2));

    const std::optional<PonKind> chosen = askPonKind(ctx, frameSlot);
    if (!chosen) return false;
    const bool gpon = *chosen == PonKind::Gpon;
    ctx.shared.ponKindFlag = gpon ? 1 : 0;
    const QString what = how == Management::Omci ? QStringLiteral("   手动注册ONT，注册到")
                                                 : QStringLiteral("   手动注册ONU，注册到");
    const QString logText = what + portCell + QStringLiteral(" 注册序列号：") + key;
    // The row tells what became of it, once the OLT has answered; nothing is logged before.
    const auto show = [status = row.showStatus, portCell, key](const QString &text) {
        if (status) status(portCell, key, text);
    };
    // The outcome arrives after this returns, so the callback keeps a pointer to the context, not
    // the reference.
    RegistrationContext *c = &ctx;
    const bool went = confirmAndStart(
        ctx, registerRequest(ctx.settings, portCell, gpon, key, how, *description, false, vlans),
        [show] { show(QStringLiteral("注册中…")); },
        [c, show, logText](const OntOutcome &o) {
            show(registrationStatus(o));
            logRegistration(*c, o, logText);
        });
    // When nothing went out, the row's status is cleared back to empty.
    if (!went) show(QString());
    return went;
}

// Returns the log's date text once the autofind script was sent; nullopt when the port check, the
// kind question or the send failed.
std::optional<QString> fetchSerial(RegistrationContext &ctx, const RegisterFields &f) {
    if (!acceptPonPort(ctx.op, f.frame, f.slot, f.port)) return std::nullopt;
    const std::optional<PonKind> kind = askPonKind(ctx, f.frame + u'/' + f.slot);
    if (!kind) return std::nullopt;
    ctx.shared.ponKindFlag = kind == PonKind::Gpon ? 1 : 0;
    if (!sendOrTell(ctx.sink, ctx.op, autofindScript(*kind, f.frame, f.slot, f.port))) return std::nullopt;
    return ctx.log.dateText();
}

bool registerManually(RegistrationContext &ctx, const RegisterFields &f) {
    if (!checkRegisterTab(ctx, f.serviceVlan, {f.frame, f.slot, f.port, f.serial, f.description}))
        return false;
    if (!acceptPonPort(ctx.op, f.frame, f.slot, f.port) ||
        !checkFields(ctx.op, {{f.lineProfile, u"线路模版", FieldKind::ProfileId},
                              {f.serviceProfile, u"业务模版", FieldKind::ProfileId}}))
        return false;
    // The description goes in quoted, as registerRequest's quote flag is set below, so it is
    // checked as a quoted word rather than a single word.
    if (!quotedWord(ctx.op, f.description, QStringLiteral("终端备注"))) return false;
    // The flows take the tab's outer VLAN with "开启自动注册" off: a VLAN, or nothing goes.
    if (!f.autoRegisterTicked && ctx.settings.isOn(settings::AutoServiceFlows) &&
        !acceptField(ctx.op, f.outerVlan, QStringLiteral("外层VLAN"), FieldKind::Vlan))
        return false;
    const std::optional<PonKind> chosen = askPonKind(ctx, f.frame + u'/' + f.slot);
    if (!chosen) return false;
    const bool gpon = *chosen == PonKind::Gpon;
    // The box holds an SN for a GPON board and a MAC for an EPON one.
    if (!acceptField(ctx.op, f.serial, QStringLiteral("序列号"), gpon ? FieldKind::Serial : FieldKind::Mac))
        return false;
    ctx.shared.ponKindFlag = gpon ? 1 : 0;
    OpRequest request = registerRequest(ctx.settings, f.frame + u'/' + f.slot + u'/' + f.port, gpon, f.serial,
                                        Management::Omci, f.description, true,
                                        {f.autoRegisterTicked, f.outerVlan, f.serviceVlan});
    // registerRequest put in the profiles from the settings; these inserts replace them with the
    // tab's, since insert overwrites an existing key.
    request.params.insert(QStringLiteral("line-profile"), f.lineProfile);
    request.params.insert(QStringLiteral("service-profile"), f.serviceProfile);
    const QString logText = QStringLiteral("   手动注册ONT，注册到") + f.frame + QStringLiteral("框") + f.slot +
                            QStringLiteral("板") + f.port + QStringLiteral(" 注册序列号：") + f.serial +
                            QStringLiteral(" ONT 业务内层VLAN：") + f.serviceVlan + QStringLiteral(" ONT备注：") +
                            f.description;
    RegistrationContext *c = &ctx;
    // Copied so that the callback, which runs later, does not depend on f.
    const QString serviceVlan = f.serviceVlan;
    return confirmAndStart(ctx, request, {}, [c, logText, serviceVlan](const OntOutcome &o) {
        logRegistration(*c, o, logText);
        // The box is remembered once an ONT was registered with it.
        if (o.registered()) storeServiceVlan(*c, serviceVlan);
        // An outcome that is not complete is also reported with its key and outcome text, beyond
        // the log line.
        if (!o.complete() && c->report) c->report(QStringLiteral("手动注册未完成：") + o.key + u' ' + ontOutcomeText(o));
    });
}

} // namespace tw
