// The contact list's history part.
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Classes/ContactManager/History/KTCMHistoryParsedColumnIdentifier.h"

#include "ContactXMLItem.h"
#include "HistoryGreetingCategoryBase.h"
#include "HistoryGreetingItemBase.h"
#include "Platform/Store/ManagedObjectContext.h"

#include "Platform/Foundation/Clock.h"

#include <QDate>

namespace {
constexpr int MaxGreetingMemoLength = 30;

// The sort key of an entry attribute: dates sort by their stored seconds.
QString sortKeyForProperty(const QString &property)
{
    return property == QLatin1String("date") ? QStringLiteral("dateData") : property;
}

// Returns the first n characters of the text, or the whole text when it is shorter. The cut falls
// where character n + 1 begins, so a surrogate pair is never split: with n = 2, a letter, a pair
// and another letter give left(3), the letter and the whole pair.
QString cutToCharacters(const QString &text, int n)
{
    // User-visible characters: a surrogate pair counts once.
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate())
            continue;
        if (++count > n)
            return text.left(i);
    }
    return text;
}
} // namespace

KTCMContactListHistoryDataSource::KTCMContactListHistoryDataSource(vp::ManagedObjectContext *context)
    : m_context(context)
{
}

// The empty name outside the event views is what the methods below test to do nothing there.
QString KTCMContactListHistoryDataSource::historyEntity() const
{
    return needsShowHistory() ? KTCMHistoryItemUtil::entityForHistoryType(m_type) : QString();
}

// Built on the first call and shared afterwards. The event columns follow in the order of types 2
// to 5.
const QStringList &KTCMContactListHistoryDataSource::historyColumns()
{
    static const QStringList l = [] {
        QStringList out = {QStringLiteral("historyGreetingSent"), QStringLiteral("historyGreetingYear")};
        for (int t = 2; t <= 5; ++t)
            out << columnIdentifiersForHistoryType(t);
        return out;
    }();
    return l;
}

bool KTCMContactListHistoryDataSource::isHistoryColumn(const QString &identifier)
{
    return historyColumns().contains(identifier);
}

QStringList KTCMContactListHistoryDataSource::columnIdentifiersForHistoryType(int type)
{
    switch (type) {
    case 2:
        return {u"giftDate"_qs, u"giftEventName"_qs, u"giftCategory"_qs, u"giftName"_qs, u"giftAmount"_qs,
                u"giftMemo"_qs};
    case 3:
        return {u"appointmentDate"_qs, u"appointmentEventName"_qs, u"appointmentSent"_qs,
                u"appointmentReceived"_qs, u"appointmentResult"_qs, u"appointmentMemo"_qs};
    case 4:
        return {u"invitationDate"_qs, u"invitationEventName"_qs, u"invitationMaterialName"_qs,
                u"invitationQuantity"_qs, u"invitationMemo"_qs};
    case 5:
        return {u"communicationLogDate"_qs, u"communicationLogEventName"_qs, u"communicationLogMemo"_qs};
    default:
        return {};
    }
}

QString KTCMContactListHistoryDataSource::propertyNameForColumn(const QString &identifier)
{
    // A column the dictionary lacks gives an empty string, which callers take as "no entry
    // attribute".
    return ContactHistoryCache::historyPropertyNameDictionary().value(identifier).toString();
}

// Descriptors of columns without an entry attribute are dropped; the others keep their order,
// direction and comparison, so the list's first history column becomes the main key.
QList<vp::SortDescriptor>
KTCMContactListHistoryDataSource::filterHistorySortDescriptors(const QList<vp::SortDescriptor> &listDescriptors)
{
    QList<vp::SortDescriptor> out;
    for (const vp::SortDescriptor &d : listDescriptors) {
        const QString property = propertyNameForColumn(d.key());
        if (!property.isEmpty())
            out << vp::SortDescriptor(sortKeyForProperty(property), d.ascending(), d.comparison());
    }
    return out;
}

