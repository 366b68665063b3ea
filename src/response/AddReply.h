#pragma once
// The service flows of a registered ONT, built from the templates in config.ini, and what an
// "ont add" or "ont confirm" answer says: the ONT ids the OLT gave. Each registration reads its
// own answer and makes the flows of its own ONT; the reply the router sees makes nothing.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tw {

class SettingsStore;
struct ScriptOutcome;

// One "ont add" echo as found in a reply.
struct AddEcho {
    QString board;   // frame/slot from the interface prompt, empty when the line shows none
    QString ponPort; // the first argument of "ont add"
    QString key;     // the argument of sn-auth, mac-auth, loid-auth or password-auth
};
// Reads the echo from a line containing "nt add ".
AddEcho parseAddEcho(const QString &line);

// The ONT id an answer to "ont add" gives ("ONTID :3" in English, "ONT号 :3" in Chinese); empty
// when it shows none.
QString addedOntId(QStringView answer);
// Every ONT id of an answer (an "ont confirm" registers several), in order.
QStringList addedOntIds(QStringView answer);
// What the OLT answered to the registration lines of a script ("ont add" or "ont confirm" and the
// line that answered its question), decoded.
QString registrationAnswer(const ScriptOutcome &outcome);

// The VLANs the flows of one registration use, chosen when it was started.
struct FlowVlans {
    QString outer; // 业务外层
    QString inner; // 业务内层
};
// Those of config.ini for an ONT on `slot`/`ponPort`: [映射] slot/port, else 业务外层; 业务内层.
FlowVlans configuredVlans(const SettingsStore &settings, const QString &slot, const QString &ponPort);

// One registered ONT that gets its service flows.
struct FlowTarget {
    bool gpon = true;
    QString board;   // frame/slot
    QString ponPort; // the port number on the board
    QString ontId;
    QString key;     // SN, MAC, LOID or password, for the log
    FlowVlans vlans;
};

// Why the flows of `ont` cannot be made from config.ini as it is (a template holding "?" or a
// control character, a VLAN it uses that is not one); empty when they can. Checked before
// anything of a registration goes out, and again on the script itself.
QString flowProblem(const FlowTarget &ont, const SettingsStore &settings);

// The ONT's part of a service-flow script (the 缺省 block and the flows, placeholders filled, the
// counters advanced in config.ini) and its log line.
QString serviceFlowPart(const FlowTarget &ont, SettingsStore &settings, QString &logLine);
// The whole script from the parts: the closing blank block, the BTV lines with IPTV on, the IPTV
// values and "#" as line breaks.
QString finishFlowScript(QString parts, const SettingsStore &settings);

// The flows of one ONT as they go out.
struct FlowPlan {
    QString script;  // empty when there are none to make
    QString logLine;
    QString problem; // why they cannot go (see flowProblem); nothing was rendered then
};
FlowPlan planFlows(const FlowTarget &ont, SettingsStore &settings);

// The "service-port …" lines of a flow script.
QStringList servicePortLines(const QString &script);
// Those of `lines` that a service-port listing of the ONT does not show, by VLAN, GEM port and
// user VLAN; each listed port answers for one line.
QStringList missingServicePorts(const QStringList &lines, QStringView listing);
// The flow script without the service-port lines the ONT already has: what completes it.
QString completionScript(const QString &script, const QStringList &missing);

} // namespace tw
