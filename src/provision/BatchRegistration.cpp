/*
 * Turns the batch group's text fields into a checked numbering and a series of codes, then starts
 * "ont.register-batch", or "ont.confirm-all" for a whole port, and reports what came back. Each
 * entry point stops at the first bad field with a warning notice and returns false. Nothing goes
 * to the OLT until every check and the PON kind question have passed, and for a batch also the
 * yes/no question. The result callbacks log each ONT from its row of the result, and tellBatch
 * reports the total. registerBatch also writes its fields back to the settings as presets.
 */
#include "provision/BatchRegistration.h"

#include "common/ActivityLog.h"
#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/Settings.h"
#include "common/SettingsStore.h"
#include "common/SharedValues.h"
#include "common/OntRef.h"
#include "provision/ManualRegistration.h"
#include "provision/RegistrationInput.h"
#include "provision/RegistrationOperations.h"
#include "response/CommandValues.h"

#include <QStringList>

#include <algorithm>

namespace tw {

namespace {

// The preview always builds this many codes, even when the count is smaller; codes past the count
// still come from the rule.
constexpr int PreviewCount = 5;
// Far beyond any real numbering, and small enough that start+count never overflows.
constexpr qint64 MaxStart = 999999999;

// Digits only, so signs, blanks and "+5" are refused before toLongLong. ok is false for a number
// beyond qint64. Example: "007" gives 7, while "" and "-1" give nullopt.
std::optional<qint64> wholeNumber(const QString &text, qint64 least, qint64 most) {
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < least || value > most) return std::nullopt;
    return value;
}

void refuse(Operator &op, const QString &text) {
    op.notice(text, ErrorBoxTitle, BoxIcon::Warning);
}

// Every code of the batch one LOID or password as the OLT takes it; the notice names the rule
// the codes come from.
bool acceptCodes(Operator &op, const BatchFields &f, const BatchNumbering &n, FieldKind kind) {
    // Codes are built from the slot and port fields. The loop stops at the first code the check
    // refuses, so only that one is named.
    for (int k = 1; k <= n.count; ++k) {
        const QString problem = commandValueProblem(batchCode(f.rule, f.slot, f.port, n, k), QStringLiteral("注册码规则"), kind);
        if (!problem.isEmpty()) {
            refuse(op, problem);
            return false;
        }
    }
    return true;
}

// The result of a batch for the operator: every ONT not registered whole, and why.
void tellBatch(PageContext &c, const OpResult &r, const QString &what) {
    // A result without "registered" reads as 0.
    const QString registered = r.values.value(QStringLiteral("registered"), QStringLiteral("0"));
    if (r.ok()) {
        if (c.report) c.report(what + QStringLiteral("完成：已注册 ") + registered + QStringLiteral(" 个ONT"));
        return;
    }
    QString text = what + QStringLiteral("未完成（") + statusText(r.status) + QStringLiteral("）：已注册 ") + registered +
                   QStringLiteral(" 个ONT");
    if (!r.oltText.isEmpty()) text += QStringLiteral("；") + r.oltText;
    // The undone items follow the OLT's text, one per line.
    if (!r.undone.isEmpty()) text += QStringLiteral("\r\n") + r.undone.join(QStringLiteral("\r\n"));
    if (c.report) c.report(text);
    // A batch that did not finish is both reported and shown in a warning box; a finished one is
    // only reported.
    c.op.notice(text, ErrorBoxTitle, BoxIcon::Warning);
}

FieldKind codeKind(const BatchFields &f) {
    // Any mode other than exactly "LOID" is checked as a password.
    return f.mode == QLatin1String("LOID") ? FieldKind::Loid : FieldKind::OntPassword;
}

} // namespace

// Example: start "10" and count "3" give numbers 10, 11, 12. Count "129" is refused, and so is a
// start above 999999999.
std::optional<BatchNumbering> batchNumbering(Operator &op, const BatchFields &f) {
    const std::optional<qint64> start = wholeNumber(f.start, 0, MaxStart);
    if (!start) {
        refuse(op, QStringLiteral("起始编号应为0或正整数，请检查后重试！"));
        return std::nullopt;
    }
    const std::optional<qint64> count = wholeNumber(f.count, 1, MaxBatchCount);
    if (!count) {
        refuse(op, QStringLiteral("生成数量应为1到%1之间的整数（每个PON端口最多%1个ONT），请检查后重试！")
                       .arg(MaxBatchCount));
        return std::nullopt;
    }
    return BatchNumbering{*start, int(*count), f.padding};
}

