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
