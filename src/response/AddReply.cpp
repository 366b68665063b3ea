/*
 * Builds one ONT's service-flow script from the configured templates and reads what the OLT
 * answered to registration commands. planFlows runs flowProblem first, then serviceFlowPart fills
 * the placeholders and writes the advanced counters back to the settings, and finishFlowScript
 * adds the BTV block and turns "#" into line breaks. The finished script is checked again and
 * cleared if a problem remains. parseAddEcho, addedOntIds and registrationAnswer take the board,
 * port, key and ids out of reply text. servicePortLines, missingServicePorts and completionScript
 * compare a script with a "display service-port" listing so that only the lines the ONT lacks are
 * sent again.
 */
#include "response/AddReply.h"

#include "common/ScriptOutcome.h"
#include "common/Settings.h"
#include "common/SettingsStore.h"
#include "common/Text.h"
#include "response/CommandValues.h"

#include <QRegularExpression>

namespace tw {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString afterLastSlash(const QString &text) {
    // With no slash, lastIndexOf gives -1 and the whole text comes back; "0/1" gives "1".
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

// Runs of blanks count as one separator and leading or trailing blanks give no empty words, so "a
// b " yields [a, b].
QStringList blankSeparated(QStringView text) {
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (isBlank(c)) {
            if (!word.isEmpty()) words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words << word;
    return words;
}

// Replaces the first remaining occurrences of 递增数值k by consecutive counter values and advances
// the stored counter. Returns the counter text as read, or a null string when k is not used.
QString applyCounter(QString &script, int k, SettingsStore &settings) {
    const QString placeholder = settings::counterKey(u"递增数值", k);
    // A null return tells serviceFlowPart that counter k is absent, so it keeps the counter text
    // it found earlier.
    if (!script.contains(placeholder, Qt::CaseInsensitive)) return {};
    const QString baseText = settings.read(settings::counter(k));
    const qint64 base = leadingInt64(baseText); // a stored counter may be past the int range
    // Example: a stored base of 100, a limit of 3 and two placeholders become 100 and 101, and the
    // stored counter becomes 103 because it always advances by the limit, not by the number of
    // placeholders found.
    const int count = leadingInt(settings.read(settings::counterLimit(k)));
    for (int j = 0; j < count; ++j) {
        const qsizetype at = script.indexOf(placeholder, 0, Qt::CaseInsensitive);
        if (at < 0) break;
        script.replace(at, placeholder.size(), QString::number(base + j));
    }
    if (count != 0) settings.write(settings::counter(k), QString::number(base + count));
    // A counter that was never stored comes back as "" rather than null, so the caller still sees
    // k as in use.
    return baseText.isNull() ? QStringLiteral("") : baseText;
}

// The word after `keyword` in a line of words; empty when there is none.
QString wordAfter(const QStringList &words, const QString &keyword) {
    const qsizetype at = words.indexOf(keyword);
    // The bounds check returns empty both when the keyword is missing and when it is the last
    // word.
    return at >= 0 && at + 1 < words.size() ? words[at + 1] : QString();
}

// What tells one service port from another of the same ONT: its VLAN, GEM port ("-" for EPON)
// and user VLAN (empty when the line names none).
struct PortShape {
    QString vlan, gemport, userVlan;
    // An empty user VLAN in the command matches any listed user VLAN. VLAN and GEM port must match
    // exactly, with case.
    bool matches(const PortShape &listed) const {
        return vlan == listed.vlan && gemport == listed.gemport &&
               (userVlan.isEmpty() || userVlan.compare(listed.userVlan, Qt::CaseInsensitive) == 0);
    }
};

PortShape shapeOfCommand(const QString &line) {
    const QStringList words = blankSeparated(line);
    const QString gemport = wordAfter(words, QStringLiteral("gemport"));
    // A command without "gemport" gets "-" so that it compares equal to the "-" an EPON listing
    // shows in that column.
    return {wordAfter(words, QStringLiteral("vlan")), gemport.isEmpty() ? QStringLiteral("-") : gemport,
            wordAfter(words, QStringLiteral("user-vlan"))};
}

// The rows of a "display service-port" listing: index, VLAN, "common", type, "F/S", "/P", ONT,
// GEM port, flow type, flow parameter, …
QList<PortShape> listedPorts(QStringView listing) {
    QList<PortShape> out;
    for (QStringView line : listing.split(u'\n')) {
        const QStringList w = blankSeparated(line);
        // Header and ruler rows drop out because they lack "common" in the third column or have
        // fewer than ten words. Column 9, the flow parameter, is compared as the user VLAN.
        if (w.size() < 10 || w[2] != u"common") continue;
        out.append({w[1], w[7], w[9]});
    }
    return out;
}

bool isServicePortLine(const QString &line) {
    return line.trimmed().startsWith(QStringLiteral("service-port "));
}

} // namespace

AddEcho parseAddEcho(const QString &line) {
    AddEcho echo;
    // Both prompt kinds are tried, and a later non-empty match replaces an earlier one.
    for (const auto kind : {u"-if-gpon-", u"-if-epon-"}) {
        const QString board = textBetween(line, kind, u")");
        if (!board.isEmpty()) echo.board = board;
    }
    // Matches "ont add " as well as "nt add ". The 7 skipped characters are exactly "nt add ".
    const qsizetype at = line.indexOf(QStringLiteral("nt add "));
    if (at < 0) return echo;
    const QStringList words = blankSeparated(QStringView(line).mid(at + 7));
    if (!words.isEmpty()) echo.ponPort = words.first();
    // Starting at 1 skips the PON port, and i + 1 < size ensures the auth word has an argument
    // after it.
    for (qsizetype i = 1; i + 1 < words.size(); ++i) {
        // A batch registers by LOID or password, possibly in double quotes.
        static const QStringList auth = {QStringLiteral("sn-auth"), QStringLiteral("mac-auth"),
                                         QStringLiteral("loid-auth"), QStringLiteral("password-auth")};
        if (auth.contains(words[i], Qt::CaseInsensitive)) {
            QString key = words[i + 1];
            // A quoted key may hold blanks: it runs to the word that closes the quote.
            for (qsizetype j = i + 2;
                 key.startsWith(u'"') && (key.size() < 2 || !key.endsWith(u'"')) && j < words.size(); ++j)
                key += u' ' + words[j];
            // An unclosed quote keeps its opening '"'. Words joined inside quotes are separated by
            // one space whatever blanks stood between them.
            if (key.size() >= 2 && key.startsWith(u'"') && key.endsWith(u'"'))
                key = key.mid(1, key.size() - 2);
            echo.key = key;
            break;
        }
    }
    return echo;
}

QStringList addedOntIds(QStringView answer) {
    // Accepts either an ASCII or a full-width colon, with optional blanks around it.
    static const QRegularExpression id(QStringLiteral("(?:ONTID|ONT号)\\s*[:：]\\s*(\\d+)"));
    QStringList ids;
    for (auto it = id.globalMatch(answer.toString()); it.hasNext();)
        ids << it.next().captured(1);
    return ids;
}

QString addedOntId(QStringView answer) {
    return addedOntIds(answer).value(0);
}

QString registrationAnswer(const ScriptOutcome &outcome) {
    QString answer;
    for (const LineAnswer &line : outcome.lines) {
        const QString command = line.command.trimmed();
        // Only trimmed commands starting with "ont add" or "ont confirm" count. Their answers are
        // joined with no separator.
        if (command.startsWith(QStringLiteral("ont add")) || command.startsWith(QStringLiteral("ont confirm")))
            answer += line.text();
    }
    return answer;
}

FlowVlans configuredVlans(const SettingsStore &settings, const QString &slot, const QString &ponPort) {
    // The per-port mapping is keyed "slot/port"; an empty entry falls back to the global outer
    // VLAN. The inner VLAN is always the global one.
    QString outer = settings.read(settings::portVlan(slot + u'/' + ponPort));
    if (outer.isEmpty()) outer = settings.read(settings::ServiceOuterVlan);
    return {outer, settings.read(settings::ServiceInnerVlan)};
}

QString flowProblem(const FlowTarget &ont, const SettingsStore &settings) {
    const Setting &defaults = ont.gpon ? settings::GponDefaultLines : settings::EponDefaultLines;
    const Setting &flows = ont.gpon ? settings::GponServiceFlows : settings::EponServiceFlows;
    QString used;
    // Default lines are checked before flows and the first problem is returned. The texts are kept
    // in used to test which VLAN placeholders appear.
    for (const Setting *s : {&defaults, &flows}) {
        const QString text = settings.read(*s);
        const QString problem = templateProblem(text, s->key);
        if (!problem.isEmpty()) return problem;
        used += text;
    }
    const struct {
        const char16_t *placeholder;
        QString value;
        const char16_t *field;
    } vlans[] = {{u"业务外层", ont.vlans.outer, u"业务外层VLAN"}, {u"业务内层", ont.vlans.inner, u"业务内层VLAN"}};
    for (const auto &v : vlans) {
        // A VLAN is validated only when a template uses its placeholder, so an empty but unused
        // VLAN passes.
        if (!used.contains(QStringView(v.placeholder))) continue;
        const QString problem = commandValueProblem(v.value, QString::fromUtf16(v.field), FieldKind::Vlan);
        if (!problem.isEmpty()) return problem;
    }
    // With IPTV off, the BTV lines and IPTV VLANs are not checked at all.
    if (!settings.isOn(settings::Iptv)) return {};
    const QString btv = settings.read(settings::BtvLines);
    if (const QString problem = templateProblem(btv, settings::BtvLines.key); !problem.isEmpty()) return problem;
    for (const Setting *s : {&settings::IptvOuterVlan, &settings::IptvInnerVlan, &settings::MulticastVlan}) {
        // Each IPTV VLAN is validated only when the BTV text contains that setting's key.
        if (!btv.contains(s->key)) continue;
        const QString problem = commandValueProblem(settings.read(*s, QString()), s->key, FieldKind::Vlan);
        if (!problem.isEmpty()) return problem;
    }
    return {};
}

QString serviceFlowPart(const FlowTarget &ont, SettingsStore &settings, QString &logLine) {
    const QString slot = afterLastSlash(ont.board);
    // This ONT's part of the script; built apart so that nothing left unreplaced in an earlier
    // ONT's part is filled with a later ONT's values.
    QString part;
    const QString defaults = settings.read(ont.gpon ? settings::GponDefaultLines : settings::EponDefaultLines);
    const QString flows = settings.read(ont.gpon ? settings::GponServiceFlows : settings::EponServiceFlows);
    const QString interface = ont.gpon ? QStringLiteral("interface gpon ") : QStringLiteral("interface epon ");
    // The default block is wrapped in "interface … quit" only when it is non-empty. The flows
    // always follow.
    if (!defaults.isEmpty())
        part += interface + ont.board + LineEnd + defaults + QStringLiteral("\r\n\r\nquit\r\n");
    part += flows + QStringLiteral("\r\n\r\n");

    QString lastCounter;
    // Counters 1 to 4 are filled before the other placeholders. lastCounter ends as the text of
    // the highest-numbered counter in use.
    for (int k = 1; k <= 4; ++k) {
        const QString read = applyCounter(part, k, settings);
        if (!read.isNull()) lastCounter = read;
    }

    part.replace(QStringLiteral("槽号"), slot);
    part.replace(QStringLiteral("端口号"), ont.ponPort);
    part.replace(QStringLiteral("编号"), ont.ontId);
    part.replace(QStringLiteral("业务外层"), ont.vlans.outer);
    part.replace(QStringLiteral("业务内层"), ont.vlans.inner);

    logLine = QStringLiteral("   自动注册ONT业务流，注册到OLT，槽位号： ") + slot + QStringLiteral("，端口号：") +
              ont.ponPort + QStringLiteral("，注册序列号：") + ont.key + QStringLiteral("，ONT编号：") + ont.ontId +
              QStringLiteral("，业务外层：") + ont.vlans.outer + QStringLiteral("，业务内层：") + ont.vlans.inner +
              QStringLiteral("，inner-vlan：") + lastCounter;
    return part;
}

QString finishFlowScript(QString script, const SettingsStore &settings) {
    script += QStringLiteral("\r\n\r\n           \r\n\r\n");
    if (settings.isOn(settings::Iptv)) script += settings.read(settings::BtvLines) + LineEnd;
    script.replace(QStringLiteral("点播外层"), settings.read(settings::IptvOuterVlan, QString()));
    script.replace(QStringLiteral("点播内层"), settings.read(settings::IptvInnerVlan, QString()));
    script.replace(QStringLiteral("组播VLAN"), settings.read(settings::MulticastVlan, QString()));
    // Runs after every value is substituted, so a "#" in a filled value also becomes a line break.
    script.replace(QLatin1Char('#'), LineEnd);
    return script;
}

FlowPlan planFlows(const FlowTarget &ont, SettingsStore &settings) {
    FlowPlan plan;
    plan.problem = flowProblem(ont, settings);
    // On an early problem nothing is rendered and no counter in the settings is touched.
    if (!plan.problem.isEmpty()) return plan;
    plan.script = finishFlowScript(serviceFlowPart(ont, settings, plan.logLine), settings);
    // What the placeholders were filled with came from config.ini too.
    plan.problem = templateProblem(plan.script, QStringLiteral("业务流"));
    // A problem found in the rendered script leaves an empty script with the problem set.
    if (!plan.problem.isEmpty()) plan.script.clear();
    return plan;
}

QStringList servicePortLines(const QString &script) {
    QStringList out;
    for (const QString &line : script.split(LineEnd))
        if (isServicePortLine(line)) out << line;
    return out;
}

QStringList missingServicePorts(const QStringList &lines, QStringView listing) {
    QList<PortShape> listed = listedPorts(listing);
    QStringList missing;
    for (const QString &line : lines) {
        const PortShape wanted = shapeOfCommand(line);
        // Each matched listed row is erased, so two identical command lines need two listed rows
        // to both count as present.
        const auto it = std::find_if(listed.begin(), listed.end(), [&](const PortShape &p) { return wanted.matches(p); });
        if (it == listed.end())
            missing << line;
        else
            listed.erase(it);
    }
    return missing;
}

QString completionScript(const QString &script, const QStringList &missing) {
    QStringList wanted = missing;
    QStringList out;
    for (const QString &line : script.split(LineEnd)) {
        // removeOne drops one match per kept line, so a service-port line kept once stays out if
        // it repeats. Every line that is not a service-port line is kept.
        if (isServicePortLine(line) && !wanted.removeOne(line)) continue;
        out << line;
    }
    return out.join(LineEnd);
}

} // namespace tw
