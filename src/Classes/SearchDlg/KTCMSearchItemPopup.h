// The item pop-up of a rule row: "all items" first, the row's items by sort
// index, a separator and the entry that opens the item chooser (tag 2000).
// Each entry's data is its tag: the item's field code.
#pragma once

#include "KTCMSearchItem.h"

#include <QComboBox>

class KTCMSearchItemPopup : public QComboBox {
    Q_OBJECT
public:
    explicit KTCMSearchItemPopup(QWidget *parent = nullptr);

    // "searchAll", the separator and the chooser entry.
    static QList<KTCMSearchItem> makeDefaultItemList();
    static QList<KTCMSearchItem> arrayFromSortRule(const QList<KTCMSearchItem> &items);

    // With refresh, the frequently used items come in and the others go
    // (fixed items stay); the entries are sorted either way.
    void sortItemList(bool refresh);
    void setInitItemList(const QList<KTCMSearchItem> &items, bool update);
    // Adds an item (true when it was new) and selects it when asked.
    bool addItem(const KTCMSearchItem &item, bool select);
    void updateMenu();

    const QList<KTCMSearchItem> &itemList() const { return m_ItemList; }
    std::optional<KTCMSearchItem> selectedSearchItem() const;
    qint64 itemIndexOfSelectedItem() const; // the field code, or -1
    // Selects the entry tagged with a field code; false when there is none.
    bool selectItemWithTag(qint64 tag);

    void popUpMenuWillOpen();
    int restoreSelection();
    void setDocYear(int year) { m_DocYear = year; }
    int docYear() const { return m_DocYear; }

    void showPopup() override;

private:
    QList<KTCMSearchItem> m_BaseItemList;
    QList<KTCMSearchItem> m_ItemList;
    int m_OldSelectedIndex = -1;
    std::optional<KTCMSearchItem> m_OldSelItem;
    std::optional<KTCMSearchItem> m_LastItem; // the last item entry shown, for keyboard choices
    int m_DocYear = 0;
};
