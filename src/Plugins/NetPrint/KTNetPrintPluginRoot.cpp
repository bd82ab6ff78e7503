// The print-order plugin's root object: the design window's order command
// and the settings window's account check, over the web engine's order window.
// The plugin's entry: the plugin loader makes this class, so it needs no header.
#include "Classes/DesignEditor/Window/KTDENetPrintOutput.h"
#include "KTNetPrint/KTNetPrintPlugin.h"

#include <QObject>

class KTNetPrintPluginRoot : public QObject, public KTNetPrintPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KTNetPrintPlugin_iid)
    Q_INTERFACES(KTNetPrintPlugin)
public:
    std::unique_ptr<KTDENetPrintCommand> createNetPrintCommand(KTDEDesignWindowController &window) override;
    void checkAccount(const QString &certKey, std::function<void(KTNetPrintAccountState)> done) override;
};

std::unique_ptr<KTDENetPrintCommand> KTNetPrintPluginRoot::createNetPrintCommand(KTDEDesignWindowController &window)
{
    return std::make_unique<KTDENetPrintOutput>(window);
}

void KTNetPrintPluginRoot::checkAccount(const QString &certKey, std::function<void(KTNetPrintAccountState)> done)
{
    KTNetPrintCheckAccount(certKey, std::move(done));
}

#include "KTNetPrintPluginRoot.moc"
