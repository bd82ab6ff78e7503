// Sorting and clearing the buckets, and the element's text form.
#include "KTSyncItemList.h"

#include <algorithm>

// Empties and orders the four buckets; each is sorted on its own, and items with equal readings
// keep the order they were filed in.
void KTSyncItemList::removeAllItems()
{
    m_addItems.clear();
    m_updateItems.clear();
    m_withoutChangeItems.clear();
    m_removeItems.clear();
}

void KTSyncItemList::sortAllItems()
{
    auto byReading = [](const KTSyncItemPtr &a, const KTSyncItemPtr &b) {
        // Read again for each comparison, so a reading must not change during the sort.
        return a->confirmPronunciation() < b->confirmPronunciation();
    };
    for (QList<KTSyncItemPtr> *bucket : {&m_addItems, &m_updateItems, &m_withoutChangeItems, &m_removeItems})
        std::stable_sort(bucket->begin(), bucket->end(), byReading);
}

QString KTSyncElement::description() const
{
    return QStringLiteral("{\n    addressBookIndex = %1;\n    type = %2;\n    varnoIndex = %3;\n}")
        .arg(addressBookIndex)
        .arg(quint32(type))
        .arg(varnoIndex);
}
