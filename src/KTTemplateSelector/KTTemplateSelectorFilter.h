// The filters of the template list (search text, keyword, photo count) and
// the display list they make from the sections of a category.
#pragma once

#include "KTTemplateSelectorCatalogue.h"

struct KTTemplateSelectorFilterModel {
    QString searchString;
    QString keyword;
    int photoFilter = 0; // 0 all, 1 exactly numberPhotos, 2 one or more, 3 none (numberPhotos, 0)
    int numberPhotos = 0;
};

class KTTemplateSelectorFilterManager {
public:
    KTTemplateDataList filterTemplateList(const KTTemplateDataList &items) const;
    bool isMatchPhotoTemplateFilter(const KTTemplateData &item) const;
    bool isMatchKeywordOrSearchString(const KTTemplateData &item) const;
    bool isMatchKeyword(const KTTemplateData &item) const;
    bool isMatchSearchString(const KTTemplateData &item) const;

    void setSearchString(const QString &text) { m_filterModel.searchString = text; }
    void setFilterKeyword(const QString &keyword) { m_filterModel.keyword = keyword; }
    void setPhotoFilter(int kind) { m_filterModel.photoFilter = kind; }
    void setNumberPhotos(int count) { m_filterModel.numberPhotos = count; }
    void clearSearchString() { m_filterModel.searchString.clear(); }
    void clearFilter();
    const KTTemplateSelectorFilterModel &filterModel() const { return m_filterModel; }

private:
    KTTemplateSelectorFilterModel m_filterModel;
};

struct KTTemplateSelectorDataListModel {
    KTTemplateSections selectedCategoryList;
    KTTemplateSections displayList;
};

class KTTemplateSelectorDataListManager {
public:
    // The display list: the favourites of every section, or the filtered
    // sections; empty sections dropped.
    void updateDisplayList(bool favoritesOnly);
    KTTemplateSelectorFilterManager &filterManager() { return m_filterManager; }
    KTTemplateSelectorDataListModel &dataListModel() { return m_dataListModel; }

private:
    KTTemplateSelectorFilterManager m_filterManager;
    KTTemplateSelectorDataListModel m_dataListModel;
};

// Photo counts offered by the photo filter's sub-menu: the non-zero values
// of the sections, once each, sorted as text ignoring case (10 before 2).
QStringList KTPhotoFilterCounts(const KTTemplateSections &sections);
