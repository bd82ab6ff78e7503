/*
 * Keeps the entries of a rule row's item pop-up in two lists: m_BaseItemList collects them in the
 * order they came, and m_ItemList is the sorted copy the menu is built from. A combo box index is
 * used directly as an index into m_ItemList, so a change to the base list needs sortItemList and
 * then updateMenu before the menu is used again. The pop-up also remembers the item shown before,
 * so that a pick of the chooser entry can be taken back.
 */
#include "KTCMSearchItemPopup.h"

#include "Platform/Foundation/Bundle.h"

#include <algorithm>

KTCMSearchItemPopup::KTCMSearchItemPopup(QWidget *parent) : QComboBox(parent)
{
    m_BaseItemList = makeDefaultItemList();
    sortItemList(false);
    updateMenu();
    // Separator and chooser have negative types and are passed over, so m_LastItem keeps the last
    // real item. The connection is made after the first updateMenu, and later rebuilds block
    // signals, so only real changes of choice arrive here.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < m_ItemList.size() && m_ItemList[i].searchType() >= 0)
            m_LastItem = m_ItemList[i];
    });
}

QList<KTCMSearchItem> KTCMSearchItemPopup::makeDefaultItemList()
{
    // The separator and the chooser entry share sort index 1999, which puts them below items with
    // a smaller index.
    return {KTCMSearchItem(QStringLiteral("searchAll"), 1, 1, 1),
            KTCMSearchItem(QString(QLatin1String("")), KTCMSearchItem::SeparatorType, 1999, 1999),
            KTCMSearchItem(QStringLiteral("selectSearchItem"), KTCMSearchItem::ChooserType, KTCMSearchItem::ChooserTag,
                           1999)};
}

QList<KTCMSearchItem> KTCMSearchItemPopup::arrayFromSortRule(const QList<KTCMSearchItem> &items)
{
    QList<KTCMSearchItem> sorted = items;
    // The sort must be stable: with equal indexes the separator has to stay ahead of the chooser
    // entry, as in makeDefaultItemList.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const KTCMSearchItem &a, const KTCMSearchItem &b) { return a.sortIndex() < b.sortIndex(); });
    return sorted;
}

void KTCMSearchItemPopup::sortItemList(bool refresh)
{
    if (refresh) {
        const QList<KTCMSearchItem> used = KTCMSearchItems::updateFUSItemList();
        for (const KTCMSearchItem &item : KTCMSearchItems::copyNotFUSItemList())
            if (!item.isFixed())
                m_BaseItemList.removeAll(item);
        for (const KTCMSearchItem &item : used)
            if (!m_BaseItemList.contains(item))
                m_BaseItemList << item;
    }
    m_ItemList = arrayFromSortRule(m_BaseItemList);
}

void KTCMSearchItemPopup::setInitItemList(const QList<KTCMSearchItem> &items, bool update)
{
    // Items are compared by name alone, so one with a known name is skipped even if its other
    // fields differ.
    for (const KTCMSearchItem &item : items)
        if (!m_BaseItemList.contains(item))
            m_BaseItemList << item;
    sortItemList(false);
    if (update)
        updateMenu();
}

bool KTCMSearchItemPopup::addItem(const KTCMSearchItem &item, bool select)
{
    const bool added = !m_BaseItemList.contains(item);
    if (added) {
        m_BaseItemList << item;
        sortItemList(false);
        updateMenu();
    }
    if (select)
        setCurrentIndex(int(m_ItemList.indexOf(item)));
    return added;
}

void KTCMSearchItemPopup::updateMenu()
{
    if (m_ItemList.isEmpty())
        return;
    const QSignalBlocker quiet(this);
    const qint64 selected = itemIndexOfSelectedItem();
    clear();
    for (const KTCMSearchItem &item : m_ItemList) {
        if (item.searchType() == KTCMSearchItem::SeparatorType) {
            // The separator takes up a combo box row of its own, which keeps the row numbers in
            // step with m_ItemList.
            insertSeparator(count());
            continue;
        }
        const qint64 tag = item.searchType() == KTCMSearchItem::ChooserType ? qint64(KTCMSearchItem::ChooserTag)
                                                                             : item.searchKey();
        // Qualified because this class has its own addItem, which would change the base list and
        // rebuild the menu again.
        QComboBox::addItem(item.displayName(m_DocYear), tag);
    }
    if (!selectItemWithTag(selected))
        setCurrentIndex(0);
}

std::optional<KTCMSearchItem> KTCMSearchItemPopup::selectedSearchItem() const
{
    const int i = currentIndex();
    if (i < 0 || i >= m_ItemList.size())
        return std::nullopt;
    return m_ItemList[i];
}

qint64 KTCMSearchItemPopup::itemIndexOfSelectedItem() const
{
    const auto item = selectedSearchItem();
    return item ? item->searchKey() : -1;
}

bool KTCMSearchItemPopup::selectItemWithTag(qint64 tag)
{
    for (int i = 0; i < m_ItemList.size(); ++i)
        if (m_ItemList[i].searchType() >= 0 && m_ItemList[i].searchKey() == tag) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

void KTCMSearchItemPopup::popUpMenuWillOpen()
{
    m_OldSelectedIndex = currentIndex();
    m_OldSelItem = selectedSearchItem();
}

int KTCMSearchItemPopup::restoreSelection()
{
    // Falls back on the last real item when none was remembered on opening.
    if (!m_OldSelItem)
        m_OldSelItem = m_LastItem;
    if (!m_OldSelItem)
        return -1;
    const int at = int(m_ItemList.indexOf(*m_OldSelItem));
    // Signals are held back so that putting the old entry back does not look like a new choice to
    // listeners.
    const QSignalBlocker quiet(this);
    setCurrentIndex(at);
    m_OldSelItem.reset();
    m_OldSelectedIndex = -1;
    return at;
}

void KTCMSearchItemPopup::showPopup()
{
    popUpMenuWillOpen();
    QComboBox::showPopup();
}
