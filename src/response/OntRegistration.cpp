#include "response/OntRegistration.h"

#include "common/CommandSink.h"
#include "common/OpResult.h"
#include "common/ScriptOutcome.h"

#include <memory>

namespace tw {

namespace {

class Run : public std::enable_shared_from_this<Run> {
  public:
    Run(CommandSink &sink, SettingsStore &settings, OntAddPlan plan, OntDone done)
        : sink_(sink), settings_(settings), plan_(std::move(plan)), done_(std::move(done)) {
        out_.key = plan_.key;
        out_.port = plan_.port;
    }

    void start() {
        auto self = shared_from_this();
        if (!sink_.run(plan_.script, [self](const ScriptOutcome &o) { self->added(o); }, RunOptions{true, true}))
            finish();
    }

    void flowsOf(OntOutcome known) {
        out_ = std::move(known);
        out_.key = plan_.key;
        out_.port = plan_.port;
        flows();
    }

  private:
    using Step = void (Run::*)();

    void added(const ScriptOutcome &o) {
        if (o.cutShort()) {
            cutShort(o, &Run::lookUp);
            return;
        }
        if (const LineAnswer *failure = o.firstFailure()) {
            out_.state = OntOutcome::Refused;
            out_.oltText = failure->failure;
            out_.boardRefused = failure->line.trimmed().startsWith(QStringLiteral("interface "));
            finish();
            return;
        }
        out_.state = OntOutcome::Registered;
        out_.ontId = addedOntId(registrationAnswer(o));
        flows();
    }

    FlowTarget target() const {
        FlowTarget t;
        t.gpon = plan_.gpon;
        t.board = plan_.port.left(plan_.port.lastIndexOf(u'/'));
        t.ponPort = plan_.port.mid(plan_.port.lastIndexOf(u'/') + 1);
        t.ontId = out_.ontId;
        t.key = plan_.key;
        t.vlans = plan_.vlans;
        return t;
    }

    // Renders the flows once; false (and the reason noted) when they cannot be made.
    bool render() {
        if (!flowScript_.isEmpty()) return true;
        const FlowPlan p = planFlows(target(), settings_);
        if (!p.problem.isEmpty()) {
            out_.flowsUndone << QStringLiteral("业务流未发送：") + p.problem;
            return false;
        }
        flowScript_ = p.script;
        out_.flowsLog = p.logLine;
        return true;
    }

    void flows() {
        if (!plan_.flows) {
            finish();
            return;
        }
        out_.flowsAsked = true;
        if (out_.ontId.isEmpty()) {
            out_.flowsUndone << QStringLiteral("OLT的回答中没有ONT编号，业务流未建立");
            finish();
            return;
        }
        if (!render()) {
            finish();
            return;
        }
        sendFlows(flowScript_);
    }

    void sendFlows(const QString &script) {
        auto self = shared_from_this();
        if (!sink_.run(script, [self](const ScriptOutcome &o) { self->flowsAnswered(o); }, RunOptions{false, true})) {
            out_.cut = true;
            wait(&Run::listFlows);
        }
    }

    void flowsAnswered(const ScriptOutcome &o) {
        if (o.cutShort()) {
            cutShort(o, &Run::listFlows);
            return;
        }
        if (o.ok()) {
            out_.flowsDone = true;
            out_.flowsUndone.clear();
        } else {
            out_.flowsUndone = resultOf(o).undone;
        }
        finish();
    }

    // A drop waits for the CLI to be back; a time-out left the link up, so the step runs now.
    void cutShort(const ScriptOutcome &o, Step step) {
        out_.cut = true;
        out_.oltText = o.reason;
        if (++lookups_ > MaxRegistrationLookups) {
            giveUp();
            return;
        }
        if (o.status == ScriptOutcome::TimedOut)
            (this->*step)();
        else
            wait(step);
    }

    void wait(Step step) {
        auto self = shared_from_this();
        sink_.whenBack([self, step] { ((*self).*step)(); });
    }

    void lookUp() {
        auto self = shared_from_this();
        const bool sent = sink_.run(locationQuery(plan_.key, plan_.keyKind), [self](const ScriptOutcome &o) {
            if (o.cutShort()) {
                self->cutShort(o, &Run::lookUp);
                return;
            }
            self->found(o.allText());
        });
        if (!sent) wait(&Run::lookUp);
    }

    void found(const QString &reply) {
        for (const OntLocation &at : locationsFrom(reply, plan_.gpon)) {
            if (at.port != plan_.port) continue;
            out_.state = OntOutcome::Registered;
            out_.ontId = at.id;
            if (!plan_.flows) {
                finish();
                return;
            }
            out_.flowsAsked = true;
            listFlows();
            return;
        }
        out_.state = OntOutcome::NotRegistered;
        finish();
    }

