// The print-order plugin (see KTNetPrintPluginRoot.h).
#include "KTNetPrintPluginRoot.h"

#include "Classes/DesignEditor/Window/KTDENetPrintOutput.h"

std::unique_ptr<KTDENetPrintCommand> KTNetPrintPluginRoot::createNetPrintCommand(KTDEDesignWindowController &window)
{
    return std::make_unique<KTDENetPrintOutput>(window);
}

void KTNetPrintPluginRoot::checkAccount(const QString &certKey, std::function<void(KTNetPrintAccountState)> done)
{
    KTNetPrintCheckAccount(certKey, std::move(done));
}
