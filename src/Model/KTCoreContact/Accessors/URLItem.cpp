// The URL slots' layout for the shared slot behaviour.

#include "URLItem.h"

#include "Platform/Foundation/Bundle.h"

#include <limits>

const KTCMSlotLayout &URLItem::slotLayout() const
{
    static const KTCMSlotLayout layout{5, "url", "urlType", 120, "URL", true};
    return layout;
}