void KTCMContactListHistoryDataSource::rebuildHistoryCache(const QList<ContactXMLItem *> &contacts,
                                                           const QList<vp::SortDescriptor> &listDescriptors) const
{
    const QString entity = historyEntity();
    // Entries left from an earlier event view must not linger once the list shows no entry rows.
    if (entity.isEmpty()) {
        for (ContactXMLItem *c : contacts)
            c->clearHistoryItemCache();
        return;
    }
    QList<vp::SortDescriptor> sort = filterHistorySortDescriptors(listDescriptors);
    if (sort.isEmpty())
        sort = {vp::SortDescriptor(QStringLiteral("dateData"), false)};
    for (ContactXMLItem *c : contacts) {
        c->historyCache().buildHistoryItemCache(entity, {}, m_eventFilter);
        // The cache is read back, stripped of deleted entries, sorted and stored again. The order
        // matters beyond display: entryOfRow takes the first cached entry for the contact's own
        // row.
        if (auto cache = c->historyCache().historyItemCache()) {
            QList<vp::ManagedObject *> list;
            list.reserve(cache->size());
            for (vp::ManagedObject *e : *cache)
                if (!e->isDeleted())
                    list << e;
            vp::sortObjects(list, sort);
            c->historyCache().setHistoryItemCache(list);
        }
    }
}

// Reads the relationship rather than the history cache, so it needs no rebuildHistoryCache before
// it, but the entries come in no list order. Outside the event views there is no relationship to
// follow and the result is empty.
QList<vp::ManagedObject *>
KTCMContactListHistoryDataSource::historyItemsInContacts(const QList<ContactXMLItem *> &contacts) const
{
    QList<vp::ManagedObject *> out;
    const QString rel = KTCMHistoryItemUtil::contactRelationshipForEntity(historyEntity());
    if (rel.isEmpty())
        return out;
    for (ContactXMLItem *c : contacts)
        for (vp::ManagedObject *e : c->toMany(rel))
            if (!e->isDeleted() && (m_eventFilter.isNull() || m_eventFilter.evaluate(vp::objectValue(e))))
                out << e;
    return out;
}

void KTCMContactListHistoryDataSource::addNewHistoryItems(const QList<vp::ManagedObject *> &items) const
{
    const QString entity = historyEntity();
    for (vp::ManagedObject *item : items) {
        ContactXMLItem *c = KTCMHistoryItemUtil::contactOf(item);
        // The cache holds entries of one kind; an entry of another kind, or one without a contact,
        // is passed over.
        if (!c || !item->entity() || item->entity()->name() != entity)
            continue;
        // A contact without a cache starts from an empty list. New entries go to the end,
        // unsorted, until the next rebuildHistoryCache, and an entry already cached is not added
        // twice.
        QList<vp::ManagedObject *> cache = c->historyCache().historyItemCache().value_or(QList<vp::ManagedObject *>());
        if (!cache.contains(item))
            cache << item;
        c->historyCache().setHistoryItemCache(cache);
    }
}

QList<vp::ManagedObject *>
KTCMContactListHistoryDataSource::createNewEventItemsToContacts(const QList<ContactXMLItem *> &contacts) const
{
    QList<vp::ManagedObject *> made;
    const QString entity = historyEntity();
    if (entity.isEmpty())
        return made;
    // A contact for which no entry could be made is left out, so the result can be shorter than
    // the contact list.
    for (ContactXMLItem *c : contacts)
        if (vp::ManagedObject *item = KTCMHistoryItemUtil::newItem(entity, c))
            made << item;
    // Puts the new entries in the caches at once, so their rows can show without a rebuild.
    addNewHistoryItems(made);
    return made;
}

qint64 KTCMContactListHistoryDataSource::sumOfAmount(const QList<vp::ManagedObject *> &items) const
{
    // Amounts are summed for gifts alone; the other types give 0 whatever the items hold.
    if (m_type != 2)
        return 0;
    qint64 sum = 0;
    for (const vp::ManagedObject *i : items)
        sum += KTCMHistoryItemUtil::value(i, QStringLiteral("amount")).toLongLong();
    return sum;
}

