// The clip-art browser's category tree and thumbnail grid: building them,
// the node chosen and the items it shows, the cell size.
#include "KTIBCategoryGrid.h"

#include "KTCategoryTreeDataSource.h"
#include "KTIBSearch.h"
#include "KTImageBrowserCollectionViewDataSource.h"
#include "KTNewIBWindowController.h"
#include "KTCommon/KTCommonColorUtil.h"
#include "KTThumbnailCollection/KTCollectionViewZoom.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Bundle.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>


// Builds the tree, the grid with its alternative page, and the zoom slider, then connects them.
// The order matters: the cell delegate must exist before applyItemSize() runs, and the tree's
// model must be set before its selection model is connected, since setModel() installs a new
// selection model.
KTIBCategoryGrid::KTIBCategoryGrid(KTNewIBWindowController &window, ImageForItem imageForItem)
    : m_window(window)
{
    m_splitter = new QSplitter(&window);
    m_splitter->setObjectName(QStringLiteral("splitView"));
    m_categoryOutlineView = new KTIBCategoryOutlineView(m_splitter);
    m_categoryOutlineView->setObjectName(QStringLiteral("categoryOutlineView"));
    m_categoryOutlineView->setMinimumWidth(int(kImageBrowserConstrainMinCoordinate));
    m_categoryOutlineView->setMaximumWidth(int(kImageBrowserConstrainMaxCoordinate));
    m_treeDataSource = new KTCategoryTreeDataSource(&window);
    m_categoryOutlineView->setModel(m_treeDataSource);
    m_gridStack = new QStackedWidget(m_splitter);
    m_collectionView = new KTCollectionView(m_gridStack);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setDragEnabled(true);
    m_collectionView->setDragDropMode(QAbstractItemView::DragOnly);
    m_collectionView->setDefaultDropAction(Qt::CopyAction);
    m_collectionViewDataSource = new KTImageBrowserCollectionViewDataSource(&window);
    // The callback is captured by value because the data source goes on using it after the
    // constructor's parameter is gone. It returns the path and reports through the pointer whether
    // that picture is a thumbnail.
    m_collectionViewDataSource->setImageProvider([imageForItem](const std::shared_ptr<KTTemplateData> &item) {
        KTImageBrowserCollectionViewDataSource::CellImage image;
        image.path = imageForItem(item, &image.isThumbnail);
        return image;
    });
    m_collectionView->setModel(m_collectionViewDataSource);
    m_cellDelegate = new KTThumbnailCollectionViewItem(m_collectionView);
    m_collectionView->setItemDelegate(m_cellDelegate);
    QPalette grid = m_collectionView->palette();
    grid.setColor(QPalette::Base, KTCommonColorUtil::stampCollectionViewBackgroundColor());
    m_collectionView->setPalette(grid);
    m_categoryOutlineView->setPalette(grid);
    m_noFavoriteImageView = new QLabel(vp::localizedString(QStringLiteral("KTImageBrowserNoFavorite")), m_gridStack);
    m_noFavoriteImageView->setObjectName(QStringLiteral("noFavoriteImageView"));
    m_noFavoriteImageView->setAlignment(Qt::AlignCenter);
    m_noFavoriteImageView->setWordWrap(true);
    // The first widget added becomes the current page, so the grid is shown until an empty
    // favourites list calls for the label.
    m_gridStack->addWidget(m_collectionView);
    m_gridStack->addWidget(m_noFavoriteImageView);
    // The stretch factors and sizes below go by position: 0 is the tree, 1 the grid.
    m_splitter->addWidget(m_categoryOutlineView);
    m_splitter->addWidget(m_gridStack);
    // The tree keeps its width when the window is resized.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 520});

    m_resizeSlider = new QSlider(Qt::Horizontal, &window);
    m_resizeSlider->setObjectName(QStringLiteral("resizeSlider"));
    m_resizeSlider->setRange(60, 240);
    m_resizeSlider->setValue(120);
    m_resizeSlider->setMaximumWidth(160);
    m_zoom = new KTCollectionViewZoom(m_collectionView, m_resizeSlider, [this](int side) { applyItemSize(side); });
    // At the end of a drag the cells are laid out anew, the selection kept.
    QObject::connect(m_resizeSlider, &QSlider::sliderReleased, &window,
                     [this] { KTCollectionViewWindowController::reloadDataAndSetSelection(m_collectionView); });
    // The slider got its value of 120 before the zoom callback was made, so the first cell size is
    // applied directly.
    applyItemSize(m_resizeSlider->value());
    QObject::connect(m_categoryOutlineView->selectionModel(), &QItemSelectionModel::currentChanged, &window,
                     [this] { categoryTreeDidChangeSelection(); });
}

// Only the width of the computed size is used, as the side of the cell. The new layout is made at
// once so that the cells follow the slider.
void KTIBCategoryGrid::applyItemSize(int side)
{
    m_cellDelegate->setItemSide(KTCollectionViewWindowController::collectionViewItemSize(m_collectionView, float(side)).width());
    m_collectionView->doItemsLayout();
}

const QVector<KTTemplateDataList> &KTIBCategoryGrid::displayList() const
{
    return m_collectionViewDataSource->displayList();
}

// Gives the first selected item when there are several, and null when nothing is selected.
std::shared_ptr<KTTemplateData> KTIBCategoryGrid::selectedItem() const
{
    const QModelIndexList rows = m_collectionView->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return nullptr;
    return m_collectionViewDataSource->itemForRow(rows.first().row());
}

