/*
 * Builds one operation per entry of SecurityToggles and runs it from the page. Each handler picks
 * the enable or disable script from its "on" parameter, sends it, and writes the switch to the 其他
 * section only after the OLT accepted it. applySecurityToggle finds the operation by name, reports
 * the result through tellChange and then tells the caller whether it took.
 */
#include "wizards/SecurityToggles.h"

#include "common/InputCheck.h"
#include "common/SettingsStore.h"
#include "wizards/FormChecks.h"

namespace tw {

namespace {

const QString On = QStringLiteral("on");

OpSpec specOf(const SecurityToggle &t) {
    return {QStringLiteral("security.") + QString::fromUtf16(t.name),
            QString::fromUtf16(t.caption),
            {{On, QStringLiteral("开关"), FieldKind::Word}},
            false,
            [&t](OpEnv &env, const OpRequest &r, OpDone done) {
                // Any other value, including "off" or an empty one, counts as off.
                const bool on = r[On] == u"on" || r[On] == u"1" || r[On] == u"true";
                // The environment is the caller's; the settings outlive the script.
                SettingsStore *settings = &env.settings;
                runScriptOp(
                    env.sink, QString::fromUtf16(on ? t.enable : t.disable),
                    [settings, &t, on, done](const OpResult &result) {
                        if (result.ok()) settings->writeSwitch(settings::other(t.key), on);
                        if (done) done(result);
                    },
                    RunOptions{true, true});
            }};
}

} // namespace

const QList<OpSpec> &securityOperations() {
    static const QList<OpSpec> specs = [] {
        QList<OpSpec> out;
        for (const SecurityToggle &t : SecurityToggles)
            out.append(specOf(t));
        return out;
    }();
    return specs;
}

bool applySecurityToggle(PageContext &c, const SecurityToggle &toggle, bool on, std::function<void(bool)> settled) {
    const QString name = QStringLiteral("security.") + QString::fromUtf16(toggle.name);
    const OpSpec *found = nullptr;
    // A linear search by name; with no match the function returns false and shows no notice.
    for (const OpSpec &s : securityOperations())
        if (s.name == name) found = &s;
    if (!found) return false;
    const OpSpec &spec = *found;
    PageContext *context = &c;
    return startOperation(c, spec, {spec.name, {{On, on ? On : QStringLiteral("off")}}},
                          [context, settled](const OpResult &r) {
                              tellChange(*context, r);
                              if (settled) settled(r.ok());
                          });
}

} // namespace tw
