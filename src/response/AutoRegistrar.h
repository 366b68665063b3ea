#pragma once
// The unattended registration of the ONTs in the autofind list. Each ONT is an attempt of its own
// that carries its port, key and stage and goes on only on the answers to its own commands:
// "ont add", then the service flows on the ONT the OLT confirms; or, when the OLT still holds the
// ONT on another port, the location query and the deletion of the old registration (its multicast
// users first with IPTV on), after which the next tick registers it where it is now.
//
// A key whose registration fails is set aside for a few ticks, and the others are not held up by
// it; so is one whose values cannot go into a command (a key with "?" in it, a profile or 默认备注
// of config.ini that the CLI cannot take), which is told and never sent. A dropped connection
// interrupts what was running; once the CLI is back, an attempt that may have registered its ONT
// looks it up and makes the flows it lacks, so that no ONT is left registered without every flow
// its template makes. An attempt that got no answer in time while the link stayed up looks its
// ONT up at once.

#include "response/DiscoveryParser.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw {

class ActivityLog;
class CommandSink;
class SettingsStore;
struct OntLocation;
struct ScriptOutcome;

class AutoRegistrar {
  public:
    AutoRegistrar(CommandSink &sink, SettingsStore &settings, const ActivityLog &log)
        : sink_(sink), settings_(settings), log_(log) {}

    // What went wrong or was finished late, for the status bar and the console.
    std::function<void(const QString &message)> report;

    // A tick's discovery reply: every waiting ONT that is neither in hand nor set aside.
    void discovered(const QString &text);
    // Whether an attempt is under way for this key (its replies are its own).
    bool owns(const QString &key) const;
    // The CLI is back after a reconnect: finish what the drop cut off.
    void resume();

    // How many ticks a key that failed `failures` times in a row is left out.
    static int backoffTicks(int failures);
    // Attempts waiting for the connection to come back.
    int pendingRecoveries() const { return int(recover_.size()); }
    // How often in a row an attempt may get no answer before it waits for the next login.
    static constexpr int MaxTimeouts = 3;

  private:
    void add(const WaitingOnt &ont);
    void added(const WaitingOnt &ont, const ScriptOutcome &outcome);
    void giveFlows(const WaitingOnt &ont, const QString &port, const QString &ontId, bool recovered);
    void sendFlows(const WaitingOnt &ont, const QString &port, const QString &ontId, const QString &script,
                   const QString &logLine, bool recovered);
    void completeFlows(const WaitingOnt &ont, const QString &port, const QString &ontId, const QString &listing);
    // A step of the attempt was cut short: by a drop (wait for the CLI) or a time-out (look now).
    void cutShort(const WaitingOnt &ont, const ScriptOutcome &outcome, bool mayBeRegistered);
    void locate(const WaitingOnt &ont);
    void removeOld(const WaitingOnt &ont, const OntLocation &at);
    void deleteUsers(const WaitingOnt &ont, const OntLocation &at, const QString &listing, QStringList users);
    void deleteOld(const WaitingOnt &ont, const OntLocation &at, const QString &listing);
    void recover(const WaitingOnt &ont);
    void interrupted(const WaitingOnt &ont, bool mayBeRegistered);
    void failed(const WaitingOnt &ont, const QString &what);
    void finished(const WaitingOnt &ont);
    void tell(const QString &message) const;

    CommandSink &sink_;
    SettingsStore &settings_;
    const ActivityLog &log_;
    QSet<QString> active_; // keys (upper case) with an attempt under way or waiting to recover
    struct SetAside {
        int failures = 0;
        int untilTick = 0;
    };
    QHash<QString, SetAside> setAside_;
    QList<WaitingOnt> recover_;
    // The flows an attempt rendered (the counters advanced for them), so that a recovery makes
    // those and no others; and how often in a row its steps got no answer.
    struct Rendered {
        QString script, logLine;
    };
    QHash<QString, Rendered> rendered_;
    QHash<QString, int> timeouts_;
    int tick_ = 0;
};

} // namespace tw
