/*
 * Turns catalogue files into template items and sorts one category of them for display. Bytes come
 * from the downloaded or the application's copy, are held against the row limit, decoded as UTF-8
 * and cut into lines and fields, and each usable row becomes one item. The same parser takes bytes
 * from any source, so a fresh download can be judged by the rules that apply to the copy on disk.
 * The category service keeps the item list and the excluded keywords and builds a new model from
 * them at each call.
 */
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
    // Existence decides, not content: a downloaded copy that exists but cannot be read gives empty
    // bytes, not the fallback. Passing an empty string for one of the two paths restricts the read
    // to the other.
    const QString path = QFileInfo::exists(downloaded) ? downloaded : fallback;
    if (path.isEmpty())
        return {};
    // The downloaded copy is the program's own file: a link there is not read.
    const vp::FileIO::ReadResult read =
        vp::FileIO::readWhole(path, -1, path == downloaded ? vp::FileIO::Links::NotFollowed : vp::FileIO::Links::Follow);
    if (!read.ok()) {
        // A file that is simply absent is an ordinary case and is not logged.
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

namespace {

// The text of catalogue bytes; nothing when they are not UTF-8.
std::optional<QString> catalogueText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding takes place as the result is converted to QString, so hasError can only be
    // asked after this line. One invalid sequence refuses the whole text.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        KTAppLogError(QStringLiteral("Catalogue refused: it is not UTF-8 text"));
        return std::nullopt;
    }
    return text;
}

// fn(part) for each part of text between separators, empty ones included.
template <typename Fn>
void forEachPart(QStringView text, QChar separator, Fn fn)
{
    // "a,,b" gives "a", "" and "b"; "a," gives "a" and ""; an empty text gives one empty part.
    for (qsizetype start = 0;;) {
        qsizetype end = text.indexOf(separator, start);
        if (end < 0)
            end = text.size();
        fn(text.mid(start, end - start));
        // A separator that was found lies below size(), so this holds only after the last part.
        if (end == text.size())
            return;
        start = end + 1;
    }
}

// fn(line) for each line of the text that is not empty, the CR of CRLF dropped.
template <typename Fn>
void forEachCatalogueLine(const QString &text, Fn fn)
{
    // The lines are views into the text, so fn must copy whatever it keeps. A line holding just a
    // CR becomes empty and is skipped as well.
    forEachPart(text, QLatin1Char('\n'), [&fn](QStringView line) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            fn(line);
    });
}

} // namespace

