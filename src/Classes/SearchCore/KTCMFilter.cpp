// The items of the preset, file and distinct-value filters, and the factory.
#include "KTCMFilter.h"

#include "KTCMFilterUtil.h"

#include "ContactXMLItem.h"
#include "ContactNames.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/Util/KTContentsPathManager.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ScanPrefetch.h"
#include "KTCMFilterDefinitionFile.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {

using C = KTTextConversion;

// Days of the books are days in Japan.
const QTimeZone &bookZone()
{
    // Built on first use and then shared, which spares a zone lookup per call.
    static const QTimeZone zone(QByteArrayLiteral("Asia/Tokyo"));
    return zone;
}

QDateTime dateOf(const ContactXMLItem *c, bool creation)
{
    return creation ? c->dateOfCreation() : c->lastUpdate();
}

// Japan keeps one offset all year, so days are found by adding it.
int bookOffset()
{
    // For Asia/Tokyo this is 32400 seconds, nine hours ahead of UTC.
    static const int offset = bookZone().standardTimeOffset(QDateTime::currentDateTimeUtc());
    return offset;
}

QDate bookDay(const QDateTime &t)
{
    // The moment is shifted by the offset and then read as if it were UTC: 16:30 UTC becomes 01:30
    // of the next day, so the next day is returned.
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch() + bookOffset(), Qt::UTC).date();
}

// The day of a moment (milliseconds since 1970) in days since 1970; a day
// number changes exactly where bookDay does.
qint64 bookDayNumberOfMoment(qint64 msecs)
{
    // C++ division rounds toward zero, which would put moments before 1970 into the wrong day, so
    // negative remainders take one off. 54,000,000 ms is 54000 s, plus 32400 makes 86400, day 1;
    // one millisecond less gives 86399, day 0. At -32,400,001 ms the sum is -1, day -1.
    const auto floorDiv = [](qint64 a, qint64 b) { return a / b - ((a % b) < 0 ? 1 : 0); };
    return floorDiv(floorDiv(msecs, 1000) + bookOffset(), 86400);
}

// The moment a day of the book begins.
QDateTime bookDayStart(const QDate &day)
{
    // The reverse of bookDay: UTC midnight of the day less nine hours, so a day of the book begins
    // at 15:00 UTC of the day before.
    return day.startOfDay(Qt::UTC).addSecs(-bookOffset());
}

KTCMFilterItemRef commonItem(const QVariantMap &conf, bool exact, bool company, bool ignoreWhiteSpaces)
{
    auto item = KTCMFilterItemCommon::filterItemWithItemConf(KTCMFilterItemConf(conf));
    item->setCaseSensitive(exact);
    item->setCompanyCaseSensitive(company);
    item->setIgnoreWhiteSpaces(ignoreWhiteSpaces);
    return item;
}

QStringList &indexChars()
{
    // One list shared by the whole process. The reference returned is writable: indexCharacterList
    // fills it and setIndexBarItemChars replaces it.
    static QStringList chars;
    return chars;
}

const QStringList &indexCharacterList()
{
    // The default is built only while the list is empty, so characters set by setIndexBarItemChars
    // take precedence, and setting none brings the default back at the next use.
    if (indexChars().isEmpty())
        for (int t = 0; t < KTCMFilterUtil::SyllabaryTypeCount; ++t) {
            const QStringList row = KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(t).value_or(QStringList());
            for (const QString &letter : row) {
                indexChars() << letter;
                // Letters of the first ten rows go in twice, as they are and as
                // ktHiraganaToKatakana returns them; letters of later rows go in once.
                if (t < 10)
                    indexChars() << C::ktHiraganaToKatakana(letter);
            }
        }
    return indexChars();
}

} // namespace

// The first match wins. IDs are compared as whole numbers, so the text "12" matches 12; null items
// and items without an ID are passed over, and an invalid ID finds nothing.
int KTCMFilter::indexOfID(const QList<KTCMFilterItemRef> &items, const QVariant &itemID)
{
    if (!itemID.isValid())
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->itemID().isValid() && items[i]->itemID().toLongLong() == itemID.toLongLong())
            return i;
    return -1;
}

int KTCMFilter::indexOfFilterItem(const KTCMFilterItem &item) const
{
    return indexOfID(filterItems(), item.itemID());
}

