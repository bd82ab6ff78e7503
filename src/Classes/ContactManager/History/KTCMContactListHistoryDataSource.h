// What the contact list shows of the history. In the event views (history
// types 2 gift, 3 appointment, 4 invitation, 5 communication log) every
// contact keeps its entries of that kind, sorted, in its history cache: the
// contact's row shows the first, its child rows the others. In the contacts
// and greeting views (0, 1) greeting columns show a contact's greeting entry
// of the column's category and year. History types follow the view types.
#pragma once

#include "Classes/ContactManager/History/KTCMHistoryParsedColumnIdentifier.h"
#include "Platform/Store/Predicate.h"
#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class ContactXMLItem;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
} // namespace vp

class KTCMContactListHistoryDataSource {
public:
    explicit KTCMContactListHistoryDataSource(vp::ManagedObjectContext *context = nullptr);

    void setHistoryType(int type) { m_type = type; }
    int historyType() const { return m_type; }
    // True in the event views: the list shows entry rows.
    bool needsShowHistory() const { return m_type >= 2 && m_type <= 5; }
    // The entry entity of the current type (empty in the contacts view).
    QString historyEntity() const;

    // "historyGreetingSent", "historyGreetingYear" and every event column.
    static const QStringList &historyColumns();
    static bool isHistoryColumn(const QString &identifier);
    // The event columns of a history type, in order.
    static QStringList columnIdentifiersForHistoryType(int type);
    // The entry attribute an event column shows, else empty.
    static QString propertyNameForColumn(const QString &identifier);

    // The entries the event views show: those the history filter of the
    // current view keeps (null: every entry).
    void setEventFilterPredicate(const vp::Predicate &filter) { m_eventFilter = filter; }
    const vp::Predicate &eventFilterPredicate() const { return m_eventFilter; }

    // Fills every contact's history cache with its entries of the current
    // kind that pass the event filter, sorted by the list's descriptors mapped to entry attributes (by
    // date, newest first, when none maps); clears them outside the event views.
    void rebuildHistoryCache(const QList<ContactXMLItem *> &contacts,
                             const QList<vp::SortDescriptor> &listDescriptors) const;
    static QList<vp::SortDescriptor> filterHistorySortDescriptors(const QList<vp::SortDescriptor> &listDescriptors);
    // The contacts' entries of the current kind that pass the event filter,
    // contact by contact.
    QList<vp::ManagedObject *> historyItemsInContacts(const QList<ContactXMLItem *> &contacts) const;
    // Appends entries of the current kind to their contacts' caches.
    void addNewHistoryItems(const QList<vp::ManagedObject *> &items) const;
    // One new entry of the current kind per contact; none outside the event views.
    QList<vp::ManagedObject *> createNewEventItemsToContacts(const QList<ContactXMLItem *> &contacts) const;
    qint64 sumOfAmount(const QList<vp::ManagedObject *> &items) const;
    qint64 sumOfInvitationQuantity(const QList<vp::ManagedObject *> &items) const;

    // The entry a row shows: the history row's own entry, else the contact's
    // first cached entry (null when it has none).
    static vp::ManagedObject *entryOfRow(ContactXMLItem *contact, vp::ManagedObject *historyRow);
    // Value and edit of an event column for a row (event views only).
    QVariant objectValue(const QString &column, ContactXMLItem *contact, vp::ManagedObject *historyRow) const;
    bool setObjectValue(const QString &column, ContactXMLItem *contact, vp::ManagedObject *historyRow,
                        const QVariant &value) const;

    // Greeting columns: the contact's entry of the column's category and year
    // (null when it has none), whether the column names a category of the
    // contact's book (its cells read and edit as if every contact had the
    // entry), the cell value (a mark 0..2 or a memo; an empty entry's value
    // while the entry is not made yet), and the edit (a memo is cut to 30
    // characters; it makes the contact's missing entries first). The year
    // suffix counts from currentYear() (today's year unless set).
    vp::ManagedObject *greetingItem(const ContactXMLItem *contact, const QString &column) const;
    bool hasGreetingColumn(const ContactXMLItem *contact, const QString &column) const;
    QVariant greetingValue(const ContactXMLItem *contact, const QString &column) const;
    bool setGreetingValue(ContactXMLItem *contact, const QString &column, const QVariant &value) const;
    // The mark titles of a greeting column ("", "送"/"受", and "喪" in the New
    // Year columns); empty for memo columns and other identifiers.
    static QStringList greetingStateNames(const QString &column);
    int currentYear() const;
    void setCurrentYear(int year) { m_year = year; }
    // Makes contacts answer greeting column identifiers (and their "print"
    // forms, for list printing) with their greeting cell values.
    static void installGreetingColumnResolver();

private:
    // The column's category number and year for the contact; none when the
    // column is no greeting column or there is no contact.
    std::optional<KTCMHistoryParsedColumnIdentifier> parsedGreetingColumn(const ContactXMLItem *contact,
                                                                          const QString &column) const;

    vp::ManagedObjectContext *m_context;
    int m_type = 0;
    int m_year = 0;
    vp::Predicate m_eventFilter;
};
