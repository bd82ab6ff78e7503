// The hover buttons of the display-item editor's cells.
#include "KTCMDispItemCellDelegate.h"

#include "Classes/Util/KTCMShowOriginalValueFormatter.h"
#include "KTCMDispItemTableModels.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

// Draws a round button over the hovered cell of a list and turns a left click on it into a
// callback with the row number. Painting and hit testing share buttonRect() and hasButton(), so
// the button reacts exactly where it can be shown. install() must be called on the view, or the
// hover state that paint() relies on may not follow the mouse.
KTCMDispItemCellDelegate::KTCMDispItemCellDelegate(Kind kind, std::function<void(int row)> clicked, QObject *parent)
    : QStyledItemDelegate(parent), m_kind(kind), m_clicked(std::move(clicked))
{
}

QRect KTCMDispItemCellDelegate::buttonRect(const QRect &cell)
{
    // The button shrinks with low rows. In a cell of 200 by 20 at the origin, side is 16 and the
    // button starts at x 199 - 16 - 4 = 179 and y 9 - 8 = 1; a height of 12 gives a side of 10.
    const int side = std::min(16, cell.height() - 2);
    return QRect(cell.right() - side - 4, cell.center().y() - side / 2, side, side);
}

void KTCMDispItemCellDelegate::install(QAbstractItemView *view)
{
    // The view does not take ownership of a delegate, so the parent given to the constructor has
    // to keep it alive.
    view->setItemDelegate(this);
    view->setMouseTracking(true);
    view->viewport()->setAttribute(Qt::WA_Hover);
}

bool KTCMDispItemCellDelegate::hasButton(const QModelIndex &index) const
{
    // An available item already displayed is gray and offers no button.
    return m_kind == RemoveButton || (index.flags() & Qt::ItemIsDragEnabled);
}

void KTCMDispItemCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    // The cell is painted first, so the button lies over its text.
    QStyledItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_MouseOver) || !hasButton(index))
        return;
    const QRect r = buttonRect(option.rect);
    const bool selected = option.state & QStyle::State_Selected;
    // On a selected row the colours swap, a white disc with a sign in the highlight colour, so
    // that the button stands out from the selection.
    const QColor fill = selected ? QColor(Qt::white) : (m_kind == AddButton ? QColor(52, 168, 83) : QColor(220, 70, 60));
    const QColor sign = selected ? option.palette.color(QPalette::Highlight) : QColor(Qt::white);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(r);
    painter->setPen(QPen(sign, 2));
    const QPoint c = r.center();
    const int arm = r.width() / 4;
    painter->drawLine(c.x() - arm, c.y(), c.x() + arm, c.y());
    // Both kinds draw the horizontal stroke; this second one turns the minus into a plus.
    if (m_kind == AddButton)
        painter->drawLine(c.x(), c.y() - arm, c.x(), c.y() + arm);
    painter->restore();
}

QWidget *KTCMDispItemCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The name field shows the default name for an empty entry and cuts a
    // long one as it is typed in.
    if (auto *field = qobject_cast<QLineEdit *>(editor)) {
        auto *shown = new KTCMShowOriginalValueFormatter;
        // The default name comes from the model by its own role, since the index's ordinary text
        // may be the user's name.
        shown->setOrignalValue(index.data(KTCMDispItemListModel::OriginalNameRole).toString());
        shown->attachTo(field);
    }
    return editor;
}

bool KTCMDispItemCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                           const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && hasButton(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            // The click is consumed even without a callback. The callback may add or remove rows,
            // so index is not used after it.
            if (m_clicked)
                m_clicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