int KTCMFilter::indexOfFilterItemById(qint64 itemID) const
{
    return indexOfID(filterItems(), itemID);
}

QList<KTCMFilterItemRef> KTCMFilterPreset::prv_japaneseSyllabaryFilterItems() const
{
    QList<KTCMFilterItemRef> items;
    for (int t = 0; t < KTCMFilterUtil::SyllabaryTypeCount; ++t)
        items << KTCMFilterItemPresetJapaneseSyllabary::filterItemWithSyllabaryType(t);
    return items;
}

QList<KTCMFilterItemRef> KTCMFilterPreset::prv_japaneseSyllabaryCompanyFilterItems() const
{
    QList<KTCMFilterItemRef> items;
    for (int t = 0; t < KTCMFilterUtil::SyllabaryTypeCount; ++t)
        items << KTCMFilterItemPresetJapaneseSyllabaryCompany::filterItemWithSyllabaryType(t);
    return items;
}

QList<KTCMFilterItemRef> KTCMFilterPreset::filterItems() const
{
    QList<KTCMFilterItemRef> items{KTCMFilterItemAll::filterItem()};
    QList<KTCMFilterItemRef> rows;
    if (m_conf.dataSource() == QLatin1String("JapaneseSyllabary"))
        rows = prv_japaneseSyllabaryFilterItems();
    else if (m_conf.dataSource() == QLatin1String("JapaneseSyllabaryCompany"))
        rows = prv_japaneseSyllabaryCompanyFilterItems();
    // A data source other than the two above gives no rows, and the filter then consists of the
    // "all" item alone. The closing item is built from the rows, so it has to come after they are
    // complete.
    if (!rows.isEmpty()) {
        items << rows;
        items << KTCMFilterItemOtherAndBlank::filterItemWithFilterItems(rows);
    }
    return items;
}

bool KTCMFilterFromFile::isDateFilter() const
{
    const QString target = m_conf.targetItem();
    return target == QLatin1String("dateOfCreation") || target == QLatin1String("lastUpdate");
}

QDateTime KTCMFilterFromFile::bucketDateOfContact(const ContactXMLItem *contact) const
{
    return dateOf(contact, m_conf.targetItem() == QLatin1String("dateOfCreation"));
}

qint64 KTCMFilterFromFile::bookDayNumber(const QDateTime &date)
{
    return bookDayNumberOfMoment(date.toMSecsSinceEpoch());
}

bool KTCMFilterFromFile::isAfterToday(const QDateTime &date, const QDateTime &now)
{
    // Compares days, not moments: a time later today does not count as after today.
    return bookDay(date) > bookDay(now);
}

// Names a date by the same year and month limits as dateBucketItems. An empty result means a day
// of this year within the last 30 days, which has no bucket of its own; wholeMonths gives such
// days their month too.
QString KTCMFilterFromFile::bucketNameOfDate(const QDateTime &date, const QDateTime &now, bool wholeMonths)
{
    const QDate day = bookDay(date);
    const int thisYear = bookDay(now).year();
    if (day.year() > thisYear)
        return QStringLiteral("日付なし");
    if (day.year() < thisYear)
        return QStringLiteral("%1年").arg(day.year());
    // The start of the day is compared, so a whole day falls on one side of the limit. 2592000
    // seconds are 30 days: at noon on 10 June the limit is noon on 11 May, so any time on 11 May
    // gives "5月" and any time on 12 May gives an empty name.
    if (wholeMonths || bookDayStart(day) < now.addSecs(-2592000))
        return QStringLiteral("%1月").arg(day.month());
    return {};
}

