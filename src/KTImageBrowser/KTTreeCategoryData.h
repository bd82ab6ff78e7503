// The nodes of the clip-art category tree: a category with its
// sub-categories in catalogue order, the favourites entry being a category
// without children. Nodes are known by identity.
#pragma once

#include <QString>
#include <QVector>

#include <memory>

inline const QString KTImageBrowserFavoriteCategoryName = QStringLiteral("お気に入り");

struct KTTreeSubCategoryData {
    KTTreeSubCategoryData(const QString &category, const QString &sub) : parentCategory(category), subCategory(sub) {}
    QString parentCategory;
    QString subCategory; // may be empty
};

struct KTTreeCategoryData {
    explicit KTTreeCategoryData(const QString &name) : category(name) {}
    bool isFavorite() const { return category == KTImageBrowserFavoriteCategoryName; }
    QString category;
    QVector<std::shared_ptr<KTTreeSubCategoryData>> subCategorys;
};

using KTTreeCategoryList = QVector<std::shared_ptr<KTTreeCategoryData>>;
