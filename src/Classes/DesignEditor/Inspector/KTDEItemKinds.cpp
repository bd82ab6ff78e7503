// Kind tests of design items.
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"

#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

namespace KTDEItemKinds {

bool isExactly(const KTDEObject *item, const char *className)
{
    return item && item->className() == QLatin1String(className);
}

bool isShape(const KTDEObject *item)
{
    return isKindOf<KTDEPathObject>(item);
}

int maskGroupMode(const KTDEObject *item)
{
    const auto *group = dynamic_cast<const KTDEMaskGroup *>(item);
    return group ? int(group->mode()) : 0;
}

} // namespace KTDEItemKinds
