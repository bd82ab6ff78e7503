// The layout of an address-book window kept in the book: the frame (kept on
// the main screen; a window with no stored frame is centred or cascaded),
// the sidebar's width and whether it is collapsed, the toolbar, the card's
// visibility and the selected group. The window controller owns it; the
// book writes currentWindowState() at every save.
#pragma once

#include "Classes/ContactManager/Document/KTCMWindowStatus.h"

class KTCMMainWindowController;

class KTCMMainWindowLayout {
public:
    explicit KTCMMainWindowLayout(KTCMMainWindowController &window) : m_window(window) {}

    KTCMWindowState currentWindowState() const;
    // The stored layout, once the window's views are there.
    void applyLayout();
    // The card's part of it, for a card built after the window showed.
    void applyCardLayout();

    // The sidebar collapsed to nothing, or back at its width (158 to 230).
    bool isGroupViewCollapsed() const;
    void setGroupViewCollapsed(bool collapsed);

private:
    void placeWindow(const KTCMListWindowLayout *layout);

    KTCMMainWindowController &m_window;
    int m_sidebarWidthBeforeCollapse = 215;
};
