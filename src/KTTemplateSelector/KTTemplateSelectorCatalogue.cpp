#include "KTTemplateSelectorCatalogue.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTLog/KTLog.h"
#include "KTThumbnailCollection/KTTemplateDataFavoriteHandler.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/FileIO.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString FavoritesRow = QStringLiteral("お気に入り");

QByteArray readCatalogueFile(const QString &downloaded, const QString &fallback)
{
    const QString path = QFileInfo::exists(downloaded) ? downloaded : fallback;
    if (path.isEmpty())
        return {};
    const vp::FileIO::ReadResult read = vp::FileIO::readWhole(path);
    if (!read.ok()) {
        if (QFileInfo::exists(path))
            KTAppLogError(QStringLiteral("Cannot read the catalogue %1: %2").arg(path, vp::FileIO::readProblem(read)));
        return {};
    }
    return read.bytes;
}

} // namespace

namespace KTTemplateSelectorCommonUtil {

QString commonTemplateSelectorDestination()
{
    return KTThumbnailCollectionCommonUtil::commonDestinationPath(QStringLiteral("template"));
}

QString downloadedPath(const QString &fileName)
{
    return QStringLiteral("%1/%2/%3/%4").arg(KTTemplateData::applicationSupportDirectory(),
                                             KTCommonConfig::sharedKTCommonConfig()->commonDirectoryPath(),
                                             QStringLiteral("template"), fileName);
}

QString favoriteDataPath()
{
    return KTTemplateDataFavoriteHandler::templateFavoriteFilePath();
}

} // namespace KTTemplateSelectorCommonUtil

std::optional<QStringList> KTReadCatalogueLines(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        KTAppLogError(QStringLiteral("Catalogue refused: it is not UTF-8 text"));
        return std::nullopt;
    }
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

KTTemplateDataList KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(const QByteArray &bytes,
                                                                               const QSet<QString> &favorites,
                                                                               bool *readable)
{
    KTTemplateDataList items;
    const auto lines = KTReadCatalogueLines(bytes);
    if (readable)
        *readable = lines.has_value();
    if (!lines)
        return items;
    const QString destination = KTTemplateSelectorCommonUtil::commonTemplateSelectorDestination();
    const QString appPath = KTThumbnailCollectionCommonUtil::commonAppPath();
    QSet<QString> seen;
    int lineNumber = 0;
    for (const QString &line : *lines) {
        ++lineNumber;
        const QStringList row = line.split(QLatin1Char(','));
        if (row.size() < 8) {
            KTAppLogError(QStringLiteral("Catalogue line %1 skipped: %2 fields, 8 needed").arg(lineNumber).arg(row.size()));
            continue;
        }
        if (seen.contains(row.at(0))) {
            KTAppLogError(QStringLiteral("Catalogue line %1 skipped: identifier %2 is listed already")
                              .arg(lineNumber)
                              .arg(row.at(0)));
            continue;
        }
        auto item = KTThumbnailCollectionCommonUtil::createTemplateDataFromCsvData(row, destination, appPath,
                                                                                  favorites.contains(row.at(0)));
        if (!item)
            continue;
        seen.insert(row.at(0));
        if (row.size() >= 9)
            item->attributes().insert(QLatin1String(KTTemplateDataPhotoTemplateKey), row.at(8));
        items.append(item);
    }
    return items;
}

KTTemplateDataList KTTemplateSelectorTemlpateCSVServiceImpl::loadTemplateDataListWithFilePath(
    const QString &downloadedPath) const
{
    const QSet<QString> favorites =
        KTTemplateDataFavoriteHandler::favoriteIdentifiers(KTTemplateSelectorCommonUtil::favoriteDataPath());
    bool readable = false;
    KTTemplateDataList items = itemsFromCatalogue(readCatalogueFile(downloadedPath, QString()), favorites, &readable);
    // A downloaded copy that reads as nothing gives way to the application's.
    if (!readable || items.isEmpty())
        items = itemsFromCatalogue(readCatalogueFile(QString(), m_localFilePath), favorites);
    return items;
}

std::optional<QStringList> KTTemplateSelectorKeywordExclusionListCSVServiceImpl::loadKeywordExclusionListCSVServiceWithFilePath(
    const QString &downloadedPath) const
{
    return KTReadCatalogueLines(readCatalogueFile(downloadedPath, m_localFilePath));
}

KTTemplateSelectorCategoryDataServiceImpl::KTTemplateSelectorCategoryDataServiceImpl(KTTemplateDataList allTemplates,
                                                                                     std::optional<QStringList> exclusions)
    : m_allTemplates(std::move(allTemplates))
{
    if (exclusions)
        for (const QString &k : *exclusions)
            m_exclusions.insert(k);
}

KTTemplateSelectorCategoryModel KTTemplateSelectorCategoryDataServiceImpl::categoryModelWithCategoryName(
    const QString &requested) const
{
    KTTemplateSelectorCategoryModel model;
    const QString name = requested.isEmpty() && !m_allTemplates.isEmpty() ? m_allTemplates.first()->category() : requested;
    QSet<QString> subCategories, keywords, filterKeywords;
    QHash<QString, int> sectionOf;
    for (const auto &item : m_allTemplates) {
        if (item->category() != name)
            continue;
        model.downloadList.append(item);
        const QString sub = item->subCategory();
        if (!subCategories.contains(sub)) {
            subCategories.insert(sub);
            // A subcategory named like the favourites row gets neither a
            // row nor a section: rows and sections stay one to one.
            if (sub != FavoritesRow) {
                model.subCategoryList.append(sub);
                sectionOf.insert(sub, int(model.categoryTemplates.size()));
                model.categoryTemplates.append(KTTemplateDataList());
            }
        }
        if (sub != FavoritesRow)
            model.categoryTemplates[sectionOf.value(sub)].append(item);
        for (const QString &k : item->keywords()) {
            if (keywords.contains(k))
                continue;
            keywords.insert(k);
            model.searchKeywordList.append(k);
            if (!m_exclusions.contains(k)) {
                filterKeywords.insert(k);
                model.filterKeywordList.append(k);
            }
        }
        model.completeCandidateList.append(item->displayName());
    }
    return model;
}
