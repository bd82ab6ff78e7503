// The answers the contact list works out from its window's own.
#include "KTCMContactListHost.h"

#include "GroupInfItem.h"

bool KTCMContactListHost::isSearchShown()
{
    const GroupInfItem *group = selectedGroup();
    return group && group->groupTypeIDValue() == GroupInfItem::Search;
}