// Returns one entry per dated contact, not one per bucket, so contacts of one bucket repeat the
// same shared item. Contacts dated in later years go to *laterYears instead, which must not be
// null. As a side effect, m_contacts is reordered and m_datesRead refilled to match.
QList<KTCMFilterItemRef> KTCMFilterFromFile::dateBucketItems(QList<KTCMFilterItemRef> *laterYears) const
{
    QList<KTCMFilterItemRef> items;
    const QString target = m_conf.targetItem();
    const bool creation = target == QLatin1String("dateOfCreation");
    // Newest first; contacts without the date belong to "未設定". Dates
    // are ordered by their moment, as QDateTime orders them.
    struct Dated {
        // The moment as a plain number, worked out once per contact, so that sorting and finding
        // the day need no date arithmetic.
        qint64 msecs;
        QDateTime date;
        ContactXMLItem *contact;
    };
    std::vector<Dated> dated;
    QList<ContactXMLItem *> undated;
    dated.reserve(size_t(m_contacts.size()));
    for (ContactXMLItem *c : std::as_const(m_contacts)) {
        // A null contact gets an invalid date and so lands among the undated ones; it is kept, not
        // dropped.
        const QDateTime d = c ? dateOf(c, creation) : QDateTime();
        if (d.isValid())
            dated.push_back({d.toMSecsSinceEpoch(), d, c});
        else
            undated << c;
    }
    // Stable, so contacts of the same moment keep the order they were given in.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated &a, const Dated &b) { return a.msecs > b.msecs; });
    m_contacts.clear();
    m_contacts.reserve(qsizetype(dated.size()) + undated.size());
    for (const Dated &d : dated)
        m_contacts << d.contact;
    m_contacts << undated; // the filter's copy, reordered
    // Keeps the dates this bucketing was based on, in the new order of m_contacts. Undated
    // contacts have no entry, so the list may be shorter than m_contacts.
    m_datesRead.clear();
    m_datesRead.reserve(dated.size());
    for (const Dated &d : dated)
        m_datesRead.emplace_back(d.contact, d.date);

    // The clock is read once, so that one run measures all contacts against the same limit, even
    // across midnight.
    const QDateTime now = vp::Clock::now();
    const QDateTime recent = now.addSecs(-2592000);
    const int thisYear = bookDay(now).year();
    const QVariantMap base{{QStringLiteral("TargetItem"), target},
                           {QStringLiteral("CompareType"), -1},
                           {QStringLiteral("CompItems"), QVariantList{QString()}}};
    // The item that matches nothing and the later years' item are the same
    // for every contact that gets one: made once.
    KTCMFilterItemRef nothing, later;
    // Consecutive contacts of one bucket get the same item again; the dates
    // come by day, so each day's bucket is worked out once.
    KTCMFilterItemRef current;
    QString currentName;
    enum Kind { Month, Recent, Year, Later };
    Kind kind = Month;
    QString name;
    QDate first, last;
    // Empty at the start, which differs from any day number, so the first contact always has its
    // bucket worked out.
    std::optional<qint64> lastDay;
    // Newest first, the entries pass through Later, Recent, Month and Year in that order. Contacts
    // of one bucket therefore stand together, and comparing with the item before is enough to
    // share items.
    for (const Dated &entry : dated) {
        const qint64 dayNumber = bookDayNumberOfMoment(entry.msecs);
        if (dayNumber != lastDay) {
            lastDay = dayNumber;
            const QDate day = bookDay(entry.date);
            // The same limit as in bucketNameOfDate: the day's start is tested, so a day the limit
            // cuts through already belongs to its month. Days of last year never get here: on 10
            // January, 31 December goes to its year although it is only ten days back.
            if (day.year() == thisYear && bookDayStart(day) < recent) {
                kind = Month;
                name = QStringLiteral("%1月").arg(day.month());
                first = QDate(day.year(), day.month(), 1);
                // The day before the first of the next month, which gives 28, 29, 30 or 31 without
                // a table.
                last = first.addMonths(1).addDays(-1);
            } else if (day.year() == thisYear) {
                kind = Recent;
            } else if (day.year() < thisYear) {
                kind = Year;
                name = QStringLiteral("%1年").arg(day.year());
                first = QDate(day.year(), 1, 1);
                last = QDate(day.year(), 12, 31);
            } else {
                kind = Later;
            }
        }
        if (kind == Recent) {
            // Taken by the fixed recent items; the item of the bucket
            // before, or one that matches nothing.
            if (!current && !nothing)
                nothing = commonItem(base, false, false, false);
            items << (current ? current : nothing);
            continue;
        }
        // Later years skip the bucket bookkeeping below, so current and currentName stay
        // untouched.
        if (kind == Later) {
            if (!later) {
                QVariantMap laterConf = base;
                laterConf.insert(QStringLiteral("Name"), QStringLiteral("日付なし"));
                laterConf.insert(QStringLiteral("CompItems"), QVariantList{now});
                later = commonItem(laterConf, false, false, false);
            }
            *laterYears << later;
            continue;
        }
        // Three contacts dated 20, 9 and 3 April yield three entries but one item, made at the
        // first of them. Month names end in "月" and year names in "年", so the two kinds cannot be
        // mistaken for each other.
        if (!current || name != currentName) {
            QVariantMap bucket = base;
            bucket.insert(QStringLiteral("Name"), name);
            // Dates of the rules are days in the book's zone.
            bucket.insert(QStringLiteral("StartDate"), QDateTime(first, QTime(0, 0), bookZone()));
            bucket.insert(QStringLiteral("EndDate"), QDateTime(last, QTime(0, 0), bookZone()));
            current = commonItem(bucket, false, false, false);
            currentName = name;
        }
        items << current;
    }
    return items;
}

