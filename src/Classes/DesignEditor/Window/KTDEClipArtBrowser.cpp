/*
 * Connects the clip-art fetcher to the shared browser window controller. install() registers an
 * adapter that passes each look-up by id on to the controller.
 */
#include "Classes/DesignEditor/Window/KTDEClipArtBrowser.h"

#include "Classes/DesignEditor/Window/KTImageBrowseritemDownload.h"
#include "KTImageBrowser/KTNewIBWindowController.h"

namespace {

// The shared browser's look-ups (it is made on the first one).
class BrowserCatalog : public KTImageBrowserCatalog {
public:
    QString contentPathForItem(const QString &id) override { return browser()->contentsPathFromUniqueId(id); }
    QString localContentPathForItem(const QString &id) override { return browser()->localContentPathFromUniqueId(id); }
    QUrl downloadURLForItem(const QString &id) override { return browser()->contentsDownloadUrlFromUniqueId(id); }
    QString newestOlderLocalVersionForItem(const QString &id) override
    {
        return browser()->contentsOldVersionPathFromUniqueId(id);
    }

private:
    // Asked for at each look-up instead of being stored, so install() alone does not create the
    // browser.
    static KTNewIBWindowController *browser() { return KTNewIBWindowController::sharedKTNewIBWindowController(); }
};

} // namespace

void KTDEClipArtBrowser::install()
{
    // A catalogue that is already set stays, which makes repeated calls harmless.
    if (!KTImageBrowseritemDownload::catalog())
        KTImageBrowseritemDownload::setCatalog(std::make_shared<BrowserCatalog>());
}