    void listFlows() {
        auto self = shared_from_this();
        const bool sent = sink_.run(servicePortListing({plan_.port, out_.ontId, {}}) + QStringLiteral("\r\n\r\n"),
                                    [self](const ScriptOutcome &o) {
                                        if (o.cutShort()) {
                                            self->cutShort(o, &Run::listFlows);
                                            return;
                                        }
                                        self->complete(o.allText());
                                    });
        if (!sent) wait(&Run::listFlows);
    }

    // Only the flows the listing lacks go: the ONT is complete when it has every one its
    // template makes.
    void complete(const QString &listing) {
        if (!render()) {
            finish();
            return;
        }
        const QStringList lines = servicePortLines(flowScript_);
        const QStringList missing = missingServicePorts(lines, listing);
        out_.recovered = true;
        if (missing.isEmpty() && !lines.isEmpty()) {
            out_.flowsDone = true;
            out_.flowsUndone.clear();
            finish();
            return;
        }
        sendFlows(completionScript(flowScript_, missing));
    }

    void giveUp() {
        if (out_.state != OntOutcome::Registered) {
            out_.state = OntOutcome::Unknown;
        } else if (out_.flowsAsked && !out_.flowsDone) {
            out_.flowsUndone = QStringList{QStringLiteral("业务流未能确认（") + out_.oltText + QStringLiteral("）")};
        }
        finish();
    }

    void finish() {
        if (std::exchange(finished_, true)) return;
        if (done_) done_(out_);
    }

    CommandSink &sink_;
    SettingsStore &settings_;
    OntAddPlan plan_;
    OntDone done_;
    OntOutcome out_;
    QString flowScript_;
    int lookups_ = 0;
    bool finished_ = false;
};

} // namespace

void registerOnt(CommandSink &sink, SettingsStore &settings, const OntAddPlan &plan, OntDone done) {
    std::make_shared<Run>(sink, settings, plan, std::move(done))->start();
}

void giveOntFlows(CommandSink &sink, SettingsStore &settings, const OntAddPlan &plan, OntOutcome outcome,
                  OntDone done) {
    std::make_shared<Run>(sink, settings, plan, std::move(done))->flowsOf(std::move(outcome));
}

QStringList outcomeRow(const OntOutcome &o) {
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return {o.key,
            o.port,
            QString::number(int(o.state)),
            o.ontId,
            o.oltText,
            flag(o.boardRefused),
            flag(o.cut),
            flag(o.flowsAsked),
            flag(o.flowsDone),
            o.flowsLog,
            o.flowsUndone.join(u'\n'),
            flag(o.recovered)};
}

OntOutcome outcomeFromRow(const QStringList &row) {
    OntOutcome o;
    const auto flag = [&](int i) { return row.value(i) == u"1"; };
    o.key = row.value(0);
    o.port = row.value(1);
    o.state = OntOutcome::State(row.value(2).toInt());
    o.ontId = row.value(3);
    o.oltText = row.value(4);
    o.boardRefused = flag(5);
    o.cut = flag(6);
    o.flowsAsked = flag(7);
    o.flowsDone = flag(8);
    o.flowsLog = row.value(9);
    if (!row.value(10).isEmpty()) o.flowsUndone = row.value(10).split(u'\n');
    o.recovered = flag(11);
    return o;
}

QString ontOutcomeText(const OntOutcome &o) {
    QString text;
    switch (o.state) {
    case OntOutcome::NotSent:
        return QStringLiteral("未发送");
    case OntOutcome::Refused:
        return QStringLiteral("注册失败：") + o.oltText;
    case OntOutcome::NotRegistered:
        return QStringLiteral("未注册（") + o.oltText + QStringLiteral("，重新连接后查询没有该ONT）");
    case OntOutcome::Unknown:
        return QStringLiteral("结果未知（") + o.oltText + QStringLiteral("），请查询该ONT");
    case OntOutcome::Registered:
        text = o.ontId.isEmpty() ? QStringLiteral("已注册") : QStringLiteral("已注册，ONT编号：") + o.ontId;
        break;
    }
    if (o.flowsAsked && !o.flowsDone)
        text += QStringLiteral("；缺少业务流：") + o.flowsUndone.join(QStringLiteral("；"));
    else if (o.recovered)
        text += QStringLiteral("（断线后已补建业务流）");
    return text;
}

} // namespace tw
