// The clip-art browser's category tree (favourites first, every category
// open) beside the thumbnail grid of the node chosen, with the "no
// favourites" note in place of an empty favourites grid, and the size
// slider (and pinch zoom) of the grid's cells. Cells and the tree draw on
// the stamp grid's background.
#pragma once

#include "KTImageBrowserCatalogue.h"
#include "KTTreeCategoryData.h"

#include <QModelIndex>
#include <QVector>

#include <functional>
#include <memory>

class KTCategoryTreeDataSource;
class KTCollectionView;
class KTCollectionViewZoom;
class KTIBCategoryOutlineView;
class KTImageBrowserCollectionViewDataSource;
class KTNewIBWindowController;
class KTThumbnailCollectionViewItem;
class KTThumbnailRequest;
class QLabel;
class QSlider;
class QSplitter;
class QStackedWidget;

class KTIBCategoryGrid {
public:
    // The picture of a cell; isThumbnail when it is the item's own.
    using ImageForItem = std::function<QString(const std::shared_ptr<KTTemplateData> &, bool *isThumbnail)>;
    // The widgets are children of window.
    KTIBCategoryGrid(KTNewIBWindowController &window, ImageForItem imageForItem);

    QSplitter *splitter() const { return m_splitter; }
    KTIBCategoryOutlineView *categoryOutlineView() const { return m_categoryOutlineView; }
    KTCollectionView *collectionView() const { return m_collectionView; }
    KTCollectionViewZoom *zoom() const { return m_zoom; }
    QSlider *resizeSlider() const { return m_resizeSlider; }
    QLabel *noFavoriteImageView() const { return m_noFavoriteImageView; }
    const QVector<KTTemplateDataList> &displayList() const;
    std::shared_ptr<KTTemplateData> selectedItem() const;

    // A new catalogue: the grid empties, no node counts as chosen before.
    void resetForCatalogue();
    // The tree of the catalogue; the first category after the favourites is chosen.
    void showCategoryLists(const KTTreeCategoryList &lists);
    // The grid shows these sections, the first item selected.
    void showSections(const QVector<KTTemplateDataList> &sections);
    // Chooses again the tree node chosen before a search.
    void restoreCategorySelection();
    // A thumbnail arrived: its cell is drawn anew if the grid shows it.
    void reloadItemOfRequest(const KTThumbnailRequest *request);

private:
    void categoryTreeDidChangeSelection();
    void showItems(const KTTemplateDataList &items);
    void collectionViewFirstItemSelection();
    void selectTreeIndex(const QModelIndex &index);
    void applyItemSize(int side);

    KTNewIBWindowController &m_window;
    // The tree node selected last (one of the two is set).
    std::shared_ptr<KTTreeCategoryData> m_beforeSelectedCategory;
    std::shared_ptr<KTTreeSubCategoryData> m_beforeSelectedSubCategory;
    QSplitter *m_splitter;
    KTCategoryTreeDataSource *m_treeDataSource;
    KTImageBrowserCollectionViewDataSource *m_collectionViewDataSource;
    KTIBCategoryOutlineView *m_categoryOutlineView;
    KTCollectionView *m_collectionView;
    KTThumbnailCollectionViewItem *m_cellDelegate;
    KTCollectionViewZoom *m_zoom;
    QStackedWidget *m_gridStack;
    QLabel *m_noFavoriteImageView;
    QSlider *m_resizeSlider;
};
