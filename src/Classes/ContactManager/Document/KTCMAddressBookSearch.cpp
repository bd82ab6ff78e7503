// The search group of an address book: a group record in a private context
// of its own (so it is never saved with the book), numbered after the last
// stored group, whose creation and removal are undo steps that leave the
// book's edited state alone.
#include "KTCMAddressBook.h"

#include "ContactXML.h"
#include "GroupInfItem.h"
#include "KTCMGroupListUtil.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"

GroupInfItem *KTCMAddressBook::searchGroup() const
{
    if (m_searchGroup && m_context) {
        // Always the number after the stored groups, however they were renumbered.
        const qint64 number = KTCMGroupListUtil::groups(m_context.get()).size();
        if (m_searchGroup->groupIDValue() != number)
            m_searchGroup->setPrimitiveValueForKey(number, QStringLiteral("groupID"));
    }
    return m_searchGroup;
}

void KTCMAddressBook::makeSearchGroup(const QVariant &ruleSet)
{
    if (!m_searchContext)
        m_searchContext =
            std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    auto *g = m_searchContext->insertNewObject<GroupInfItem>(GroupInfItem::entityName());
    g->setValueForKey(vp::localizedString(QStringLiteral("NewSearchGroup")), QStringLiteral("groupName"));
    g->setValueForKey(QStringLiteral("search"), QStringLiteral("groupType"));
    g->setValueForKey(int(GroupInfItem::Search), QStringLiteral("groupTypeID"));
    g->setValueForKey(10, QStringLiteral("groupSubTypeID"));
    g->setGroupPredicate(ruleSet);
    m_searchGroup = g;
    m_undo->registerUndo(this, [this] { removeSearchGroup(); });
    groupsDidChange();
}

void KTCMAddressBook::removeSearchGroup()
{
    if (!m_searchGroup)
        return;
    const QVariant ruleSet = m_searchGroup->groupPredicate();
    const bool wasSelected = m_searchGroupSelected;
    m_searchContext->deleteObject(m_searchGroup);
    m_searchContext->processPendingChanges();
    m_searchGroup = nullptr;
    m_searchGroupSelected = false;
    m_undo->registerUndo(this, [this, ruleSet, wasSelected] {
        makeSearchGroup(ruleSet);
        m_searchGroupSelected = wasSelected;
        postArrangedChanged();
    });
    groupsDidChange();
}

KTCMPredicateContext KTCMAddressBook::predicateContext() const
{
    KTCMPredicateContext context;
    if (const ContactXML *r = root())
        context.baseYear = r->valueForKey(QStringLiteral("nowYear")).toInt();
    return context;
}

void KTCMAddressBook::addSearchGroup(const KTCMPredicate &ruleSet)
{
    if (!m_context)
        return;
    if (m_searchGroup) {
        // A new search replaces the rules of the shown one; no undo step of its own.
        m_searchGroup->setGroupPredicate(ruleSet.toVariant());
    } else {
        m_undo->setDoUpdateChangeCount(false);
        m_undo->beginUndoGrouping();
        makeSearchGroup(ruleSet.toVariant());
        m_undo->endUndoGrouping();
    }
    // The search runs between the two notifications, as every search does.
    auto &center = vp::NotificationCenter::defaultCenter();
    center.postNotification(QString::fromLatin1(KTCMStartSearchNotification), this);
    selectGroup(searchGroup());
    arrangedContacts();
    center.postNotification(QString::fromLatin1(KTCMEndSearchNotification), this);
}

void KTCMAddressBook::deleteSearchGroup(qint64 selectGroupID)
{
    if (!m_searchGroup)
        return;
    m_undo->setDoUpdateChangeCount(false);
    m_undo->beginUndoGrouping();
    removeSearchGroup();
    m_undo->endUndoGrouping();
    GroupInfItem *next = KTCMGroupListUtil::findGroupInfItemByID(selectGroupID, m_context.get());
    selectGroup(next ? next : KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, m_context.get()));
}

void KTCMAddressBook::selectGroupID(qint64 groupID)
{
    if (!m_context)
        return;
    GroupInfItem *search = searchGroup();
    if (search && groupID == search->groupIDValue()) {
        selectGroup(search);
        return;
    }
    GroupInfItem *target = KTCMGroupListUtil::findGroupInfItemByID(groupID, m_context.get());
    if (!target)
        return;
    // Leaving the search shows the chosen group and ends the search, in one
    // step; while undoing or redoing only the selection follows.
    if (isSearchGroupSelected() && !m_undo->isUndoing() && !m_undo->isRedoing()) {
        deleteSearchGroup(groupID);
        return;
    }
    selectGroup(target);
}

GroupInfItem *KTCMAddressBook::saveSearchGroupAsSmartGroup()
{
    if (!m_searchGroup)
        return nullptr;
    const auto ruleSet = KTCMPredicate::fromVariant(m_searchGroup->groupPredicate());
    if (!ruleSet)
        return nullptr;
    // One step: the search group goes and the smart group comes.
    m_undo->beginUndoGrouping();
    removeSearchGroup();
    GroupInfItem *smart = addSmartGroup(*ruleSet);
    m_undo->endUndoGrouping();
    return smart;
}

GroupInfItem *KTCMAddressBook::addSmartGroup(const KTCMPredicate &ruleSet)
{
    if (!m_context)
        return nullptr;
    m_undo->beginUndoGrouping();
    m_undo->setActionName(vp::localizedString(QStringLiteral("KTCM Add Smart Group"), QStringLiteral("UndoStrings")));
    GroupInfItem *smart = KTCMGroupListUtil::newSmartGroup(m_context.get(), ruleSet);
    updateLastUpdateOfContactXML();
    m_context->processPendingChanges();
    m_undo->endUndoGrouping();
    selectGroup(smart);
    groupsDidChange();
    return smart;
}

void KTCMAddressBook::setSmartGroupRules(GroupInfItem *group, const KTCMPredicate &ruleSet)
{
    if (!group || !m_context)
        return;
    // The context records the change of the stored rules for undo.
    m_undo->beginUndoGrouping();
    m_undo->setActionName(vp::localizedString(QStringLiteral("KTCM Edit Smart Group"), QStringLiteral("UndoStrings")));
    group->setGroupPredicate(ruleSet.toVariant());
    updateLastUpdateOfContactXML();
    m_context->processPendingChanges();
    m_undo->endUndoGrouping();
    postArrangedChanged();
}