qint64 KTCMContactListHistoryDataSource::sumOfInvitationQuantity(const QList<vp::ManagedObject *> &items) const
{
    // As with sumOfAmount, but for invitations. The 64-bit sum leaves room for long lists.
    if (m_type != 4)
        return 0;
    qint64 sum = 0;
    for (const vp::ManagedObject *i : items)
        sum += KTCMHistoryItemUtil::value(i, QStringLiteral("quantity")).toLongLong();
    return sum;
}

vp::ManagedObject *KTCMContactListHistoryDataSource::entryOfRow(ContactXMLItem *contact, vp::ManagedObject *historyRow)
{
    if (historyRow)
        return historyRow;
    if (!contact)
        return nullptr;
    const auto cache = contact->historyCache().historyItemCache();
    return cache && !cache->isEmpty() ? cache->first() : nullptr;
}

// The invalid value covers three cases: the column shows no entry attribute, the row has no entry,
// or the list is not in an event view.
QVariant KTCMContactListHistoryDataSource::objectValue(const QString &column, ContactXMLItem *contact,
                                                       vp::ManagedObject *historyRow) const
{
    const QString property = propertyNameForColumn(column);
    vp::ManagedObject *entry = entryOfRow(contact, historyRow);
    if (property.isEmpty() || !entry || !needsShowHistory())
        return {};
    return KTCMHistoryItemUtil::value(entry, property);
}

// Finds the entry the same way as objectValue, so an edit lands on the entry whose value the cell
// shows. It creates no entry: a contact without one gives false.
bool KTCMContactListHistoryDataSource::setObjectValue(const QString &column, ContactXMLItem *contact,
                                                      vp::ManagedObject *historyRow, const QVariant &value) const
{
    const QString property = propertyNameForColumn(column);
    vp::ManagedObject *entry = entryOfRow(contact, historyRow);
    if (property.isEmpty() || !entry || !needsShowHistory())
        return false;
    return KTCMHistoryItemUtil::setValue(entry, property, value);
}

int KTCMContactListHistoryDataSource::currentYear() const
{
    // Not cached, so without a set year the answer changes when the local calendar year does.
    return m_year > 0 ? m_year : vp::Clock::now().toLocalTime().date().year();
}

std::optional<KTCMHistoryParsedColumnIdentifier>
KTCMContactListHistoryDataSource::parsedGreetingColumn(const ContactXMLItem *contact, const QString &column) const
{
    // The suffix counts from the year the identifiers were built against:
    // the book's reference year.
    vp::ManagedObjectContext *book = contact && contact->managedObjectContext() ? contact->managedObjectContext() : m_context;
    // A year given to setCurrentYear wins, then the reference year of the contact's own book or,
    // failing that, of the constructor's context. Without any book it is today's year. While the
    // reference year lags behind the calendar, the same column therefore still means the same
    // entries.
    const int base = m_year > 0 || !book ? currentYear() : KTCMHistoryDataManager::identifierBaseYear(book);
    auto parsed = KTCMHistoryParsedColumnIdentifier::parse(column, base);
    // Callers dereference categoryNumber without a test of their own, so a column lacking it must
    // be turned away here.
    if (!contact || !parsed || !parsed->categoryNumber || parsed->propertyName.isEmpty())
        return std::nullopt;
    return parsed;
}

bool KTCMContactListHistoryDataSource::hasGreetingColumn(const ContactXMLItem *contact, const QString &column) const
{
    const auto parsed = parsedGreetingColumn(contact, column);
    if (!parsed)
        return false;
    // An existing entry proves the column valid without a walk through the categories.
    if (greetingItem(contact, column))
        return true;
    // The year plays no part in this search: a known category is enough, even when the contact has
    // no entry for that year.
    for (const vp::ManagedObject *cat : KTCMHistoryDataManager::greetingCategories(contact->managedObjectContext()))
        if (const auto *category = dynamic_cast<const HistoryGreetingCategoryBase *>(cat);
            category && category->priorityForEditing().toInt() == *parsed->categoryNumber)
            return true;
    return false;
}

