// The photo panel and the clip-art browser as the application shows them:
// a photo or clip-art item double-clicked in them goes to the front design
// window through the placer the program sets. This part is the browser's
// delegate on the application's behalf.
#pragma once

#include "KTImageBrowser/KTNewIBWindowController.h"

#include <QString>

#include <functional>

class KTAppDelegate;
class QAction;
class QWidget;

class KTAppImagePanels : public KTNewIBWindowControllerDelegate {
public:
    explicit KTAppImagePanels(KTAppDelegate &app) : m_app(app) {}

    // How a photo is placed at (50, 50) on a design window: false when the
    // window takes none now (its hand pen is on). The program sets it when
    // it has design windows.
    using DesignImagePlacer = std::function<bool(QWidget *designWindow, const QString &imagePath)>;
    static void setDesignImagePlacer(DesignImagePlacer placer);
    static void setDesignClipArtPlacer(DesignImagePlacer placer);

    // The photo panel; a photo chosen in it goes to the front design window.
    void showPhotoPanel();
    void photoPanelItemDoubleClick(const QString &imagePath);
    // The clip-art browser (shown or closed); an item double-clicked in it
    // goes to the front design window through the clip-art placer.
    void toggleImageBrowser(QAction *sender);
    void doubleClickImage(const QString &uniqueId) override;

private:
    KTAppDelegate &m_app;
};
