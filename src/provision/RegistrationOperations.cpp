/*
 * Turns operator requests into three provisioning operations and runs them over the command sink.
 * Each start function first validates the request, then either hands per-ONT plans to registerOnt
 * or sends an "ont confirm" script, and finally folds the ONTs' outcomes into one OpResult.
 * prepareRegistration and prepareBatch do the validation and build the plans, so a front-end can
 * show the scripts before starting. A batch runs one ONT at a time through a shared BatchRun that
 * the callbacks it passes on keep alive, and the operator's break only sets a flag read between
 * ONTs. provisionOperations is the table tying each operation name to its parameters and start
 * function.
 */
#include "provision/RegistrationOperations.h"

#include "common/CommandSink.h"
#include "common/Settings.h"
#include "common/SettingsStore.h"
#include "common/Text.h"
#include "provision/BatchRegistration.h"
#include "response/CommandValues.h"
#include "response/OntRegistration.h"

#include <algorithm>
#include <memory>

namespace tw {

namespace {

// Wraps a UTF-16 literal as a QString; used for the request's parameter names.
QString p(const char16_t *name) {
    return QString::fromUtf16(name);
}

// A switch is on only for exactly "on", "1", "true" or "真"; any other text, including empty,
// counts as off.
bool isOn(const QString &value) {
    return value == OpOn || value == u"1" || value == u"true" || value == u"真";
}

// A port reference split at its last slash: for "0/1/3" the board is "0/1" and the number "3".
struct Port {
    QString board, number; // "0/1", "3"
};
Port portOf(const QString &ref) {
    const qsizetype slash = ref.lastIndexOf(u'/');
    return {ref.left(slash), ref.mid(slash + 1)};
}

// The slot is the part of the board after its last slash, so "0/1" gives "1".
QString slotOf(const QString &board) {
    return board.mid(board.lastIndexOf(u'/') + 1);
}

// The flows' switch and VLANs of a request: its own, or config.ini's for the port when it names none.
struct FlowChoice {
    bool on = false;
    FlowVlans vlans;
};

// Starts from config.ini's VLANs for the port's slot and number, then lets each non-empty request
// VLAN replace its half. For port "0/1/3" with inner-vlan "200" and no outer-vlan, the outer VLAN
// comes from config.ini's slot 1 port 3 and the inner one is 200. The on/off switch comes only
// from the request.
FlowChoice flowChoice(const OpRequest &r, const SettingsStore &settings, const QString &portRef) {
    const Port at = portOf(portRef);
    FlowChoice c;
    c.on = isOn(r[p(u"flows")]);
    c.vlans = configuredVlans(settings, slotOf(at.board), at.number);
    if (!r[p(u"outer-vlan")].isEmpty()) c.vlans.outer = r[p(u"outer-vlan")];
    if (!r[p(u"inner-vlan")].isEmpty()) c.vlans.inner = r[p(u"inner-vlan")];
    return c;
}

// Why the flows of an ONT on the port could not be made as config.ini is (a template, or a VLAN
// it uses): checked before the first "ont add", so that no ONT is registered whose flows cannot
// follow. VLANs the request names are checked as its parameters.
QString flowChoiceProblem(const FlowChoice &c, bool gpon, const QString &portRef, const SettingsStore &settings) {
    // With flows off there is nothing to check, so the port needs no usable config.ini entry.
    if (!c.on) return {};
    const Port at = portOf(portRef);
    FlowTarget t;
    t.gpon = gpon;
    t.board = at.board;
    t.ponPort = at.number;
    t.ontId = QStringLiteral("0");
    t.vlans = c.vlans;
    return flowProblem(t, settings);
}

// Case-insensitive, so "GPON" gives true. Any other value fills `problem` and returns nullopt, and
// the caller passes that text on.
std::optional<bool> gponOf(const OpRequest &r, QString &problem) {
    const QString pon = r[p(u"pon")].toLower();
    if (pon == u"gpon") return true;
    if (pon == u"epon") return false;
    problem = QStringLiteral("参数“pon”应为 gpon 或 epon。");
    return std::nullopt;
}

// The line that enters the board's view, e.g. "interface gpon 0/1"; every script built here leaves
// it again with "quit".
QString interfaceLine(bool gpon, const QString &board) {
    return (gpon ? QStringLiteral("interface gpon ") : QStringLiteral("interface epon ")) + board;
}

OpResult invalid(const QString &why) {
    return OpResult::invalid(why);
}

// The result of a series of ONTs: done when every one is complete; else what was done and not.
OpResult seriesResult(const QList<OntOutcome> &outs, bool interrupted) {
    OpResult r;
    int registered = 0;
    // Starts false for an empty list, so no outcomes never counts as done; that case falls through
    // to Refused with "没有ONT注册".
    bool allComplete = !outs.isEmpty();
    QString firstRefusal, cutReason;
    bool cut = false;
    for (const OntOutcome &o : outs) {
        r.rows << outcomeRow(o);
        // Each ONT is named by its key, or by its port when it has no key.
        const QString line = (o.key.isEmpty() ? o.port : o.key) + QStringLiteral("：") + ontOutcomeText(o);
        if (o.complete())
            r.done << line;
        else
            r.undone << line;
        registered += o.registered() ? 1 : 0;
        allComplete = allComplete && o.complete();
        // Only the first refusal's OLT text is kept; it becomes the summary for Partial and
        // Refused.
        if (o.state == OntOutcome::Refused && firstRefusal.isEmpty()) firstRefusal = o.oltText;
        // An ONT that was never sent does not count as cut, so padded entries cannot turn a series
        // into LinkLost.
        if (o.cut && o.state != OntOutcome::NotSent) {
            cut = true;
            if (cutReason.isEmpty()) cutReason = o.oltText;
        }
    }
    r.values.insert(QStringLiteral("registered"), QString::number(registered));
    // The branches go by priority: operator break, then a dropped link, then partial success, then
    // refusal. For example, three ONTs where the first registers fully and the second is refused
    // with no drop give Partial, with the refusal's text.
    if (allComplete) return r;
    if (interrupted) {
        r.status = OpStatus::Interrupted;
        r.oltText = QStringLiteral("操作员中断，已注册 %1 个").arg(registered);
    } else if (cut) {
        r.status = OpStatus::LinkLost;
        r.oltText = cutReason;
    } else if (registered > 0) {
        r.status = OpStatus::Partial;
        r.oltText = firstRefusal;
    } else {
        r.status = OpStatus::Refused;
        r.oltText = firstRefusal.isEmpty() ? QStringLiteral("没有ONT注册") : firstRefusal;
    }
    return r;
}

// ---- ont.register ----

} // namespace

QString prepareRegistration(const OpRequest &r, const SettingsStore &settings, OntAddPlan &plan) {
    // The generic check against the operation's parameter table runs first, so the specific checks
    // below only see requests that passed it.
    QString problem = requestProblem(provisionOperation(QStringLiteral("ont.register")), r);
    if (!problem.isEmpty()) return problem;
    const std::optional<bool> gpon = gponOf(r, problem);
    if (!gpon) return problem;
    const QString key = r[p(u"key")];
    // An empty management value means OMCI; any other value is lowered before the check, so "SNMP"
    // is accepted.
    const QString management = r[p(u"management")].isEmpty() ? QStringLiteral("omci") : r[p(u"management")].toLower();
    const bool snmp = management == u"snmp";
    if (!snmp && management != u"omci") return QStringLiteral("参数“management”应为 omci 或 snmp。");
    const QString desc = r[p(u"desc")];
    // The description is quoted when the request asks for it, or when it holds a blank or a double
    // quote: "Room 3" becomes desc "Room 3".
    const bool quote = isOn(r[p(u"quote-desc")]) ||
                       std::any_of(desc.begin(), desc.end(), [](QChar c) { return isBlank(c) || c == u'"'; });
    const QString portRef = r[p(u"port")];
    const FlowChoice flows = flowChoice(r, settings, portRef);
    // All four problems are computed before the loop runs, and the first non-empty one in this
    // order is returned. The service profile is demanded only for OMCI, because the SNMP form of
    // "ont add" carries none.
    for (const QString &problemText :
         // The key comes from the OLT's own autofind record or from a box checked as SN or MAC:
         // one word, and never the help key.
         {commandValueProblem(key, *gpon ? QStringLiteral("序列号") : QStringLiteral("MAC地址"), FieldKind::Word),
          snmp || !r[p(u"service-profile")].isEmpty() ? QString() : QStringLiteral("缺少参数“业务模版”（service-profile）。"),
          desc.isEmpty() ? QString()
          : quote        ? descriptionProblem(desc, QStringLiteral("备注"))
                         : commandValueProblem(desc, QStringLiteral("备注"), FieldKind::Word),
          flowChoiceProblem(flows, *gpon, portRef, settings)})
        if (!problemText.isEmpty()) return problemText;

    const Port at = portOf(portRef);
    // For port "0/1/3", GPON, key K, line profile 10 and service profile 20, the script is
    // "interface gpon 0/1", then "ont add 3 sn-auth K omci ont-lineprofile-id 10 ont-srvprofile-id
    // 20", then a blank line and "quit".
    QString script = interfaceLine(*gpon, at.board) + QStringLiteral("\r\nont add ") + at.number +
                     (*gpon ? QStringLiteral(" sn-auth ") : QStringLiteral(" mac-auth ")) + key;
    if (snmp)
        script += QStringLiteral(" snmp ont-lineprofile-id ") + r[p(u"line-profile")];
    else
        script += (*gpon ? QStringLiteral(" omci") : QStringLiteral(" oam")) + QStringLiteral(" ont-lineprofile-id ") +
                  r[p(u"line-profile")] + QStringLiteral(" ont-srvprofile-id ") + r[p(u"service-profile")];
    if (!desc.isEmpty()) script += QStringLiteral(" desc ") + (quote ? u'"' + desc + u'"' : desc);
    script += QStringLiteral("\r\n\r\nquit\r\n");
    // `plan` is written only on success; when there is a problem, the caller's plan is left
    // untouched.
    plan = OntAddPlan{portRef, *gpon, *gpon ? OntKeyKind::Sn : OntKeyKind::Mac, key, script, flows.on, flows.vlans};
    return {};
}

namespace {

void startRegister(OpEnv &env, const OpRequest &r, OpDone done) {
    OntAddPlan plan;
    const QString problem = prepareRegistration(r, env.settings, plan);
    // An invalid request ends at once with an invalid result and sends nothing.
    if (!problem.isEmpty()) return done(invalid(problem));
    registerOnt(env.sink, env.settings, plan, [done = std::move(done)](const OntOutcome &o) {
        // Nothing reached the OLT, so the result says not sent rather than refused.
        if (o.state == OntOutcome::NotSent) return done(OpResult::notSent());
        // A single registration is treated as a series of one so it gets the same status rules;
        // the ONT id is then added for the caller.
        OpResult r = seriesResult({o}, false);
        r.values.insert(QStringLiteral("ont-id"), o.ontId);
        done(r);
    });
}

// ---- ont.register-batch ----

class BatchRun : public std::enable_shared_from_this<BatchRun> {
  public:
    // Holds references to the sink and settings, which must outlive the run. The plans run in
    // order, and done_ is called once, from end().
    BatchRun(CommandSink &sink, SettingsStore &settings, QList<OntAddPlan> plans, OpDone done)
        : sink_(sink), settings_(settings), plans_(std::move(plans)), done_(std::move(done)) {}

