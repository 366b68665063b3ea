/*
 * Builds the console commands for moving an ONT and reads the replies to them, without keeping any
 * state. locationQuery asks where a key is registered, and locationsFrom or locationFrom read
 * port, id and key from the "label : value" reply. servicePortListing asks for that ONT's service
 * ports, and multicastUserDeletions and listsServicePorts read the listing. moveDeletionScript
 * turns a location, and optionally a listing, into "undo service-port" lines followed by "ont
 * delete". Settings are read only for the IPTV outer VLAN and the GEM port list.
 */
#include "response/AutoMove.h"

#include "common/SettingsStore.h"
#include "common/Text.h"

#include <QList>

#include <algorithm>

namespace tw {

namespace {

const QString PortLabel = QStringLiteral("框/槽/端口");
const QString IdLabel = QStringLiteral("ONT编号");

// Splits on '\n' and drops a trailing '\r', so CRLF and LF replies give the same lines. A final
// empty line is kept.
QStringList lines(QStringView text) {
    QStringList out;
    for (QStringView line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        out << line.toString();
    }
    return out;
}

// "0/1/0" -> board "0/1", PON port "0".
QString boardOf(const QString &ponPort) {
    return ponPort.left(ponPort.lastIndexOf(u'/'));
}
// With no slash, lastIndexOf is -1, so the whole text is returned.
QString portOf(const QString &ponPort) {
    return ponPort.mid(ponPort.lastIndexOf(u'/') + 1);
}

QStringList words(const QString &line) {
    // The ideographic space U+3000 is treated as a separator like an ASCII space.
    return QString(line).replace(QChar(0x3000), u' ').split(u' ', Qt::SkipEmptyParts);
}

} // namespace

QStringList ontInfoEntries(QStringView text, const QStringList &labels) {
    QStringList entries;
    for (const QString &line : lines(text)) {
        const bool entry =
            std::any_of(labels.begin(), labels.end(), [&](const QString &l) { return line.contains(l); });
        // The value is the text after the line's last colon, or the whole line when there is no
        // colon.
        if (entry) entries << removeBlanks(QStringView(line).mid(line.lastIndexOf(u':') + 1));
    }
    return entries;
}

QList<OntLocation> locationsFrom(QStringView infoReply, bool gpon) {
    // "label : value" lines; a record starts at its port line.
    const QStringList portLabels = {PortLabel, QStringLiteral("F/S/P")};
    const QStringList idLabels = {IdLabel, QStringLiteral("ONT-ID")};
    const QStringList keyLabels = gpon ? QStringList{QStringLiteral("序列号"), QStringLiteral("SN")}
                                       : QStringList{QStringLiteral("MAC地址"), QStringLiteral("MAC")};
    QList<OntLocation> out;
    for (const QString &line : lines(infoReply)) {
        // The label is the text before the first colon; lines without a colon are skipped.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) continue;
        const QString label = trimBlanks(line.left(colon));
        const QString value = removeBlanks(QStringView(line).mid(colon + 1));
        // A port line opens a new record. Only the first id and the first key after it are kept,
        // and lines before any port line are ignored.
        if (portLabels.contains(label)) {
            out.append({value, {}, {}});
        } else if (!out.isEmpty() && idLabels.contains(label) && out.back().id.isEmpty()) {
            out.back().id = value;
        } else if (!out.isEmpty() && keyLabels.contains(label) && out.back().key.isEmpty()) {
            out.back().key = value;
        }
    }
    // A record survives only with a three-part port such as "0/1/0" and a non-empty id. The key
    // may still be empty.
    out.removeIf([](const OntLocation &l) { return l.port.count(u'/') != 2 || l.id.isEmpty(); });
    return out;
}

std::optional<OntLocation> locationFrom(QStringView infoReply, bool gpon) {
    const QList<OntLocation> all = locationsFrom(infoReply, gpon);
    // Only the first record is considered: if it lacks a key, the result is nullopt even when a
    // later record has one.
    if (all.isEmpty() || all.first().key.isEmpty()) return std::nullopt;
    return all.first();
}

QString locationQuery(const QString &key, bool gpon) {
    return locationQuery(key, gpon ? OntKeyKind::Sn : OntKeyKind::Mac);
}

QString locationQuery(const QString &key, OntKeyKind kind) {
    // Every kind other than Sn, Mac or Loid is looked up by password.
    const char16_t *by = kind == OntKeyKind::Sn    ? u"by-sn "
                         : kind == OntKeyKind::Mac ? u"by-mac "
                         : kind == OntKeyKind::Loid ? u"by-loid "
                                                     : u"by-password ";
    return QStringLiteral("display ont info ") + QString::fromUtf16(by) + key + QStringLiteral("\r\n");
}

QString servicePortListing(const OntLocation &at) {
    return QStringLiteral("display service-port port ") + at.port + QStringLiteral(" ont ") + at.id;
}

QStringList multicastUserDeletions(QStringView listing, const SettingsStore &settings) {
    const QString iptvVlan = settings.read(settings::IptvOuterVlan, QString());
    QStringList scripts;
    for (const QString &line : lines(listing)) {
        if (!line.contains(QStringLiteral("common"))) continue;
        const QStringList w = words(line);
        // Needs at least six words and the VLAN column w[1] equal to the IPTV outer VLAN. w[0] is
        // the service-port index that gets deleted.
        if (w.size() < 6 || w[1] != iptvVlan) continue;
        scripts << QStringLiteral("btv\r\nigmp user delete service-port ") + w[0] + QStringLiteral("\r\ny\r\nquit\r\n");
    }
    return scripts;
}

bool listsServicePorts(QStringView listing) {
    for (const QString &line : lines(listing)) {
        const QStringList w = words(line);
        // Any row containing "common" with at least six words counts.
        if (line.contains(QStringLiteral("common")) && w.size() >= 6) return true;
    }
    return false;
}

QString moveDeletionScript(const OntLocation &at, bool gpon, const SettingsStore &settings) {
    // Without a listing, EPON undoes all the ONT's service ports in one line, while GPON sends one
    // undo per configured GEM port.
    if (!gpon)
        return QStringLiteral("undo service-port port ") + at.port + QStringLiteral(" ont ") + at.id +
               QStringLiteral("\r\n\r\ny\r\n\r\ninterface epon ") + boardOf(at.port) + QStringLiteral("\r\nont delete ") +
               portOf(at.port) + u' ' + at.id + QStringLiteral("\r\nquit\r\n");
    QString script;
    for (const QString &g : splitCommaList(settings.read(settings::GemPort)))
        script += QStringLiteral("undo service-port port ") + at.port + QStringLiteral(" ont ") + at.id +
                  QStringLiteral(" gemport ") + g + QStringLiteral("\r\n\r\ny\r\n\r\n");
    script += QStringLiteral("interface gpon ") + boardOf(at.port) + QStringLiteral("\r\nont delete ") +
              portOf(at.port) + u' ' + at.id + QStringLiteral("\r\nquit\r\n");
    return script;
}

QString moveDeletionScript(const OntLocation &at, bool gpon, const SettingsStore &settings, QStringView listing) {
    const QString undo = QStringLiteral("undo service-port port ") + at.port + QStringLiteral(" ont ") + at.id;
    const QString remove = (gpon ? QStringLiteral("interface gpon ") : QStringLiteral("interface epon ")) +
                           boardOf(at.port) + QStringLiteral("\r\nont delete ") + portOf(at.port) + u' ' + at.id +
                           QStringLiteral("\r\nquit\r\n");
    // The listed service ports: GEM port and whether it is in the IPTV VLAN.
    const QString iptvVlan = settings.read(settings::IptvOuterVlan, QString());
    QList<std::pair<QString, bool>> listed;
    for (const QString &line : lines(listing)) {
        const QStringList w = words(line);
        // Only rows with "common" and at least eight words are recorded: w[7] is the GEM port,
        // w[1] is compared with the IPTV VLAN.
        if (line.contains(QStringLiteral("common")) && w.size() >= 8) listed.append({w[7], w[1] == iptvVlan});
    }
    // EPON sends its single undo only when the listing shows a row; otherwise only the ONT is
    // deleted.
    if (!gpon)
        return (listed.isEmpty() ? QString() : undo + QStringLiteral("\r\n\r\ny\r\n\r\n")) + remove;
    QStringList first, then;
    for (const QString &g : splitCommaList(settings.read(settings::GemPort))) {
        const QString gem = trimBlanks(g);
        // Configured GEM ports absent from the listing are skipped. With repeated listed GEM
        // ports, the first row decides whether it is IPTV.
        const auto it = std::find_if(listed.begin(), listed.end(), [&](const auto &p) { return p.first == gem; });
        if (it == listed.end()) continue;
        (it->second ? first : then) << undo + QStringLiteral(" gemport ") + gem + QStringLiteral("\r\n\r\ny\r\n\r\n");
    }
    // IPTV GEM ports come first, then the others, both in configured order, and the ONT deletion
    // always comes last.
    return first.join(QString()) + then.join(QString()) + remove;
}

QString moveLogLine(const OntLocation &at, bool gpon) {
    return (gpon ? QStringLiteral("   GPON移机删除成功，已删除 ") : QStringLiteral("   EPON移机删除成功，已删除 ")) +
           at.port + QStringLiteral(" ONT号：") + at.id + (gpon ? QStringLiteral(" SN：") : QStringLiteral(" MAC：")) +
           at.key + QStringLiteral(" 的ONT设备");
}

} // namespace tw
