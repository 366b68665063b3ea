/*
 * Checks what the operator typed before it goes into a command script, and turns the first problem
 * found into a warning notice so that nothing is sent. Every value passes the text checks first
 * (control characters, the CLI's help key "?", characters outside GBK), then the rule its
 * FieldKind picks from the Rules table. The …Problem functions return the notice's text, empty
 * when the value holds; the accept… functions show that text through the Operator and return
 * whether to go on. sendOrTell and runOrTell likewise turn a sink that cannot send into a
 * not-connected error notice.
 */
#include "common/InputCheck.h"

#include "common/CommandSink.h"
#include "common/Gbk.h"
#include "common/Operator.h"
#include "common/Text.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace tw {

// Returns the notice for the first control character in the value, or an empty string when there
// is none; an empty value passes.
QString controlCharacterProblem(const QString &value, const QString &field) {
    for (const QChar c : value) {
        // C0 controls, DEL and C1 controls; the line and paragraph separators of pasted text too.
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            return QStringLiteral("“") + field +
                   QStringLiteral("”中含有换行符或控制字符，命令没有发送！请删除后重试。");
    }
    return {};
}

namespace {

// The order decides which notice is shown: control characters, then "?", then the first character
// GBK cannot encode.
QString textProblem(const QString &value, const QString &field) {
    QString problem = controlCharacterProblem(value, field);
    if (!problem.isEmpty()) return problem;
    // The CLI takes "?" as its help key wherever it stands, inside quotes too: the command would
    // go out cut at it, and the help's listing would be taken for its answer.
    if (value.contains(u'?'))
        return QStringLiteral("“") + field +
               QStringLiteral("”中含有“?”（OLT命令行的帮助键），命令没有发送！请删除后重试。");
    // A negative index from firstNonGbk means every character can be encoded.
    const qsizetype bad = firstNonGbk(value);
    if (bad < 0) return {};
    // When the refused character is a high surrogate with a following unit, both units are quoted
    // so the notice shows the whole character rather than half of it.
    const qsizetype n = value[bad].isHighSurrogate() && bad + 1 < value.size() ? 2 : 1;
    return QStringLiteral("“") + field + QStringLiteral("”中含有OLT不能接收的字符“") + value.mid(bad, n) +
           QStringLiteral("”，命令没有发送！请删除后重试。");
}

// Returns true when there is no problem; otherwise it shows the notice as a warning and returns
// false, so callers can write `if (!tell(…)) return`.
bool tell(Operator &op, const QString &problem) {
    if (problem.isEmpty()) return true;
    op.notice(problem, ErrorBoxTitle, BoxIcon::Warning);
    return false;
}

enum class Shape { Text, Word, Number, Decimal, Pattern, Board, PortRef, Span, Clock };

// How each kind is checked after the text checks every kind makes. `least`/`most` bound a number
// or, for a word, its length (most 0: no bound); `expected` ends the notice "“field”应为…".
struct Rule {
    FieldKind kind;
    Shape shape;
    qint64 least, most;
    const char16_t *expected;
    const char16_t *pattern = nullptr;
};

// ruleOf searches this table in order, so each kind should appear once. The Text row comes first
// because it is also the fallback: a kind with no row gets only the text checks.
const Rule Rules[] = {
    {FieldKind::Text, Shape::Text, 0, 0, u""},
    {FieldKind::Word, Shape::Word, 1, 0, u"不含空格和双引号的文字"},
    {FieldKind::Number, Shape::Number, 0, 999999999, u"整数"},
    {FieldKind::Vlan, Shape::Number, 1, 4094, u"1到4094之间的整数"},
    {FieldKind::VlanSpan, Shape::Span, 1, 4094, u"VLAN（1到4094）或VLAN范围，例如 200-202"},
    {FieldKind::Frame, Shape::Number, 0, 7, u"0到7之间的整数"},
    {FieldKind::Slot, Shape::Number, 0, 22, u"0到22之间的整数"},
    {FieldKind::Port, Shape::Number, 0, 15, u"0到15之间的整数"},
    {FieldKind::PortSpan, Shape::Span, 0, 15, u"端口号（0到15）、端口范围（例如 0-3）或 all"},
    {FieldKind::Board, Shape::Board, 0, 0, u"“框/槽”，例如 0/1"},
    {FieldKind::PortRef, Shape::PortRef, 0, 0, u"“框/槽/端口”，例如 0/19/0"},
    {FieldKind::OntId, Shape::Number, 0, 127, u"0到127之间的整数"},
    {FieldKind::ProfileId, Shape::Number, 0, 8192, u"0到8192之间的整数"},
    {FieldKind::DbaProfileId, Shape::Number, 1, 512, u"1到512之间的整数"},
    {FieldKind::ServicePort, Shape::Number, 0, 65535, u"0到65535之间的整数"},
    {FieldKind::GemPort, Shape::Number, 0, 1023, u"0到1023之间的整数"},
    {FieldKind::Serial, Shape::Pattern, 0, 0, u"16位十六进制数字（例如 4857544300000001）或 XXXX-XXXXXXXX",
     u"[0-9A-Fa-f]{16}|[0-9A-Za-z]{4}-[0-9A-Fa-f]{8}"},
    {FieldKind::Mac, Shape::Pattern, 0, 0, u"MAC地址，格式 xxxx-xxxx-xxxx",
     u"[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}"},
    {FieldKind::Loid, Shape::Word, 1, 24, u"1到24个字符，不含空格和双引号"},
    {FieldKind::OntPassword, Shape::Word, 1, 10, u"1到10个字符，不含空格和双引号"},
    {FieldKind::Ipv4, Shape::Pattern, 0, 0, u"IP地址，例如 192.168.1.1",
     u"((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])"},
    {FieldKind::Period, Shape::Decimal, 1, 999999, u"不小于1的分钟数"},
    {FieldKind::IdleMinutes, Shape::Number, 0, 35791, u"0到35791之间的分钟数"},
    {FieldKind::SaveInterval, Shape::Number, 10, 10080, u"10到10080之间的分钟数"},
    {FieldKind::ClockTime, Shape::Clock, 0, 0, u"时间，格式 hh:mm:ss，例如 02:00:00"},
};

// An unlisted kind falls back to Rules[0], whose Text shape accepts any value that passed the text
// checks.
const Rule &ruleOf(FieldKind kind) {
    for (const Rule &r : Rules)
        if (r.kind == kind) return r;
    return Rules[0];
}

// Digits only (no sign, no blank), at most nine of them, within [least, most].
bool inRange(QStringView text, qint64 least, qint64 most) {
    // The limit of nine digits keeps toLongLong from overflowing. Leading zeros pass: "007" reads
    // as 7, which is within the Frame rule's 0..7.
    if (text.isEmpty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const qint64 n = text.toLongLong();
    return n >= least && n <= most;
}

// `least` 1 rejects an empty value; `most` 0 means there is no upper limit on length.
bool isWord(const QString &value, qint64 least, qint64 most) {
    return value.size() >= least && (most == 0 || value.size() <= most) &&
           std::none_of(value.begin(), value.end(), [](QChar c) { return isBlank(c) || c == u'"'; });
}

bool matches(const QString &value, const char16_t *pattern) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromUtf16(pattern)));
    return re.match(value).hasMatch();
}

