// The list a contact drag carries under "ContactXMLIndexType": the marker
// "contact" and the dragged contacts' identities (their unique ids, or the
// object's address for a contact without one). A drop finds the very contacts
// that were dragged, whatever order or filter the source list showed them in.
#pragma once

#include <QList>
#include <QVariantList>

class ContactXMLItem;

namespace KTCMContactIndexPayload {

// ["contact", identity, ...] in the given order.
QVariantList forContacts(const QList<ContactXMLItem *> &contacts);
bool isContactPayload(const QVariantList &payload);
// The contacts among `candidates` that the payload names, in the payload's
// order; identities no candidate has are skipped. Empty for another marker.
QList<ContactXMLItem *> contactsIn(const QVariantList &payload, const QList<ContactXMLItem *> &candidates);

} // namespace KTCMContactIndexPayload