std::optional<QStringList> KTReadCatalogueLines(const QByteArray &bytes)
{
    const std::optional<QString> text = catalogueText(bytes);
    if (!text)
        return std::nullopt;
    QStringList lines;
    forEachCatalogueLine(*text, [&](QStringView line) { lines.append(line.toString()); });
    // Text without a single non-empty line counts as unreadable too, so a returned list has at
    // least one entry.
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

// readable turns true at the first non-empty line, even if no row makes an item. tooLong is only
// set here and not cleared, so one flag can collect the result of several calls and must start as
// false.
KTTemplateDataList KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(const QByteArray &bytes,
                                                                               const QSet<QString> &favorites,
                                                                               bool *readable, bool *tooLong)
{
    KTTemplateDataList items;
    if (readable)
        *readable = false;
    // Tested on the raw bytes, so that an overlong catalogue is refused before the cost of
    // decoding it.
    if (KTThumbnailCollectionCommonUtil::exceedsCatalogueRowLimit(bytes)) {
        if (tooLong)
            *tooLong = true;
        return items;
    }
    const std::optional<QString> text = catalogueText(bytes);
    if (!text)
        return items;
    // Holds the values common to the whole catalogue. Only isFavorite changes from row to row, and
    // it must be set before the item is created from it.
    KTTemplateData::Row catalogue = KTThumbnailCollectionCommonUtil::catalogueRow(
        KTTemplateSelectorCommonUtil::commonTemplateSelectorDestination(), KTThumbnailCollectionCommonUtil::commonAppPath());
    // An upper bound for the rows: "a\nb\n" gives 3 for two lines. Blank or skipped lines only
    // leave spare room.
    const qsizetype expected = text->count(QLatin1Char('\n')) + 1;
    items.reserve(expected);
    QSet<QString> seen;
    seen.reserve(expected);
    // The fields that repeat from row to row (version, category, subcategory,
    // photo count) share one string each.
    auto repeats = [](qsizetype column) { return column == 1 || column == 3 || column == 4 || column == 8; };
    QStringList row;
    int lineNumber = 0;
    forEachCatalogueLine(*text, [&](QStringView line) {
        // Counts the non-empty lines only, so after blank lines the number in the log is lower
        // than the line's position in the file.
        ++lineNumber;
        if (readable)
            *readable = true;
        row.clear();
        forEachPart(line, QLatin1Char(','), [&](QStringView field) {
            // The size before the append is the index of the field being added.
            const qsizetype column = row.size();
            row.append(repeats(column) ? KTTemplateData::sharedText(field) : field.toString());
        });
        // Columns 0 to 7 are required and column 8 is optional. The split is at every comma and
        // quotes have no special meaning, so a comma inside a field would shift the columns after
        // it.
        if (row.size() < 8) {
            KTAppLogError(QStringLiteral("Catalogue line %1 skipped: %2 fields, 8 needed").arg(lineNumber).arg(row.size()));
            return;
        }
        if (seen.contains(row.at(0))) {
            KTAppLogError(QStringLiteral("Catalogue line %1 skipped: identifier %2 is listed already")
                              .arg(lineNumber)
                              .arg(row.at(0)));
            return;
        }
        catalogue.isFavorite = favorites.contains(row.at(0));
        auto item = KTThumbnailCollectionCommonUtil::createTemplateDataFromCsvData(row, catalogue);
        if (!item)
            return;
        // Recorded only once the item exists, so a row that makes none does not block a later row
        // with the same identifier.
        seen.insert(row.at(0));
        if (row.size() >= 9)
            item->attributes().insert(QLatin1String(KTTemplateDataPhotoTemplateKey), row.at(8));
        items.append(item);
    });
    return items;
}

KTTemplateDataList KTTemplateSelectorTemlpateCSVServiceImpl::loadTemplateDataListWithFilePath(
    const QString &downloadedPath, bool *tooLong) const
{
    const QSet<QString> favorites =
        KTTemplateDataFavoriteHandler::favoriteIdentifiers(KTTemplateSelectorCommonUtil::favoriteDataPath());
    bool readable = false;
    // The empty fallback limits this read to the downloaded copy, so that its content, and not
    // just its existence, decides whether the application's copy is used. If the first copy was
    // too long, tooLong stays set even when the second one loads.
    KTTemplateDataList items =
        itemsFromCatalogue(readCatalogueFile(downloadedPath, QString()), favorites, &readable, tooLong);
    // A downloaded copy that reads as nothing gives way to the application's.
    if (!readable || items.isEmpty())
        items = itemsFromCatalogue(readCatalogueFile(QString(), m_localFilePath), favorites, nullptr, tooLong);
    return items;
}

std::optional<QStringList> KTTemplateSelectorKeywordExclusionListCSVServiceImpl::loadKeywordExclusionListCSVServiceWithFilePath(
    const QString &downloadedPath) const
{
    // Here existence alone picks the copy: a downloaded list that yields no lines gives no value,
    // and the local list is not tried.
    return KTReadCatalogueLines(readCatalogueFile(downloadedPath, m_localFilePath));
}

KTTemplateSelectorCategoryDataServiceImpl::KTTemplateSelectorCategoryDataServiceImpl(KTTemplateDataList allTemplates,
                                                                                     std::optional<QStringList> exclusions)
    : m_allTemplates(std::move(allTemplates))
{
    // Without a list nothing is excluded, and the filter keywords equal the search keywords.
    if (exclusions)
        for (const QString &k : *exclusions)
            m_exclusions.insert(k);
}

KTTemplateSelectorCategoryModel KTTemplateSelectorCategoryDataServiceImpl::categoryModelWithCategoryName(
    const QString &requested) const
{
    KTTemplateSelectorCategoryModel model;
    // An empty request takes the category of the first item. With an empty catalogue the name
    // stays empty and so does the model.
    const QString name = requested.isEmpty() && !m_allTemplates.isEmpty() ? m_allTemplates.first()->category() : requested;
    // Each subcategory's section, -1 for one that has none; each keyword once.
    QHash<QString, int> sectionOf;
    QSet<QString> keywords;
    // One pass in catalogue order fills all the lists, so subcategories and keywords appear in the
    // order of their first use.
    for (const auto &item : m_allTemplates) {
        if (item->category() != name)
            continue;
        model.downloadList.append(item);
        const QString sub = item->subCategory();
        auto section = sectionOf.constFind(sub);
        if (section == sectionOf.cend()) {
            // A subcategory named like the favourites row gets neither a
            // row nor a section: rows and sections stay one to one.
            int index = -1;
            if (sub != FavoritesRow) {
                model.subCategoryList.append(sub);
                // The index is taken before the append and so names the new section. Items with
                // subcategories A, B, A give the rows A, B and the sections 0 and 1, with two
                // items in section 0.
                index = int(model.categoryTemplates.size());
                model.categoryTemplates.append(KTTemplateDataList());
            }
            section = sectionOf.insert(sub, index);
        }
        // An item without a section is still in the download, keyword and completion lists.
        if (*section >= 0)
            model.categoryTemplates[*section].append(item);
        for (const QString &k : item->keywords()) {
            // An unchanged size shows that the keyword was there already, which saves a separate
            // lookup.
            const qsizetype before = keywords.size();
            keywords.insert(k);
            if (keywords.size() == before)
                continue;
            model.searchKeywordList.append(k);
            // An excluded keyword can still be searched for; it is only left out of the filter
            // list.
            if (!m_exclusions.contains(k))
                model.filterKeywordList.append(k);
        }
        // One entry per item, so equal display names appear more than once.
        model.completeCandidateList.append(item->displayName());
    }
    return model;
}
