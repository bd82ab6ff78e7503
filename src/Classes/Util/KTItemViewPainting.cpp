/*
 * Draws an item cell through the view's own style, or the application's when there is no widget,
 * using a stripped copy so the caller's option keeps its text and icon.
 */
#include "Classes/Util/KTItemViewPainting.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>

void KTItemViewPainting::drawBackground(QPainter *painter, const QStyleOptionViewItem &option)
{
    QStyleOptionViewItem opt = option;
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
