#include "KTCommon/KTHighlightCollectionViewItem.h"

#include <QPainter>

KTHighlightCollectionViewItem::KTHighlightCollectionViewItem(QObject *parent) : QStyledItemDelegate(parent) {}

void KTHighlightCollectionViewItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor background = backgroundColorFor(selected);
    if (background.isValid())
        painter->fillRect(option.rect, background);
    // The style draws picture and title only; the selection is shown by
    // the colours above, not by the style's own highlight.
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const QColor text = textColorFor(selected);
    if (text.isValid()) {
        plain.palette.setColor(QPalette::Text, text);
        plain.palette.setColor(QPalette::HighlightedText, text);
    }
    QStyledItemDelegate::paint(painter, plain, index);
}
