/*
 * Builds the whole-OLT operations as OpSpecs and the page functions that run them.
 * systemOperations() makes them once, on first use, in one list. Its first four entries follow
 * SystemAction so that systemActionSpec can index it by the enum's value; the others are found by
 * name. Each page function checks its field where it has one, asks the operator where a question
 * is set, and hands the request to startOperation through runAndTell, which reports the result on
 * the page. The two autosave switches store their state in the settings only after the OLT took
 * the script.
 */
#include "admin/SystemOperations.h"

#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/SettingsStore.h"

namespace tw {

namespace {

// One row per SystemAction: the confirmation question and its icon, the CLI script with its "y"
// answer, and the texts logged and shown once the OLT answered. Save leaves the log and notice
// texts empty.
struct Command {
    const char16_t *question;
    BoxIcon icon;
    bool destructive; // the OLT goes down, or loses its data or its sessions
    const char16_t *script;
    const char16_t *log;
    const char16_t *notice;
};

// Save, and any value outside the named cases, fall through to the return below the switch. It is
// the only row whose destructive flag is false, so it is asked with a plain OK/Cancel box.
Command commandOf(SystemAction action) {
    switch (action) {
    case SystemAction::EraseDatabase:
        return {u"该命令将清除主板已经加载或保存的数据, 请注意备份系统配置数据\r\n确实要擦除主板数据库？",
                BoxIcon::Information,
                true,
                u"erase flash data active\r\ny\r\n",
                u"   手动复位OLT系统！",
                u"复位成功，请等待重启OLT系统！"};
    case SystemAction::Reboot:
        return {u"请检查数据是否完全保存, 复位系统可能导致未保存数据丢失, 确实要复位系统？",
                BoxIcon::Information,
                true,
                u"reboot system\r\ny\r\n",
                u"   手动重启OLT系统！",
                u"重启成功，请等待系统启动！"};
    case SystemAction::SwitchOver:
        return {u"确实要将主控倒换？",          BoxIcon::Question,   true,
                u"system switch-over\r\ny\r\n", u"   OLT主备倒换！", u"命令已发送，主备倒换成功！"};
    case SystemAction::Save:
        break;
    }
    return {u"确实要将配置文件及数据库文件写入OLT？", BoxIcon::Question, false, u"save\r\n\r\n", u"", u""};
}

QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

// Operation names; as in commandOf, Save takes the return after the switch.
const char16_t *nameOf(SystemAction action) {
    switch (action) {
    case SystemAction::EraseDatabase:
        return u"system.erase-database";
    case SystemAction::Reboot:
        return u"system.reboot";
    case SystemAction::SwitchOver:
        return u"system.switch-over";
    case SystemAction::Save:
        break;
    }
    return u"system.save";
}

// Whether the confirmation of the command's question went out: after it the OLT restarts (or
// hands over to its standby board) and closes every session instead of answering.
bool confirmed(const ScriptOutcome &outcome) {
    // Example: the reboot script ends with "y". If the link dropped before that line went out, or
    // the OLT marked it failed, the outcome is not confirmed and LinkLost stands. An empty outcome
    // is never confirmed.
    return !outcome.lines.isEmpty() && outcome.lines.back().line == u"y" && !outcome.lines.back().failed();
}

OpSpec actionSpec(SystemAction action) {
    const Command command = commandOf(action);
    const QString script = text(command.script);
    // Save keeps the link, so for it a lost link stays a failure.
    const bool restarts = action != SystemAction::Save;
    // Indexed by the enum's value, so this array must keep SystemAction's order: EraseDatabase 0,
    // Reboot 1, SwitchOver 2, Save 3.
    static const char16_t *const captions[] = {u"擦除主板数据库", u"复位系统", u"主备倒换", u"写入OLT"};
    return {QString::fromUtf16(nameOf(action)), QString::fromUtf16(captions[int(action)]), {}, command.destructive,
            [script, restarts](OpEnv &env, const OpRequest &, OpDone done) {
                runScriptOp(env.sink, script, [restarts, done](OpResult r) {
                    // A refusal comes back with the prompt; a restart ends the link instead.
                    if (restarts && r.status == OpStatus::LinkLost && confirmed(r.outcome)) r.status = OpStatus::Done;
                    if (done) done(r);
                });
            }};
}

// Any other text, including an empty one or "off", reads as off. The page functions below send
// "on" or "off".
bool isOn(const QString &value) {
    return value == u"on" || value == u"1" || value == u"true" || value == u"真";
}

// A saving switch goes to config.ini once the OLT took the script.
OpSpec saveSwitchSpec(const QString &name, const QString &caption, OpParam value, const Setting &setting,
                      std::function<QString(bool on, const QString &value)> script) {
    // The request gets two parameters: the switch "on" as a word, then the caller's value
    // parameter, whose name the lambda keeps to look it up. The Setting is held by address, so the
    // one passed must outlive every run of the operation.
    return {name, caption, {{QStringLiteral("on"), QStringLiteral("开关"), FieldKind::Word}, value}, false,
            [setting = &setting, script, valueName = value.name](OpEnv &env, const OpRequest &r, OpDone done) {
                const bool on = isOn(r[QStringLiteral("on")]);
                // Switching on needs a value. Switching off sends the off script and ignores the
                // value, so an empty one passes there.
                if (on && r[valueName].isEmpty()) {
                    if (done) done(OpResult::invalid(QStringLiteral("打开%1需要参数“%2”。").arg(r.name, valueName)));
                    return;
                }
                // The environment is the caller's; the settings outlive the script.
                SettingsStore *settings = &env.settings;
                runScriptOp(env.sink, script(on, r[valueName]), [settings, setting, on, done](const OpResult &result) {
                    // Only a successful run stores the switch; a refusal or a lost link leaves
                    // config.ini as it was.
                    if (result.ok()) settings->writeSwitch(*setting, on);
                    if (done) done(result);
                });
            }};
}

} // namespace

const OpSpec &systemActionSpec(SystemAction action) {
    return systemOperations()[int(action)];
}

const QList<OpSpec> &systemOperations() {
    // Built once, on the first call, and shared by systemActionSpec and specNamed.
    static const QList<OpSpec> specs = {
        // In the order of SystemAction.
        actionSpec(SystemAction::EraseDatabase),
        actionSpec(SystemAction::Reboot),
        actionSpec(SystemAction::SwitchOver),
        actionSpec(SystemAction::Save),
        {QStringLiteral("system.rename"), QStringLiteral("系统更名"),
         // The prompt is the name: a blank or quote would split the word or stand in the prompt.
         {{QStringLiteral("name"), QStringLiteral("系统更名"), FieldKind::Word}}, false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             // Example: name OLT-A sends "sysname OLT-A" followed by an empty line.
             runScriptOp(env.sink, QStringLiteral("sysname ") + r[QStringLiteral("name")] + QStringLiteral("\r\n\r\n"),
                         std::move(done));
         }},
        {QStringLiteral("system.idle-timeout"), QStringLiteral("超时时间"),
         {{QStringLiteral("minutes"), QStringLiteral("超时时间"), FieldKind::IdleMinutes}}, false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             runScriptOp(env.sink, QStringLiteral("idle-timeout ") + r[QStringLiteral("minutes")] + QStringLiteral("\r\n"),
                         std::move(done));
         }},
        saveSwitchSpec(QStringLiteral("system.timed-save"), QStringLiteral("定时保存"),
                       {QStringLiteral("time"), QStringLiteral("保存时间"), FieldKind::ClockTime, false},
                       settings::TimedSave,
                       [](bool on, const QString &time) {
                           // Switching on sends three lines: the save type, the time, then the
                           // line that turns timed saving on. Switching off sends only the off
                           // line.
                           return on ? QStringLiteral("autosave type all\r\nautosave  time ") + time +
                                           QStringLiteral("\r\nautosave time on\r\n\r\n")
                                     : QStringLiteral("autosave time off\r\n\r\n");
                       }),
        saveSwitchSpec(QStringLiteral("system.interval-save"), QStringLiteral("间隔保存"),
                       {QStringLiteral("minutes"), QStringLiteral("间隔时间"), FieldKind::SaveInterval, false},
                       settings::IntervalSave,
                       [](bool on, const QString &minutes) {
                           // Example: minutes 30 sets both the interval and the configuration
                           // interval to 30 before turning interval saving on.
                           return on ? QStringLiteral("autosave type all\r\nautosave  interval ") + minutes +
                                           QStringLiteral("\r\nautosave  interval configuration ") + minutes +
                                           QStringLiteral("\r\nautosave interval on\r\n\r\n")
                                     : QStringLiteral("autosave interval off\r\n\r\n");
                       }),
    };
    return specs;
}

