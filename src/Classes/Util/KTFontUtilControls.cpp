// The font helpers that act on widgets.
#include "Classes/Util/KTFontUtilControls.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

void KTFontUtilControls::applyFontToControl(const vp::Font &font, QWidget *control)
{
    // An invalid font leaves the control as it is.
    if (!control || !font.isValid())
        return;
    const QFont face = font.toQFont();
    const QFont current = control->font();
    // Only family and style are compared, so a mere difference in size does not set the font
    // again.
    if (current.family() == face.family() && current.styleName() == face.styleName())
        return;
    QFont applied = face;
    // Qt answers -1 as the point size of a font sized in pixels; such a control keeps its pixel
    // size instead.
    if (current.pointSizeF() > 0)
        applied.setPointSizeF(current.pointSizeF());
    else
        applied.setPixelSize(current.pixelSize());
    control->setFont(applied);
}

void KTFontUtilControls::changeMenuItemFontSize(QMenu *menu, double size)
{
    if (!menu)
        return;
    QFont message = QApplication::font(menu);
    message.setPointSizeF(size);
    for (QAction *item : menu->actions())
        item->setFont(message);
}
