// The answers read each selected contact's own sender number (the blank
// sender for a contact without one of its own) and compare them across the
// selection.

#include "KTCMContactXMLItemList.h"

#include "ContactXMLItem.h"


namespace {
qint64 senderOf(const ContactXMLItem *c)
{
    return c->hasIndivisualSender() ? c->senderNumberValue() : KTCMContactXMLItemList::BlankSender;
}
} // namespace

QList<ContactXMLItem *> KTCMContactXMLItemList::selectedItems() const
{
    return m_source ? m_source() : QList<ContactXMLItem *>();
}

bool KTCMContactXMLItemList::hasSelectedItem() const
{
    return !selectedItems().isEmpty();
}

QList<ContactXMLItem *> KTCMContactXMLItemList::selectedItemsWithoutBlankSender() const
{
    QList<ContactXMLItem *> out;
    for (ContactXMLItem *c : selectedItems())
        if (c->hasIndivisualSender())
            out << c;
    return out;
}

bool KTCMContactXMLItemList::isSelectedItemsContainsBlankSender() const
{
    for (ContactXMLItem *c : selectedItems())
        if (!c->hasIndivisualSender())
            return true;
    return false;
}

bool KTCMContactXMLItemList::isSelectedItemsSenderAllBlank() const
{
    return selectedItemsWithoutBlankSender().isEmpty();
}

bool KTCMContactXMLItemList::isSelectedItemsContainsMultipleSender() const
{
    // Each against the first: the first other sender answers.
    const QList<ContactXMLItem *> items = selectedItems();
    if (items.isEmpty())
        return false;
    const qint64 first = senderOf(items.first());
    for (qsizetype i = 1; i < items.size(); ++i)
        if (senderOf(items.at(i)) != first)
            return true;
    return false;
}

qint64 KTCMContactXMLItemList::representativeSender() const
{
    // One sender shared by all (the blank one too) or several: the first's
    // answers unless another differs.
    const QList<ContactXMLItem *> items = selectedItems();
    if (items.isEmpty())
        return BlankSender;
    return isSelectedItemsContainsMultipleSender() ? MultipleSenders : senderOf(items.first());
}

qint64 KTCMContactXMLItemList::representativeSenderForDesignObject() const
{
    const QList<ContactXMLItem *> individual = selectedItemsWithoutBlankSender();
    return individual.isEmpty() ? BlankSender : individual.first()->senderNumberValue();
}

qint64 KTCMContactXMLItemList::representativeSenderForDesignObject(const ContactXMLItem *contact)
{
    return contact ? senderOf(contact) : BlankSender;
}
