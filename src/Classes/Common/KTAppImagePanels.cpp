/*
 * Carries images picked in the shared photo panel and clip-art browser to the front design window.
 * Two process-wide placer functions, one per kind of image, do the placing, so they must be set
 * before a double-click has any effect. Showing either panel hooks it up to this object first,
 * with the application delegate passed as owner.
 */
#include "Classes/Common/KTAppImagePanels.h"

#include "Classes/Common/KTAppCommands.h"
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Util/KTWindowControllerUtil.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTPhotoPanel/KTPhotoPanelWindowController.h"
#include "Platform/UI/Application.h"

#include <QWidget>

namespace {

// Built on first call and empty until set; returning a reference lets the setter replace the
// function in place.
KTAppImagePanels::DesignImagePlacer &designImagePlacer()
{
    static KTAppImagePanels::DesignImagePlacer placer;
    return placer;
}

KTAppImagePanels::DesignImagePlacer &designClipArtPlacer()
{
    static KTAppImagePanels::DesignImagePlacer placer;
    return placer;
}

// The front-most design window, or none.
QWidget *frontDesignWindow()
{
    vp::Application *app = vp::Application::instance();
    if (!app)
        return nullptr;
    for (QWidget *w : app->orderedWindows())
        if (KTWindowControllerUtil::isWindowOfKind(w, "KTDEDesignWindow"))
            return w;
    return nullptr;
}

} // namespace

void KTAppImagePanels::setDesignImagePlacer(DesignImagePlacer placer) { designImagePlacer() = std::move(placer); }

void KTAppImagePanels::setDesignClipArtPlacer(DesignImagePlacer placer) { designClipArtPlacer() = std::move(placer); }

void KTAppImagePanels::showPhotoPanel()
{
    // The Pictures folder is the user's own: there is no library access to ask for.
    KTPhotoPanelWindowController *panel = KTPhotoPanelWindowController::sharedInstance();
    // The panel is shared, so the callback is installed only when the application delegate is not
    // already its owner.
    if (panel->delegateOwner() != &m_app)
        panel->setDelegate([this](const QString &path) { photoPanelItemDoubleClick(path); }, &m_app);
    panel->showWindow();
}

void KTAppImagePanels::photoPanelItemDoubleClick(const QString &imagePath)
{
    // Calling an empty std::function throws, so without a placer no window is even looked up.
    QWidget *w = designImagePlacer() ? frontDesignWindow() : nullptr;
    // The window comes forward only if the placer took the photo; a refusal leaves the window
    // order alone.
    if (w && designImagePlacer()(w, imagePath)) {
        w->raise();
        w->activateWindow();
    }
}

void KTAppImagePanels::toggleImageBrowser(QAction *sender)
{
    if (KTAppCommands::fromMenuBar(sender))
        m_app.report(kDisplayStampFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
    else
        m_app.report(kDesignWindowStampFunctionNo, kClickActionID);
    KTNewIBWindowController *browser = KTNewIBWindowController::sharedKTNewIBWindowController();
    browser->setDelegate(this, &m_app);
    browser->toggleImageBrowser();
}

// Unlike a photo, the placer's result is ignored and the window is not raised.
void KTAppImagePanels::doubleClickImage(const QString &uniqueId)
{
    // The hand pen's window takes nothing; the placer says so.
    if (QWidget *w = designClipArtPlacer() ? frontDesignWindow() : nullptr)
        designClipArtPlacer()(w, uniqueId);
}
