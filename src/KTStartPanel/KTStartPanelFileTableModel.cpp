/*
 * Supplies the start panel's file rows to a list view and paints them. The delegate asks the model
 * for text and picture through its roles; the picture is composed on first request and cached by
 * row number. Replacing the rows empties that cache, since the same number then stands for another
 * file.
 */
#include "KTStartPanel/KTStartPanelFileTableModel.h"

#include "KTStartPanel/KTFilePathUtil.h"

#include <QApplication>
#include <QPainter>

void KTStartPanelFileTableModel::setRows(std::vector<KTStartPanelFileData> rows)
{
    // Rows and cache change between begin and end, so views drop their old indexes and never see
    // new rows with old pictures.
    beginResetModel();
    m_rows = std::move(rows);
    m_pictures.clear();
    endResetModel();
}

int KTStartPanelFileTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QPixmap KTStartPanelFileTableModel::picture(int row) const
{
    // Returned by value, because the cache may delete its own pixmap at a later insert.
    if (QPixmap *cached = m_pictures.object(row))
        return *cached;
    const KTStartPanelFileData &data = m_rows[size_t(row)];
    QPixmap out(kPreviewSide, kPreviewSide);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (!data.quickImage.isNull()) {
        // A content preview fills the square by its longer side, with a thin frame.
        const QImage fitted = data.quickImage.scaled(kPreviewSide - 2, kPreviewSide - 2, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation);
        const QRect r((kPreviewSide - fitted.width()) / 2, (kPreviewSide - fitted.height()) / 2, fitted.width(),
                      fitted.height());
        p.drawImage(r, fitted);
        p.setPen(QColor(0, 0, 0, 90));
        // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle, hence
        // the -1 to keep the frame on the image.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        KTFilePathUtil::convertFileIconImage(data.filePath).paint(&p, QRect(8, 8, kPreviewSide - 16, kPreviewSide - 16));
    }
    p.end();
    // The cache owns the copy. Each entry costs 1 by default, so beyond 400 pictures the least
    // recently used ones go.
    m_pictures.insert(row, new QPixmap(out));
    return out;
}

QVariant KTStartPanelFileTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const KTStartPanelFileData &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.fileName;
    case Qt::ToolTipRole:
    case PathRole:
        return row.filePath;
    case FolderRole:
        return row.displayFilePath;
    case DateRole:
        return row.formatDate_yyyyMMddHHmmss();
    case Qt::DecorationRole:
        return picture(index.row());
    default:
        return {};
    }
}

void KTStartPanelFileTableCellView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // With text and icon removed, the style draws just the item's background and selection; the
    // contents are painted by hand below.
    base.text.clear();
    base.icon = QIcon();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);

    // In a row of 400 by 80 this leaves 392 by 72: the picture fits the height exactly, and the
    // text gets 312 pixels of width in three lines of 24.
    const QRect r = option.rect.adjusted(4, 4, -4, -4);
    const int side = KTStartPanelFileTableModel::kPreviewSide;
    painter->drawPixmap(r.left(), r.top() + (r.height() - side) / 2, index.data(Qt::DecorationRole).value<QPixmap>());
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QRect text(r.left() + side + 8, r.top(), r.width() - side - 8, r.height() / 3);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->setFont(option.font);
    for (int role : {KTStartPanelFileTableModel::FolderRole, KTStartPanelFileTableModel::DateRole}) {
        text.translate(0, r.height() / 3);
        // Elided in the middle, so both the start and the end of a long folder path stay readable.
        const QString value = option.fontMetrics.elidedText(index.data(role).toString(), Qt::ElideMiddle, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, value);
    }
}

QSize KTStartPanelFileTableCellView::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height must leave room for kPreviewSide plus the two margins of 4 that paint takes off:
    // 72 + 8 = 80.
    return QSize(400, int(kTableCellViewHeight));
}
