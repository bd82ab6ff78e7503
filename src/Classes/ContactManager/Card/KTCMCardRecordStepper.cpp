// The card's stepping from contact to contact.
#include "KTCMCardRecordStepper.h"

// The name editor's header uses its dictionary buttons as complete types.
#include <QAbstractButton>

#include "KTCMCardPanelController.h"
#include "KTCMNameInfoViewController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"

#include <QToolButton>

// Steps the book's selection to a neighbouring contact and keeps two arrow buttons enabled to
// match. Both buttons lead to shiftSelection, which asks canShiftSelection first and then writes
// the new selection to the book. The position is searched for in shownContacts each time, so no
// index is stored that a reordered list could make stale. The buttons' state is computed only in
// synchronizeRecordSelector, which has to run again after the selection or the list changes.
KTCMCardRecordStepper::KTCMCardRecordStepper(KTCMCardPanelController &card)
    : m_card(card)
{
    m_previous = new QToolButton(&card);
    m_previous->setArrowType(Qt::UpArrow);
    m_next = new QToolButton(&card);
    m_next->setArrowType(Qt::DownArrow);
    QObject::connect(m_previous, &QToolButton::clicked, &card, [this] { shiftSelection(false); });
    QObject::connect(m_next, &QToolButton::clicked, &card, [this] { shiftSelection(true); });
}

void KTCMCardRecordStepper::setShownContactsProvider(std::function<QList<ContactXMLItem *>()> provider)
{
    m_shownContacts = std::move(provider);
    synchronizeRecordSelector();
}

QList<ContactXMLItem *> KTCMCardRecordStepper::shownContacts() const
{
    if (m_shownContacts)
        return m_shownContacts();
    KTCMAddressBook *doc = m_card.currentDoc();
    return doc ? doc->arrangedContacts() : QList<ContactXMLItem *>();
}

void KTCMCardRecordStepper::synchronizeRecordSelector()
{
    KTCMAddressBook *doc = m_card.currentDoc();
    const int n = doc ? int(doc->selectedContacts().size()) : 0;
    m_previous->setEnabled(n > 1 || (n == 1 && canShiftSelection(false)));
    m_next->setEnabled(n > 1 || (n == 1 && canShiftSelection(true)));
}

bool KTCMCardRecordStepper::canShiftSelection(bool ascending) const
{
    KTCMAddressBook *doc = m_card.currentDoc();
    if (!doc)
        return false;
    const QList<ContactXMLItem *> selected = doc->selectedContacts();
    if (selected.size() != 1)
        return false;
    const QList<ContactXMLItem *> shown = shownContacts();
    const qsizetype at = shown.indexOf(selected.first());
    // A contact the list does not show gives -1 and can step neither way. With three shown, index
    // 2 can go up (2 > 0) but not down (3 < 3 fails).
    return at >= 0 && (ascending ? at + 1 < shown.size() : at > 0);
}

void KTCMCardRecordStepper::shiftSelection(bool ascending)
{
    if (!canShiftSelection(ascending))
        return;
    // The edit in progress ends first: its field writes itself back.
    if (QWidget *focus = m_card.focusWidget())
        focus->clearFocus();
    KTCMAddressBook *doc = m_card.currentDoc();
    // List and index are read after the focus is cleared, so the neighbour comes from the order
    // the finished edit leaves.
    const QList<ContactXMLItem *> shown = shownContacts();
    const qsizetype at = shown.indexOf(doc->selectedContacts().first());
    doc->setSelectedContacts({shown.at(at + (ascending ? 1 : -1))});
    m_card.nameInfoViewController()->getInitActiveField()->setFocus();
}
