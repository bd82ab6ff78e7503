// The print-selection data source over the bound address book.
#include "Classes/DesignEditor/Window/KTPrintSelectDialogData.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"

namespace {
// The constructor uses this test to leave the group and deleteDuplicateInGropList() uses it to
// filter the list, so both agree on what is excluded. A null group counts as an ordinary one.
bool isDuplicatesGroup(const GroupInfItem *g) { return g && g->systemDivision() == 2; }
}

KTPrintSelectDialogData::KTPrintSelectDialogData(std::optional<KTDEContactListAccessor> accessor)
    : m_accessor(std::move(accessor))
{
    if (!m_accessor)
        return;
    const QList<GroupInfItem *> groups = m_accessor->getGroups();
    for (GroupInfItem *g : groups)
        if (isDuplicatesGroup(g) && g->groupID().toLongLong() == m_accessor->selectedGroupId()) {
            m_accessor->selectGroup(QVariant());
            break;
        }
    // Read once and kept: groupList() answers from this stored list, and fetchAddressListByGroup()
    // does not refresh it.
    m_addressGroupList = deleteDuplicateInGropList(m_accessor->getGroups());
}

std::optional<QList<GroupInfItem *>>
KTPrintSelectDialogData::deleteDuplicateInGropList(const std::optional<QList<GroupInfItem *>> &groups)
{
    // None and empty both give none, but a list holding nothing except the duplicates group gives
    // an empty list.
    if (!groups || groups->isEmpty())
        return std::nullopt;
    QList<GroupInfItem *> out = *groups;
    out.removeIf(isDuplicatesGroup);
    return out;
}

QString KTPrintSelectDialogData::addressFileName() const
{
    return m_accessor ? m_accessor->displayName() : QString();
}

QVariant KTPrintSelectDialogData::selectedGroupId() const
{
    // This is a valid QVariant holding the integer 0, not an invalid one.
    if (!m_accessor)
        return 0;
    return m_accessor->selectedGroupId();
}

std::optional<QList<ContactXMLItem *>> KTPrintSelectDialogData::fetchAddressListByGroup(const QVariant &groupID,
                                                                                       bool isAllItem)
{
    if (!m_accessor)
        return std::nullopt;
    // The group is selected before the contacts are read, and the selection stays changed
    // afterwards, so selectedGroupId() then asks a book that has been moved to this group.
    m_accessor->selectGroup(groupID);
    QList<ContactXMLItem *> contacts = m_accessor->arrangedObjects();
    if (!isAllItem)
        contacts.removeIf([](ContactXMLItem *c) {
            // A contact without a status is kept, and so is one with status 1; 0, 2 or text that
            // is no number drops it.
            const QVariant s = c->printStatus();
            return s.isValid() && !s.isNull() && s.toInt() != 1;
        });
    return contacts;
}

bool KTPrintSelectDialogData::isSelectedSearchGroup() const
{
    return m_accessor && m_accessor->selectedGroupTypeId() == GroupInfItem::Search;
}

bool KTCMUtil::isAllSenderNumberBlank(const QList<ContactXMLItem *> &contacts)
{
    for (ContactXMLItem *c : contacts)
        if (c->hasIndivisualSender())
            return false;
    return true;
}