// Walks the contact's entries and returns the first that is not deleted and matches both year and
// category. The category is matched by its number, since that is what the column carries; an entry
// without a category never matches.
vp::ManagedObject *KTCMContactListHistoryDataSource::greetingItem(const ContactXMLItem *contact,
                                                                  const QString &column) const
{
    const auto parsed = parsedGreetingColumn(contact, column);
    if (!parsed)
        return nullptr;
    for (HistoryGreetingItemBase *item : contact->historyGreetingItems()) {
        if (item->isDeleted() || item->year().toInt() != parsed->year)
            continue;
        const HistoryGreetingCategoryBase *cat = item->historyGreetingCategory();
        if (cat && cat->priorityForEditing().toInt() == *parsed->categoryNumber)
            return item;
    }
    return nullptr;
}

QVariant KTCMContactListHistoryDataSource::greetingValue(const ContactXMLItem *contact, const QString &column) const
{
    // The property name is looked up without the column's last three characters, the year suffix.
    const QString property =
        KTCMHistoryParsedColumnIdentifier::greetingItemPropertyNameForIdentifier(column.left(column.size() - 3));
    if (vp::ManagedObject *item = greetingItem(contact, column))
        return item->valueForKey(property);
    // Separates two kinds of nothing: a column unknown to the book gives an invalid value, while a
    // known one whose entry is not made yet gives the value an empty entry would have.
    if (!hasGreetingColumn(contact, column))
        return {};
    return KTCMHistoryDataManager::emptyGreetingValue(contact->managedObjectContext(), property);
}

// Finds or makes the entry, brings the value into its allowed form and writes it through
// KTCMHistoryItemUtil. False means that no entry was found, the mark was out of range, or the
// write reported no success.
bool KTCMContactListHistoryDataSource::setGreetingValue(ContactXMLItem *contact, const QString &column,
                                                        const QVariant &value) const
{
    vp::ManagedObject *item = greetingItem(contact, column);
    if (!item && hasGreetingColumn(contact, column)) {
        KTCMHistoryDataManager::makeGreetingItemsOn({contact}, KTCMHistoryDataManager::MadeEntries::UndoneWithTheEdit);
        // Looked up again because the new entries are not handed back here. It can still be null,
        // for instance when none was made for the column's year, hence the test below.
        item = greetingItem(contact, column);
    }
    if (!item)
        return false;
    const QString property =
        KTCMHistoryParsedColumnIdentifier::greetingItemPropertyNameForIdentifier(column.left(column.size() - 3));
    QVariant v = value;
    // The prefix covers both memo fields, "memo" and "memoRecieved".
    if (property.startsWith(QLatin1String("memo"))) {
        v = cutToCharacters(value.toString(), MaxGreetingMemoLength);
    } else {
        const int mark = value.toInt();
        // The number of titles is the limit for the mark: a New Year column has three and takes 0
        // to 2, another mark column has two and refuses 2.
        const int states = greetingStateNames(column).size();
        if (mark < 0 || mark >= states)
            return false;
        v = mark;
    }
    return KTCMHistoryItemUtil::setValue(item, property, v);
}

void KTCMContactListHistoryDataSource::installGreetingColumnResolver()
{
    ContactHistoryCache::setGreetingColumnResolver([](const ContactXMLItem *contact, const QString &column) {
        // One shared source serves all calls. It has neither a context nor a set year, so the base
        // year comes from the book of the contact asked about.
        static const KTCMContactListHistoryDataSource source;
        return source.greetingValue(contact, column);
    });
}

QStringList KTCMContactListHistoryDataSource::greetingStateNames(const QString &column)
{
    // The parsed year is not used below, so any fixed base year will do.
    const auto parsed = KTCMHistoryParsedColumnIdentifier::parse(column, 2000);
    if (!parsed || parsed->basePart.isEmpty() || parsed->isMemo() || parsed->propertyName.isEmpty())
        return {};
    // A title's position is the stored mark: 0 is blank, 1 is sent or received, 2 is "喪".
    // setGreetingValue takes its range from this list, so changing its length also changes which
    // marks are accepted.
    QStringList names = {QString(), parsed->isSent() ? QStringLiteral("送") : QStringLiteral("受")};
    if (parsed->isNewYear())
        names << QStringLiteral("喪");
    return names;
}