QString batchCode(const QString &rule, const QString &board, const QString &port, const BatchNumbering &n,
                  int k) {
    // The width is the digit count of the largest number, start+count−1. Example: start 8 and
    // count 3 with padding give width 2, so the numbers are 08, 09, 10; without padding the width
    // is 0, giving 8, 9, 10.
    const int width = n.padding ? int(QString::number(n.start + n.count - 1).size()) : 0;
    const QString number = QStringLiteral("%1").arg(n.start + k - 1, width, 10, QLatin1Char('0'));
    // The rule is copied, because replace changes the string it is called on. Each marker is
    // replaced everywhere it occurs.
    return QString(rule)
        .replace(QStringLiteral("(B)"), board)
        .replace(QStringLiteral("(P)"), port)
        .replace(QStringLiteral("(O)"), number);
}

bool previewBatch(PageContext &c, const BatchFields &f) {
    const std::optional<BatchNumbering> n = batchNumbering(c.op, f);
    // The whole count is checked, not just the five codes shown, so a bad later code is refused
    // here too.
    if (!n || !acceptCodes(c.op, f, *n, codeKind(f))) return false;
    QString text;
    for (int k = 1; k <= PreviewCount; ++k)
        text +=
            QStringLiteral("注册码：") + batchCode(f.rule, f.slot, f.port, *n, k) + QStringLiteral("\r\n");
    c.op.notice(text);
    return true;
}

