// The clip-art browser's catalogue download, its body check, and the
// catalogue taken from it or from disk.
#include "KTIBCatalogueLoader.h"

#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/FileIO.h"

#include <QStringDecoder>

namespace {
// The largest clip-art catalogue body kept.
constexpr qint64 CatalogueBodyLimit = qint64(64) * 1024 * 1024;
} // namespace

KTIBCatalogueLoader::KTIBCatalogueLoader(QObject *guard, std::function<void(bool fetched)> loaded)
    : m_loaded(std::move(loaded))
{
    m_csvDownloader = KTDownloader::initWithPathAndUrl(KTImageBrowserCommonUtil::downloadedCataloguePath(),
                                                       KTImageBrowserCommonUtil::catalogueURL(), true, true);
    // An answer that holds no clip-art item never replaces the copy on disk.
    m_csvDownloader->setMaximumBodySize(CatalogueBodyLimit);
    m_csvDownloader->setBodyValidator([](const QString &staged) {
        const vp::FileIO::ReadResult read = vp::FileIO::readWhole(staged, CatalogueBodyLimit);
        if (!read.ok() || KTThumbnailCollectionCommonUtil::exceedsCatalogueRowLimit(read.bytes))
            return false;
        // Read as the catalogue file will be: UTF-8 or nothing.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(read.bytes);
        if (utf8.hasError())
            return false;
        QList<QStringList> rows;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows.append(line.split(QLatin1Char(',')));
        return !KTImageBrowserCatalogue::fromRows(std::move(rows), {}).isEmpty();
    });
    m_csvDownloader->setDelegate(this, guard);
}

bool KTIBCatalogueLoader::isOffline() const
{
    return !m_csvDownloader->downloadUrl().isValid();
}

void KTIBCatalogueLoader::startCatalogueFetch()
{
    if (isOffline()) {
        // Offline: what is on disk is the catalogue.
        didFinishDownloadProc(false);
        return;
    }
    m_csvDownloader->startDownload(true);
}

void KTIBCatalogueLoader::didFinishDownloadProc(bool ok)
{
    m_fromServer = ok;
    takeCatalogue(KTImageBrowserCatalogue::load(ok), true);
}

void KTIBCatalogueLoader::loadCatalogueIfNeeded()
{
    // A look-up before the window was shown (or while its download runs)
    // reads the catalogue on disk; the window's own fetch replaces it later.
    if (!m_catalogueLoaded)
        takeCatalogue(KTImageBrowserCatalogue::load(false), false);
}

void KTIBCatalogueLoader::takeCatalogue(KTImageBrowserCatalogue catalogue, bool fetched)
{
    m_catalogue = std::move(catalogue);
    m_catalogueLoaded = true;
    m_loaded(fetched);
}
