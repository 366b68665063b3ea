#pragma once
// What the operations of the ONT menus share: what they work with, how a menu item runs its
// request and tells the result, and the row's texts in their messages.

#include "common/PageContext.h"
#include "common/OntRef.h"
#include "ont/OntRequests.h"

#include <QList>
#include <QString>

#include <functional>

namespace tw {

// The closing notice of the operations that change ONTs.
QString requeryNotice(const QString &what);

// A question, log line or notice with the row's texts put in, in one pass (a cell may itself hold
// a "%"): %P the port, %N the ONT id, %S the serial, %B the board, %V a typed value.
QString fillRow(QStringView pattern, const OntRef &ont, const QString &value = {});

// One item of an ONT grid's menu: its caption and what it does with the current row. True when
// something was sent.
struct OntMenuOperation {
    const char16_t *caption;
    std::function<bool(PageContext &, const OntRef &)> run;
};

// Whether the row's port (and, with `withId`, its ONT id) can go into a command: cells come from
// the OLT's output. False after a notice naming the field.
bool acceptRow(PageContext &c, const OntRef &o, bool withId);

// The ONT operation of that name (one of ontOperations()).
const OpSpec &ontSpec(const QString &name);

// Runs the request and, once the OLT has answered, writes the log line and shows the notice as
// they are when it was done, or says what was left undone (tellResult). True when it went out.
bool runAndTell(PageContext &c, const OpSpec &spec, const OpRequest &request, const QString &log,
                const QString &notice, const QString &noticeTitle = {});

} // namespace tw
