/*
 * Presents a two-level list of categories and sub-categories to Qt's item views, and sets up the
 * tree view that shows it. An index holds no node pointer: its internal id tells the level and,
 * for a sub-category, the category it belongs to. index(), parent() and the two index look-ups
 * must therefore use the same encoding, which categoryAt() and subCategoryAt() decode. Nodes are
 * matched by address, so a node from an earlier list is not found after setCategoryLists().
 */
#include "KTCategoryTreeDataSource.h"

#include "KTCommon/KTCommonColorUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"

#include <QIcon>
#include <QSize>

// Top-level rows carry id 0; a sub-category row carries its category's row + 1.

void KTCategoryTreeDataSource::setCategoryLists(const KTTreeCategoryList &lists)
{
    beginResetModel();
    m_categoryLists = lists;
    endResetModel();
}

KTTreeCategoryData *KTCategoryTreeDataSource::categoryAt(const QModelIndex &index) const
{
    // The id test keeps a sub-category row from being taken for the category with the same row
    // number.
    if (!index.isValid() || index.internalId() != 0 || index.row() >= m_categoryLists.size())
        return nullptr;
    return m_categoryLists.at(index.row()).get();
}

KTTreeSubCategoryData *KTCategoryTreeDataSource::subCategoryAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    // Id 3 means the category at row 2; the id is one higher so that 0 stays free for the top
    // level.
    const qsizetype category = qsizetype(index.internalId()) - 1;
    if (category >= m_categoryLists.size())
        return nullptr;
    const auto &subs = m_categoryLists.at(category)->subCategorys;
    return index.row() < subs.size() ? subs.at(index.row()).get() : nullptr;
}

QModelIndex KTCategoryTreeDataSource::indexOfCategory(const KTTreeCategoryData *node) const
{
    for (int i = 0; i < m_categoryLists.size(); ++i)
        if (m_categoryLists.at(i).get() == node)
            return createIndex(i, 0, quintptr(0));
    return {};
}

QModelIndex KTCategoryTreeDataSource::indexOfSubCategory(const KTTreeSubCategoryData *node) const
{
    for (int i = 0; i < m_categoryLists.size(); ++i) {
        const auto &subs = m_categoryLists.at(i)->subCategorys;
        for (int j = 0; j < subs.size(); ++j)
            if (subs.at(j).get() == node)
                return createIndex(j, 0, quintptr(i + 1));
    }
    return {};
}

KTTreeCategoryData *KTCategoryTreeDataSource::parentOf(const KTTreeSubCategoryData *node) const
{
    const QModelIndex sub = indexOfSubCategory(node);
    // The id of the index found already names the category, so no second search is needed.
    return sub.isValid() ? m_categoryLists.at(qsizetype(sub.internalId()) - 1).get() : nullptr;
}

QModelIndex KTCategoryTreeDataSource::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_categoryLists.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    // A sub-category as parent gives null here, which limits the tree to two levels.
    const KTTreeCategoryData *category = categoryAt(parent);
    if (!category || row >= category->subCategorys.size())
        return {};
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex KTCategoryTreeDataSource::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // A child with id 3 has its parent at row 2, and the parent's own id is 0 like that of any
    // top-level row.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int KTCategoryTreeDataSource::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_categoryLists.size());
    const KTTreeCategoryData *category = categoryAt(parent);
    return category ? int(category->subCategorys.size()) : 0;
}

int KTCategoryTreeDataSource::columnCount(const QModelIndex &) const { return 1; }

bool KTCategoryTreeDataSource::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return !m_categoryLists.isEmpty();
    const KTTreeCategoryData *category = categoryAt(parent);
    // The favourites entry answers false whatever its sub-category list holds, so the view offers
    // no expansion for it.
    return category && !category->isFavorite() && !category->subCategorys.isEmpty();
}

QVariant KTCategoryTreeDataSource::data(const QModelIndex &index, int role) const
{
    const KTTreeCategoryData *category = categoryAt(index);
    // At most one of the two pointers is set, and after the check below exactly one is; the cases
    // rely on this when they use sub without testing it.
    const KTTreeSubCategoryData *sub = category ? nullptr : subCategoryAt(index);
    if (!category && !sub)
        return {};
    const bool favorite = category && category->isFavorite();
    switch (role) {
    case Qt::DisplayRole:
        return category ? category->category : sub->subCategory;
    case Qt::DecorationRole:
        return favorite ? QVariant(QIcon(KTThumbnailCollectionCommonUtil::favoriteImagePath())) : QVariant();
    case Qt::BackgroundRole:
        // The favourites entry shares the sub-category background although it is a top-level row.
        return category && !favorite ? KTCommonColorUtil::stampCategoryBackgroundColor()
                                     : KTCommonColorUtil::stampSubCategoryBackgroundColor();
    case Qt::SizeHintRole:
        return QSize(-1, kRowHeight);
    default:
        return {};
    }
}

KTIBCategoryOutlineView::KTIBCategoryOutlineView(QWidget *parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    // The view may then measure one row for all, which holds because the model gives each row the
    // height kRowHeight.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The favourites entry is recognised here by position, the first top-level row, whereas the model
// asks isFavorite(); the list must keep that entry first.
void KTIBCategoryOutlineView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // The favourites entry has no disclosure triangle.
    if (!index.parent().isValid() && index.row() == 0)
        return;
    QTreeView::drawBranches(painter, rect, index);
}
