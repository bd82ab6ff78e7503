// The items of the preset, file and distinct-value filters, and the factory.
#include "KTCMFilter.h"

#include "KTCMFilterUtil.h"

#include "ContactXMLItem.h"
#include "ContactNames.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/Util/KTContentsPathManager.h"

#include "Platform/Foundation/Clock.h"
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
    static const int offset = bookZone().standardTimeOffset(QDateTime::currentDateTimeUtc());
    return offset;
}

QDate bookDay(const QDateTime &t)
{
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch() + bookOffset(), Qt::UTC).date();
}

// The moment a day of the book begins.
QDateTime bookDayStart(const QDate &day)
{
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
    static QStringList chars;
    return chars;
}

const QStringList &indexCharacterList()
{
    if (indexChars().isEmpty())
        for (int t = 0; t < KTCMFilterUtil::SyllabaryTypeCount; ++t) {
            const QStringList row = KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(t).value_or(QStringList());
            for (const QString &letter : row) {
                indexChars() << letter;
                if (t < 10)
                    indexChars() << C::ktHiraganaToKatakana(letter);
            }
        }
    return indexChars();
}

} // namespace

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

bool KTCMFilterFromFile::isAfterToday(const QDateTime &date, const QDateTime &now)
{
    return bookDay(date) > bookDay(now);
}

QString KTCMFilterFromFile::bucketNameOfDate(const QDateTime &date, const QDateTime &now, bool wholeMonths)
{
    const QDate day = bookDay(date);
    const int thisYear = bookDay(now).year();
    if (day.year() > thisYear)
        return QStringLiteral("日付なし");
    if (day.year() < thisYear)
        return QStringLiteral("%1年").arg(day.year());
    if (wholeMonths || bookDayStart(day) < now.addSecs(-2592000))
        return QStringLiteral("%1月").arg(day.month());
    return {};
}

