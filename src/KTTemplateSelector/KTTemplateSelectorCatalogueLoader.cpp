// The template selector's catalogue: the two downloads with their body
// checks, the parse on a worker thread and the too-long sheet.
#include "KTTemplateSelectorCatalogueLoader.h"

#include "KTCommon/KTAlert.h"
#include "KTTemplateSelectorStrings.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/FileIO.h"

#include <QMessageBox>

namespace {

// The largest catalogue body kept: far above the row limit's worth of text.
constexpr qint64 CatalogueBodyLimit = qint64(64) * 1024 * 1024;

QUrl serverFile(const QString &name)
{
    const QString base = KTThumbnailCollectionCommonUtil::contentsServerBase();
    // Without a server base the URL is empty, and startCatalogueFetch then skips the downloads
    // altogether.
    return base.isEmpty() ? QUrl() : KTTemplateData::createServerUrl(base, name);
}

} // namespace

// Prepares the two readers and the two downloaders but starts nothing; startCatalogueFetch does
// that. The loaded callback runs on the main thread once a category service is ready.
KTTemplateSelectorCatalogueLoader::KTTemplateSelectorCatalogueLoader(QWidget *window, std::function<void()> loaded)
    : m_window(window), m_loaded(std::move(loaded))
{
    const QString appPath = KTThumbnailCollectionCommonUtil::commonAppPath();
    auto appFile = [&appPath](const char *name) {
        // An empty application path stays empty, since adding the slash would point at a file in
        // the root folder. The readers treat an empty path as no file.
        return appPath.isEmpty() ? QString() : appPath + QLatin1Char('/') + QLatin1String(name);
    };
    m_templateCSVService = std::make_unique<KTTemplateSelectorTemlpateCSVServiceImpl>(appFile("template.csv"));
    m_keywordExclusionCSVService =
        std::make_unique<KTTemplateSelectorKeywordExclusionListCSVServiceImpl>(appFile("KeywordExclusionList.csv"));
    m_csvDownloader = KTDownloader::initWithPathAndUrl(
        KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("template.csv")),
        serverFile(QStringLiteral("template.csv")), true, true);
    // The same limit holds for the transfer and for reading the streamed file back in the check
    // below.
    m_csvDownloader->setMaximumBodySize(CatalogueBodyLimit);
    // A catalogue answer that holds no template, or more rows than the
    // limit, never replaces the copy on disk; the check reads the streamed
    // file on the network thread.
    m_csvDownloader->setBodyValidator([tooLong = m_catalogueTooLong](const QString &staged) {
        // The check captures the shared too-long flag and not the loader, so it touches no loader
        // member from the network thread.
        const vp::FileIO::ReadResult read = vp::FileIO::readWhole(staged, CatalogueBodyLimit);
        bool longer = false;
        // The favourites do not matter here, as the question is only whether at least one item
        // comes out. The items are thrown away and the file is parsed again when it is loaded.
        const bool ok = read.ok()
            && !KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(read.bytes, {}, nullptr, &longer).isEmpty();
        // Keeps the reason for the refusal: didFinishDownloadProc is only told success or failure,
        // and the sheet is shown later from this flag.
        if (longer)
            tooLong->store(true);
        return ok;
    });
    m_csvDownloader->setDelegate(this, m_window);
    m_keywordExclusionListDownloader = KTDownloader::initWithPathAndUrl(
        KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("KeywordExclusionList.csv")),
        serverFile(QStringLiteral("KeywordExclusionList.csv")), true, true);
    m_keywordExclusionListDownloader->setMaximumBodySize(CatalogueBodyLimit);
    // Accepts a list within the row limit that is UTF-8 and has at least one non-empty line. A
    // list that is too long is refused without setting the too-long flag, so no sheet follows.
    m_keywordExclusionListDownloader->setBodyValidator([](const QString &staged) {
        const vp::FileIO::ReadResult read = vp::FileIO::readWhole(staged, CatalogueBodyLimit);
        return read.ok() && !KTThumbnailCollectionCommonUtil::exceedsCatalogueRowLimit(read.bytes)
            && KTReadCatalogueLines(read.bytes).has_value();
    });
    m_keywordExclusionListDownloader->setDelegate(this, m_window);
}

