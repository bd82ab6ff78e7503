// The items a rule row can test, from the bundle resource "SearchItem.plist":
// a name (title key and identity), a value type (which editor the row gets)
// and a field code (the search key of the rule). Users mark items as
// frequently used ("FUSI_<name>" = 1 in the user defaults); those fill every
// row's item pop-up, the others are reached through the item chooser.
#pragma once

#include <QList>
#include <QString>

class KTCMSearchItem {
public:
    enum : qint64 { SeparatorType = -1, ChooserType = -2, ChooserTag = 2000 };

    KTCMSearchItem() = default;
    KTCMSearchItem(const QString &name, qint64 searchType, qint64 searchKey, qint64 sortIndex)
        : m_Name(name), m_SearchType(searchType), m_SearchKey(searchKey), m_SortIndex(sortIndex), m_VisibleType(1)
    {
    }

    QString name() const { return m_Name; }
    bool isChecked() const { return m_Checked; }
    void setChecked(bool on) { m_Checked = on; }
    qint64 searchType() const { return m_SearchType; }
    qint64 searchKey() const { return m_SearchKey; }
    qint64 sortIndex() const { return m_SortIndex; }
    qint64 visibleType() const { return m_VisibleType; }
    void setVisibleType(qint64 type) { m_VisibleType = type; }
    bool isFixed() const { return m_VisibleType == 0; }
    bool operator==(const KTCMSearchItem &o) const { return m_Name == o.m_Name; }

    // The title in menus and the chooser; greeting items name their year.
    QString displayName(int docYear) const;
    // For field codes 49 to 54: the year the item stands for (0: this year).
    static QString historyDisplayName(qint64 searchKey, const QString &name, int docYear);

private:
    QString m_Name;
    bool m_Checked = false;
    qint64 m_SearchType = 0;
    qint64 m_SearchKey = 0;
    qint64 m_SortIndex = 0;
    qint64 m_VisibleType = 0;
};

// The process-wide item lists, read from the resource once.
namespace KTCMSearchItems {

// Every listed item (class 0 or above), in resource order.
const QList<KTCMSearchItem> &itemList();
// The listed items marked as frequently used.
QList<KTCMSearchItem> FUSItemList();
QList<KTCMSearchItem> updateFUSItemList();
// The listed items not marked (fixed ones included).
QList<KTCMSearchItem> copyNotFUSItemList();
const KTCMSearchItem *searchItemAtSearchKey(qint64 searchKey);
const KTCMSearchItem *itemWithItemKeyName(const QString &name);
bool isFrequentlyUsed(const KTCMSearchItem &item);
void setFrequentlyUsed(const KTCMSearchItem &item, bool on);
QString userDefaultKey(const QString &name); // "FUSI_<name>"
// Reads the resource again (tests with their own defaults use it).
void initItemLists();

} // namespace KTCMSearchItems
