// The membership of one contact in one tag or folder.
#pragma once

#include "GroupAndListItemBase.h"

class GroupAndListItem : public GroupAndListItemBase {
public:
    // The group's name and kind number; null when there is no group.
    QString groupName() const;
    QVariant groupTypeID() const;
};