// `parts` (the value split at "/") is used only by the Board and PortRef cases.
bool fits(const Rule &r, const QString &value) {
    const QStringList parts = value.split(u'/');
    switch (r.shape) {
    case Shape::Text:
        return true;
    case Shape::Word:
        return isWord(value, r.least, r.most);
    case Shape::Number:
        return inRange(value, r.least, r.most);
    case Shape::Decimal: {
        // At most six digits on each side of an optional point. For Period, "1.5" fits; "0.5"
        // passes the pattern but falls below `least` 1.
        if (!matches(value, u"[0-9]{1,6}(\\.[0-9]{1,6})?")) return false;
        const double minutes = value.toDouble();
        return minutes >= double(r.least) && minutes <= double(r.most);
    }
    case Shape::Pattern:
        return matches(value, r.pattern);
    case Shape::Board:
        // Board and PortRef bounds are written here, not taken from the row: "0/1" fits, while
        // "0/23" fails because the slot must be within 0..22.
        return parts.size() == 2 && inRange(parts[0], 0, 7) && inRange(parts[1], 0, 22);
    case Shape::PortRef:
        return parts.size() == 3 && inRange(parts[0], 0, 7) && inRange(parts[1], 0, 22) &&
               inRange(parts[2], 0, 15);
    case Shape::Span: {
        // "all" is accepted only for PortSpan; VlanSpan has no such word.
        if (r.kind == FieldKind::PortSpan && value == u"all") return true;
        const QStringList ends = value.split(u'-');
        if (ends.size() == 1) return inRange(value, r.least, r.most);
        // "200-202" fits VlanSpan. "202-200" fails the order check, and "-5" fails because its
        // empty first end is not a number.
        return ends.size() == 2 && inRange(ends[0], r.least, r.most) && inRange(ends[1], r.least, r.most) &&
               ends[0].toInt() <= ends[1].toInt();
    }
    case Shape::Clock: {
        const QStringList hms = value.split(u':');
        // Each part must be exactly two digits: "02:00:00" fits, "2:00:00" does not, and neither
        // does "24:00:00".
        return hms.size() == 3 && std::all_of(hms.begin(), hms.end(), [](const QString &p) { return p.size() == 2; }) &&
               inRange(hms[0], 0, 23) && inRange(hms[1], 0, 59) && inRange(hms[2], 0, 59);
    }
    }
    return false;
}

} // namespace