namespace {

// Linear search of the list. The name must be one of its entries, since a name that is not found
// reaches Q_UNREACHABLE.
const OpSpec &specNamed(const QString &name) {
    for (const OpSpec &s : systemOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

// Runs the request and tells its result: the log line and the notice once the OLT has answered.
bool runAndTell(PageContext &c, const OpSpec &spec, const OpRequest &request, const QString &logText,
                const QString &notice = {}) {
    PageContext *context = &c;
    // The result arrives later, so the context is captured by address and must still exist when
    // the operation finishes.
    return startOperation(c, spec, request, [context, logText, notice](const OpResult &r) {
        tellResult(*context, r, logText, notice);
    });
}

} // namespace

bool runSystemAction(PageContext &c, SystemAction action) {
    const Command command = commandOf(action);
    // Destructive commands go through askDestructive, the others through a plain OK/Cancel box.
    // Cancel returns false and nothing is sent.
    const bool yes = command.destructive
                         ? c.op.askDestructive(text(command.question), DefaultBoxTitle, command.icon,
                                               QuestionButtons::OkCancel)
                         : c.op.askOkCancel(text(command.question), DefaultBoxTitle, command.icon);
    if (!yes) return false;
    return runAndTell(c, systemActionSpec(action), {{}, {}, true}, text(command.log), text(command.notice));
}

bool renameSystem(PageContext &c, const QString &name) {
    // The name is checked as one word before the question, so a rejected name never reaches the
    // confirmation box.
    if (!acceptField(c.op, name, QStringLiteral("系统更名"), FieldKind::Word)) return false;
    if (!c.op.askOkCancel(QStringLiteral("确实要将系统更名为：") + name)) return false;
    return runAndTell(c, specNamed(QStringLiteral("system.rename")), {{}, {{QStringLiteral("name"), name}}},
                      QStringLiteral("   系统更名为：") + name);
}

bool setIdleTimeout(PageContext &c, const QString &minutes) {
    if (!acceptField(c.op, minutes, QStringLiteral("超时时间"), FieldKind::IdleMinutes)) return false;
    return runAndTell(c, specNamed(QStringLiteral("system.idle-timeout")),
                      {{}, {{QStringLiteral("minutes"), minutes}}}, {});
}

bool setTimedSave(PageContext &c, bool on, const QString &time) {
    // The time is checked only when switching on; switching off sends the off script whatever the
    // field holds.
    if (on && !acceptField(c.op, time, QStringLiteral("保存时间"), FieldKind::ClockTime)) return false;
    return runAndTell(c, specNamed(QStringLiteral("system.timed-save")),
                      {{}, {{QStringLiteral("on"), on ? QStringLiteral("on") : QStringLiteral("off")},
                            {QStringLiteral("time"), time}}},
                      {});
}

bool setIntervalSave(PageContext &c, bool on, const QString &minutes) {
    // As in setTimedSave, the minutes are checked only when switching on.
    if (on && !acceptField(c.op, minutes, QStringLiteral("间隔时间"), FieldKind::SaveInterval)) return false;
    return runAndTell(c, specNamed(QStringLiteral("system.interval-save")),
                      {{}, {{QStringLiteral("on"), on ? QStringLiteral("on") : QStringLiteral("off")},
                            {QStringLiteral("minutes"), minutes}}},
                      {});
}

} // namespace tw
