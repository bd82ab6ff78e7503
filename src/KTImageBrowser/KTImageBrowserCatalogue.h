// The clip-art catalogue "image.csv": where it lives (the content server,
// the downloaded copy, the application's own copy), its rows as catalogue
// items, the category tree built from them, the distinct titles and
// keywords the search completes from, and the look-up by catalogue id.
//
// A row's id becomes part of local paths: the item rules of
// KTTemplateData accept only ids, versions and file names that are single
// safe path components, so a hostile row is skipped (and logged).
#pragma once

#include "KTTreeCategoryData.h"
#include "KTThumbnailCollection/KTTemplateData.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>

namespace KTImageBrowserCommonUtil {
// "<common folder>/image", or empty without a common folder: the folder
// under which the clip-art items keep their cache and local files.
QString commonImageBrowserDestination();
// <Application Support>/<common folder>/image/image.csv
QString downloadedCataloguePath();
// The application's own copy, or empty when it ships none.
QString applicationCataloguePath();
// The catalogue on the content server; empty while no server is set (offline).
QUrl catalogueURL();
} // namespace KTImageBrowserCommonUtil

class KTImageBrowserCatalogue {
public:
    // Where the rows came from.
    enum class Source { None, Downloaded, Local, Application };

    // The rows of the file that answers first: the fresh download when
    // downloaded is true, else the copy an earlier run downloaded, else the
    // application's. A file that gives no item gives way to the next.
    static KTImageBrowserCatalogue load(bool downloaded);
    // Items and tree from rows of strings (the CR of CRLF files is dropped);
    // favorites are the ids marked as favourites.
    static KTImageBrowserCatalogue fromRows(QList<QStringList> rows, const QSet<QString> &favorites);

    bool isEmpty() const { return m_allList.isEmpty(); }
    Source source() const { return m_source; }
    const KTTemplateDataList &allList() const { return m_allList; }
    // The favourites entry first, then the categories in catalogue order.
    const KTTreeCategoryList &categoryLists() const { return m_categoryLists; }
    const QStringList &thumbnailNameAry() const { return m_thumbnailNameAry; }
    const QStringList &keywordsAry() const { return m_keywordsAry; }
    std::shared_ptr<KTTemplateData> itemWithUniqueId(const QString &uniqueId) const;

    // The items a tree node lists, in catalogue order (favourites: the
    // items marked now).
    KTTemplateDataList itemsOfCategory(const KTTreeCategoryData &node) const;
    KTTemplateDataList itemsOfSubCategory(const KTTreeSubCategoryData &node) const;
    // Items whose title or one of whose keywords begins with the text,
    // ignoring case, each once, in catalogue order; every item for no text.
    KTTemplateDataList itemsMatching(const QString &text) const;

private:
    KTTemplateDataList m_allList;
    KTTreeCategoryList m_categoryLists;
    QStringList m_thumbnailNameAry, m_keywordsAry;
    QHash<QString, std::shared_ptr<KTTemplateData>> m_byUniqueId;
    Source m_source = Source::None;
};
