// The rows of a start-panel list for its view: the file's name, folder and
// date as text, its picture (the preview fitted and framed, or the file's
// icon) made when the row is first drawn and kept in a bounded cache, and a
// delegate that draws a row of 80 points.
#pragma once

#include "KTStartPanel/KTStartPanelFileList.h"

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

class KTStartPanelFileTableModel : public QAbstractListModel {
public:
    enum Role { PathRole = Qt::UserRole, FolderRole, DateRole };
    static constexpr int kPreviewSide = 72;

    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<KTStartPanelFileData> rows);
    const std::vector<KTStartPanelFileData> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QPixmap picture(int row) const;
    std::vector<KTStartPanelFileData> m_rows;
    mutable QCache<int, QPixmap> m_pictures{400};
};

class KTStartPanelFileTableCellView : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
