/*
 * Narrows the sections of a category down to what the list shows. An item stays when it passes the
 * photo test and also the text test, where a search match or a keyword match is enough.
 * updateDisplayList applies this section by section to selectedCategoryList and stores the outcome
 * in displayList, so the filters have to be set before it is called. The photo filter and the
 * offered photo counts read an item's value through the same helper, so they agree on it.
 */
#include "KTTemplateSelectorFilter.h"

#include <QCollator>

namespace {

// The start of the text compared ignoring case over the prefix's length.
bool beginsWith(const QString &text, const QString &prefix)
{
    return text.size() >= prefix.size() && text.startsWith(prefix, Qt::CaseInsensitive);
}

std::optional<int> photoValue(const KTTemplateData &item)
{
    // A missing attribute stays distinct from 0. Text such as " 2 " gives 2, while text that is no
    // number gives 0 and so counts as no photo.
    const QVariant v = item.attributes().value(QLatin1String(KTTemplateDataPhotoTemplateKey));
    if (!v.isValid())
        return std::nullopt;
    return v.toString().trimmed().toInt();
}

} // namespace

// numberPhotos may keep its old value, because kind 0 passes every item without reading it.
void KTTemplateSelectorFilterManager::clearFilter()
{
    m_filterModel.searchString.clear();
    m_filterModel.keyword.clear();
    m_filterModel.photoFilter = 0;
}

bool KTTemplateSelectorFilterManager::isMatchPhotoTemplateFilter(const KTTemplateData &item) const
{
    if (m_filterModel.photoFilter == 0)
        return true;
    const auto value = photoValue(item);
    // An item without the attribute fails every kind but 0, even the one for no photos.
    if (!value)
        return false;
    switch (m_filterModel.photoFilter) {
    case 1:
    case 3:
        // Kind 3 relies on numberPhotos having been set to 0 along with it.
        return *value == m_filterModel.numberPhotos;
    case 2:
        return *value > 0;
    default:
        return true;
    }
}

// An empty search text is the start of any name and would match everything, so the caller checks
// for that first. Keywords are compared by their start too, ignoring case.
bool KTTemplateSelectorFilterManager::isMatchSearchString(const KTTemplateData &item) const
{
    const QString &s = m_filterModel.searchString;
    if (beginsWith(item.displayName(), s))
        return true;
    for (const QString &k : item.keywords())
        if (beginsWith(k, s))
            return true;
    return false;
}

bool KTTemplateSelectorFilterManager::isMatchKeyword(const KTTemplateData &item) const
{
    // Unlike the search, this needs the whole keyword.
    return item.keywords().contains(m_filterModel.keyword);
}

bool KTTemplateSelectorFilterManager::isMatchKeywordOrSearchString(const KTTemplateData &item) const
{
    const bool hasKeyword = !m_filterModel.keyword.isEmpty();
    const bool hasSearch = !m_filterModel.searchString.isEmpty();
    if (!hasKeyword && !hasSearch)
        return true;
    // With both set, the search "bir" and the keyword "cat" keep an item that meets just one of
    // them.
    if (hasSearch && isMatchSearchString(item))
        return true;
    return hasKeyword && isMatchKeyword(item);
}

KTTemplateDataList KTTemplateSelectorFilterManager::filterTemplateList(const KTTemplateDataList &items) const
{
    KTTemplateDataList kept;
    for (const auto &item : items)
        if (isMatchPhotoTemplateFilter(*item) && isMatchKeywordOrSearchString(*item))
            kept.append(item);
    return kept;
}

void KTTemplateSelectorDataListManager::updateDisplayList(bool favoritesOnly)
{
    KTTemplateSections display;
    for (const KTTemplateDataList &section : m_dataListModel.selectedCategoryList) {
        KTTemplateDataList kept;
        // The favourites view leaves the search, keyword and photo filters out of account.
        if (favoritesOnly) {
            for (const auto &item : section)
                if (item->isFavorite())
                    kept.append(item);
        } else {
            kept = m_filterManager.filterTemplateList(section);
        }
        if (!kept.isEmpty())
            display.append(kept);
    }
    m_dataListModel.displayList = display;
}

QStringList KTPhotoFilterCounts(const KTTemplateSections &sections)
{
    QStringList values;
    QSet<QString> seen;
    // Items without a value and items with 0 are passed over, so values 3, 0, 10, 3, 2 give "10",
    // "2", "3".
    for (const auto &section : sections)
        for (const auto &item : section)
            if (const auto v = photoValue(*item); v && *v != 0) {
                const QString text = QString::number(*v);
                if (!seen.contains(text)) {
                    seen.insert(text);
                    values.append(text);
                }
            }
    std::sort(values.begin(), values.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return values;
}
