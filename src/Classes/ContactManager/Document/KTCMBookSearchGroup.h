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

    GroupInfItem *searchGroup() const;
    bool isSearchGroup(const GroupInfItem *group) const { return group && group == m_searchGroup; }
    bool isSelected() const { return m_searchGroup && m_selected; }
    void setSelected(bool on) { m_selected = on; }

    void addSearchGroup(const KTCMPredicate &ruleSet);
    KTCMPredicateContext predicateContext() const;
    void deleteSearchGroup(qint64 selectGroupID);
    GroupInfItem *saveSearchGroupAsSmartGroup();
    GroupInfItem *addSmartGroup(const KTCMPredicate &ruleSet);
    void setSmartGroupRules(GroupInfItem *group, const KTCMPredicate &ruleSet);

private:
    void makeSearchGroup(const QVariant &ruleSet);
    void removeSearchGroup();

    KTCMAddressBook &m_book;
    std::unique_ptr<vp::ManagedObjectContext> m_searchContext;
    GroupInfItem *m_searchGroup = nullptr;
    bool m_selected = false;
};
