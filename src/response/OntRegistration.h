#pragma once
// One ONT registered by the operator's hand (the discovery grid, the registration tab, a batch) as
// a transaction of its own: its "ont add", then the service flows of the ONT id its own answer
// gives. When a drop or a time-out cuts it, the ONT is looked up once the CLI is back (at once
// after a time-out) and the flows it lacks are made; what could not be made is told.

#include "response/AddReply.h"
#include "response/AutoMove.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw {

class CommandSink;
class SettingsStore;

struct OntAddPlan {
    QString port; // frame/slot/port
    bool gpon = true;
    OntKeyKind keyKind = OntKeyKind::Sn;
    QString key;
    QString script;     // "interface …", "ont add …", the answer to its question, "quit"
    bool flows = false; // make its service flows
    FlowVlans vlans;
};

struct OntOutcome {
    enum State {
        NotSent,       // nothing of it went out
        Refused,       // the OLT refused the "ont add" (oltText)
        Registered,    // registered; ontId when the answer or the lookup gave it
        NotRegistered, // cut short, and the lookup after it did not find the ONT
        Unknown        // cut short, and it could not be looked up
    };
    State state = NotSent;
    QString key, port, ontId;
    QString oltText;         // the OLT's refusal, or why it was cut short
    bool boardRefused = false; // the interface line was refused: no ONT of that board can go
    bool cut = false;        // a drop or a time-out came during it
    bool flowsAsked = false; // its flows were to be made
    bool flowsDone = false;  // every flow is made (after a drop: the ONT has them all)
    QString flowsLog;        // the flows' log line, once they went out
    QStringList flowsUndone; // flows not made, each with why
    bool recovered = false;  // its flows were completed after a drop or time-out

    bool registered() const { return state == Registered; }
    // Registered with every flow it was to have.
    bool complete() const { return registered() && (!flowsAsked || flowsDone); }
};

using OntDone = std::function<void(const OntOutcome &)>;

// Runs the registration; `done` is told once, when its ONT and flows are settled. Cut short, it
// waits for the CLI to come back (CommandSink::whenBack) and looks the ONT up, at most a few
// times.
void registerOnt(CommandSink &sink, SettingsStore &settings, const OntAddPlan &plan, OntDone done);

// The flows of an ONT the OLT has just registered (an "ont confirm" names several): made, and
// completed after a drop like registerOnt's. `outcome` says what is known of the ONT.
void giveOntFlows(CommandSink &sink, SettingsStore &settings, const OntAddPlan &plan, OntOutcome outcome,
                  OntDone done);

// How many times a registration cut short is looked up again before it is given up as Unknown.
inline constexpr int MaxRegistrationLookups = 3;

// An outcome as a row of an operation's result (OpResult::rows), and back.
QStringList outcomeRow(const OntOutcome &o);
OntOutcome outcomeFromRow(const QStringList &row);

// One line for people: "已注册，ONT编号：3", "OLT拒绝：…", "未发送", … and what of the flows is missing.
QString ontOutcomeText(const OntOutcome &o);

} // namespace tw