QList<KTCMFilterItemRef> KTCMFilterFromFile::filterItems() const
{
    QList<KTCMFilterItemRef> items{KTCMFilterItemAll::filterItem()};
    QList<KTCMFilterItemRef> made;
    // The items written in the definition come first, ahead of the buckets worked out from dates.
    for (int i = 0; i < m_conf.numOfFilterItemConf(); ++i)
        made << commonItem(m_conf.filterItemConfAtIndex(i)->dictionary(), false, false, false);
    const QString target = m_conf.targetItem();
    if (target == QLatin1String("dateOfCreation") || target == QLatin1String("lastUpdate")) {
        QList<KTCMFilterItemRef> later;
        // Has to run before the next line, as it also fills later. Although these contacts are the
        // newest, their entries thus end up behind the months and years.
        made << dateBucketItems(&later);
        made << later;
    }
    items << made;
    // Both closing items are built from made, so made must be complete by now. When it is empty
    // neither is added, and only the "all" item is returned.
    if (!made.isEmpty()) {
        items << KTCMFilterItemOther::filterItemWithFilterItems(made);
        items << KTCMFilterItemBlank::filterItemWithFilterItems(made, false);
    }
    return items;
}

QString KTCMFilterUnique::fieldKeyPath() const
{
    const QString field = KTCMFilterUtil::targetItemFieldFromKeyString(m_conf.targetItem());
    return field.isEmpty() ? QStringLiteral("organizationName") : field;
}

