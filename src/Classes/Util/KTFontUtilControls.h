// The font helpers that act on widgets: a control's face and a menu's item
// fonts. They sit with the widget helpers so that the font helpers
// (KTFontUtil) need no widgets.
#pragma once

#include "Platform/Graphics/Font.h"

class QMenu;
class QWidget;

class KTFontUtilControls {
public:
    KTFontUtilControls() = delete;

    // Gives the control the font's face at the control's own point size,
    // unless the control's font already is that face.
    static void applyFontToControl(const vp::Font &font, QWidget *control);
    // Every item of the menu gets its title in the message font of that size.
    static void changeMenuItemFontSize(QMenu *menu, double size);
};
