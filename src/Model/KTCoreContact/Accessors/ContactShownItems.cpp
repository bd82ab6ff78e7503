#include "ContactShownItems.h"

#include "ContactLocations.h"
#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"

using KTCMModel::archive;
using KTCMModel::unarchive;

namespace ContactShownItems {

QStringList displayAddressItemList(const ContactXMLItem &contact, int location)
{
    if (location < 0 || location > 2)
        return {};
    const QVariant v = contact.primitiveValueForKey(ContactLocations::itemsOrderKey(location));
    if (!v.isValid())
        return {};
    const QByteArray archived = v.toByteArray();
    // Nearly every contact of a book stores one of a few orders ("phone",
    // "email" in most): each thread keeps the last orders it read, and the
    // lists of contacts that store the same order share one copy until one
    // of them is changed.
    struct ReadOrder {
        QByteArray archived;
        QStringList list;
        bool used = false;
    };
    thread_local ReadOrder recent[4];
    thread_local unsigned next = 0;
    for (const ReadOrder &r : recent)
        if (r.used && r.archived == archived)
            return r.list;
    QStringList list = unarchive(archived, {QStringLiteral("NSArray"), QStringLiteral("NSString")}).toStringList();
    // The lists share one copy of each kind's text too.
    static const QStringList kinds{QStringLiteral("phone"), QStringLiteral("email"), QStringLiteral("url"),
                                   QStringLiteral("im"), QStringLiteral("social")};
    for (QString &item : list)
        for (const QString &kind : kinds)
            if (item == kind) {
                item = kind;
                break;
            }
    recent[next++ % 4] = {archived, list, true};
    return list;
}

void setDisplayAddressItemList(ContactXMLItem &contact, int location, const std::optional<QStringList> &list)
{
    if (location < 0 || location > 2)
        return;
    const QString &key = ContactLocations::itemsOrderKey(location);
    if (!list) {
        contact.setValueForKey(QVariant(), key);
        return;
    }
    // Contacts given the same list store one copy of its archive.
    struct WrittenOrder {
        QStringList list;
        QByteArray archived;
    };
    thread_local WrittenOrder recent[4];
    thread_local unsigned next = 0;
    for (const WrittenOrder &w : recent)
        if (!w.archived.isNull() && w.list == *list) {
            contact.setValueForKey(w.archived, key);
            return;
        }
    QByteArray archived = archive(QVariant(*list));
    archived.squeeze();
    recent[next++ % 4] = {*list, archived};
    contact.setValueForKey(archived, key);
}

} // namespace ContactShownItems
