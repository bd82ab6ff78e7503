// The search group of an address book: a group record in a private context
// of its own (so it is never saved with the book), numbered after the last
// stored group. Showing and ending a search filter the list and change
// nothing of the book, so they are no undo steps and leave the redo steps
// the user has.
#include "KTCMBookSearchGroup.h"

#include "KTCMAddressBook.h"
#include "KTCMBookViewState.h"

#include "ContactXML.h"
#include "GroupInfItem.h"
#include "KTCMGroupListUtil.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"

KTCMBookSearchGroup::KTCMBookSearchGroup(KTCMAddressBook &book) : m_book(book) {}

KTCMBookSearchGroup::~KTCMBookSearchGroup() = default;

GroupInfItem *KTCMBookSearchGroup::searchGroup() const
{
    if (m_searchGroup && m_book.managedObjectContext()) {
        // Always the number after the stored groups, however they were renumbered.
        const qint64 number = KTCMGroupListUtil::groups(m_book.managedObjectContext()).size();
        if (m_searchGroup->groupIDValue() != number)
            m_searchGroup->setPrimitiveValueForKey(number, QStringLiteral("groupID"));
    }
    return m_searchGroup;
}

void KTCMBookSearchGroup::makeSearchGroup(const QVariant &ruleSet)
{
    if (!m_searchContext)
        m_searchContext =
            std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    auto *g = m_searchContext->insertNewObject<GroupInfItem>(GroupInfItem::entityName());
    g->setValueForKey(vp::localizedString(QStringLiteral("NewSearchGroup")), QStringLiteral("groupName"));
    g->setGroupType(QStringLiteral("search"));
    g->setValueForKey(int(GroupInfItem::Search), QStringLiteral("groupTypeID"));
    g->setValueForKey(10, QStringLiteral("groupSubTypeID"));
    g->setGroupPredicate(ruleSet);
    m_searchGroup = g;
    // Only the groups changed: the shown contacts change when the group is
    // selected, which tells of them (the list is built once, for the matches).
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMDocumentGroupsChangedNotification), &m_book);
}

void KTCMBookSearchGroup::removeSearchGroup()
{
    if (!m_searchGroup)
        return;
    m_searchContext->deleteObject(m_searchGroup);
    m_searchContext->processPendingChanges();
    m_searchGroup = nullptr;
    m_selected = false;
    m_book.groupsDidChange();
}

void KTCMBookSearchGroup::removeSearchGroupWithinStep()
{
    if (!m_searchGroup)
        return;
    const QVariant ruleSet = m_searchGroup->groupPredicate();
    const bool wasSelected = m_selected;
    removeSearchGroup();
    m_book.undoManager()->registerUndo(this, [this, ruleSet, wasSelected] {
        // A search shown since then takes the rules back instead of a second group.
        if (m_searchGroup)
            m_searchGroup->setGroupPredicate(ruleSet);
        else
            makeSearchGroup(ruleSet);
        m_selected = wasSelected;
        m_book.undoManager()->registerUndo(this, [this] { removeSearchGroupWithinStep(); });
        m_book.viewState().postArrangedChanged();
    });
}

KTCMPredicateContext KTCMBookSearchGroup::predicateContext() const
{
    KTCMPredicateContext context;
    if (const ContactXML *r = m_book.root())
        context.baseYear = r->nowYear().toInt();
    return context;
}

void KTCMBookSearchGroup::addSearchGroup(const KTCMPredicate &ruleSet)
{
    if (!m_book.managedObjectContext())
        return;
    // A new search replaces the rules of the shown one.
    if (m_searchGroup)
        m_searchGroup->setGroupPredicate(ruleSet.toVariant());
    else
        makeSearchGroup(ruleSet.toVariant());
    // The search manager runs the search between its two notifications: the
    // list's query becomes the search group's (the rule set's), and the list
    // is arranged anew. The window stores the last rule set itself.
    KTCMSearchMgr::ArrayController list;
    list.setFilterPredicate = [this](const vp::Predicate &) { m_book.viewState().selectGroup(searchGroup()); };
    list.rearrangeObjects = [this] { m_book.arrangedContacts(); };
    KTCMSearchMgr::sharedKTCMSearchMgr().startSearch(ruleSet, list, false, KTCMSearchMgr::Sender::General,
                                                     predicateContext());
}

void KTCMBookSearchGroup::deleteSearchGroup(qint64 selectGroupID)
{
    if (!m_searchGroup)
        return;
    removeSearchGroup();
    GroupInfItem *next = KTCMGroupListUtil::findGroupInfItemByID(selectGroupID, m_book.managedObjectContext());
    m_book.viewState().selectGroup(next ? next
                           : KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts,
                                                                       m_book.managedObjectContext()));
}

GroupInfItem *KTCMBookSearchGroup::saveSearchGroupAsSmartGroup()
{
    if (!m_searchGroup)
        return nullptr;
    const auto ruleSet = KTCMPredicate::fromVariant(m_searchGroup->groupPredicate());
    if (!ruleSet)
        return nullptr;
    // One step: the search group goes and the smart group comes; undoing it
    // shows the search again.
    m_book.undoManager()->beginUndoGrouping();
    removeSearchGroupWithinStep();
    GroupInfItem *smart = addSmartGroup(*ruleSet);
    m_book.undoManager()->endUndoGrouping();
    return smart;
}

GroupInfItem *KTCMBookSearchGroup::addSmartGroup(const KTCMPredicate &ruleSet)
{
    if (!m_book.managedObjectContext())
        return nullptr;
    m_book.undoManager()->beginUndoGrouping();
    m_book.undoManager()->setActionName(
        vp::localizedString(QStringLiteral("KTCM Add Smart Group"), QStringLiteral("UndoStrings")));
    GroupInfItem *smart = KTCMGroupListUtil::newSmartGroup(m_book.managedObjectContext(), ruleSet);
    m_book.updateLastUpdateOfContactXML();
    m_book.managedObjectContext()->processPendingChanges();
    m_book.undoManager()->endUndoGrouping();
    m_book.viewState().selectGroup(smart);
    m_book.groupsDidChange();
    return smart;
}

void KTCMBookSearchGroup::setSmartGroupRules(GroupInfItem *group, const KTCMPredicate &ruleSet)
{
    if (!group || !m_book.managedObjectContext())
        return;
    // The context records the change of the stored rules for undo.
    m_book.undoManager()->beginUndoGrouping();
    m_book.undoManager()->setActionName(
        vp::localizedString(QStringLiteral("KTCM Edit Smart Group"), QStringLiteral("UndoStrings")));
    group->setGroupPredicate(ruleSet.toVariant());
    m_book.updateLastUpdateOfContactXML();
    m_book.managedObjectContext()->processPendingChanges();
    m_book.undoManager()->endUndoGrouping();
    m_book.viewState().postArrangedChanged();
}
