// The template selector's catalogue: "template.csv" and the keyword
// exclusion list fetched from the content server (a refused or missing
// answer keeps the copy on disk), then read and parsed on a worker thread.
// The window is told once the category service is ready; a catalogue that
// held more rows than the limit is reported in a sheet over the window.
#pragma once

#include "KTBackgroundDownloader/KTDownloader.h"
#include "KTTemplateSelectorCatalogue.h"

#include <atomic>
#include <functional>
#include <memory>

class QWidget;

class KTTemplateSelectorCatalogueLoader : public KTDownloaderDelegate {
public:
    // loaded runs on the main thread while the window exists.
    KTTemplateSelectorCatalogueLoader(QWidget *window, std::function<void()> loaded);

    // Offline, what is on disk (or shipped) is the catalogue.
    void startCatalogueFetch();
    void didFinishDownloadProc(bool ok) override;

    // 0 nothing fetched, 1 catalogue fetched, 2 loaded.
    int csvDownloadState() const { return m_csvDownloadState; }
    // Whether the catalogue shown came from the content server this time.
    bool catalogueFromServer() const { return m_catalogueFromServer; }
    // The server answered, though its catalogue may have been refused (too long).
    bool serverAnswered() const { return m_serverAnswered; }
    const KTTemplateSelectorCategoryDataServiceImpl *categoryService() const { return m_categoryService.get(); }

private:
    void setUpCategoryDataService();
    void showCatalogueTooLong();

    QWidget *m_window;
    std::function<void()> m_loaded;
    int m_csvDownloadState = 0;
    bool m_catalogueFromServer = false;
    bool m_serverAnswered = false;
    bool m_loadingCatalogue = false;
    // Set by the catalogue check on the network thread when a downloaded
    // catalogue held more rows than the limit.
    std::shared_ptr<std::atomic<bool>> m_catalogueTooLong = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<KTDownloader> m_csvDownloader;
    std::shared_ptr<KTDownloader> m_keywordExclusionListDownloader;
    std::unique_ptr<KTTemplateSelectorTemlpateCSVServiceImpl> m_templateCSVService;
    std::unique_ptr<KTTemplateSelectorKeywordExclusionListCSVServiceImpl> m_keywordExclusionCSVService;
    std::unique_ptr<KTTemplateSelectorCategoryDataServiceImpl> m_categoryService;
};
