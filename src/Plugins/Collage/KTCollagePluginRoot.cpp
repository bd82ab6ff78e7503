// The collage plugin's root object: the collage editor, shown modally.
// The plugin's entry: the plugin loader makes this class, so it needs no header.
#include "KTCollage/KTCollagePlugin.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include <QCoreApplication>
#include <QObject>

class KTCollagePluginRoot : public QObject, public KTCollagePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KTCollagePlugin_iid)
    Q_INTERFACES(KTCollagePlugin)
public:
    KTCollagePluginRoot();
    QImage runModalCollageWindow(QWidget *window) override;
};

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

#include "KTCollagePluginRoot.moc"
