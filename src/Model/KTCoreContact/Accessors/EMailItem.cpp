// The e-mail slots' layout (five slots of address and label) for the shared
// slot behaviour.

#include "EMailItem.h"

#include "Platform/Foundation/Bundle.h"

#include <limits>

const KTCMSlotLayout &EMailItem::slotLayout() const
{
    static const KTCMSlotLayout layout{5, "id", "device", 120, "E-mail", false};
    return layout;
}

