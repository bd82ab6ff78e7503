// The common base of the catalogue browser windows: cell size from the size
// slider (never wider than the visible area), the selection kept across
// reloads, and the table from an item's identity to its place, so that a
// thumbnail that arrives redraws only its own cell.
#pragma once

#include "KTTemplateData.h"

#include <QDialog>
#include <QHash>
#include <QListView>
#include <QListWidget>

struct KTIndexPath {
    int section = -1;
    int item = -1;
    bool isValid() const { return section >= 0 && item >= 0; }
    bool operator==(const KTIndexPath &o) const { return section == o.section && item == o.item; }
};

class KTCollectionViewWindowController : public QDialog {
    Q_OBJECT
public:
    explicit KTCollectionViewWindowController(QWidget *parent = nullptr) : QDialog(parent) {}

    // A square whose side is the smaller of the value and the visible width.
    static QSize collectionViewItemSize(const QListView *view, float resizeValue);
    // The item at path in sections; none outside them.
    static std::shared_ptr<KTTemplateData> itemAt(const QVector<KTTemplateDataList> &sections, const KTIndexPath &path);
    // Selects row 1 of a list with more than one row; else leaves it alone.
    static void selectedSecondRowFromTableView(QListWidget *table);

    // Lays the cells out and draws them anew (the cell size changed), then
    // selects again the first cell that was selected.
    static void reloadDataAndSetSelection(QAbstractItemView *view);
    // Draws the one cell anew (its thumbnail arrived); the selection is set
    // back to the first cell that was selected, or to none.
    static void retentionSelectionAndReloadItem(QAbstractItemView *view, const QModelIndex &index);

    void setupIndexPathDictionary(const QVector<KTTemplateDataList> &sections);
    KTIndexPath indexPathOf(const KTThumbnailRequest *item) const { return m_indexPathDic.value(item); }
    const QHash<const KTThumbnailRequest *, KTIndexPath> &indexPathDic() const { return m_indexPathDic; }

private:
    // Keyed by the item's identity, never by its contents.
    QHash<const KTThumbnailRequest *, KTIndexPath> m_indexPathDic;
};