bool acceptTyped(Operator &op, const QString &value, const QString &field) {
    return tell(op, textProblem(value, field));
}

// The text checks come first, then the kind's rule. A failed rule gives "“field”应为" followed by
// the row's `expected` text.
QString fieldProblem(const QString &value, const QString &field, FieldKind kind) {
    const QString problem = textProblem(value, field);
    if (!problem.isEmpty()) return problem;
    const Rule &r = ruleOf(kind);
    if (fits(r, value)) return {};
    return QStringLiteral("“") + field + QStringLiteral("”应为") + QString::fromUtf16(r.expected) +
           QStringLiteral("，命令没有发送！请检查后重试。");
}

bool acceptField(Operator &op, const QString &value, const QString &field, FieldKind kind) {
    return tell(op, fieldProblem(value, field, kind));
}

// std::all_of stops at the first field that fails, so the operator sees one notice and the later
// fields are not checked.
bool checkFields(Operator &op, std::initializer_list<CheckedField> fields) {
    return std::all_of(fields.begin(), fields.end(), [&op](const CheckedField &f) {
        return acceptField(op, f.value, QString::fromUtf16(f.field), f.kind);
    });
}

// The whole value passes the text checks once, then each comma-separated piece is checked against
// `kind` with its surrounding blanks trimmed.
std::optional<QStringList> acceptList(Operator &op, const QString &value, const QString &field, FieldKind kind) {
    if (!acceptTyped(op, value, field)) return std::nullopt;
    const QStringList pieces = splitCommaList(value);
    // Blanks beside a comma are the CLI's separators, not part of the value.
    for (const QString &piece : pieces)
        if (!acceptField(op, trimBlanks(piece), field, kind)) return std::nullopt;
    // The pieces are returned as splitCommaList produced them, not in the trimmed form that was
    // checked.
    return pieces;
}

// The value must pass the text checks and contain no double quote, because it is wrapped in quotes
// for the CLI; the result is the value with a double quote added at each end.
std::optional<QString> quotedWord(Operator &op, const QString &value, const QString &field) {
    if (!acceptTyped(op, value, field)) return std::nullopt;
    if (value.contains(u'"')) {
        op.notice(QStringLiteral("“") + field + QStringLiteral("”中不能含有双引号（\"），命令没有发送！"),
                  ErrorBoxTitle, BoxIcon::Warning);
        return std::nullopt;
    }
    return u'"' + value + u'"';
}

// A sink refuses only when it cannot send the script at all; the notice then tells the operator
// that the OLT is not connected.
bool sendOrTell(CommandSink &sink, Operator &op, const QString &script) {
    if (sink.send(script)) return true;
    op.notice(NotConnectedNotice, ErrorBoxTitle, BoxIcon::Error);
    return false;
}

// When run returns false, `done` is never called (CommandSink::run's rule), so the error notice
// here is the only report the caller gets.
bool runOrTell(CommandSink &sink, Operator &op, const QString &script, ScriptDone done, RunOptions options) {
    if (sink.run(script, std::move(done), options)) return true;
    op.notice(NotConnectedNotice, ErrorBoxTitle, BoxIcon::Error);
    return false;
}

} // namespace tw
