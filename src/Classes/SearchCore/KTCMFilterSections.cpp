// Placing contacts in a filter's items in one pass where the items allow it.
#include "KTCMFilterSections.h"

#include "KTCMFilterItemsByValue.h"

#include "ContactXMLItem.h"

#include "Platform/Foundation/Clock.h"

#include <QSet>

#include <algorithm>

namespace {

int indexOfID(const QList<KTCMFilterItemRef> &items, int id)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->itemID().isValid() && items[i]->itemID().toInt() == id)
            return i;
    return -1;
}

// Items tested in order over the contacts not yet taken.
void byQueries(const QList<KTCMFilterItemRef> &items, int from, int to, QList<ContactXMLItem *> &pool,
               QHash<const ContactXMLItem *, int> &out)
{
    if (pool.isEmpty())
        return;
    if (const auto byValue = KTCMFilterItemsByValue::make(items, from, to)) {
        byValue->place(pool, out);
        return;
    }
    QSet<QString> seen;
    for (int i = from; i < to && !pool.isEmpty(); ++i) {
        const vp::Predicate q = items[i]->query();
        if (q.isNull())
            continue; // "すべて" is no section
        if (const QString format = q.predicateFormat(); !seen.contains(format))
            seen.insert(format);
        else
            continue;
        pool.removeIf([&](ContactXMLItem *c) {
            if (!q.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c))))
                return false;
            out.insert(c, i);
            return true;
        });
    }
}

bool sameContacts(const QList<ContactXMLItem *> &a, const QList<ContactXMLItem *> &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || std::equal(a.begin(), a.end(), b.begin()));
}

} // namespace

QHash<const ContactXMLItem *, int> KTCMFilterSections::itemIndexes(const KTCMFilter &filter,
                                                                   const QList<KTCMFilterItemRef> &items,
                                                                   const QList<ContactXMLItem *> &contacts)
{
    QHash<const ContactXMLItem *, int> out;
    out.reserve(contacts.size());
    if (const auto *unique = dynamic_cast<const KTCMFilterUnique *>(&filter)) {
        if (sameContacts(contacts, unique->contacts())) {
            // Placed by the last update.
            const std::vector<int> &placed = unique->itemIndexOfContacts();
            for (qsizetype i = 0; i < contacts.size() && size_t(i) < placed.size(); ++i)
                if (placed[size_t(i)] >= 0)
                    out.insert(contacts[i], placed[size_t(i)]);
            return out;
        }
        // Each title item compares the normalised value with its title.
        QHash<QString, int> byTitle;
        for (int i = 0; i < items.size(); ++i)
            if (const auto *common = dynamic_cast<const KTCMFilterItemCommon *>(items[i].get()))
                byTitle.insert(common->itemConf().compItemAtIndex(0), i);
        const int blank = indexOfID(items, 2);
        for (ContactXMLItem *c : contacts) {
            const QString key = unique->titleKeyForContact(c);
            const int i = key.isEmpty() ? blank : byTitle.value(key, blank);
            if (i >= 0)
                out.insert(c, i);
        }
        return out;
    }
    const auto *file = dynamic_cast<const KTCMFilterFromFile *>(&filter);
    if (!file || !file->isDateFilter()) {
        QList<ContactXMLItem *> pool = contacts;
        byQueries(items, 0, int(items.size()), pool, out);
        return out;
    }
    // The file's own items first ("今日" ...), then each bucket by its name.
    const int fixedEnd = 1 + file->filterConf().numOfFilterItemConf();
    QList<ContactXMLItem *> pool = contacts;
    byQueries(items, 0, std::min<int>(fixedEnd, int(items.size())), pool, out);
    QHash<QString, int> byName;
    const KTCMFilterItem *previous = nullptr;
    for (int i = fixedEnd; i < items.size(); ++i) {
        // Contacts of one bucket share its item: one look at each run.
        if (items[i].get() == previous)
            continue;
        previous = items[i].get();
        if (dynamic_cast<const KTCMFilterItemCommon *>(previous) && !previous->itemName().isEmpty() &&
            !byName.contains(previous->itemName()))
            byName.insert(previous->itemName(), i);
    }
    const int other = indexOfID(items, 1), blank = indexOfID(items, 2);
    const QDateTime now = vp::Clock::now();
    // The bucket follows from the date's day: worked out once a day.
    QHash<qint64, int> itemOfDay;
    auto place = [&](ContactXMLItem *c, const QDateTime &date) {
        int i = blank;
        if (date.isValid()) {
            const qint64 day = KTCMFilterFromFile::bookDayNumber(date);
            if (auto known = itemOfDay.constFind(day); known != itemOfDay.constEnd()) {
                i = *known;
            } else {
                // A bucket spans its whole month or year, so a date belongs to
                // the bucket of its month or year whenever there is one; a
                // date after today otherwise to "日付なし".
                i = byName.value(KTCMFilterFromFile::bucketNameOfDate(date, now), -1);
                if (i < 0)
                    i = byName.value(KTCMFilterFromFile::bucketNameOfDate(date, now, true), -1);
                if (i < 0 && KTCMFilterFromFile::isAfterToday(date, now))
                    i = byName.value(QStringLiteral("日付なし"), -1);
                if (i < 0)
                    i = other;
                itemOfDay.insert(day, i);
            }
        }
        if (i >= 0)
            out.insert(c, i);
    };
    if (sameContacts(contacts, file->givenContacts())) {
        // The dates the items were made from: those of the contacts no fixed
        // item took (the only ones placed yet) go to their buckets, the
        // contacts left then have no date.
        for (const auto &[c, date] : file->datesRead())
            if (!out.contains(c))
                place(c, date);
        for (ContactXMLItem *c : std::as_const(pool))
            if (!out.contains(c))
                place(c, QDateTime());
        return out;
    }
    for (ContactXMLItem *c : std::as_const(pool))
        place(c, file->bucketDateOfContact(c));
    return out;
}

std::optional<KTCMFilterSections::Sections> KTCMFilterSections::sections(KTCMFilter &filter,
                                                                         const QList<ContactXMLItem *> &contacts)
{
    filter.updateFilter();
    Sections s;
    if (auto *unique = dynamic_cast<KTCMFilterUnique *>(&filter); unique && sameContacts(contacts, unique->contacts())) {
        // Titles, then "未設定"; the filter placed its contacts as it listed
        // their values.
        s.itemNames = unique->sectionItemNames();
        s.blankItem = int(s.itemNames.size()) - 1;
        const std::vector<int> &items = unique->itemIndexOfContacts();
        s.itemOfContact.reserve(contacts.size());
        for (qsizetype i = 0; i < contacts.size(); ++i)
            if (items[size_t(i)] > 0)
                s.itemOfContact.insert(contacts[i], items[size_t(i)] - 1);
        return s;
    }
    const QList<KTCMFilterItemRef> items = filter.filterItems();
    if (items.isEmpty())
        return std::nullopt;
    s.itemNames.reserve(items.size() - 1);
    for (int i = 1; i < items.size(); ++i) {
        if (const QVariant id = items[i]->itemID(); id.isValid() && id.toInt() == 2)
            s.blankItem = int(s.itemNames.size());
        s.itemNames << items[i]->itemName();
    }
    s.itemOfContact = itemIndexes(filter, items, contacts);
    for (auto it = s.itemOfContact.begin(); it != s.itemOfContact.end(); ++it)
        --it.value();
    return s;
}
