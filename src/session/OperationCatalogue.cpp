#include "session/OperationCatalogue.h"

#include "admin/SystemOperations.h"

namespace tw {

const QList<OpSpec> &operationCatalogue() {
    static const QList<OpSpec> all = [] {
        QList<OpSpec> specs;
        for (const QList<OpSpec> *part : {&systemOperations()})
            specs += *part;
        return specs;
    }();
    return all;
}

const OpSpec *findOperation(const QString &name) {
    for (const OpSpec &spec : operationCatalogue())
        if (spec.name == name) return &spec;
    return nullptr;
}

} // namespace tw
