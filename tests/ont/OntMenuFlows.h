/*
 * Shared fixture for the ONT menu tests. MenuFlow extends PageFlow with one fixed ONT row, queues
 * the operator's answers, runs the menu entry whose caption matches, and checks that every queued
 * answer was used. boardLines builds the expected script for a whole board. PrintTo makes gtest
 * print a QString in a failure message as quoted text.
 */
#pragma once
// A flow test of the ONT menus: one row, the operator's answers in, the writes, boxes and log
// lines out.

#include "Flow.h"
#include "ont/OntOperation.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace tw::test {

struct MenuFlow : PageFlow {
    OntRef row{QStringLiteral("0/11/3"), QStringLiteral("5"), QStringLiteral("48575443ABCDEF01")};

    // With iptv set, the Iptv switch is written before any operation runs, so the menus see it
    // from their first question.
    explicit MenuFlow(bool iptv = false) {
        if (iptv) settings.writeSwitch(settings::Iptv, true);
    }

    // Answers must be queued before the run because the operation reads them as it asks. A
    // leftover answer means a question the test expected was never asked. A caption that matches
    // no entry records a failure and returns false as if nothing were sent.
    bool run(const QList<OntMenuOperation> &operations, const char *caption, std::vector<Answer> answers) {
        op.answers.assign(answers.begin(), answers.end());
        for (const OntMenuOperation &o : operations)
            if (QString::fromUtf16(o.caption) == QString::fromUtf8(caption)) {
                const bool sent = o.run(context, row);
                EXPECT_TRUE(op.answers.empty()) << caption << ": answers left over";
                return sent;
            }
        ADD_FAILURE() << "no operation " << caption;
        return false;
    }
};

// The head comes first. Then, for q from 0 to 15, it adds "<verb> q all" followed by the answers,
// and ends with "quit". For example, verb "ont reset" gives "ont reset 0 all" through "ont reset
// 15 all".
inline QString boardLines(const char *head, const char *verb, const char *answers) {
    QString s = QString::fromUtf8(head);
    for (int q = 0; q < 16; ++q)
        s += QStringLiteral("%1 %2 all\r\n").arg(QString::fromUtf8(verb)).arg(q) + QString::fromUtf8(answers);
    return s + QStringLiteral("quit\r\n");
}

} // namespace tw::test
