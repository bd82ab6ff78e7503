// History entries of a contact: the four dated kinds (gift, appointment,
// invitation, communication log) and the greeting entry. Their copy
// dictionaries (the form in which they travel on the pasteboard and inside
// copied contacts), the entries made from such a dictionary, new entries with
// their defaults, and the pasteboard type of each dated kind.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class ContactXMLItem;
namespace vp {
class ManagedObject;
}

class KTCMHistoryItemUtil {
public:
    static const QString ClassNameKey;    // "kKTCMAbstractHistoryClassNameKey"
    static const QString ParentCopiedKey; // "kKTCMAbstractHistoryItemParentCopiedKey"
    static const QString CategoryNameKey; // "CategoryName"

    // "HistoryGiftItem", "HistoryAppointmentItem", "HistoryInvitationItem",
    // "HistoryCommunicationLogItem".
    static const QStringList &datedEntities();
    // The four dated kinds and "HistoryGreetingItem".
    static const QStringList &historyEntities();
    static bool isDatedHistoryItem(const vp::ManagedObject *object);
    static bool isHistoryItem(const vp::ManagedObject *object);
    // History type 1..5 → entry entity ("HistoryGreetingItem" for 1), else empty.
    static QString entityForHistoryType(int type);
    // The contact's to-many relationship of an entry entity, else empty.
    static QString contactRelationshipForEntity(const QString &entity);
    // Pasteboard type of a dated kind ("KTCMHistoryGiftItemPasteBoard", ...);
    // empty for the greeting entry and anything else.
    static QString pasteBoardType(const QString &entity);
    // Of the view types 2..5; empty for the others.
    static QString pasteBoardTypeForViewType(int viewType);
    static QStringList allPasteBoardTypes();
    // The copy properties of a kind, in order.
    static QStringList propertyNamesToCopy(const QString &entity);

    // A property of an entry ("date" is the stored seconds as a date).
    static QVariant value(const vp::ManagedObject *item, const QString &property);
    // Sets a property; when it differs, stamps the contact's last update.
    // True when the value changed.
    static bool setValue(vp::ManagedObject *item, const QString &property, const QVariant &value);

    // The copy dictionary: each copy property that has a value, the class
    // name and, for a greeting entry, its category's name.
    static QVariantMap dictionaryToCopy(const vp::ManagedObject *item);
    // A new entry on the contact from a copy dictionary; null when the class
    // name is missing or names no history kind. A greeting entry gets no
    // category here (the data manager finds it).
    static vp::ManagedObject *objectFromDictionary(const QVariantMap &dictionary, ContactXMLItem *contact);
    // A new dated entry of the kind with its defaults, linked to the contact.
    static vp::ManagedObject *newItem(const QString &entity, ContactXMLItem *contact);
    static ContactXMLItem *contactOf(const vp::ManagedObject *item);
    // The gift subtypes of "KTCMHistoryGiftSubTypes.plist" (the first is a
    // new gift's); read again later when the first reading found none.
    static QStringList giftSubTypes();
};
