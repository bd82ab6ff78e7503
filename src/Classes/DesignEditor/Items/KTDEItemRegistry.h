// The known design item kinds by full class name ("KTDERectangle"), filled
// at library load by KTDE_REGISTER_ITEM, and new items made by name.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class KTDEObject;

namespace KTDEItemRegistry {
using Factory = std::function<std::shared_ptr<KTDEObject>()>;
void registerClass(const QString &className, Factory factory);
bool isRegisteredClass(const QString &className);
// A new item of the class (by full name), or nullptr when unknown.
std::shared_ptr<KTDEObject> createWithClassName(const QString &className);
}

// Registers a kind at library load: KTDE_REGISTER_ITEM(KTDERectangle).
#define KTDE_REGISTER_ITEM(Class)                                                                          \
    namespace {                                                                                            \
    const bool registered_##Class = (KTDEItemRegistry::registerClass(QStringLiteral(#Class),               \
                                                                     [] { return std::make_shared<Class>(); }), \
                                     true);                                                                \
    }
