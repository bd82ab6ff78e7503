// The accessor of an address book, answering from its current state.
#include "Classes/DesignEditor/Window/KTDEContactListAccessor.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include <algorithm>

QString KTDEContactListAccessor::selectedGroupName() const
{
    GroupInfItem *g = selectedGroupInfItem();
    return g ? g->groupName() : QString();
}

qint64 KTDEContactListAccessor::selectedGroupId() const
{
    GroupInfItem *g = selectedGroupInfItem();
    // -1 stands for no group because 0 is a real id, that of all contacts.
    return g && g->groupID().isValid() ? g->groupID().toLongLong() : -1;
}

qint64 KTDEContactListAccessor::selectedGroupTypeId() const
{
    GroupInfItem *g = selectedGroupInfItem();
    return g && g->groupTypeID().isValid() ? g->groupTypeID().toLongLong() : -1;
}

QList<GroupInfItem *> KTDEContactListAccessor::getGroups() const
{
    return m_source ? m_source->groups() : QList<GroupInfItem *>();
}

void KTDEContactListAccessor::selectGroup(const QVariant &groupID)
{
    if (m_source)
        m_source->selectGroupID(groupID.isValid() ? groupID : QVariant(0));
}

void KTDEContactListAccessor::updateListViewBySelectedGroup()
{
    if (m_source)
        m_source->updateListViewBySelectedGroup();
}

QList<ContactXMLItem *> KTDEContactListAccessor::arrangedObjects() const
{
    if (!m_source)
        return {};
    return m_source->isCardPanelActive() ? m_source->detailListContacts() : m_source->arrangedContacts();
}

QList<ContactXMLItem *> KTDEContactListAccessor::selectedObjects() const
{
    QList<ContactXMLItem *> out;
    if (!m_source)
        return out;
    if (m_source->isCardPanelActive())
        return m_source->detailListSelectedContacts();
    // Fetched once before the loop, since a source may rebuild the list on each call.
    const QList<ContactXMLItem *> all = m_source->arrangedContacts();
    for (int i : m_source->selectionIndexes())
        if (i >= 0 && i < all.size())
            out.append(all.at(i));
    return out;
}

int KTDEContactListAccessor::selectedRow() const
{
    if (!m_source)
        return -1;
    const QList<int> s = m_source->selectionIndexes();
    // The indexes may come in any order, so the topmost row is searched for: 4, 2 gives 2.
    return s.isEmpty() ? -1 : *std::min_element(s.begin(), s.end());
}

int KTDEContactListAccessor::displayingContactIndex() const
{
    if (m_source && m_source->isCardPanelActive()) {
        const QList<ContactXMLItem *> selected = m_source->detailListSelectedContacts();
        // indexOf gives -1 for a contact missing from the list, which the + 1 turns into 0, the
        // same as no selection.
        return selected.isEmpty() ? 0 : int(m_source->detailListContacts().indexOf(selected.first())) + 1;
    }
    return selectedRow() + 1;
}

void KTDEContactListAccessor::moveRecord(int segment)
{
    if (!m_source || segment < 0 || segment > 3)
        return;
    if (m_source->isCardPanelActive()) {
        m_source->seekDetailList(segment);
        return;
    }
    const int n = int(m_source->arrangedContacts().size());
    if (n == 0)
        return;
    // Is -1 with nothing selected; previous and next then both lead to row 0.
    const int s = selectedRow();
    int target = 0;
    switch (segment) {
    case 0: target = 0; break;
    case 1: target = std::max(s - 1, 0); break;
    // Stops at the end: with 5 contacts, row 4 stays at 4 and row 3 goes to 4.
    case 2: target = s + 1 >= n ? n - 1 : s + 1; break;
    case 3: target = n - 1; break;
    }
    m_source->setSelectionIndexes({target});
}

bool KTDEContactListAccessor::validateMovingToNextRecord() const
{
    if (m_source && m_source->isCardPanelActive())
        return m_source->canMoveDetailList(2);
    // Stepping needs exactly one selected contact; none or several give no clear starting point.
    if (!m_source || m_source->selectionIndexes().size() != 1)
        return false;
    return selectedRow() + 1 != int(m_source->arrangedContacts().size());
}

bool KTDEContactListAccessor::validateMovingToPreviousRecord() const
{
    if (m_source && m_source->isCardPanelActive())
        return m_source->canMoveDetailList(1);
    if (!m_source || m_source->selectionIndexes().size() != 1)
        return false;
    return selectedRow() != 0;
}

KTDEContactListAccessor::MoveButtonState KTDEContactListAccessor::moveButtonState() const
{
    MoveButtonState state;
    if (!m_source)
        return state;
    if (m_source->isCardPanelActive()) {
        for (int i = 0; i < 4; ++i) {
            state.segments[i] = m_source->canMoveDetailList(i);
            // The control as a whole is enabled as soon as one move is possible.
            state.enabled = state.enabled || state.segments[i];
        }
        return state;
    }
    // Starts with all four allowed and takes away the pair that leads nowhere. Without a selection
    // only enabled turns false, so callers have to combine it with the segments.
    std::fill(std::begin(state.segments), std::end(state.segments), true);
    state.enabled = m_source->selectionIndexes().size() == 1;
    const int first = selectedRow();
    if (first == 0)
        state.segments[0] = state.segments[1] = false;
    // In a list of one contact the row is both first and last (0 + 1 == 1), so all four segments
    // end up off.
    if (first + 1 == int(m_source->arrangedContacts().size()))
        state.segments[2] = state.segments[3] = false;
    return state;
}
