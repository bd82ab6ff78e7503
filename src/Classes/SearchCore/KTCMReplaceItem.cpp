// Entries of the find-and-replace field list.
#include "KTCMReplaceItem.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

namespace {
// Nesting deeper than this is not a field list this program wrote.
constexpr int kMaxDepth = 4;

// A missing key reads as zero, false, an empty string or an empty list, so an incomplete entry
// still gives an item.
KTCMReplaceItem itemFromDic(const QVariantMap &d, int depth)
{
    QList<KTCMReplaceItem> subItems;
    // The entry handed in from outside has depth 0, so levels 0 to 4 are kept; an item at depth 4
    // is still built, but its own sub-items are dropped, which bounds the recursion.
    if (depth < kMaxDepth)
        for (const QVariant &sub : d.value(QStringLiteral("subItems")).toList())
            if (sub.typeId() == QMetaType::QVariantMap)
                subItems.append(itemFromDic(sub.toMap(), depth + 1));
    QVariantList targets;
    // The stored type is tested rather than convertibility, because a number would otherwise turn
    // into a string and pass for a property name.
    for (const QVariant &t : d.value(QStringLiteral("replaceTargets")).toList())
        if (t.typeId() == QMetaType::QString || t.typeId() == QMetaType::QVariantMap)
            targets.append(t);
    return KTCMReplaceItem(d.value(QStringLiteral("index")).toInt(), d.value(QStringLiteral("displayName")).toString(),
                           d.value(QStringLiteral("isNeedDetailInfo")).toBool(),
                           d.value(QStringLiteral("isUsedOffen")).toBool(), targets, subItems);
}
} // namespace

KTCMReplaceItem::KTCMReplaceItem(int index, const QString &displayName, bool isNeedDetailInfo, bool isUsedOffen,
                                 const QVariantList &replaceTargets, const QList<KTCMReplaceItem> &subItems)
    : m_index(index), m_displayName(displayName), m_isNeedDetailInfo(isNeedDetailInfo), m_isUsedOffen(isUsedOffen),
      m_replaceTargets(replaceTargets), m_subItems(subItems)
{
}

KTCMReplaceItem KTCMReplaceItem::createReplaceItemFromDic(const QVariantMap &dictionary)
{
    return itemFromDic(dictionary, 0);
}

QList<KTCMReplaceItem> KTCMReplaceItem::replaceItemsFromFile(const QString &path)
{
    QList<KTCMReplaceItem> items;
    const auto read = vp::PropertyList::readFile(path);
    if (!read.ok())
        return items;
    // A root that is not a list yields no entries, the same result as an unreadable file.
    for (const QVariant &entry : read.value().toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            items.append(createReplaceItemFromDic(entry.toMap()));
    return items;
}

QList<KTCMReplaceItem> KTCMReplaceItem::loadReplaceItems()
{
    return replaceItemsFromFile(
        vp::Bundle::mainBundle().pathForResource(QStringLiteral("ReplaceItem"), QStringLiteral("plist")));
}

bool KTCMReplaceItem::isEnabledInAddReplaceItemView() const
{
    // The match is on the exact title, so changing that title in the resource makes the entry
    // addable.
    return m_displayName != QStringLiteral("すべての項目");
}

bool KTCMReplaceItem::operator==(const KTCMReplaceItem &o) const
{
    // Comparing the sub-items applies this operator to each nested entry; the flag changed by
    // setIsUsedOffen counts too.
    return m_index == o.m_index && m_displayName == o.m_displayName && m_isNeedDetailInfo == o.m_isNeedDetailInfo &&
           m_isUsedOffen == o.m_isUsedOffen && m_replaceTargets == o.m_replaceTargets && m_subItems == o.m_subItems;
}