    // Must be called on an object already owned by a shared_ptr, because weak_from_this here and
    // shared_from_this in next() both need that owner.
    void start() {
        // The break stops the series after the ONT under way; typed into "ont add"'s question,
        // the OLT would take it for the answer.
        std::weak_ptr<BatchRun> weak = weak_from_this();
        // The handler holds only a weak pointer, so a pending break cannot keep a finished run
        // alive. It merely sets stop_, which next() reads before starting the following ONT.
        ticket_ = sink_.holdBreak([weak] {
            if (auto self = weak.lock()) self->stop_ = true;
        });
        next();
    }

  private:
    // The index of the next plan is the number of outcomes so far, so each plan runs once and in
    // order. A stop, an early end or the last outcome leads to end().
    void next() {
        if (stop_ || ended_ || outs_.size() == plans_.size()) {
            end();
            return;
        }
        // The callback holds its own shared pointer, which keeps the run alive between ONTs after
        // startBatch's pointer is gone.
        auto self = shared_from_this();
        registerOnt(sink_, settings_, plans_[outs_.size()], [self](const OntOutcome &o) {
            self->outs_ << o;
            // A drop ends the series once its ONT is settled; a refused board or a syntax error
            // ("% …": the port or a shared value) would refuse every ONT after it too.
            if (o.cut || o.state == OntOutcome::NotSent || o.boardRefused ||
                (o.state == OntOutcome::Refused && o.oltText.startsWith(u'%')))
                self->ended_ = true;
            self->next();
        });
    }

