#pragma once
// What the OLT's answer to one command says about it, read the same way everywhere: failures in
// both CLI languages ("Failure: …", "% Parameter error…", "失败…", "…不存在"), tallies ("Number of
// ONTs that can be deleted: 8, success: 5"), with alarm and event notices the OLT prints into the
// middle of an answer left out.

#include <QString>
#include <QStringView>

namespace tw {

struct AnswerClass {
    enum Kind {
        Ok,      // nothing says it failed
        Failed,  // the command was refused, or a tally shows nothing done of something to do
        Partial, // a tally shows part of it done
    };
    Kind kind = Ok;
    QString text;        // the line that says so (trimmed); empty when Ok without a tally
    int candidates = -1; // a tally's figures, -1 without one
    int succeeded = -1;
};

AnswerClass classifyAnswer(QStringView answer);

// A tally line's figures ("…can be deleted: 8, success: 5", "可以删除的ONT数目: 8, 成功: 5");
// false when the line is none.
bool readTally(QStringView line, int &candidates, int &succeeded);

} // namespace tw
