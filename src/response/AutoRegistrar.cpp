#include "response/AutoRegistrar.h"

#include "common/ActivityLog.h"
#include "common/CommandSink.h"
#include "common/ScriptOutcome.h"
#include "common/Settings.h"
#include "common/SettingsStore.h"
#include "common/Text.h"
#include "response/AddReply.h"
#include "response/AutoMove.h"
#include "response/AutoRegistration.h"

#include <algorithm>
#include <memory>

namespace tw {

namespace {

QString keyOf(const WaitingOnt &ont) {
    return ont.key.toUpper();
}

// The flows' target of an ONT of the autofind list, with config.ini's VLANs for its port.
FlowTarget flowTarget(const WaitingOnt &ont, const QString &port, const QString &ontId, const SettingsStore &settings) {
    FlowTarget target;
    target.gpon = ont.gpon;
    target.board = port.left(port.lastIndexOf(u'/'));
    target.ponPort = port.mid(port.lastIndexOf(u'/') + 1);
    target.ontId = ontId;
    target.key = ont.key;
    target.vlans = configuredVlans(settings, target.board.mid(target.board.lastIndexOf(u'/') + 1), target.ponPort);
    return target;
}

bool alreadyRegistered(const QString &failure) {
    return failure.contains(u"序列码已经存在") || failure.contains(u"MAC地址已存在") ||
           failure.contains(u"SN already exists", Qt::CaseInsensitive) ||
           failure.contains(u"MAC address already exists", Qt::CaseInsensitive);
}

// The OLT's reason for a failed "ont delete" of a move: what made it fail rather than the
// delete's own complaint (a service port a multicast user still holds), when a line says so.
QString moveFailureReason(const ScriptOutcome &outcome) {
    QString deleteFailure;
    for (const LineAnswer &l : outcome.lines) {
        if (l.command.startsWith(u"ont delete")) {
            if (l.failed()) deleteFailure = l.failure;
            continue;
        }
        if (l.failed() && !l.failure.contains(u"不存在") && !l.failure.contains(u"does not exist"))
            return l.failure;
    }
    return deleteFailure;
}

bool deleteSucceeded(const ScriptOutcome &outcome) {
    // Every step answered: the deletion runs with nothing after a failed line, so any failure
    // means the old ONT (or one of its service ports) is still there.
    bool ran = false;
    for (const LineAnswer &l : outcome.lines) {
        if (l.failed()) return false;
        ran = ran || l.command.startsWith(u"ont delete");
    }
    return ran && !outcome.cutShort();
}

} // namespace

int AutoRegistrar::backoffTicks(int failures) {
    return std::min(1 << std::min(failures - 1, 4), 16);
}

void AutoRegistrar::tell(const QString &message) const {
    if (report) report(message);
}

bool AutoRegistrar::owns(const QString &key) const {
    return active_.contains(key.toUpper());
}

void AutoRegistrar::discovered(const QString &text) {
    ++tick_;
    for (const WaitingOnt &ont : waitingOnts(text)) {
        const QString key = keyOf(ont);
        if (active_.contains(key)) continue;
        const auto aside = setAside_.constFind(key);
        if (aside != setAside_.cend() && tick_ < aside->untilTick) continue;
        add(ont);
    }
}

void AutoRegistrar::add(const WaitingOnt &ont) {
    // What goes into the command is checked first, whoever made it: the OLT's record, config.ini.
    QString problem = autoAddProblem(ont, settings_, log_);
    if (problem.isEmpty() && settings_.isOn(settings::AutoServiceFlows))
        problem = flowProblem(flowTarget(ont, ont.port, {}, settings_), settings_);
    if (!problem.isEmpty()) {
        failed(ont, QStringLiteral("自动注册未发送：") + ont.port + u' ' + ont.key + QStringLiteral("：") + problem);
        return;
    }
    const QString script = autoAddScript(ont, settings_, log_);
    active_.insert(keyOf(ont));
    if (!sink_.run(script, [this, ont](const ScriptOutcome &o) { added(ont, o); }, RunOptions{true, true})) {
        active_.remove(keyOf(ont)); // not connected: the next tick finds it again
    }
}

void AutoRegistrar::added(const WaitingOnt &ont, const ScriptOutcome &outcome) {
    if (outcome.cutShort()) {
        cutShort(ont, outcome, true);
        return;
    }
    timeouts_.remove(keyOf(ont));
    const LineAnswer *failure = outcome.firstFailure();
    const QString id = addedOntId(registrationAnswer(outcome));
    if (!failure && !id.isEmpty()) {
        log_.write(autoAddLogLine(ont, settings_));
        if (settings_.isOn(settings::AutoServiceFlows))
            giveFlows(ont, ont.port, id, false);
        else
            finished(ont);
        return;
    }
    if (failure && alreadyRegistered(failure->failure) && settings_.isOn(settings::AutoMove)) {
        locate(ont);
        return;
    }
    failed(ont, QStringLiteral("自动注册失败：") + ont.port + u' ' + ont.key + QStringLiteral("：") +
                    (failure ? failure->failure : outcome.summary().isEmpty() ? QStringLiteral("OLT没有给出ONT号")
                                                                               : outcome.summary()));
}

void AutoRegistrar::giveFlows(const WaitingOnt &ont, const QString &port, const QString &ontId, bool recovered) {
    const FlowPlan plan = planFlows(flowTarget(ont, port, ontId, settings_), settings_);
    if (!plan.problem.isEmpty()) {
        failed(ont, QStringLiteral("自动注册ONT业务流未发送：") + port + QStringLiteral(" ONT号：") + ontId + u' ' +
                        ont.key + QStringLiteral("：") + plan.problem);
        return;
    }
    rendered_.insert(keyOf(ont), {plan.script, plan.logLine});
    sendFlows(ont, port, ontId, plan.script, plan.logLine, recovered);
}

void AutoRegistrar::sendFlows(const WaitingOnt &ont, const QString &port, const QString &ontId,
                              const QString &script, const QString &logLine, bool recovered) {
    const bool sent = sink_.run(
        script,
        [this, ont, logLine, recovered, port, ontId](const ScriptOutcome &o) {
            if (o.cutShort()) {
                cutShort(ont, o, true);
                return;
            }
            const QString prefix = recovered ? QStringLiteral("   断线后补建业务流：") + logLine.trimmed() : logLine;
            if (o.ok()) {
                log_.write(prefix);
                if (recovered) tell(QStringLiteral("已为断线前注册的ONT补建业务流：") + ont.key);
                finished(ont);
            } else {
                failed(ont, QStringLiteral("自动注册ONT业务流失败：") + port + QStringLiteral(" ONT号：") + ontId +
                                QStringLiteral(" ") + ont.key + QStringLiteral("：") + o.summary());
            }
        },
        RunOptions{false, true});
    if (!sent) interrupted(ont, true);
}

void AutoRegistrar::completeFlows(const WaitingOnt &ont, const QString &port, const QString &ontId,
                                  const QString &listing) {
    auto it = rendered_.constFind(keyOf(ont));
    if (it == rendered_.cend()) {
        // Cut off before its flows were made: they are made now, as its template makes them.
        const FlowPlan plan = planFlows(flowTarget(ont, port, ontId, settings_), settings_);
        if (!plan.problem.isEmpty()) {
            failed(ont, QStringLiteral("自动注册ONT业务流未发送：") + port + QStringLiteral(" ONT号：") + ontId + u' ' +
                            ont.key + QStringLiteral("：") + plan.problem);
            return;
        }
        it = rendered_.insert(keyOf(ont), {plan.script, plan.logLine});
    }
    // Finished only with every flow its template made: a script cut after its first flow is
    // completed with the rest.
    const QStringList missing = missingServicePorts(servicePortLines(it->script), listing);
    if (missing.isEmpty() && !servicePortLines(it->script).isEmpty()) {
        finished(ont);
        return;
    }
    sendFlows(ont, port, ontId, completionScript(it->script, missing), it->logLine, true);
}

void AutoRegistrar::locate(const WaitingOnt &ont) {
    const bool sent = sink_.run(locationQuery(ont.key, ont.gpon), [this, ont](const ScriptOutcome &o) {
        if (o.cutShort()) {
            interrupted(ont, false);
            return;
        }
        const std::optional<OntLocation> at = locationFrom(o.allText(), ont.gpon);
        if (!at) {
            failed(ont, QStringLiteral("自动移机失败：找不到 ") + ont.key + QStringLiteral(" 的注册位置") +
                            (o.ok() ? QString() : QStringLiteral("：") + o.summary()));
            return;
        }
        if (at->port == ont.port) {
            // Registered here already (the autofind list was older than the registration).
            finished(ont);
            return;
        }
        removeOld(ont, *at);
    });
    if (!sent) interrupted(ont, false);
}

void AutoRegistrar::removeOld(const WaitingOnt &ont, const OntLocation &at) {
    // The old ONT's service ports first: the deletion names only those it has, and with IPTV on
    // their multicast users go before them, each on the answer to the one before.
    const bool sent =
        sink_.run(servicePortListing(at) + QStringLiteral("\r\n\r\n"), [this, ont, at](const ScriptOutcome &o) {
            if (o.cutShort()) {
                interrupted(ont, false);
                return;
            }
            const QString listing = o.allText();
            const QStringList users =
                settings_.isOn(settings::Iptv) ? multicastUserDeletions(listing, settings_) : QStringList();
            deleteUsers(ont, at, listing, users);
        });
    if (!sent) interrupted(ont, false);
}

void AutoRegistrar::deleteUsers(const WaitingOnt &ont, const OntLocation &at, const QString &listing,
                                QStringList users) {
    if (users.isEmpty()) {
        deleteOld(ont, at, listing);
        return;
    }
    const QString script = users.takeFirst();
    const bool sent = sink_.run(script, [this, ont, at, listing, users, last = users.isEmpty()](const ScriptOutcome &u) {
        if (u.cutShort()) {
            interrupted(ont, false);
            return;
        }
        if (!u.ok()) {
            // The user still holds its service port: deleting the ONT now would take the
            // internet port and leave the IPTV one. Nothing more goes.
            failed(ont, QStringLiteral("IPTV组播移机删除失败：旧ONT ") + at.port + u' ' + at.id +
                            QStringLiteral(" 未删除：") + u.summary());
            return;
        }
        if (last)
            log_.write(QStringLiteral("  IPTV组播移机删除成功，已删除 ") + at.port + QStringLiteral(" ONT号：") + at.id +
                       QStringLiteral(" 的ONT设备"));
        deleteUsers(ont, at, listing, users);
    }, RunOptions{true, true});
    if (!sent) interrupted(ont, false);
}

void AutoRegistrar::deleteOld(const WaitingOnt &ont, const OntLocation &at, const QString &listing) {
    const bool sent = sink_.run(
        moveDeletionScript(at, ont.gpon, settings_, listing),
        [this, ont, at](const ScriptOutcome &o) {
            if (deleteSucceeded(o)) {
                log_.write(moveLogLine(at, ont.gpon));
                // Registered where it is now on the next tick.
                setAside_.remove(keyOf(ont));
                active_.remove(keyOf(ont));
                return;
            }
            if (o.cutShort()) {
                interrupted(ont, false);
                return;
            }
            failed(ont, (ont.gpon ? QStringLiteral("GPON移机删除失败：旧ONT ") : QStringLiteral("EPON移机删除失败：旧ONT ")) +
                            at.port + u' ' + at.id + QStringLiteral(" 未删除：") + moveFailureReason(o));
        },
        // Nothing after a failed step: a service port left behind keeps the ONT and the rest.
        RunOptions{true, true});
    if (!sent) interrupted(ont, false);
}

void AutoRegistrar::cutShort(const WaitingOnt &ont, const ScriptOutcome &outcome, bool mayBeRegistered) {
    if (outcome.status != ScriptOutcome::TimedOut || !mayBeRegistered) {
        interrupted(ont, mayBeRegistered);
        return;
    }
    // No answer in time, but the link is up: look the ONT up now rather than at the next login.
    const int n = ++timeouts_[keyOf(ont)];
    if (n > MaxTimeouts) {
        timeouts_.remove(keyOf(ont));
        interrupted(ont, true);
        return;
    }
    tell(QStringLiteral("自动注册无应答：") + ont.port + u' ' + ont.key + QStringLiteral("，重新查询"));
    recover(ont);
}

void AutoRegistrar::interrupted(const WaitingOnt &ont, bool mayBeRegistered) {
    if (!mayBeRegistered) {
        // A move cut off is taken up again by the next tick, which finds the ONT where it is.
        active_.remove(keyOf(ont));
        tell(QStringLiteral("自动移机已中断：") + ont.key + QStringLiteral("，下次周期重试"));
        return;
    }
    if (std::none_of(recover_.begin(), recover_.end(), [&](const WaitingOnt &o) { return keyOf(o) == keyOf(ont); }))
        recover_.append(ont);
    tell(QStringLiteral("自动注册已中断：") + ont.port + u' ' + ont.key + QStringLiteral("，重新连接后补完"));
}

void AutoRegistrar::resume() {
    const QList<WaitingOnt> pending = std::exchange(recover_, {});
    for (const WaitingOnt &ont : pending)
        recover(ont);
}

void AutoRegistrar::recover(const WaitingOnt &ont) {
    const bool sent = sink_.run(locationQuery(ont.key, ont.gpon), [this, ont](const ScriptOutcome &o) {
        if (o.cutShort()) {
            cutShort(ont, o, true);
            return;
        }
        const std::optional<OntLocation> at = locationFrom(o.allText(), ont.gpon);
        if (!at || at->port != ont.port) {
            // Never registered here: the autofind list still shows it, and the next tick registers it.
            timeouts_.remove(keyOf(ont));
            rendered_.remove(keyOf(ont));
            active_.remove(keyOf(ont));
            return;
        }
        if (!settings_.isOn(settings::AutoServiceFlows)) {
            finished(ont);
            return;
        }
        const OntLocation where = *at;
        const bool listed =
            sink_.run(servicePortListing(where) + QStringLiteral("\r\n\r\n"), [this, ont, where](const ScriptOutcome &l) {
                if (l.cutShort()) {
                    cutShort(ont, l, true);
                    return;
                }
                completeFlows(ont, where.port, where.id, l.allText());
            });
        if (!listed) interrupted(ont, true);
    });
    if (!sent && std::none_of(recover_.begin(), recover_.end(), [&](const WaitingOnt &o) { return keyOf(o) == keyOf(ont); }))
        recover_.append(ont);
}

void AutoRegistrar::failed(const WaitingOnt &ont, const QString &what) {
    const QString key = keyOf(ont);
    active_.remove(key);
    rendered_.remove(key);
    timeouts_.remove(key);
    SetAside &aside = setAside_[key];
    ++aside.failures;
    const int ticks = backoffTicks(aside.failures);
    aside.untilTick = tick_ + ticks + 1;
    const QString message = what + QStringLiteral("（暂停 ") + QString::number(ticks) + QStringLiteral(" 个周期后重试）");
    log_.write(QStringLiteral("   ") + message);
    tell(message);
}

void AutoRegistrar::finished(const WaitingOnt &ont) {
    active_.remove(keyOf(ont));
    setAside_.remove(keyOf(ont));
    rendered_.remove(keyOf(ont));
    timeouts_.remove(keyOf(ont));
}

} // namespace tw
