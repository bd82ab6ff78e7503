// The item kind registry: one table from class name to factory, filled by
// the kinds' registration at library load.
#include "Classes/DesignEditor/Items/KTDEItemRegistry.h"

#include <QHash>

namespace {

QHash<QString, KTDEItemRegistry::Factory> &registry()
{
    static QHash<QString, KTDEItemRegistry::Factory> r;
    return r;
}

} // namespace

void KTDEItemRegistry::registerClass(const QString &className, Factory factory)
{
    registry().insert(className, std::move(factory));
}

bool KTDEItemRegistry::isRegisteredClass(const QString &className) { return registry().contains(className); }

std::shared_ptr<KTDEObject> KTDEItemRegistry::createWithClassName(const QString &className)
{
    auto it = registry().constFind(className);
    if (it == registry().constEnd())
        return nullptr;
    return (*it)();
}
