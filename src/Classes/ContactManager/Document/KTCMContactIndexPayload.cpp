// Writing and reading the identity list of a contact drag.
#include "KTCMContactIndexPayload.h"

#include "ContactXMLItem.h"

#include <QHash>

namespace {

const QString Marker = QStringLiteral("contact");

// The unique id survives a save during the drag; the object's address is
// only the fallback for contacts that never got one.
QString identityOf(const ContactXMLItem *c)
{
    const QString id = c->uniqueID();
    return id.isEmpty() ? c->objectID().uriRepresentation() : id;
}

} // namespace

QVariantList KTCMContactIndexPayload::forContacts(const QList<ContactXMLItem *> &contacts)
{
    QVariantList out{Marker};
    for (const ContactXMLItem *c : contacts)
        if (c)
            out << identityOf(c);
    return out;
}

bool KTCMContactIndexPayload::isContactPayload(const QVariantList &payload)
{
    return !payload.isEmpty() && payload.first().toString() == Marker;
}

QList<ContactXMLItem *> KTCMContactIndexPayload::contactsIn(const QVariantList &payload,
                                                           const QList<ContactXMLItem *> &candidates)
{
    QList<ContactXMLItem *> out;
    if (!isContactPayload(payload))
        return out;
    QHash<QString, ContactXMLItem *> byIdentity;
    for (ContactXMLItem *c : candidates)
        if (c && !c->isDeleted())
            byIdentity.insert(identityOf(c), c);
    for (qsizetype i = 1; i < payload.size(); ++i) {
        // Only texts name contacts: a number (a row of some list) names nobody.
        if (payload[i].typeId() != QMetaType::QString)
            continue;
        if (ContactXMLItem *c = byIdentity.value(payload[i].toString()); c && !out.contains(c))
            out << c;
    }
    return out;
}
