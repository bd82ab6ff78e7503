/*
 * Turns the rows of the clip-art list into shared items and, in the same pass, into the category
 * tree, the distinct titles and keywords and an index by id. load() chooses the file and hands its
 * rows to fromRows(), which fills a new object. The queries then walk the full list from the
 * start, so their results keep row order and point to the same items as the index.
 */
#include "KTImageBrowserCatalogue.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTLoadCSVFile.h"
#include "KTLog/KTLog.h"
#include "KTThumbnailCollection/KTTemplateDataFavoriteHandler.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"

#include <QFileInfo>

namespace KTImageBrowserCommonUtil {

QString commonImageBrowserDestination()
{
    return KTThumbnailCollectionCommonUtil::commonDestinationPath(QStringLiteral("image"));
}

QString downloadedCataloguePath()
{
    return QStringLiteral("%1/%2/%3/%4").arg(KTTemplateData::applicationSupportDirectory(),
                                             KTCommonConfig::sharedKTCommonConfig()->commonDirectoryPath(),
                                             QStringLiteral("image"), QStringLiteral("image.csv"));
}

QString applicationCataloguePath()
{
    const QString app = KTThumbnailCollectionCommonUtil::commonAppPath();
    return app.isEmpty() ? QString() : app + QStringLiteral("/image.csv");
}

QUrl catalogueURL()
{
    const QString base = KTThumbnailCollectionCommonUtil::contentsServerBase();
    return base.isEmpty() ? QUrl() : KTTemplateData::createServerUrl(base, QStringLiteral("image.csv"));
}

} // namespace KTImageBrowserCommonUtil

KTImageBrowserCatalogue KTImageBrowserCatalogue::fromRows(QList<QStringList> rows, const QSet<QString> &favorites)
{
    KTImageBrowserCatalogue c;
    // Added before the rows are read, so the favourites entry is there and comes first even when
    // no row gives an item.
    c.m_categoryLists.append(std::make_shared<KTTreeCategoryData>(KTImageBrowserFavoriteCategoryName));
    KTTemplateData::Row catalogue = KTThumbnailCollectionCommonUtil::catalogueRow(
        KTImageBrowserCommonUtil::commonImageBrowserDestination(), KTThumbnailCollectionCommonUtil::commonAppPath());
    // "Unless already there" over hash sets: a catalogue has many thousands of rows.
    QHash<QString, KTTreeCategoryData *> categories;
    // Keyed by category node, so two categories can each have a sub-category of the same name. The
    // raw pointers stay valid because m_categoryLists holds the nodes by shared pointer.
    QHash<KTTreeCategoryData *, QSet<QString>> subCategories;
    QSet<QString> names, keywords;
    c.m_allList.reserve(rows.size());
    int line = 0;
    for (QStringList &row : rows) {
        // Counted before a row can be skipped, so the number logged is the row's place in the
        // input, starting at 1.
        ++line;
        // Only the last field can carry the line ending: "cat\r" becomes "cat".
        if (!row.isEmpty() && row.last().endsWith(QLatin1Char('\r')))
            row.last().chop(1);
        // Short rows are dropped without a log entry. The check also makes row.at(0) below valid,
        // as an empty row ends here.
        if (row.size() < 8)
            continue;
        // The first row that gave an item keeps the id. A row refused further down is not in the
        // index, so a later row with the same id can still be taken.
        if (c.m_byUniqueId.contains(row.at(0))) {
            KTAppLogError(QStringLiteral("Clip-art catalogue line %1 skipped: id %2 is listed already").arg(line).arg(row.at(0)));
            continue;
        }
        // The one Row is used for all rows, so the mark must be set anew each time or it would
        // carry over from the row before.
        catalogue.isFavorite = favorites.contains(row.at(0));
        const auto item = KTThumbnailCollectionCommonUtil::createTemplateDataFromCsvData(row, catalogue);
        if (!item)
            continue;
        c.m_byUniqueId.insert(item->uniqueId(), item);
        // Titles are told apart with case: "Cat" and "cat" are both kept.
        if (!names.contains(item->displayName())) {
            names.insert(item->displayName());
            c.m_thumbnailNameAry.append(item->displayName());
        }
        KTTreeCategoryData *node = categories.value(item->category());
        // A category gets its node from its first accepted item, which sets the order of the tree
        // and keeps categories without items out of it.
        if (!node) {
            auto made = std::make_shared<KTTreeCategoryData>(item->category());
            node = made.get();
            categories.insert(item->category(), node);
            c.m_categoryLists.append(made);
        }
        QSet<QString> &subs = subCategories[node];
        if (!subs.contains(item->subCategory())) {
            subs.insert(item->subCategory());
            node->subCategorys.append(std::make_shared<KTTreeSubCategoryData>(item->category(), item->subCategory()));
        }
        for (const QString &k : item->keywords())
            if (!keywords.contains(k)) {
                keywords.insert(k);
                c.m_keywordsAry.append(k);
            }
        c.m_allList.append(item);
    }
    return c;
}

