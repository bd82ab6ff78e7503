// The category tree of the clip-art browser as an item model: the
// favourites entry (a star, no children) and the categories with their
// sub-categories, rows 40 points high, categories and sub-categories on
// their own background colours. The outline view draws no disclosure room
// for the favourites entry.
#pragma once

#include "KTTreeCategoryData.h"

#include <QAbstractItemModel>
#include <QTreeView>

class KTCategoryTreeDataSource : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    explicit KTCategoryTreeDataSource(QObject *parent = nullptr) : QAbstractItemModel(parent) {}
    void setCategoryLists(const KTTreeCategoryList &lists);
    const KTTreeCategoryList &categoryLists() const { return m_categoryLists; }

    // The node at an index: a category or a sub-category (one of them set).
    KTTreeCategoryData *categoryAt(const QModelIndex &index) const;
    KTTreeSubCategoryData *subCategoryAt(const QModelIndex &index) const;
    QModelIndex indexOfCategory(const KTTreeCategoryData *node) const;
    QModelIndex indexOfSubCategory(const KTTreeSubCategoryData *node) const;
    // The category whose sub-categories hold the node (identity).
    KTTreeCategoryData *parentOf(const KTTreeSubCategoryData *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    KTTreeCategoryList m_categoryLists;
};

class KTIBCategoryOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit KTIBCategoryOutlineView(QWidget *parent = nullptr);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
};
