// Kind tests of design items.
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"

#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

#include <algorithm>

namespace KTDEItemKinds {

// Compares the class name as text, so a subclass does not match, and a null item matches no class.
// The other tests use dynamic_cast, which accepts subclasses.
bool isExactly(const KTDEObject *item, const char *className)
{
    return item && item->className() == QLatin1String(className);
}

// With no items the result is true only when no classes are named either.
bool onlyAndAll(const QList<KTDEObject *> &items, std::initializer_list<const char *> classes)
{
    for (KTDEObject *o : items)
        if (std::none_of(classes.begin(), classes.end(), [o](const char *c) { return isExactly(o, c); }))
            return false;
    return std::all_of(classes.begin(), classes.end(), [&](const char *c) {
        return std::any_of(items.begin(), items.end(), [c](KTDEObject *o) { return isExactly(o, c); });
    });
}

bool isShape(const KTDEObject *item)
{
    return isKindOf<KTDEPathObject>(item);
}

int maskGroupMode(const KTDEObject *item)
{
    // Null and items of another type both fail the cast and give 0.
    const auto *group = dynamic_cast<const KTDEMaskGroup *>(item);
    return group ? int(group->mode()) : 0;
}

} // namespace KTDEItemKinds
