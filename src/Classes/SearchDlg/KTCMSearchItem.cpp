/*
 * Builds the titles of search items and turns the SearchItem property list into three collections:
 * the listed items, the frequently used ones and an index by name. The list functions go through
 * lists(), which fills the collections on first use. Each collection holds its own copies of the
 * items. The marks live in the user defaults, so the frequently used list is a snapshot that
 * updateFUSItemList has to renew after setFrequentlyUsed.
 */
#include "KTCMSearchItem.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QHash>
#include <QTimeZone>

QString KTCMSearchItem::historyDisplayName(qint64 searchKey, const QString &name, int docYear)
{
    if (searchKey < 49 || searchKey > 54)
        return QString(QLatin1String(""));
    // The year is taken in Tokyo time: at 15:00 UTC on 31 December it is already the next year
    // there.
    const int year =
        docYear != 0 ? docYear : vp::Clock::now().toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Tokyo"))).date().year();
    // The placeholder is replaced after the lookup because it sits in the localized text. With
    // docYear 2024, code 49 gives 2025, code 50 gives 2024 and code 54 gives 2020.
    return vp::localizedString(name).replace(QStringLiteral("%d"), QString::number(year - searchKey + 50));
}

QString KTCMSearchItem::displayName(int docYear) const
{
    if (m_SearchType == 10)
        return historyDisplayName(m_SearchKey, m_Name, docYear);
    return vp::localizedString(m_Name);
}

namespace KTCMSearchItems {

namespace {

struct Lists {
    QList<KTCMSearchItem> items;
    QList<KTCMSearchItem> frequentlyUsed;
    QHash<QString, KTCMSearchItem> byName;
    bool loaded = false;
};

Lists &lists()
{
    static Lists l;
    if (!l.loaded) {
        // Set before the call because initItemLists calls lists() itself; set afterwards, the two
        // would call each other without end. A failed read also counts as loaded, so the lists
        // then stay empty until initItemLists is called directly.
        l.loaded = true;
        initItemLists();
    }
    return l;
}

} // namespace

QString userDefaultKey(const QString &name)
{
    return QStringLiteral("FUSI_") + name;
}

bool isFrequentlyUsed(const KTCMSearchItem &item)
{
    return vp::UserDefaults::standard().integerForKey(userDefaultKey(item.name())) == 1;
}

void setFrequentlyUsed(const KTCMSearchItem &item, bool on)
{
    vp::UserDefaults::standard().setObject(qint64(on ? 1 : 0), userDefaultKey(item.name()));
}

void initItemLists()
{
    Lists &target = lists();
    target.items.clear();
    target.frequentlyUsed.clear();
    target.byName.clear();
    const QString path =
        vp::Bundle::mainBundle().pathForResource(QStringLiteral("SearchItem"), QStringLiteral("plist"));
    if (path.isEmpty())
        return;
    const auto root = vp::PropertyList::readFile(path);
    if (!root.ok())
        return;
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    qint64 position = 0;
    for (const QVariant &entry : root.value().toList()) {
        const QVariantMap m = entry.toMap();
        // Hidden entries count too, so the sort index is the one-based place in the resource, not
        // the place in items.
        ++position;
        KTCMSearchItem item(m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("type")).toLongLong(),
                            m.value(QStringLiteral("searchKey")).toLongLong(), position);
        item.setChecked(m.value(QStringLiteral("checked")).toBool());
        const qint64 visible = m.value(QStringLiteral("visible")).toLongLong();
        item.setVisibleType(visible);
        if (visible > 0) {
            const QString key = userDefaultKey(item.name());
            // Class 2 starts out marked, but only while nothing is stored: a 0 left by an earlier
            // untick survives the next load.
            if (visible == 2 && !defaults.objectForKey(key).isValid())
                defaults.setObject(qint64(1), key);
            if (defaults.integerForKey(key) == 1) {
                item.setChecked(true);
                target.frequentlyUsed << item;
            }
            target.items << item;
        } else if (visible == 0) {
            item.setChecked(true);
            target.items << item;
        }
        // Items of a negative class are entered here too, so they can be found by name though
        // searchItemAtSearchKey does not see them.
        target.byName.insert(item.name(), item);
    }
}

const QList<KTCMSearchItem> &itemList()
{
    return lists().items;
}

QList<KTCMSearchItem> FUSItemList()
{
    return lists().frequentlyUsed;
}

QList<KTCMSearchItem> updateFUSItemList()
{
    Lists &l = lists();
    l.frequentlyUsed.clear();
    for (const KTCMSearchItem &item : l.items)
        if (item.visibleType() > 0 && isFrequentlyUsed(item))
            l.frequentlyUsed << item;
    return l.frequentlyUsed;
}

QList<KTCMSearchItem> copyNotFUSItemList()
{
    QList<KTCMSearchItem> out;
    for (const KTCMSearchItem &item : lists().items)
        if (!isFrequentlyUsed(item))
            out << item;
    return out;
}

const KTCMSearchItem *searchItemAtSearchKey(qint64 searchKey)
{
    // The first match in resource order wins. The pointer aims into the list, so it must not be
    // kept across initItemLists, which clears it.
    for (const KTCMSearchItem &item : lists().items)
        if (item.searchKey() == searchKey)
            return &item;
    return nullptr;
}

const KTCMSearchItem *itemWithItemKeyName(const QString &name)
{
    const auto &byName = lists().byName;
    const auto it = byName.constFind(name);
    return it == byName.constEnd() ? nullptr : &it.value();
}

} // namespace KTCMSearchItems
