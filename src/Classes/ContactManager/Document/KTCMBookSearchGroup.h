// The search group of an address book and the smart groups made from rules:
// the search group is a group record in a private context of its own (so it
// is never saved with the book), numbered after the last stored group, whose
// creation and removal are undo steps that leave the book's edited state alone.
#pragma once

#include "Classes/SearchCore/KTCMPredicCond.h"

#include <QVariant>

#include <memory>

class GroupInfItem;
class KTCMAddressBook;
class KTCMPredicate;

namespace vp {
class ManagedObjectContext;
}

class KTCMBookSearchGroup {
public:
    explicit KTCMBookSearchGroup(KTCMAddressBook &book);
    ~KTCMBookSearchGroup();

    // The contacts matching the current search, shown after the smart groups
    // with the number after the last stored group; none without a search.
    GroupInfItem *searchGroup() const;
    bool isSearchGroup(const GroupInfItem *group) const { return group && group == m_searchGroup; }
    // The search group is the book's selected group.
    bool isSelected() const { return m_searchGroup && m_selected; }
    void setSelected(bool on) { m_selected = on; }

    // Shows a search: a new search group (one undo step that does not mark
    // the book edited), or the present one with the new rules; it is selected.
    void addSearchGroup(const KTCMPredicate &ruleSet);
    // What this book's rule queries count from: its current greeting year.
    KTCMPredicateContext predicateContext() const;
    // Removes the search group (undo brings it back) and selects the group
    // numbered selectGroupID, or all contacts when there is none.
    void deleteSearchGroup(qint64 selectGroupID = 0);
    // The search group's rules become a new smart group at the end of the
    // smart groups, selected; the search group goes. One undo step.
    GroupInfItem *saveSearchGroupAsSmartGroup();
    // A new smart group with these rules at the end of the smart groups,
    // selected; one undo step.
    GroupInfItem *addSmartGroup(const KTCMPredicate &ruleSet);
    // New rules for a smart group; one undo step that restores the old rules.
    void setSmartGroupRules(GroupInfItem *group, const KTCMPredicate &ruleSet);

private:
    void makeSearchGroup(const QVariant &ruleSet);
    void removeSearchGroup();

    KTCMAddressBook &m_book;
    std::unique_ptr<vp::ManagedObjectContext> m_searchContext;
    GroupInfItem *m_searchGroup = nullptr;
    bool m_selected = false;
};