namespace {

// The key of a field's text: trimmed, folded to the items' form, organization
// names without company words; empty for a text without any character. The
// key depends on the text alone: each thread keeps the keys of the texts it
// met (a list of many contacts holds the same names again and again, and is
// sectioned anew at every sort and search).
QString titleKeyOfValue(const QString &value, bool organization)
{
    // Two stores, because the same text can have different keys as an organization and as another
    // field. Being per thread, they need no lock.
    thread_local QHash<QString, QString> known[2];
    QHash<QString, QString> &memo = known[organization ? 1 : 0];
    auto found = memo.constFind(value);
    if (found == memo.constEnd()) {
        // Bounds the memory of each store: past 200,000 texts it starts again from empty. Clearing
        // invalidates found, which is why it is set anew from the insert below.
        if (memo.size() > 200'000)
            memo.clear();
        const QString trimmed = C::ktTrimWhiteSpaces(value);
        QString key;
        // A text without any character leaves key null, and that result is remembered too.
        if (C::ktLengthOfZenkaku(trimmed) > 0) {
            key = C::ktFilterItemValue(trimmed);
            // Works on the text already folded by ktFilterItemValue, not on the raw name.
            if (organization)
                key = C::ktFilterItemCompanyTitleValue(key);
        }
        found = memo.insert(value, key);
    }
    return found.value();
}

} // namespace

// Uses the same field and folding as updateFilter, so the key returned here can be found among the
// keys collected there.
QString KTCMFilterUnique::titleKeyForContact(const ContactXMLItem *contact) const
{
    const QString field = fieldKeyPath();
    return titleKeyOfValue(contact->valueForKey(field).toString(), field == QLatin1String("organizationName"));
}

// Relies on the key numbers set by updateFilter. The size test covers a call before they exist,
// and null contacts drop out because their number stays -1.
QList<ContactXMLItem *> KTCMFilterUnique::contactsWithValue() const
{
    QList<ContactXMLItem *> out;
    for (qsizetype i = 0; i < m_contacts.size(); ++i)
        if (size_t(i) < m_keyOfContact.size() && m_keyOfContact[size_t(i)] >= 0)
            out << m_contacts[i];
    return out;
}

QList<KTCMFilterUnique::Title> KTCMFilterUnique::titles() const
{
    // Sorts a copy: m_keyOfContact holds positions in m_keys, so the order of m_keys itself must
    // not change.
    QStringList names = m_keys;
    std::sort(names.begin(), names.end());
    QList<Title> out;
    for (const QString &n : std::as_const(names))
        out.append({n, n});
    return out;
}

// Numbers the keys, has titles() order them, then gives each contact the position of its item.
// With the keys a, b, none, a for four contacts, m_keys is {a, b} and m_keyOfContact {0, 1, -1,
// 0}; the titles a and b make "未設定" item 3, so m_itemOfContact is {1, 2, 3, 1}.
void KTCMFilterUnique::updateFilter(bool)
{
    // One pass over the contacts: each distinct text of the field is keyed
    // once, each distinct key listed once.
    const QString field = fieldKeyPath();
    const bool organization = field == QLatin1String("organizationName");
    QHash<QString, int> keyOfText, indexOfKey;
    m_keys.clear();
    m_keyOfContact.assign(size_t(m_contacts.size()), -1);
    // The field as stored, asked for a few contacts ahead (a big book's
    // contacts lie all over memory).
    const ContactXMLItem *first = m_contacts.isEmpty() ? nullptr : m_contacts.first();
    // The index is asked of the first contact and holds for its entity, hence the entity test in
    // the loop. A negative index turns the prefetch off; the values read are the same either way.
    const int stored = first ? first->storedAttributeIndex(field) : -1;
    for (qsizetype i = 0; i < m_contacts.size(); ++i) {
        const ContactXMLItem *c = m_contacts[i];
        if (!c)
            continue;
        if (stored >= 0 && c->entity() == first->entity())
            vp::prefetchAttributeScan(m_contacts, i, stored);
        const QString text = c->valueForKey(field).toString();
        auto known = keyOfText.constFind(text);
        if (known == keyOfText.constEnd()) {
            const QString key = titleKeyOfValue(text, organization);
            // Texts without a key are remembered as -1, so a blank text met again is not folded
            // again.
            int k = -1;
            if (!key.isEmpty()) {
                auto listed = indexOfKey.constFind(key);
                if (listed == indexOfKey.constEnd()) {
                    // The size is taken before the key is appended, which makes it the position
                    // the key is about to get.
                    listed = indexOfKey.insert(key, int(m_keys.size()));
                    m_keys << key;
                }
                k = listed.value();
            }
            known = keyOfText.insert(text, k);
        }
        m_keyOfContact[size_t(i)] = known.value();
    }
    // Must come after the loop: a titles() built on contactsWithValue reads the key numbers just
    // stored.
    m_titles = titles();
    // Items: "すべて", one per title, "未設定"; a key no title names falls to
    // "未設定" as its item's query would leave it.
    const int blank = int(m_titles.size()) + 1;
    std::vector<int> itemOfKey(size_t(m_keys.size()), blank);
    // Item 0 is "すべて", so title t is item t + 1. If two titles name the same key, the first one
    // takes its contacts.
    for (int t = 0; t < m_titles.size(); ++t)
        if (auto k = indexOfKey.constFind(m_titles[t].name); k != indexOfKey.constEnd() && itemOfKey[size_t(*k)] == blank)
            itemOfKey[size_t(*k)] = t + 1;
    m_itemOfContact.assign(m_keyOfContact.size(), -1);
    // Null contacts keep -1 and belong to no item, unlike contacts without a value, which go to
    // "未設定".
    for (size_t i = 0; i < m_keyOfContact.size(); ++i)
        if (m_contacts[qsizetype(i)])
            m_itemOfContact[i] = m_keyOfContact[i] < 0 ? blank : itemOfKey[size_t(m_keyOfContact[i])];
    // The items themselves are dropped here and made again by filterItems when next asked for, so
    // an update alone does not pay for them.
    m_items.clear();
    m_itemsMade = false;
    m_updated = true;
}

// The order is that of the items without "すべて", so the contacts of item n belong under name n - 1.
QStringList KTCMFilterUnique::sectionItemNames() const
{
    QStringList names;
    names.reserve(m_titles.size() + 1);
    for (const Title &t : m_titles)
        names << t.shown;
    names << QStringLiteral("未設定");
    return names;
}

QList<KTCMFilterItemRef> KTCMFilterUnique::filterItems() const
{
    // Returns the kept list when it is made, and also before the first updateFilter, when there
    // are no titles to build from.
    if (m_itemsMade || !m_updated)
        return m_items;
    m_itemsMade = true;
    // A field the contact has no key path for lists organization names; the
    // items then test the organization name too.
    const bool ownField = !KTCMFilterUtil::targetItemFieldFromKeyString(m_conf.targetItem()).isEmpty();
    const QString target = ownField ? m_conf.targetItem() : QStringLiteral("OrganizationName");
    QList<KTCMFilterItemRef> items{KTCMFilterItemAll::filterItem()};
    QList<KTCMFilterItemRef> titled;
    int i = 0;
    for (const Title &t : m_titles) {
        // IDs run on from 11 in title order: the first title gets 11, the second 12. A title can
        // therefore have another ID after an update.
        titled << commonItem({{QStringLiteral("TargetItem"), target},
                              {QStringLiteral("CompareType"), -10},
                              {QStringLiteral("ID"), 11 + i++},
                              {QStringLiteral("Name"), t.shown},
                              {QStringLiteral("CompItems"), QVariantList{t.name}}},
                             true, false, true);
    }
    items << titled;
    // The blank item is built from a list of items, so with no titles one is made for it here. It
    // comes after titled was added to items, so it is not listed itself, and the result is "すべて"
    // and "未設定".
    if (titled.isEmpty())
        titled << commonItem({{QStringLiteral("TargetItem"), target},
                              {QStringLiteral("CompareType"), -10},
                              {QStringLiteral("ID"), 11},
                              {QStringLiteral("Name"), QStringLiteral("未設定")},
                              {QStringLiteral("CompItems"), QVariantList{QStringLiteral("未設定")}}},
                             true, false, true);
    items << KTCMFilterItemBlank::filterItemWithFilterItems(titled, true);
    m_items = items;
    return m_items;
}

int KTCMFilterUnique::indexOfFilterItem(const KTCMFilterItem &item) const
{
    // Preserved items are found by ID. The others are matched by name, since their IDs shift with
    // the titles; the first item of that name wins.
    if (item.isPreservedItem())
        return KTCMFilter::indexOfFilterItem(item);
    const QList<KTCMFilterItemRef> items = filterItems();
    for (int i = 0; i < items.size(); ++i)
        if (!items[i]->isPreservedItem() && items[i]->itemName() == item.itemName())
            return i;
    return -1;
}

// Splits the groups into single characters in the order given: "あい" and "A" become あ, い, A. Titles
// already worked out keep their order until the next updateFilter.
void KTCMFilterUniqueOrganizationNameSection::setIndexBarItemChars(const QStringList &groups)
{
    QStringList chars;
    for (const QString &g : groups)
        for (QChar c : g)
            chars << QString(c);
    indexChars() = chars;
}

QList<KTCMFilterUnique::Title> KTCMFilterUniqueOrganizationNameSection::titles() const
{
    QList<ContactXMLItem *> contacts = contactsWithValue();
    // The loop below takes the first contact of each key, so this order decides whose reading
    // appears in the title. Being stable, it leaves contacts that compare equal in list order.
    std::stable_sort(contacts.begin(), contacts.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
        return a->names().localizedStandardSpaceSweepingCompare(b) < 0;
    });
    struct Entry {
        QString name, title;
        qsizetype position;
    };
    QList<Entry> entries;
    QSet<QString> seen;
    const QStringList &order = indexCharacterList();
    QHash<QString, qsizetype> positionOf;
    for (qsizetype i = 0; i < order.size(); ++i)
        positionOf.insert(order[i], i);
    // One entry per key: of several contacts with the same organization key, the later ones are
    // skipped even if their reading differs.
    for (const ContactXMLItem *c : std::as_const(contacts)) {
        const QString key = titleKeyForContact(c);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        const QString reading =
            C::ktTrimWhiteSpaces(c->organizationNamePronunciation());
        const QString title = reading.isEmpty() ? key : QStringLiteral("%1 %2").arg(C::ktKatakanaZenkakuValue(reading), key);
        const QString sortKey = C::ktHiraganaToKatakana(title);
        // The place comes from the first character of the title, so from the reading where there
        // is one and from the key otherwise. A character missing from the list gets order.size(),
        // behind all the listed ones.
        const qsizetype position = sortKey.isEmpty() ? order.size() : positionOf.value(sortKey.left(1), order.size());
        entries.append({key, title, position});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // Entries with the same first character are ordered by their key, not by the reading shown
        // before it.
        if (a.position != b.position)
            return a.position < b.position;
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    QList<Title> out;
    // The name stays the bare key in both cases, because updateFilter looks titles up by it; the
    // reading affects only the shown text.
    for (const Entry &e : entries)
        out.append({e.name, m_showPronunciation ? e.title : e.name});
    return out;
}

// Reads the definitions anew at each call, so a changed file takes effect without a restart.
QList<KTCMFilterConf> KTCMFilterFactory::filterConfs()
{
    const QString path = KTContentsPathManager::sharedContentsPathManager()->pathForKey(
        QStringLiteral("KTDefFilter"), KTContentsPathManager::UserElseResourceLocation);
    const auto read = KTCMReadFilterDefinitionFile(path);
    QList<KTCMFilterConf> confs;
    // A file that holds a list decides alone: entries that are not maps are skipped, and an empty
    // list gives no filters at all. The two presets below serve only when reading fails or the
    // content is no list.
    if (read.ok() && read.value().typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : read.value().toList())
            if (entry.typeId() == QMetaType::QVariantMap)
                confs << KTCMFilterConf(entry.toMap());
        return confs;
    }
    auto preset = [](int id, const char *name, const char *source) {
        return KTCMFilterConf(QVariantMap{
            {QStringLiteral("ID"), id},
            {QStringLiteral("Name"), QString::fromUtf8(name)},
            {QStringLiteral("Source"), QVariantMap{{QStringLiteral("DataSource"), QString::fromLatin1(source)},
                                                   {QStringLiteral("Type"), QStringLiteral("Preset")}}}});
    };
    return {preset(11, "50音(姓かな)", "JapaneseSyllabary"), preset(12, "50音(会社名かな)", "JapaneseSyllabaryCompany")};
}

