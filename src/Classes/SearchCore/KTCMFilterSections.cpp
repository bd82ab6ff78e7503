// Placing contacts in a filter's items in one pass where the items allow it.
#include "KTCMFilterSections.h"

#include "ContactXMLItem.h"

#include "Platform/Foundation/Clock.h"

#include <QSet>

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

} // namespace

QHash<const ContactXMLItem *, int> KTCMFilterSections::itemIndexes(const KTCMFilter &filter,
                                                                   const QList<KTCMFilterItemRef> &items,
                                                                   const QList<ContactXMLItem *> &contacts)
{
    QHash<const ContactXMLItem *, int> out;
    out.reserve(contacts.size());
    if (const auto *unique = dynamic_cast<const KTCMFilterUnique *>(&filter)) {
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
    for (int i = fixedEnd; i < items.size(); ++i)
        if (dynamic_cast<const KTCMFilterItemCommon *>(items[i].get()) && !items[i]->itemName().isEmpty() &&
            !byName.contains(items[i]->itemName()))
            byName.insert(items[i]->itemName(), i);
    const int other = indexOfID(items, 1), blank = indexOfID(items, 2);
    const QDateTime now = vp::Clock::now();
    for (ContactXMLItem *c : std::as_const(pool)) {
        const QDateTime date = file->bucketDateOfContact(c);
        int i = blank;
        if (date.isValid()) {
            // A bucket spans its whole month or year, so a date belongs to the
            // bucket of its month or year whenever there is one; a date after
            // today otherwise to "日付なし".
            i = byName.value(KTCMFilterFromFile::bucketNameOfDate(date, now), -1);
            if (i < 0)
                i = byName.value(KTCMFilterFromFile::bucketNameOfDate(date, now, true), -1);
            if (i < 0 && KTCMFilterFromFile::isAfterToday(date, now))
                i = byName.value(QStringLiteral("日付なし"), -1);
            if (i < 0)
                i = other;
        }
        if (i >= 0)
            out.insert(c, i);
    }
    return out;
}
