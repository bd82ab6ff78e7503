// A group of the sidebar (system group, tag, smart group, search group or
// folder) with its archived rule set, sort order and displayed columns.
#pragma once

#include "GroupInfItemBase.h"

#include "Platform/Store/SortDescriptor.h"

#include <optional>

class GroupInfItem : public GroupInfItemBase {
public:
    enum TypeID { System = 0, Tag = 10, Smart = 20, Search = 30, Folder = 40 };

    QString groupNameFilledYear() const { return groupName(); }
    // The archived rule set (any archived value; null when absent or undecodable).
    QVariant groupPredicate() const;
    void setGroupPredicate(const QVariant &ruleSet);
    std::optional<QList<vp::SortDescriptor>> sortDescriptors() const;
    void setSortDescriptors(const QList<vp::SortDescriptor> &sort);
    // The stored column list; the default one, stored at once, when absent.
    QStringList displayItemList();
    void setDisplayItemList(const std::optional<QStringList> &items);
    QStringList defaultDisplayItemList() const;
    // The division of a system group (its rank among the system groups by
    // number: 0 all contacts, 1 unclassified, 2 duplicates), or -1.
    int systemDivision() const;
    static QList<vp::SortDescriptor> defaultSortDescriptors();
    static QStringList columnIdentifiersFromItemListIsDisplayFax(const QStringList &items, bool displayFax);
    // Allow-list of the archived values of a group.
    static QStringList archiveClasses();
};
