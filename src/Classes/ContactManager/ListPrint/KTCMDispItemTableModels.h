// The lists of the display-item editor: the items a setting displays (in
// order, renamed in place, the target of drops) and the items of one
// category it can display (drawn gray once displayed). Drags carry the
// dictionary forms of their items, keyed-archived, under the pasteboard type
// "KTCMDispItemPboardType", with the list they left from.
#pragma once

#include "Classes/ContactManager/ListPrint/KTCMBaseDispItemSetting.h"

#include "Platform/UI/ArrayTableModel.h"

#include <QAbstractListModel>

class QMimeData;

namespace KTCMDispItemPasteboard {

QString type();
// Items archived for a drag from the list `source` (null when archiving failed).
QMimeData *mimeData(const QList<KTCMDispItem> &items, const void *source);
// The identifiers a drag carries (none for other data; a broken archive is logged).
QStringList identifiers(const QMimeData *mime);
// Whether the drag left from the list `source`.
bool isFrom(const QMimeData *mime, const void *source);

} // namespace KTCMDispItemPasteboard

// The displayed items, one row per item identifier: a reload after items
// were added, removed or moved reaches the view as those rows' changes.
class KTCMDispItemListModel : public vp::ArrayTableModel {
    Q_OBJECT
public:
    // The item's default name (the one an empty rename gives back).
    static constexpr int OriginalNameRole = Qt::UserRole + 1;

    explicit KTCMDispItemListModel(QObject *parent = nullptr);
    void setDispItemSetting(KTCMBaseDispItemSetting *setting);
    // Reads the setting's items again and reports what differs.
    void reload();

    // A new name becomes the item's custom name as the name field shows it:
    // empty gives the default name back, a long one is cut.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }

private:
    QVariant itemData(int row, int role) const;
    KTCMBaseDispItemSetting *m_setting = nullptr;
};

class KTCMAvailableDispItemModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit KTCMAvailableDispItemModel(QObject *parent = nullptr);
    void setDispItemSetting(KTCMBaseDispItemSetting *setting) { m_setting = setting; }
    // Empties the list and fills it with these items.
    void setItems(const QList<KTCMDispItem> &items);
    const QList<KTCMDispItem> &items() const { return m_items; }
    // Displayed items are drawn gray and not dragged again.
    bool isDisplayed(int row) const;
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    // Only the items not displayed yet; none at all refuses the drag.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    KTCMBaseDispItemSetting *m_setting = nullptr;
    QList<KTCMDispItem> m_items;
};
