// The answers read each selected contact's own sender number (the blank
// sender for a contact without one of its own) and compare them across the
// selection.

#include "KTCMContactXMLItemList.h"

#include "ContactXMLItem.h"

#include <QSet>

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
    QSet<qint64> senders;
    for (ContactXMLItem *c : selectedItems())
        senders.insert(senderOf(c));
    return senders.size() > 1;
}

qint64 KTCMContactXMLItemList::representativeSender() const
{
    const QList<ContactXMLItem *> individual = selectedItemsWithoutBlankSender();
    if (individual.isEmpty())
        return BlankSender;
    if (isSelectedItemsContainsMultipleSender())
        return MultipleSenders;
    return individual.first()->senderNumberValue();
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