    void end() {
        sink_.releaseBreak(ticket_);
        // A single NotSent outcome means the first ONT never went out, so the whole batch is
        // reported as not sent.
        if (outs_.size() == 1 && outs_[0].state == OntOutcome::NotSent) {
            done_(OpResult::notSent());
            return;
        }
        // Plans never attempted get a default outcome carrying only their key and port, so the
        // result lists every planned ONT. Stopping after 2 of 5, for example, adds 3 such entries.
        for (qsizetype i = outs_.size(); i < plans_.size(); ++i) {
            OntOutcome o;
            o.key = plans_[i].key;
            o.port = plans_[i].port;
            outs_ << o;
        }
        // The series counts as interrupted by the operator only when the break was pressed and its
        // last entry is NotSent.
        done_(seriesResult(outs_, stop_ && outs_.back().state == OntOutcome::NotSent));
    }

    CommandSink &sink_;
    SettingsStore &settings_;
    QList<OntAddPlan> plans_;
    OpDone done_;
    QList<OntOutcome> outs_;
    // The ticket from holdBreak, given back to releaseBreak in end().
    int ticket_ = 0;
    bool stop_ = false, ended_ = false;
};

} // namespace

// Mirrors prepareRegistration, but every generated code is validated before any plan is built.
// `plans` is replaced only once all checks pass.
QString prepareBatch(const OpRequest &r, const SettingsStore &settings, QList<OntAddPlan> &plans) {
    QString problem = requestProblem(provisionOperation(QStringLiteral("ont.register-batch")), r);
    if (!problem.isEmpty()) return problem;
    const std::optional<bool> gpon = gponOf(r, problem);
    if (!gpon) return problem;
    const QString mode = r[p(u"mode")].toLower();
    const bool loid = mode == u"loid";
    // Only "loid" and "password" are accepted, in any case. The mode picks both the auth word and
    // how each code is checked.
    if (!loid && mode != u"password") return QStringLiteral("参数“mode”应为 loid 或 password。");
    const qint64 start = r[p(u"start")].toLongLong();
    // A non-numeric count reads as 0 and is rejected here with the range message.
    const int count = r[p(u"count")].toInt();
    if (count < 1 || count > MaxBatchCount)
        return QStringLiteral("生成数量应为1到%1之间的整数（每个PON端口最多%1个ONT），请检查后重试！").arg(MaxBatchCount);
    const QString portRef = r[p(u"port")];
    const Port at = portOf(portRef);
    const BatchNumbering numbering{start, count, isOn(r[p(u"padding")])};
    QStringList codes;
    // Codes are numbered from k = 1 and checked as they are made; the first bad code fails the
    // whole batch before anything is sent.
    for (int k = 1; k <= count; ++k) {
        codes << batchCode(r[p(u"rule")], slotOf(at.board), at.number, numbering, k);
        problem = commandValueProblem(codes.back(), QStringLiteral("注册码规则"), loid ? FieldKind::Loid : FieldKind::OntPassword);
        if (!problem.isEmpty()) return problem;
    }
    const QString desc = r[p(u"desc")];
    const FlowChoice flows = flowChoice(r, settings, portRef);
    for (const QString &problemText :
         {descriptionProblem(desc, QStringLiteral("默认备注")),
          flowChoiceProblem(flows, *gpon, portRef, settings)})
        if (!problemText.isEmpty()) return problemText;

    const QString auth = loid ? QStringLiteral(" loid-auth ") : QStringLiteral(" password-auth ");
    // Unlike the single registration, every ONT of the batch is added always-on, with the
    // description always quoted and the same profiles for all.
    const QString tail = (*gpon ? QStringLiteral(" always-on omci ont-lineprofile-id ")
                                : QStringLiteral(" always-on oam ont-lineprofile-id ")) +
                         r[p(u"line-profile")] + QStringLiteral(" ont-srvprofile-id ") + r[p(u"service-profile")] +
                         QStringLiteral(" desc \"") + desc + QStringLiteral("\"\r\n\r\nquit\r\n");
    plans.clear();
    for (const QString &code : codes)
        plans << OntAddPlan{portRef,
                            *gpon,
                            loid ? OntKeyKind::Loid : OntKeyKind::Password,
                            code,
                            interfaceLine(*gpon, at.board) + QStringLiteral("\r\nont add ") + at.number + auth + code + tail,
                            flows.on,
                            flows.vlans};
    return {};
}

namespace {

void startBatch(OpEnv &env, const OpRequest &r, OpDone done) {
    QList<OntAddPlan> plans;
    const QString problem = prepareBatch(r, env.settings, plans);
    if (!problem.isEmpty()) return done(invalid(problem));
    std::make_shared<BatchRun>(env.sink, env.settings, plans, std::move(done))->start();
}

// ---- ont.confirm-all ----

void flowsOfEach(CommandSink &sink, SettingsStore &settings, OntAddPlan plan, QStringList ids,
                 std::shared_ptr<QList<OntOutcome>> outs, std::function<void()> then) {
    // Walks the ids one at a time: each giveOntFlows finishes before the next starts, and each
    // outcome is appended to the shared list. `then` runs once the ids are used up, which is at
    // once when there are none.
    if (ids.isEmpty()) return then();
    OntOutcome known;
    // Each id is treated as already registered, so only its flows are made.
    known.state = OntOutcome::Registered;
    known.port = plan.port;
    known.ontId = ids.takeFirst();
    CommandSink *s = &sink;
    SettingsStore *st = &settings;
    giveOntFlows(sink, settings, plan, known, [s, st, plan, ids, outs, then](const OntOutcome &o) {
        *outs << o;
        flowsOfEach(*s, *st, plan, ids, outs, then);
    });
}

// Unlike the other two operations, there is no parameter-table check here. Only the PON kind and
// the flows' configuration are checked before the script goes out.
void startConfirmAll(OpEnv &env, const OpRequest &r, OpDone done) {
    QString problem;
    const std::optional<bool> gpon = gponOf(r, problem);
    if (!gpon) return done(invalid(problem));
    const QString portRef = r[p(u"port")];
    const FlowChoice flows = flowChoice(r, env.settings, portRef);
    if (const QString flowsProblem = flowChoiceProblem(flows, *gpon, portRef, env.settings); !flowsProblem.isEmpty())
        return done(invalid(flowsProblem));
    const Port at = portOf(portRef);
    const QString how = *gpon ? QStringLiteral(" all sn-auth omci ont-lineprofile-id ")
                              : QStringLiteral(" all mac-auth oam ont-lineprofile-id ");
    const QString script = interfaceLine(*gpon, at.board) + QStringLiteral("\r\nont confirm ") + at.number + how +
                           r[p(u"line-profile")] + QStringLiteral(" ont-srvprofile-id ") + r[p(u"service-profile")] +
                           QStringLiteral("\r\n\r\nquit\r\n");
    // The plan carries no key or script; it only gives giveOntFlows the port, the PON kind and the
    // flows' settings.
    const OntAddPlan plan{portRef, *gpon, *gpon ? OntKeyKind::Sn : OntKeyKind::Mac, {}, {}, flows.on, flows.vlans};
    CommandSink *sink = &env.sink;
    SettingsStore *settings = &env.settings;
    // done is moved into a shared_ptr so that both the script callback and the not-sent path below
    // can reach it.
    auto shared = std::make_shared<OpDone>(std::move(done));
    const bool sent = env.sink.run(
        script,
        [sink, settings, plan, shared](const ScriptOutcome &o) {
            OpResult confirmed = resultOf(o);
            // After a cut the answer cannot say which ONTs were added, so no flows are attempted.
            if (o.cutShort()) {
                // Which ONTs it registered is not known: the port is named for the operator to look at.
                confirmed.undone << QStringLiteral("端口 ") + plan.port + QStringLiteral(" 的ONT确认结果未知，请查询该端口的ONT及其业务流");
                return (*shared)(confirmed);
            }
            // The ONT ids come from the confirm answer. Flows are made for them only when the
            // switch is on; otherwise the empty list ends flowsOfEach at once.
            const QStringList ids = addedOntIds(registrationAnswer(o));
            auto outs = std::make_shared<QList<OntOutcome>>();
            flowsOfEach(*sink, *settings, plan, plan.flows ? ids : QStringList(), outs, [confirmed, ids, outs, shared] {
                OpResult r = confirmed;
                r.values.insert(QStringLiteral("registered"), QString::number(ids.size()));
                r.values.insert(QStringLiteral("ont-ids"), ids.join(u','));
                bool flowsComplete = true;
                for (const OntOutcome &f : *outs) {
                    r.rows << outcomeRow(f);
                    if (!f.complete()) {
                        flowsComplete = false;
                        r.undone << QStringLiteral("ONT ") + f.ontId + QStringLiteral("：") + ontOutcomeText(f);
                    }
                }
                // When flows are incomplete, a Done or Refused confirm becomes Partial if any ids
                // were confirmed; every other status is kept as it was.
                if (!flowsComplete && (r.status == OpStatus::Done || r.status == OpStatus::Refused)) {
                    r.status = ids.isEmpty() ? r.status : OpStatus::Partial;
                    if (r.oltText.isEmpty()) r.oltText = QStringLiteral("业务流未完成");
                }
                (*shared)(r);
            });
        },
        RunOptions{true, true});
    if (!sent) (*shared)(OpResult::notSent());
}

OpParam param(const char16_t *name, const char16_t *label, FieldKind kind, bool required = true) {
    return {QString::fromUtf16(name), QString::fromUtf16(label), kind, required};
}

// The three optional flow parameters shared by all three operations.
QList<OpParam> flowParams() {
    return {param(u"flows", u"自动建流", FieldKind::Word, false), param(u"outer-vlan", u"外层VLAN", FieldKind::Vlan, false),
            param(u"inner-vlan", u"业务VLAN", FieldKind::Vlan, false)};
}

} // namespace

const QList<OpSpec> &provisionOperations() {
    // Built once, on the first call, and returned by reference, so its entries stay valid from
    // then on.
    static const QList<OpSpec> specs = {
        {QStringLiteral("ont.register"), QStringLiteral("ONT注册"),
         QList<OpParam>{param(u"port", u"框/槽/端口", FieldKind::PortRef), param(u"pon", u"单板类型", FieldKind::Word),
                        param(u"key", u"序列号", FieldKind::Word), param(u"management", u"管理方式", FieldKind::Word, false),
                        param(u"line-profile", u"线路模版", FieldKind::ProfileId),
                        param(u"service-profile", u"业务模版", FieldKind::ProfileId, false),
                        param(u"desc", u"备注", FieldKind::Text, false), param(u"quote-desc", u"备注加引号", FieldKind::Word, false)} +
             flowParams(),
         false, startRegister},
        {QStringLiteral("ont.register-batch"), QStringLiteral("批量注册"),
         QList<OpParam>{param(u"port", u"框/槽/端口", FieldKind::PortRef), param(u"pon", u"单板类型", FieldKind::Word),
                        param(u"mode", u"注册方式", FieldKind::Word), param(u"start", u"起始编号", FieldKind::Number),
                        param(u"count", u"生成数量", FieldKind::Number), param(u"rule", u"注册码规则", FieldKind::Word),
                        param(u"padding", u"编号补偿", FieldKind::Word, false), param(u"desc", u"默认备注", FieldKind::Text, false),
                        param(u"line-profile", u"线路模板", FieldKind::ProfileId),
                        param(u"service-profile", u"业务模板", FieldKind::ProfileId)} +
             flowParams(),
         false, startBatch},
        {QStringLiteral("ont.confirm-all"), QStringLiteral("批量注册（确认端口全部ONT）"),
         QList<OpParam>{param(u"port", u"框/槽/端口", FieldKind::PortRef), param(u"pon", u"单板类型", FieldKind::Word),
                        param(u"line-profile", u"线路模板", FieldKind::ProfileId),
                        param(u"service-profile", u"业务模板", FieldKind::ProfileId)} +
             flowParams(),
         false, startConfirmAll},
    };
    return specs;
}

const OpSpec &provisionOperation(const QString &name) {
    // Linear lookup by name. The name must be one of the three in the table; anything else reaches
    // Q_UNREACHABLE.
    for (const OpSpec &s : provisionOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

} // namespace tw