QList<KTCMFilterItemRef> KTCMFilterFromFile::dateBucketItems(QList<KTCMFilterItemRef> *laterYears) const
{
    QList<KTCMFilterItemRef> items;
    const QString target = m_conf.targetItem();
    const bool creation = target == QLatin1String("dateOfCreation");
    // Newest first; contacts without the date belong to "未設定".
    std::vector<std::pair<QDateTime, ContactXMLItem *>> dated;
    QList<ContactXMLItem *> undated;
    dated.reserve(size_t(m_contacts.size()));
    for (ContactXMLItem *c : std::as_const(m_contacts)) {
        const QDateTime d = c ? dateOf(c, creation) : QDateTime();
        if (d.isValid())
            dated.emplace_back(d, c);
        else
            undated << c;
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    m_contacts.clear();
    for (const auto &d : dated)
        m_contacts << d.second;
    m_contacts << undated; // the filter's copy, reordered

    const QDateTime now = vp::Clock::now();
    const QDateTime recent = now.addSecs(-2592000);
    const int thisYear = bookDay(now).year();
    const QVariantMap base{{QStringLiteral("TargetItem"), target},
                           {QStringLiteral("CompareType"), -1},
                           {QStringLiteral("CompItems"), QVariantList{QString()}}};
    // Consecutive contacts of one bucket get the same item again.
    KTCMFilterItemRef current;
    QString currentName;
    for (const auto &entry : dated) {
        const QDate day = bookDay(entry.first);
        QString name;
        QDate first, last;
        if (day.year() == thisYear && bookDayStart(day) < recent) {
            name = QStringLiteral("%1月").arg(day.month());
            first = QDate(day.year(), day.month(), 1);
            last = first.addMonths(1).addDays(-1);
        } else if (day.year() == thisYear) {
            // Taken by the fixed recent items; the item of the bucket
            // before, or one that matches nothing.
            items << (current ? current : commonItem(base, false, false, false));
            continue;
        } else if (day.year() < thisYear) {
            name = QStringLiteral("%1年").arg(day.year());
            first = QDate(day.year(), 1, 1);
            last = QDate(day.year(), 12, 31);
        } else {
            QVariantMap later = base;
            later.insert(QStringLiteral("Name"), QStringLiteral("日付なし"));
            later.insert(QStringLiteral("CompItems"), QVariantList{now});
            *laterYears << commonItem(later, false, false, false);
            continue;
        }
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
    for (int i = 0; i < m_conf.numOfFilterItemConf(); ++i)
        made << commonItem(m_conf.filterItemConfAtIndex(i)->dictionary(), false, false, false);
    const QString target = m_conf.targetItem();
    if (target == QLatin1String("dateOfCreation") || target == QLatin1String("lastUpdate")) {
        QList<KTCMFilterItemRef> later;
        made << dateBucketItems(&later);
        made << later;
    }
    items << made;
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

QString KTCMFilterUnique::titleKeyForContact(const ContactXMLItem *contact) const
{
    if (auto it = m_titleKeys.constFind(contact); it != m_titleKeys.constEnd())
        return it.value();
    const QString field = fieldKeyPath();
    const QString value = contact->valueForKey(field).toString();
    // The key depends on the text alone: each thread keeps the keys of the
    // texts it met (a list of many contacts holds the same names again and
    // again, and is sectioned anew at every sort and search).
    const bool organization = field == QLatin1String("organizationName");
    thread_local QHash<QString, QString> known[2];
    QHash<QString, QString> &memo = known[organization ? 1 : 0];
    auto found = memo.constFind(value);
    if (found == memo.constEnd()) {
        if (memo.size() > 200'000)
            memo.clear();
        const QString trimmed = C::ktTrimWhiteSpaces(value);
        QString key;
        if (C::ktLengthOfZenkaku(trimmed) > 0) {
            key = C::ktFilterItemValue(trimmed);
            if (organization)
                key = C::ktFilterItemCompanyTitleValue(key);
        }
        found = memo.insert(value, key);
    }
    m_titleKeys.insert(contact, found.value());
    return found.value();
}

QList<ContactXMLItem *> KTCMFilterUnique::contactsWithValue() const
{
    QList<ContactXMLItem *> out;
    for (ContactXMLItem *c : m_contacts)
        if (c && !titleKeyForContact(c).isEmpty())
            out << c;
    return out;
}

QList<KTCMFilterUnique::Title> KTCMFilterUnique::titles() const
{
    QSet<QString> seen;
    QStringList names;
    for (const ContactXMLItem *c : contactsWithValue()) {
        const QString key = titleKeyForContact(c);
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            names << key;
        }
    }
    std::sort(names.begin(), names.end());
    QList<Title> out;
    for (const QString &n : names)
        out.append({n, n});
    return out;
}

void KTCMFilterUnique::updateFilter(bool)
{
    m_titleKeys.clear(); // the contacts' values may have changed since
    m_titleKeys.reserve(m_contacts.size());
    // A field the contact has no key path for lists organization names; the
    // items then test the organization name too.
    const bool ownField = !KTCMFilterUtil::targetItemFieldFromKeyString(m_conf.targetItem()).isEmpty();
    const QString target = ownField ? m_conf.targetItem() : QStringLiteral("OrganizationName");
    QList<KTCMFilterItemRef> items{KTCMFilterItemAll::filterItem()};
    QList<KTCMFilterItemRef> titled;
    int i = 0;
    for (const Title &t : titles()) {
        titled << commonItem({{QStringLiteral("TargetItem"), target},
                              {QStringLiteral("CompareType"), -10},
                              {QStringLiteral("ID"), 11 + i++},
                              {QStringLiteral("Name"), t.shown},
                              {QStringLiteral("CompItems"), QVariantList{t.name}}},
                             true, false, true);
    }
    items << titled;
    if (titled.isEmpty())
        titled << commonItem({{QStringLiteral("TargetItem"), target},
                              {QStringLiteral("CompareType"), -10},
                              {QStringLiteral("ID"), 11},
                              {QStringLiteral("Name"), QStringLiteral("未設定")},
                              {QStringLiteral("CompItems"), QVariantList{QStringLiteral("未設定")}}},
                             true, false, true);
    items << KTCMFilterItemBlank::filterItemWithFilterItems(titled, true);
    m_items = items;
}

int KTCMFilterUnique::indexOfFilterItem(const KTCMFilterItem &item) const
{
    if (item.isPreservedItem())
        return KTCMFilter::indexOfFilterItem(item);
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_items[i]->isPreservedItem() && m_items[i]->itemName() == item.itemName())
            return i;
    return -1;
}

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
    for (const ContactXMLItem *c : std::as_const(contacts)) {
        const QString key = titleKeyForContact(c);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        const QString reading =
            C::ktTrimWhiteSpaces(c->organizationNamePronunciation());
        const QString title = reading.isEmpty() ? key : QStringLiteral("%1 %2").arg(C::ktKatakanaZenkakuValue(reading), key);
        const QString sortKey = C::ktHiraganaToKatakana(title);
        const qsizetype position = sortKey.isEmpty() ? order.size() : positionOf.value(sortKey.left(1), order.size());
        entries.append({key, title, position});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.position != b.position)
            return a.position < b.position;
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    QList<Title> out;
    for (const Entry &e : entries)
        out.append({e.name, m_showPronunciation ? e.title : e.name});
    return out;
}

QList<KTCMFilterConf> KTCMFilterFactory::filterConfs()
{
    const QString path = KTContentsPathManager::sharedContentsPathManager()->pathForKey(
        QStringLiteral("KTDefFilter"), KTContentsPathManager::UserElseResourceLocation);
    const auto read = KTCMReadFilterDefinitionFile(path);
    QList<KTCMFilterConf> confs;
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

std::optional<KTCMFilterConf> KTCMFilterFactory::filterConfForID(qint64 id)
{
    std::optional<KTCMFilterConf> found;
    for (const KTCMFilterConf &conf : filterConfs())
        if (conf.filterID().isValid() && conf.filterID().toLongLong() == id)
            found = conf;
    return found;
}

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
