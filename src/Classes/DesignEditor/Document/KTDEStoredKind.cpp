// The table of added stored kinds.
#include "Classes/DesignEditor/Document/KTDEStoredKind.h"

#include "Classes/DesignEditor/Document/KTDEStoredAutoItems.h"

#include <QHash>

namespace KTDEStoredKinds {

namespace {
QHash<QString, KTDEStoredKind> &table()
{
    static QHash<QString, KTDEStoredKind> t;
    static bool filled = false;
    if (!filled) {
        // The flag goes up before the kinds are added, because registerKinds comes back here
        // through registerKind and would otherwise recurse without end.
        filled = true;
        KTDEStoredAutoItems::registerKinds();
    }
    return t;
}
} // namespace

void registerKind(const KTDEStoredKind &kind)
{
    if (!kind.className.isEmpty() && !kind.entity.isEmpty())
        table().insert(kind.className, kind);
}

const KTDEStoredKind *kindForClass(const QString &className)
{
    auto it = table().constFind(className);
    // The pointer leads into the table itself, so do not keep it across a later registerKind.
    return it == table().constEnd() ? nullptr : &it.value();
}

// Classes may share an entity and the hash has no fixed order, so either of two such kinds may be
// returned.
const KTDEStoredKind *kindForEntity(const QString &entity)
{
    for (auto it = table().constBegin(); it != table().constEnd(); ++it)
        if (it->entity == entity)
            return &it.value();
    return nullptr;
}

} // namespace KTDEStoredKinds
