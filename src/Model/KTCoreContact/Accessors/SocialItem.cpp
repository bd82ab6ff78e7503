// The social accounts' slot layout for the shared slot behaviour.

#include "SocialItem.h"

#include "Platform/Foundation/Bundle.h"

#include <limits>

const KTCMSlotLayout &SocialItem::slotLayout() const
{
    static const KTCMSlotLayout layout{10, "id", "socialDomain", 120, "Social", false};
    return layout;
}

