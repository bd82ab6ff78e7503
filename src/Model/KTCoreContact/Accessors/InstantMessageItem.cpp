// The messaging slots' layout for the shared slot behaviour.

#include "InstantMessageItem.h"

#include "Platform/Foundation/Bundle.h"

#include <limits>

const KTCMSlotLayout &InstantMessageItem::slotLayout() const
{
    static const KTCMSlotLayout layout{10, "id", "iMDomain", 30, "IM ID", false};
    return layout;
}

