#include "common/AnswerClass.h"

#include <QRegularExpression>

namespace tw {

namespace {

// A failure is told at once, before any listing: a listing's own rows (a description may say
// "失败") are never read.
constexpr int LinesRead = 6;

bool startsNotice(QStringView line) {
    return line.startsWith(u'!');
}

// The labelled lines under a notice's "!" line: "ALARM NAME :…", "PARAMETERS :…", "告警名称 :…".
bool noticeField(QStringView line) {
    static const QRegularExpression label(QStringLiteral("^([A-Z][A-Z ]*|(告警|事件)[^ :：]*) ?[:：]"));
    return label.match(line.toString()).hasMatch();
}

bool failureLine(QStringView line) {
    for (const char16_t *start : {u"Failure", u"失败", u"%", u"Error", u"错误"})
        if (line.startsWith(QStringView(start))) return true;
    for (const char16_t *marker : {u"失败", u"错误", u"不存在", u"Failure:", u"Error:"})
        if (line.contains(QStringView(marker))) return true;
    return false;
}

} // namespace

bool readTally(QStringView line, int &candidates, int &succeeded) {
    // "…can be added: 1, success: 1", "The total of ONTs: 3, success: 2, failure: 1",
    // "可以删除的ONT数目: 8, 成功: 5", "ONT总数：8，成功：5，失败：3" (either colon).
    static const QRegularExpression tally(
        QStringLiteral("(?:can be [a-z]+|total of [A-Za-z]+|数目|总数)\\s*[:：]\\s*(\\d+)\\s*[,，]\\s*"
                       "(?:success|成功)\\s*[:：]\\s*(\\d+)"));
    const QRegularExpressionMatch m = tally.match(line.toString());
    if (!m.hasMatch()) return false;
    bool ok1 = false, ok2 = false;
    candidates = m.capturedView(1).toInt(&ok1);
    succeeded = m.capturedView(2).toInt(&ok2);
    return ok1 && ok2;
}

AnswerClass classifyAnswer(QStringView answer) {
    AnswerClass out;
    QString failure;
    int seen = 0;
    bool inNotice = false;
    bool skipEcho = false;
    for (QStringView line : answer.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty()) {
            inNotice = false;
            continue;
        }
        if (startsNotice(line)) {
            inNotice = true;
            continue;
        }
        if (inNotice && noticeField(line)) continue;
        inNotice = false;
        // After a "{ <cr>|… }" answer the OLT repeats the command under "Command:"; a description
        // in it is the operator's text, not the OLT's.
        if (std::exchange(skipEcho, false)) continue;
        if (line == u"Command:" || line == u"命令:" || line == u"命令：") {
            skipEcho = true;
            continue;
        }
        if (line.startsWith(u'{') && line.endsWith(u':')) continue; // the question itself
        if (++seen > LinesRead) break;
        int candidates = 0, succeeded = 0;
        if (out.candidates < 0 && readTally(line, candidates, succeeded)) {
            out.candidates = candidates;
            out.succeeded = succeeded;
            out.text = line.toString();
            continue;
        }
        if (failure.isEmpty() && failureLine(line)) failure = line.toString();
    }
    if (out.candidates >= 0) {
        // The figures decide: what failed of the rest is in the lines after them.
        if (out.succeeded >= out.candidates)
            out.kind = AnswerClass::Ok;
        else
            out.kind = out.succeeded > 0 ? AnswerClass::Partial : AnswerClass::Failed;
        if (out.kind == AnswerClass::Failed && !failure.isEmpty()) out.text = failure;
        return out;
    }
    if (!failure.isEmpty()) {
        out.kind = AnswerClass::Failed;
        out.text = failure;
    }
    return out;
}

} // namespace tw