// The search runs to the end, so of several definitions with the same ID the last one is returned.
// Definitions without an ID are passed over.
std::optional<KTCMFilterConf> KTCMFilterFactory::filterConfForID(qint64 id)
{
    std::optional<KTCMFilterConf> found;
    for (const KTCMFilterConf &conf : filterConfs())
        if (conf.filterID().isValid() && conf.filterID().toLongLong() == id)
            found = conf;
    return found;
}

// Presets take no contacts, so the list is ignored for them. A definition of none of the three
// kinds gives null, which callers must check.
std::shared_ptr<KTCMFilter> KTCMFilterFactory::filterWithConf(const KTCMFilterConf &conf,
                                                              const QList<ContactXMLItem *> &contacts)
{
    if (conf.isFilterPreset())
        return std::make_shared<KTCMFilterPreset>(conf);
    if (conf.isFilterFromFile()) {
        auto f = std::make_shared<KTCMFilterFromFile>(conf);
        f->setContactXMLItems(contacts);
        return f;
    }
    if (conf.isFilterUnique())
        return std::make_shared<KTCMFilterUnique>(conf, contacts);
    return nullptr;
}

// Definitions that yield no filter are left out, so positions in the result need not match those
// in filterConfs.
QList<std::shared_ptr<KTCMFilter>> KTCMFilterFactory::filters(const QList<ContactXMLItem *> &contacts) const
{
    QList<std::shared_ptr<KTCMFilter>> out;
    // Date filters get their contacts from the caller, as other filters'
    // callers do when they make one filter.
    for (const KTCMFilterConf &conf : filterConfs())
        if (auto f = filterWithConf(conf, conf.isFilterFromFile() ? QList<ContactXMLItem *>() : contacts))
            out << f;
    return out;
}
