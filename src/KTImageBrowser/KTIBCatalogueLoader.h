// The clip-art browser's catalogue: "image.csv" fetched from the content
// server when the window is first shown (an answer with no clip-art item
// never replaces the copy on disk), else the copy of an earlier run, then
// the application's own. A look-up before that reads what is on disk.
#pragma once

#include "KTBackgroundDownloader/KTDownloader.h"
#include "KTImageBrowserCatalogue.h"

#include <functional>
#include <memory>

class QObject;

class KTIBCatalogueLoader : public KTDownloaderDelegate {
public:
    // loaded runs each time a catalogue is taken; fetched says whether it
    // ends the window's fetch (else it is a look-up's read from disk).
    KTIBCatalogueLoader(QObject *guard, std::function<void(bool fetched)> loaded);

    void startCatalogueFetch();
    void didFinishDownloadProc(bool ok) override;
    // The catalogue on disk, read once when a look-up comes before the window.
    void loadCatalogueIfNeeded();

    const KTImageBrowserCatalogue &catalogue() const { return m_catalogue; }
    bool isCatalogueLoaded() const { return m_catalogueLoaded; }
    // The catalogue came in from the server on this run.
    bool isCatalogueFromServer() const { return m_fromServer; }
    // No content server is set: nothing is fetched.
    bool isOffline() const;

private:
    void takeCatalogue(KTImageBrowserCatalogue catalogue, bool fetched);

    std::function<void(bool)> m_loaded;
    bool m_catalogueLoaded = false;
    bool m_fromServer = false;
    KTImageBrowserCatalogue m_catalogue;
    std::shared_ptr<KTDownloader> m_csvDownloader;
};
