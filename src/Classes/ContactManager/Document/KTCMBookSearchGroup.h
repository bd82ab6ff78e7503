// The search group of an address book and the smart groups made from rules:
// the search group is a group record in a private context of its own (so it
// is never saved with the book), numbered after the last stored group. A
// search only filters the list: showing and ending it are no undo steps and
// keep the redo steps.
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

    // Shows a search: a new search group, or the present one with the new
    // rules; it is selected. No undo step; the book is not edited.
    void addSearchGroup(const KTCMPredicate &ruleSet);
    // What this book's rule queries count from: its current greeting year.
    KTCMPredicateContext predicateContext() const;
    // Removes the search group (no undo step) and selects the group numbered
    // selectGroupID, or all contacts when there is none.
    void deleteSearchGroup(qint64 selectGroupID = 0);
    // The search group's rules become a new smart group at the end of the
    // smart groups, selected; the search group goes. One undo step, which
    // shows the search again.
    GroupInfItem *saveSearchGroupAsSmartGroup();
    // A new smart group with these rules at the end of the smart groups,
    // selected; one undo step.
    GroupInfItem *addSmartGroup(const KTCMPredicate &ruleSet);
    // New rules for a smart group; one undo step that restores the old rules.
    void setSmartGroupRules(GroupInfItem *group, const KTCMPredicate &ruleSet);

private:
    void makeSearchGroup(const QVariant &ruleSet);
    void removeSearchGroup();
    // Removes it inside the undo step of a change of the book, whose undo
    // shows the search again.
    void removeSearchGroupWithinStep();

    KTCMAddressBook &m_book;
    std::unique_ptr<vp::ManagedObjectContext> m_searchContext;
    GroupInfItem *m_searchGroup = nullptr;
    bool m_selected = false;
};