void KTTemplateSelectorCatalogueLoader::startCatalogueFetch()
{
    // With no server, state 1 makes the reported failure look like the end of the second download,
    // so the copies on disk are loaded at once.
    if (KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty()) {
        m_csvDownloadState = 1;
        didFinishDownloadProc(false);
        return;
    }
    m_csvDownloader->startDownload(true);
}

// Both downloads end here, one after the other, and m_csvDownloadState tells them apart. The first
// end moves it from 0 to 1 and starts the exclusion list, the second starts the parse, and the
// finished parse sets it to 2. A failed download does not stop the sequence, since a copy on disk
// may still serve.
void KTTemplateSelectorCatalogueLoader::didFinishDownloadProc(bool success)
{
    if (m_csvDownloadState == 0) {
        m_csvDownloadState = 1;
        m_catalogueFromServer = success;
        // A catalogue refused for its length still shows that the server answered.
        m_serverAnswered = success || m_catalogueTooLong->load();
        m_keywordExclusionListDownloader->startDownload(true);
        return;
    }
    // A further report during the parse or after it must not start a second one.
    if (m_csvDownloadState == 2 || m_loadingCatalogue)
        return;
    setUpCategoryDataService();
}

void KTTemplateSelectorCatalogueLoader::setUpCategoryDataService()
{
    // The catalogue is read and parsed on a worker thread (a long one takes
    // a while); the window takes the result on the main thread.
    m_loadingCatalogue = true;
    struct Loaded {
        KTTemplateDataList all;
        std::optional<QStringList> exclusions;
        bool tooLong = false;
    };
    const QString csv = KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("template.csv"));
    const QString exclusionList = KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("KeywordExclusionList.csv"));
    // The worker gets its own copies of the readers, and the paths are worked out beforehand, so
    // it reads no loader member.
    auto templates = std::make_shared<KTTemplateSelectorTemlpateCSVServiceImpl>(*m_templateCSVService);
    auto keywords = std::make_shared<KTTemplateSelectorKeywordExclusionListCSVServiceImpl>(*m_keywordExclusionCSVService);
    // The outer function runs on the worker and returns the one for the main thread. Only the
    // inner one uses this, and it does so without a check of its own, so the loader has to live as
    // long as the window.
    vp::runInBackground(m_window, [this, templates, keywords, csv, exclusionList]() -> std::function<void()> {
        // Held by a shared pointer because the result passes through a std::function, which must
        // be copyable; the lists themselves are moved out at the end.
        auto loaded = std::make_shared<Loaded>();
        loaded->all = templates->loadTemplateDataListWithFilePath(csv, &loaded->tooLong);
        loaded->exclusions = keywords->loadKeywordExclusionListCSVServiceWithFilePath(exclusionList);
        // Runs on the main thread while the window exists.
        return [this, loaded] {
            m_loadingCatalogue = false;
            // The service and the state are in place before the callback runs, so the callback can
            // ask for categories at once.
            m_categoryService = std::make_unique<KTTemplateSelectorCategoryDataServiceImpl>(std::move(loaded->all),
                                                                                            std::move(loaded->exclusions));
            m_csvDownloadState = 2;
            m_loaded();
            // Either a copy on disk or a refused download brings up the sheet, after the callback
            // has run. exchange clears the flag as it reads it, so the same refusal is not shown
            // again at the next load.
            if (loaded->tooLong || m_catalogueTooLong->exchange(false))
                showCatalogueTooLong();
        };
    });
}

void KTTemplateSelectorCatalogueLoader::showCatalogueTooLong()
{
    auto alert = KTAlert::createAlertWithErrorMessageStyle(
        KTTemplateSelectorStrings::formatted("KTTemplateSelectorCatalogueTooLong",
                                             QString::number(KTThumbnailCollectionCommonUtil::catalogueRowLimit())),
        KTAlertStyleWarning);
    // open() returns at once, so the box must outlive this method. Ownership passes to the window
    // as parent, and WA_DeleteOnClose frees the box as soon as it is closed.
    QMessageBox *box = alert.release();
    // The flags are passed along because setParent with a parent alone resets them, and the box
    // would become a child embedded in the window instead of a sheet.
    box->setParent(m_window, box->windowFlags() | Qt::Sheet);
    box->setObjectName(QStringLiteral("CatalogueTooLong"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