// Forgets the remembered node and empties both the grid and the index path dictionary. The tree
// keeps its rows until showCategoryLists() replaces them; until a node is chosen again,
// restoreCategorySelection() does nothing.
void KTIBCategoryGrid::resetForCatalogue()
{
    m_beforeSelectedCategory.reset();
    m_beforeSelectedSubCategory.reset();
    m_collectionViewDataSource->setDisplayList({});
    m_window.setupIndexPathDictionary({});
}

void KTIBCategoryGrid::showCategoryLists(const KTTreeCategoryList &lists)
{
    m_treeDataSource->setCategoryLists(lists);
    // The model reset leaves the rows collapsed, so they are expanded after each new list.
    m_categoryOutlineView->expandAll();
    // The first category after the favourites.
    if (m_treeDataSource->rowCount() > 1)
        selectTreeIndex(m_treeDataSource->index(1, 0));
    else if (m_treeDataSource->rowCount() > 0)
        selectTreeIndex(m_treeDataSource->index(0, 0));
}

// The grid is refilled only when the current index really changes: selecting the row that is
// already current emits no currentChanged.
void KTIBCategoryGrid::selectTreeIndex(const QModelIndex &index)
{
    m_categoryOutlineView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// Fills the grid for the node now current in the tree and remembers that node for
// restoreCategorySelection(). It runs on user clicks and on selections made by code alike.
void KTIBCategoryGrid::categoryTreeDidChangeSelection()
{
    const QModelIndex current = m_categoryOutlineView->currentIndex();
    if (!current.isValid())
        return;
    KTTreeCategoryData *category = m_treeDataSource->categoryAt(current);
    KTTreeSubCategoryData *sub = category ? nullptr : m_treeDataSource->subCategoryAt(current);
    if (!category && !sub)
        return;
    // An earlier visit to the favourites may have left the label showing and the search field
    // disabled, so both are undone before the new node is looked at.
    m_gridStack->setCurrentWidget(m_collectionView);
    KTIBSearch &search = m_window.search();
    search.imageSearchField()->setEnabled(true);
    search.clearWithoutCancelling();
    m_collectionView->scrollToTop();
    // Both are cleared first so that at most one is set afterwards; restoreCategorySelection()
    // tests the category before the sub-category.
    m_beforeSelectedCategory.reset();
    m_beforeSelectedSubCategory.reset();
    const KTImageBrowserCatalogue &catalogue = m_window.catalogue();
    KTTemplateDataList items;
    if (category) {
        // The tree hands out a raw pointer; the matching shared pointer is looked up in the
        // catalogue so that the remembered node stays alive. If the catalogue no longer holds the
        // node, nothing is remembered.
        for (const auto &node : catalogue.categoryLists())
            if (node.get() == category)
                m_beforeSelectedCategory = node;
        items = catalogue.itemsOfCategory(*category);
    } else {
        for (const auto &node : catalogue.categoryLists())
            for (const auto &s : node->subCategorys)
                if (s.get() == sub)
                    m_beforeSelectedSubCategory = s;
        items = catalogue.itemsOfSubCategory(*sub);
    }
    showItems(items);
    if (category && category->isFavorite()) {
        // Nothing to search among the favourites; an empty list shows the picture.
        search.imageSearchField()->setEnabled(false);
        if (items.isEmpty())
            m_gridStack->setCurrentWidget(m_noFavoriteImageView);
    }
}

void KTIBCategoryGrid::showItems(const KTTemplateDataList &items)
{
    // An empty list becomes no section at all, not one section without items.
    QVector<KTTemplateDataList> sections;
    if (!items.isEmpty())
        sections.append(items);
    showSections(sections);
}

// The data source and the window's dictionary must be given the same sections, because
// reloadItemOfRequest() turns an index path from the window into a row of this grid. The first
// item is selected last, when the rows exist.
void KTIBCategoryGrid::showSections(const QVector<KTTemplateDataList> &sections)
{
    m_collectionViewDataSource->setDisplayList(sections);
    m_window.setupIndexPathDictionary(sections);
    collectionViewFirstItemSelection();
}

void KTIBCategoryGrid::collectionViewFirstItemSelection()
{
    if (m_collectionViewDataSource->rowCount() > 0)
        m_collectionView->setCurrentIndex(m_collectionViewDataSource->index(0));
}

// Selects the remembered node in the tree again. A node that is no longer in the tree gives an
// invalid index, and the selection is then left as it is.
void KTIBCategoryGrid::restoreCategorySelection()
{
    QModelIndex row;
    if (m_beforeSelectedCategory) {
        row = m_treeDataSource->indexOfCategory(m_beforeSelectedCategory.get());
    } else if (m_beforeSelectedSubCategory) {
        row = m_treeDataSource->indexOfSubCategory(m_beforeSelectedSubCategory.get());
        // A sub-category whose category is collapsed has no row of its own.
        if (row.isValid() && !m_categoryOutlineView->isExpanded(row.parent()))
            row = row.parent();
    }
    if (row.isValid())
        selectTreeIndex(row);
}

void KTIBCategoryGrid::reloadItemOfRequest(const KTThumbnailRequest *request)
{
    // Only a cell the grid shows now is drawn anew; the selection stays.
    const int row = m_collectionViewDataSource->rowForIndexPath(m_window.indexPathOf(request));
    if (row >= 0)
        KTCollectionViewWindowController::retentionSelectionAndReloadItem(m_collectionView,
                                                                          m_collectionViewDataSource->index(row, 0));
}
