/*
 * Helpers shared by the ONT menu operations: the closing requery notice, filling a row's texts
 * into a message pattern, checking a row's port and id before they go into a command, finding an
 * operation by name, and starting an operation whose result is told when the OLT answers.
 */
#include "ont/OntOperation.h"

#include "common/InputCheck.h"

namespace tw {

QString requeryNotice(const QString &what) {
    return what + QStringLiteral("请等待程序执行完毕后重新查询以更新列表！");
}

// Scans the pattern once; a "%" followed by P, N, S, B or V is replaced by that text and both
// characters are consumed. Any other character, a "%" before another letter or a "%" at the end,
// is copied as it is. Example: "%P-%N" with port "0/1/2" and id "5" gives "0/1/2-5", while "100%"
// stays "100%". Inserted texts are never scanned again, so a "%" inside a cell stays literal.
QString fillRow(QStringView pattern, const OntRef &ont, const QString &value) {
    QString out;
    out.reserve(pattern.size() + 32);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Zero when the character is not "%" or is the last one, which sends it to the default
        // branch.
        const char16_t key = i + 1 < pattern.size() && pattern[i] == u'%' ? pattern[i + 1].unicode() : 0;
        switch (key) {
        case u'P':
            out += ont.port;
            break;
        case u'N':
            out += ont.id;
            break;
        case u'S':
            out += ont.serial;
            break;
        case u'B':
            out += ont.board();
            break;
        case u'V':
            out += value;
            break;
        default:
            out += pattern[i];
            // Skips the ++i below, so only this one character is consumed.
            continue;
        }
        ++i;
    }
    return out;
}

// Short-circuits: the id is checked only when asked for and the port passed, so at most one notice
// is shown.
bool acceptRow(PageContext &c, const OntRef &o, bool withId) {
    return acceptField(c.op, o.port, ontparam::port().label, FieldKind::PortRef) &&
           (!withId || acceptField(c.op, o.id, ontparam::ont().label, FieldKind::OntId));
}

const OpSpec &ontSpec(const QString &name) {
    if (const OpSpec *spec = ontOperation(name)) return *spec;
    // A name the menus use is always in the list; should one not be, it refuses instead of crashing.
    static const OpSpec none{{}, {}, {}, false, [](OpEnv &, const OpRequest &r, OpDone done) {
                                 if (done)
                                     done(OpResult::invalid(QStringLiteral("没有操作“%1”。").arg(r.name)));
                             }};
    return none;
}

bool runAndTell(PageContext &c, const OpSpec &spec, const OpRequest &request, const QString &log,
                const QString &notice, const QString &noticeTitle) {
    // The context outlives every operation it starts: the session owns both.
    PageContext *context = &c;
    // The log, notice and title are copied into the callback, so the caller's strings need not
    // outlive the call.
    return startOperation(c, spec, request, [context, log, notice, noticeTitle](const OpResult &r) {
        tellResult(*context, r, log, notice, noticeTitle);
    });
}

} // namespace tw
