// Drawing and editing the rows of the group sidebar.
#include "KTCMGroupListTableCellView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>

namespace {

constexpr int IconLeft = 20;
// Both indents are measured to 2 pixels past the icon's right edge, since paint() subtracts the
// icon size and 2 from them: 20 puts the icon at x = 2, and 36 puts it at x = 18.
constexpr int IndentedIconLeft = 36;
constexpr int IconSize = 16;
constexpr int OptionButtonWidth = 18;
const char *EditedIndexProperty = "groupListEditedIndex";

bool isHeader(const QModelIndex &index)
{
    return index.data(KTCMGroupListTableCellView::KindRole).toInt() == KTCMGroupListTableCellView::HeaderKind;
}

} // namespace

KTCMGroupListTableCellView::KTCMGroupListTableCellView(QObject *parent) : QStyledItemDelegate(parent) {}

int KTCMGroupListTableCellView::indentOf(const QModelIndex &index)
{
    return index.data(IndentedRole).toBool() ? IndentedIconLeft : IconLeft;
}

bool KTCMGroupListTableCellView::hasOptionButton(const QModelIndex &index)
{
    // Smart groups (20) and the search group (30).
    const int kind = index.data(KindRole).toInt();
    return kind == 20 || kind == 30;
}

// Painting and the sidebar's mouse handling both take the button's place from here, so the drawn
// and the clickable area agree. In a row 200 wide and 28 high at the origin, right() is 199, so
// the button starts at x = 179 and y = 5.
QRect KTCMGroupListTableCellView::optionButtonRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!hasOptionButton(index))
        return {};
    const QRect r = option.rect;
    return QRect(r.right() - OptionButtonWidth - 2, r.top() + (r.height() - OptionButtonWidth) / 2, OptionButtonWidth,
                 OptionButtonWidth);
}

QSize KTCMGroupListTableCellView::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is replaced; the width stays the style's. With a text height of 18 a header
    // row is 30 high and a group row 20.
    s.setHeight(m_textHeight + (isHeader(index) ? 12 : 2));
    return s;
}

void KTCMGroupListTableCellView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    if (isHeader(index)) {
        painter->save();
        QFont f = option.font;
        f.setBold(true);
        // A font set in pixels, as the sidebar sets its list font, reports a point size of -1, so
        // the lower bound of 8 decides then; a 13 point font would give 12.
        f.setPointSizeF(qMax(8.0, f.pointSizeF() - 1));
        painter->setFont(f);
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        const QRect text = option.rect.adjusted(6, 0, -4, -2);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The view returns the open name editor as the index's widget, so the option button is left
    // out while the name is being edited.
    const bool editing = view && view->indexWidget(index);
    const bool showButton = selected && !editing && hasOptionButton(index);
    // The background and focus frame of the whole row, then icon and text by hand.
    const QString text = opt.text;
    const QIcon icon = opt.icon;
    // Text and icon were copied out first; with both emptied, the style draws only the row's
    // background and focus, and nothing appears twice.
    opt.text.clear();
    opt.icon = QIcon();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect r = option.rect;
    const int iconX = r.left() + indentOf(index) - IconSize - 2;
    const QRect iconRect(qMax(r.left() + 2, iconX), r.top() + (r.height() - IconSize) / 2, IconSize, IconSize);
    icon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
    QRect textRect(iconRect.right() + 4, r.top(), r.right() - iconRect.right() - 6, r.height());
    // The name ends before the button: with the button's left edge at 179 the text stops at 177,
    // and a longer name is elided to that width.
    if (showButton)
        textRect.setRight(optionButtonRect(option, index).left() - 2);
    painter->save();
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    if (showButton) {
        // A round button with a down-pointing mark: the group's option menu.
        const QRect b = optionButtonRect(option, index);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(opt.palette.color(QPalette::HighlightedText));
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(b.adjusted(2, 2, -2, -2));
        painter->setBrush(opt.palette.color(QPalette::Highlight));
        const QPointF c = QRectF(b).center();
        painter->drawPolygon(QPolygonF({c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 3)}));
    }
    painter->restore();
}

QWidget *KTCMGroupListTableCellView::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // eventFilter() is given only the widget, so the editor carries its own index. A persistent
    // index follows its row when others are inserted or removed during editing, and turns invalid
    // if the row itself goes.
    if (editor)
        editor->setProperty(EditedIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void KTCMGroupListTableCellView::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                      const QModelIndex &index) const
{
    // The editor covers the name, right of the icon.
    editor->setGeometry(option.rect.adjusted(indentOf(index) + 2, 1, -2, -1));
}

// The view installs its delegate as event filter on the editor, so the keys and the focus loss
// that would commit a name pass here first. The check runs before the base class sees the event,
// because the base class would store the name and close the editor. Escape is not among the ending
// keys, so cancelling needs no acceptable name.
bool KTCMGroupListTableCellView::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && m_nameCheck) {
        const QModelIndex index = editor->property(EditedIndexProperty).value<QPersistentModelIndex>();
        const bool ends = [event] {
            if (event->type() == QEvent::FocusOut)
                return true;
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        }();
        // A row that vanished during editing has no valid index; its event goes on to the base
        // class unchecked.
        if (ends && index.isValid() && !m_nameCheck(index, editor->text())) {
            QApplication::beep();
            if (event->type() == QEvent::FocusOut) {
                // The focus went elsewhere: the editing cannot stay, the stored name does.
                emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                // Swallowing the event keeps the base class from committing the refused name after
                // the editor was told to close.
                return true;
            }
            return true;   // the name stays in editing
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