KTImageBrowserCatalogue KTImageBrowserCatalogue::load(bool downloaded)
{
    const QSet<QString> favorites =
        KTTemplateDataFavoriteHandler::favoriteIdentifiers(KTTemplateDataFavoriteHandler::imageFavoriteFilePath());
    const QString local = KTImageBrowserCommonUtil::downloadedCataloguePath();
    const QString app = KTImageBrowserCommonUtil::applicationCataloguePath();
    // The flag changes only the source reported: the same downloaded copy is tried first either
    // way, and the application's copy second.
    const std::pair<QString, Source> tries[] = {{local, downloaded ? Source::Downloaded : Source::Local},
                                                {app, Source::Application}};
    for (const auto &[path, source] : tries) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        const auto rows = KTLoadCSVFile::loadCsvUTF8(path);
        if (!rows) {
            KTAppLogError(QStringLiteral("The clip-art catalogue %1 cannot be read").arg(path));
            continue;
        }
        KTImageBrowserCatalogue c = fromRows(std::move(*rows), favorites);
        // A file that was read but whose rows were all skipped counts as a failed try. If the
        // downloaded copy holds only short rows, the application's copy is used and the source is
        // Application.
        if (c.isEmpty())
            continue;
        c.m_source = source;
        return c;
    }
    // Nothing readable: the favourites entry alone.
    return fromRows({}, favorites);
}

// An unknown id gives a null pointer, which the caller has to test for.
std::shared_ptr<KTTemplateData> KTImageBrowserCatalogue::itemWithUniqueId(const QString &uniqueId) const
{
    return m_byUniqueId.value(uniqueId);
}

KTTemplateDataList KTImageBrowserCatalogue::itemsOfCategory(const KTTreeCategoryData &node) const
{
    KTTemplateDataList found;
    // For the favourites node the category name plays no part. Each item's mark is read during the
    // call, so a list fetched earlier does not follow later changes.
    const bool favorites = node.isFavorite();
    for (const auto &item : m_allList)
        if (favorites ? item->isFavorite() : item->category() == node.category)
            found.append(item);
    return found;
}

// Both names must agree, as the sub-category's name alone may occur under several categories.
KTTemplateDataList KTImageBrowserCatalogue::itemsOfSubCategory(const KTTreeSubCategoryData &node) const
{
    KTTemplateDataList found;
    for (const auto &item : m_allList)
        if (item->category() == node.parentCategory && item->subCategory() == node.subCategory)
            found.append(item);
    return found;
}

KTTemplateDataList KTImageBrowserCatalogue::itemsMatching(const QString &text) const
{
    if (text.isEmpty())
        return m_allList;
    KTTemplateDataList found;
    for (const auto &item : m_allList) {
        // Only beginnings count: "cat" finds "Catfish" but not "Wildcat". Keywords are looked at
        // only when the title does not match, and the item is added once however many of them do.
        bool match = item->displayName().startsWith(text, Qt::CaseInsensitive);
        if (!match) {
            const QStringList keys = item->keywords();
            match = std::any_of(keys.cbegin(), keys.cend(),
                                [&text](const QString &k) { return k.startsWith(text, Qt::CaseInsensitive); });
        }
        if (match)
            found.append(item);
    }
    return found;
}
