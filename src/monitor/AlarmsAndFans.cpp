/*
 * Defines the alarm and fan operations as specs, together with the page's entry points that start
 * them. Each entry point looks up its spec by name, builds a request and goes through
 * startOperation, whose callback reports the result through tellChange. Fan commands are wrapped
 * between "interface emu 0" and "quit". Each fan button becomes one spec, built from FanButtons
 * and paired by index with FanButtonNames. The list of specs is built once, on first use, and kept
 * from then on.
 */
#include "monitor/AlarmsAndFans.h"

#include "common/InputCheck.h"
#include "common/Operator.h"

namespace tw {

namespace {

// These parameter names serve both the specs' parameter lists and the lambdas that read the
// requests, so both sides use the same key.
const QString ModeP = QStringLiteral("mode"), LevelP = QStringLiteral("level"), AlarmP = QStringLiteral("alarm"),
              OnP = QStringLiteral("on");

QString inEmu(const QString &lines) {
    // For example, inEmu("display version\r\n") gives "interface emu 0\r\ndisplay
    // version\r\nquit\r\n"; the lines passed in must end in CRLF themselves.
    return QStringLiteral("interface emu 0\r\n") + lines + QStringLiteral("quit\r\n");
}

// A change's result: nothing more when done; else the OLT's words in a warning box and on the
// status bar.
void tellChange(PageContext &c, const OpResult &r) {
    // With an empty log text and no notice, tellResult only reports a failure to the status bar;
    // the warning box is added on the next lines.
    tellResult(c, r, {});
    if (r.ok()) return;
    c.op.notice(QStringLiteral("命令未完成：") + resultLine(r), ErrorBoxTitle, BoxIcon::Warning);
}

// Every name passed here comes from this file's entry points or from FanButtonNames, and each of
// them matches a spec.
const OpSpec &specNamed(const QString &name) {
    for (const OpSpec &s : alarmAndFanOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

bool start(PageContext &c, const QString &name, QHash<QString, QString> params = {}, bool confirmed = false) {
    PageContext *context = &c;
    // The request's name is the spec's name, and `confirmed` is passed through unchanged, so a
    // destructive spec runs only when the caller says so.
    return startOperation(c, specNamed(name), {name, std::move(params), confirmed},
                          [context](const OpResult &r) { tellChange(*context, r); });
}

OpSpec scriptSpec(const QString &name, const QString &caption, const QString &script, bool destructive = false,
                  RunOptions options = {}) {
    // The request is ignored because these specs have no parameters; the script and options
    // captured when the spec was built are all it sends.
    return {name, caption, {}, destructive, [script, options](OpEnv &env, const OpRequest &, OpDone done) {
                runScriptOp(env.sink, script, std::move(done), options);
            }};
}

const char16_t *const FanButtonNames[] = {u"fan.reset",      u"fan.status",      u"fan.version",
                                          u"fan.alarm-info", u"fan.speed-info", u"fan.parameters"};
// Names and buttons are paired by index, and this assert keeps the two arrays the same length.
static_assert(std::size(FanButtonNames) == std::size(FanButtons));

} // namespace

const QList<OpSpec> &alarmAndFanOperations() {
    static const QList<OpSpec> specs = [] {
        QList<OpSpec> out = {
            scriptSpec(QStringLiteral("alarm.view"), QStringLiteral("查询告警"),
                       QStringLiteral("display alarm active all detail\r\n")),
            scriptSpec(QStringLiteral("alarm.clear"), QStringLiteral("清除告警"),
                       QStringLiteral("alarm active clear all\r\n"), true),
            {QStringLiteral("fan.speed-mode"),
             QStringLiteral("风扇调速方式"),
             {{ModeP, QStringLiteral("调速方式"), FieldKind::Word}},
             false,
             [](OpEnv &env, const OpRequest &r, OpDone done) {
                 // The spec declares the mode as a Word; which words are allowed is checked here,
                 // so a request from any front-end gets the same refusal.
                 if (r[ModeP] != u"emu" && r[ModeP] != u"mainboard") {
                     if (done) done(OpResult::invalid(QStringLiteral("调速方式应为 emu 或 mainboard。")));
                     return;
                 }
                 runScriptOp(env.sink, inEmu(QStringLiteral("fan speed mode auto ") + r[ModeP] + QStringLiteral("\r\n")),
                             std::move(done));
             }},
            {QStringLiteral("fan.speed-level"),
             QStringLiteral("风扇速度"),
             {{LevelP, QStringLiteral("速度级别"), FieldKind::Number}},
             false,
             [](OpEnv &env, const OpRequest &r, OpDone done) {
                 // Only the upper bound of the CLI's levels is checked here; the Number kind was
                 // checked before start ran.
                 if (r[LevelP].toInt() > 5) {
                     if (done) done(OpResult::invalid(QStringLiteral("速度级别应为0到5。")));
                     return;
                 }
                 runScriptOp(env.sink, inEmu(QStringLiteral("fan speed adjust ") + r[LevelP] + QStringLiteral("\r\n")),
                             std::move(done));
             }},
            {QStringLiteral("fan.alarm"),
             QStringLiteral("风扇告警量"),
             {{AlarmP, QStringLiteral("告警量"), FieldKind::Word}, {OnP, QStringLiteral("允许"), FieldKind::Word}},
             false,
             [](OpEnv &env, const OpRequest &r, OpDone done) {
                 bool known = false;
                 // Masks without a keyword are never matched, so "电源故障" cannot be set through a
                 // request.
                 for (const FanAlarm &a : FanAlarms)
                     known = known || (a.keyword && r[AlarmP] == QString::fromUtf16(a.keyword));
                 if (!known) {
                     if (done) done(OpResult::invalid(QStringLiteral("没有这个风扇告警量：") + r[AlarmP]));
                     return;
                 }
                 // Any other text, including "off", means forbid.
                 const bool permit = r[OnP] == u"on" || r[OnP] == u"1" || r[OnP] == u"true";
                 runScriptOp(env.sink,
                             inEmu(QStringLiteral("fan alarmset ") + r[AlarmP] +
                                   (permit ? QStringLiteral(" permit\r\n") : QStringLiteral(" forbid\r\n"))),
                             std::move(done));
             }},
        };
        for (size_t i = 0; i < std::size(FanButtons); ++i) {
            const QString lines = QString::fromUtf16(FanButtons[i].lines);
            // A refused EMU reset asked nothing: its "y" must not go; the runner leaves the mode.
            const bool asks = lines.contains(QStringLiteral("\r\ny\r\n"));
            out.append(scriptSpec(QString::fromUtf16(FanButtonNames[i]), QString::fromUtf16(FanButtons[i].caption),
                                  inEmu(lines), asks, asks ? RunOptions{true, true} : RunOptions{}));
        }
        return out;
    }();
    return specs;
}

bool viewAlarms(PageContext &c) {
    return start(c, QStringLiteral("alarm.view"));
}

bool clearAlarms(PageContext &c) {
    // The question is asked before the request is built; passing confirmed as true is what lets
    // the destructive spec pass requestProblem.
    if (!c.op.askDestructive(ClearAlarmsQuestion)) return false;
    return start(c, QStringLiteral("alarm.clear"), {}, true);
}

bool setFanSpeedMode(PageContext &c, int index) {
    // Index 0 maps to "emu" and 1 to "mainboard"; -1 from an empty combo box returns false and
    // sends nothing.
    if (index < 0 || index > 1) return false;
    return start(c, QStringLiteral("fan.speed-mode"),
                 {{ModeP, index == 0 ? QStringLiteral("emu") : QStringLiteral("mainboard")}});
}

bool setFanSpeedLevel(PageContext &c, int index) {
    // For example, index 3 becomes the parameter "3" and sends "fan speed adjust 3" inside the
    // EMU.
    if (index < 0 || index > 5) return false;
    return start(c, QStringLiteral("fan.speed-level"), {{LevelP, QString::number(index)}});
}

bool setFanAlarm(PageContext &c, const FanAlarm &alarm, bool permit) {
    // A mask without a keyword returns false without sending, so the caller puts its box back.
    if (!alarm.keyword) return false;
    return start(c, QStringLiteral("fan.alarm"),
                 {{AlarmP, QString::fromUtf16(alarm.keyword)}, {OnP, permit ? QStringLiteral("on") : QStringLiteral("off")}});
}

bool runFanButton(PageContext &c, const FanDisplay &button) {
    // The button's offset within FanButtons picks its name, so it must be one of that array's own
    // elements.
    const qsizetype i = &button - FanButtons;
    if (i < 0 || i >= qsizetype(std::size(FanButtons))) return false;
    // Every button is sent with confirmed set to true, so the reset's destructive flag never
    // refuses it on this path.
    return start(c, QString::fromUtf16(FanButtonNames[i]), {}, true);
}

} // namespace tw