bool registerBatch(PageContext &c, const BatchFields &f) {
    if (!checkRegisterTab(c, f.serviceVlan, {f.frame, f.slot, f.port, f.start, f.count, f.rule}))
        return false;
    const bool loid = f.mode == QLatin1String("LOID");
    if (!loid && f.mode != QStringLiteral("密码")) return false; // the group shows for these two only
    if (!acceptPonPort(c.op, f.frame, f.slot, f.port)) return false;
    const std::optional<BatchNumbering> n = batchNumbering(c.op, f);
    // A code is one word of the CLI: a blank would make it several.
    if (!n || !acceptCodes(c.op, f, *n, codeKind(f))) return false;
    // The description is the log's date text, an underscore and the default description from the
    // settings, checked as one value.
    const QString description = c.log.dateText() + u'_' + c.settings.read(settings::DefaultDescription);
    if (const QString problem = descriptionProblem(description, QStringLiteral("默认备注")); !problem.isEmpty()) {
        refuse(c.op, problem);
        return false;
    }
    const bool flows = c.settings.isOn(settings::AutoServiceFlows);
    // The outer VLAN matters only when flows are made and "开启自动注册" is off, so only then is it
    // checked.
    if (flows && !f.autoRegisterTicked && !acceptField(c.op, f.outerVlan, QStringLiteral("外层VLAN"), FieldKind::Vlan))
        return false;

    const std::optional<PonKind> chosen = askPonKind(c, f.frame + u'/' + f.slot);
    if (!chosen) return false;
    const bool gpon = *chosen == PonKind::Gpon;
    c.shared.ponKindFlag = gpon ? 1 : 0;
    OpRequest request{QStringLiteral("ont.register-batch"), {}, false};
    request.params = {
        {QStringLiteral("port"), f.frame + u'/' + f.slot + u'/' + f.port},
        {QStringLiteral("pon"), gpon ? QStringLiteral("gpon") : QStringLiteral("epon")},
        {QStringLiteral("mode"), loid ? QStringLiteral("loid") : QStringLiteral("password")},
        {QStringLiteral("start"), QString::number(n->start)},
        {QStringLiteral("count"), QString::number(n->count)},
        {QStringLiteral("rule"), f.rule},
        {QStringLiteral("padding"), f.padding ? OpOn : OpOff},
        {QStringLiteral("desc"), description},
        {QStringLiteral("line-profile"), c.settings.read(gpon ? settings::GponLineProfile : settings::EponLineProfile)},
        {QStringLiteral("service-profile"),
         c.settings.read(gpon ? settings::GponServiceProfile : settings::EponServiceProfile)},
        {QStringLiteral("flows"), flows ? OpOn : OpOff},
        {QStringLiteral("inner-vlan"), f.serviceVlan},
    };
    // With auto-register ticked, outer-vlan is left out of the request altogether.
    if (!f.autoRegisterTicked) request.params.insert(QStringLiteral("outer-vlan"), f.outerVlan);
    // Profiles and the rest from config.ini are checked as the operation will, before the question.
    QList<OntAddPlan> plans;
    // plans is filled by prepareBatch; here only its problem text is used.
    if (const QString problem = prepareBatch(request, c.settings, plans); !problem.isEmpty()) {
        refuse(c.op, problem);
        return false;
    }
    // The question shows the count as typed, e.g. "005", not the parsed number.
    if (!c.op.askYesNo(QStringLiteral("本次注册方式：") + f.mode + QStringLiteral("，注册数量：") + f.count +
                       QStringLiteral("，确实要批量注册？")))
        return false;
    const QString logHead = (gpon ? QStringLiteral("   批量注册GPON_ONT，注册到")
                                  : QStringLiteral("   批量注册EPON_ONT，注册到")) +
                            f.frame + QStringLiteral("框") + f.slot + QStringLiteral("板") + f.port +
                            QStringLiteral("端口 注册方式：") + f.mode + QStringLiteral(" 参数：");
    // The callback may run after this returns, so it takes a pointer to the context and a copy of
    // the fields rather than the reference f.
    PageContext *context = &c;
    const BatchFields fields = f;
    return startOperation(c, provisionOperation(QStringLiteral("ont.register-batch")), request,
                          [context, fields, logHead](const OpResult &r) {
        // Each ONT from its own outcome: registered with its id, refused in the OLT's words, not sent.
        for (const QStringList &row : r.rows) {
            // Each row of the result is one ONT of the batch, logged with its own outcome.
            const OntOutcome o = outcomeFromRow(row);
            logRegistration(*context, o, logHead + o.key + QStringLiteral(" ONT 业务内层VLAN：") + fields.serviceVlan,
                            true);
        }
        tellBatch(*context, r, QStringLiteral("批量注册"));
        SettingsStore &s = context->settings;
        // The presets are written whatever the status, even for a batch that was cut short.
        s.write(settings::NamingRule, fields.rule);
        s.write(settings::FirstOntNumber, fields.start);
        s.write(settings::Frame, fields.frame);
        s.write(settings::Slot, fields.slot);
        s.write(settings::Port, fields.port);
        storeServiceVlan(*context, fields.serviceVlan);
    });
}

// Unlike registerBatch, it asks no yes/no question and stores no presets, and the profiles are the
// row's own rather than the settings'.
bool confirmAllOnPort(PageContext &c, const ConfirmAllFields &f) {
    if (!acceptPonPort(c.op, f.frame, f.slot, f.port) ||
        !checkFields(c.op, {{f.lineProfile, u"线路模板", FieldKind::ProfileId},
                            {f.serviceProfile, u"业务模板", FieldKind::ProfileId}}))
        return false;
    const std::optional<PonKind> chosen = askPonKind(c, f.frame + u'/' + f.slot);
    if (!chosen) return false;
    OpRequest request{QStringLiteral("ont.confirm-all"), {}, false};
    request.params = {{QStringLiteral("port"), f.frame + u'/' + f.slot + u'/' + f.port},
                      {QStringLiteral("pon"), *chosen == PonKind::Gpon ? QStringLiteral("gpon") : QStringLiteral("epon")},
                      {QStringLiteral("line-profile"), f.lineProfile},
                      {QStringLiteral("service-profile"), f.serviceProfile},
                      {QStringLiteral("flows"), c.settings.isOn(settings::AutoServiceFlows) ? OpOn : OpOff}};
    PageContext *context = &c;
    return startOperation(c, provisionOperation(QStringLiteral("ont.confirm-all")), request,
                          [context](const OpResult &r) {
                              // Only the flows are logged for each ONT, with no registration line.
                              for (const QStringList &row : r.rows)
                                  logFlows(*context, outcomeFromRow(row));
                              tellBatch(*context, r, QStringLiteral("批量注册"));
                          });
}

} // namespace tw
