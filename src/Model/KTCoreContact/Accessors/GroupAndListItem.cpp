// The membership answers its group's name and kind through its group record.

#include "GroupAndListItem.h"

#include "GroupInfItem.h"

QString GroupAndListItem::groupName() const
{
    const GroupInfItem *g = groupInfo();
    return g ? g->groupName() : QString();
}

QVariant GroupAndListItem::groupTypeID() const
{
    const GroupInfItem *g = groupInfo();
    return g ? g->groupTypeID() : QVariant();
}
