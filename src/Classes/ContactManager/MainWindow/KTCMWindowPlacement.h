// Where address-book windows open. The first window of a run is centred on
// the main screen; each later one is cascaded from the last window that
// became main or moved, one step down and right. A stored frame is used as
// it stands, except that an origin off the main screen becomes the main
// screen's origin plus (8, 20), so that a window whose screen is gone is
// never out of reach.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

class KTCMWindowPlacement {
public:
    // Distance between two cascaded windows.
    static QPoint cascadeStep();
    // The origin to use: origin itself when it lies on the main screen.
    static QPoint originOnScreen(const QPoint &origin, const QRect &mainScreen);
    // A stored frame (x, y, width, height) kept on the main screen. A frame
    // stored while the toolbar was hidden is applied while the toolbar still
    // shows: it gets the toolbar's height (toolbarHeight) added below its top,
    // which hiding the toolbar takes off again.
    static QRect frameForStoredLayout(const QRect &stored, const QRect &mainScreen, bool storedToolbarVisible = true,
                                      int toolbarHeight = 0);
    // The height of the window's toolbar; 0 without one or while it is hidden.
    static int toolbarHeightForWindow(const QWidget *window);
    // Hides or shows the toolbar of a window; hiding takes its height off
    // the window and showing adds it back (the top stays), so what the
    // window shows below the toolbar keeps its size.
    static void setToolbarVisible(QWidget *window, bool visible);

    // Places a new window: centred (the first of the run) or cascaded.
    static void placeNewWindow(QWidget *window);
    // The window became main or moved: the next window cascades from it.
    static void windowDidMove(QWidget *window);
    // The process starts afresh (tests).
    static void reset();

    static QRect mainScreenGeometry();
};
