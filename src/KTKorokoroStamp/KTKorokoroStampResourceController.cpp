/*
 * Reads the stamp list into pages of names and answers lookups of names and pictures.
 * setupResource() has to run before the page lookups give anything; it tries each name through
 * stampImageNamed(), so checking the list also fills the picture cache that later lookups share.
 * Pages count from 1 and grid indexes from 0. Failures are logged and end in empty results, not in
 * errors for the caller.
 */
#include "KTKorokoroStamp/KTKorokoroStampResourceController.h"

#include "KTLog/KTLogLevel.h"
#include "KTKorokoroStampBundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Stamps are drawn at up to a few hundred pixels; larger vector pictures are
// rendered at this size.
constexpr int kPictureSide = 256;

QImage readPicture(const QString &path)
{
    // The size is asked for before decoding, so a large picture is scaled while it is read: 1024 ×
    // 512 comes out as 256 × 128. Smaller pictures, and those whose format reports no size, keep
    // their own.
    QImageReader reader(path);
    QSize size = reader.size();
    if (size.isValid() && (size.width() > kPictureSide || size.height() > kPictureSide))
        reader.setScaledSize(size.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        KTLogWarn(QStringLiteral("stamp picture %1 cannot be read: %2").arg(path, reader.errorString()));
    return image;
}

} // namespace

KTKorokoroStampResourceController *KTKorokoroStampResourceController::sharedInstance()
{
    // Made once, also when several threads ask at the same time.
    static KTKorokoroStampResourceController shared = [] {
        // The list is read inside the initialiser, so no caller gets the instance before its pages
        // are there.
        KTKorokoroStampResourceController c(KTKorokoroStampBundle::resourceFolder());
        c.setupResource();
        return c;
    }();
    return &shared;
}

KTKorokoroStampResourceController::KTKorokoroStampResourceController(const QString &resourceFolder)
    : m_folder(resourceFolder)
{
}

void KTKorokoroStampResourceController::setupResource()
{
    // Clearing first means that each early return below leaves an empty list, not the pages of an
    // earlier read.
    m_pages.clear();
    m_stampPage = m_rows = m_columns = 0;
    const QString path = QDir(m_folder).filePath(QStringLiteral("StampInfo.plist"));
    if (m_folder.isEmpty() || !QFileInfo::exists(path)) {
        KTLogWarn(QStringLiteral("no stamp list in \"%1\"").arg(m_folder));
        return;
    }
    auto read = vp::PropertyList::readFile(path);
    if (!read) {
        KTLogWarn(QStringLiteral("stamp list %1 cannot be read: %2").arg(path, read.error().localizedDescription()));
        return;
    }
    const QVariantMap info = read.value().toMap();
    // A missing key is logged but does not stop the read: the lookups below then give an empty
    // list or 0.
    for (const char *key : {"StampPreviewNames", "StampRowsPerOnePage", "StampColumnsPerOnePage"})
        if (!info.contains(QLatin1String(key)))
            KTLogWarn(QStringLiteral("stamp list %1 has no \"%2\"").arg(path, QLatin1String(key)));
    const QVariantList pages = info.value(QStringLiteral("StampPreviewNames")).toList();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QStringList names;
        const QVariantList entries = pages.at(p).toList();
        if (pages.at(p).typeId() != QMetaType::QVariantList)
            KTLogWarn(QStringLiteral("stamp list page %1 is not a list").arg(p + 1));
        for (const QVariant &entry : entries) {
            if (entry.typeId() != QMetaType::QString) {
                KTLogWarn(QStringLiteral("stamp list page %1: an entry is not a name").arg(p + 1));
                continue;
            }
            const QString name = entry.toString();
            // Dropped entries leave no gap, so the names after them move up one grid index.
            if (stampImageNamed(name).isNull()) {
                KTLogWarn(QStringLiteral("stamp list page %1: no picture \"%2\"").arg(p + 1).arg(name));
                continue;
            }
            names.append(name);
        }
        // A page is added even when no name in it was usable, so the pages after it keep their
        // numbers.
        m_pages.append(names);
    }
    m_stampPage = int(m_pages.size());
    // Each factor is held at 0 or more by itself; otherwise −2 rows and −3 columns would multiply
    // to 6 cells.
    m_rows = qMax(0, info.value(QStringLiteral("StampRowsPerOnePage")).toInt());
    m_columns = qMax(0, info.value(QStringLiteral("StampColumnsPerOnePage")).toInt());
}

QStringList KTKorokoroStampResourceController::stampPreviewNamesInPage(int page) const
{
    if (page < 1 || page > m_stampPage)
        return {};
    return m_pages.at(page - 1);
}

QString KTKorokoroStampResourceController::stampNameAtIndexPath(int index, int page) const
{
    const QStringList names = stampPreviewNamesInPage(page);
    if (index < 0 || index >= names.size())
        return QString();
    return names.at(index);
}

QString KTKorokoroStampResourceController::kindOfStampName(const QString &stampName)
{
    // Cuts at the first underscore: "a_b_2" gives "a". A name without one has an empty kind.
    const qsizetype underscore = stampName.indexOf(QLatin1Char('_'));
    return underscore < 0 ? QString() : stampName.left(underscore);
}

QList<QImage> KTKorokoroStampResourceController::sameKindStamps(const QString &stampName) const
{
    const QString kind = kindOfStampName(stampName);
    QList<QImage> images;
    // Numbers must run without a gap: with _1, _2 and _4 present the answer holds two pictures.
    for (int n = 1;; ++n) {
        QImage image = stampImageNamed(QStringLiteral("%1_%2").arg(kind).arg(n));
        if (image.isNull())
            break;
        images.append(image);
    }
    return images;
}

QImage KTKorokoroStampResourceController::stampImageNamed(const QString &name) const
{
    // Names come from the stamp list: nothing that leaves the folder.
    if (name.isEmpty() || m_folder.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    // Copies of a cached QImage share its data and cacheKey, which is what lets callers compare
    // pictures by identity.
    if (auto it = m_images.constFind(name); it != m_images.constEnd())
        return *it;
    QImage image;
    // The SVG is looked for first, and the first file that exists decides: the PNG is not tried
    // after it, even if the SVG cannot be read.
    for (const char *ext : {".svg", ".png"}) {
        const QString path = QDir(m_folder).filePath(name + QLatin1String(ext));
        if (QFileInfo::exists(path)) {
            image = readPicture(path);
            break;
        }
    }
    // Null images are stored too, so a name without a picture costs one search of the folder,
    // including the number that ends sameKindStamps().
    m_images.insert(name, image);
    return image;
}
