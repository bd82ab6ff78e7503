// The collage plugin (see KTCollagePluginRoot.h).
#include "KTCollagePluginRoot.h"

#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include <QCoreApplication>

KTCollagePluginRoot::KTCollagePluginRoot()
{
    // The editor's windows go before the application object does.
    if (auto *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { KTCollageWindowController::releaseSharedInstance(); });
}

QImage KTCollagePluginRoot::runModalCollageWindow(QWidget *window)
{
    return KTCollageWindowController::sharedInstance()->runModalCollageWindow(window);
}
