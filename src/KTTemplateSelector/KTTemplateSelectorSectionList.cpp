// The template selector's subcategory table and thumbnail list: building
// them, keeping the row and the scrolled section in step, the favourites
// row and the cell size.
#include "KTTemplateSelectorSectionList.h"

#include "KTTemplateSelectorDataSource.h"
#include "KTTemplateSelectorStrings.h"
#include "KTThumbnailCollection/KTCollectionViewWindowController.h"
#include "KTThumbnailCollection/KTCollectionViewZoom.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
// Builds the two panes of the selector and keeps the subcategory table and the sectioned thumbnail
// list pointing at the same place. Table row 0 is the favourites row and row n stands for section
// n - 1 of the display list, a mapping that the row, scroll and filter code shares. A row change
// rebuilds the list if needed and scrolls to the section, while a scroll by the user moves the
// row. Two flags, m_updatingSubCategories and m_scrollingToSection, stop each direction from
// setting off the other, and m_beforeSelectedRow remembers the row last handled.
const QString FavoritesRow = QStringLiteral("お気に入り");

// The subcategory rows: as tall as their font and icon need, with room
// above and below, so that neighbouring rows' texts do not touch.
class SubCategoryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the tallest of the base hint, the font and the icon and adds the padding on both
    // sides. A hint of 18 with a font of 17 and an icon of 16 gives 18 + 2 * 4 = 26.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        static constexpr int padding = 4;
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Without a widget there is no style to ask, so 16 pixels stand in for the icon.
        const int icon = option.widget ? option.widget->style()->pixelMetric(QStyle::PM_SmallIconSize) : 16;
        size.setHeight(std::max({size.height(), option.fontMetrics.height(), icon}) + 2 * padding);
        return size;
    }
};
} // namespace

// The widgets belong to their Qt parents, so this class holds plain pointers and deletes none of
// them.
KTTemplateSelectorSectionList::KTTemplateSelectorSectionList(KTCollectionViewWindowController &window,
                                                             KTTemplateSelectorDataListManager &lists,
                                                             QLineEdit *searchTextField, Hooks hooks)
    : m_window(window), m_lists(lists), m_searchTextField(searchTextField), m_hooks(std::move(hooks))
{
    m_splitter = new QSplitter(&window);
    m_subCategoryTableView = new QListWidget(m_splitter);
    m_subCategoryTableView->setObjectName(QStringLiteral("subCategoryTableView"));
    m_subCategoryTableView->setMinimumWidth(int(kTemplateSelectorConstrainMinCoordinate));
    m_subCategoryTableView->setMaximumWidth(int(kTemplateSelectorConstrainMaxCoordinate));
    m_subCategoryTableView->setItemDelegate(new SubCategoryRowDelegate(m_subCategoryTableView));
    m_listStack = new QStackedWidget(m_splitter);
    m_collectionView = new KTCollectionView(m_listStack);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_templateSelecterDataSource = new KTTemplateSelectorDataSource(&window);
    m_templateSelecterDataSource->setImageProvider([this](const std::shared_ptr<KTTemplateData> &item) {
        KTTemplateSelectorDataSource::CellImage image;
        // One call of the hook yields both values: the path is returned and the flag is written
        // through the pointer.
        image.path = m_hooks.imageForItem(item, &image.showsFavoriteButton);
        return image;
    });
    m_collectionView->setModel(m_templateSelecterDataSource);
    m_cellDelegate = new KTThumbnailCollectionViewItem(m_collectionView);
    m_collectionView->setItemDelegate(m_cellDelegate);
    m_nonFavoriteImage = new QLabel(KTTemplateSelectorStrings::text("KTTemplateSelectorNoFavorite"), m_listStack);
    m_nonFavoriteImage->setObjectName(QStringLiteral("nonFavoriteImage"));
    m_nonFavoriteImage->setAlignment(Qt::AlignCenter);
    m_nonFavoriteImage->setWordWrap(true);
    m_listStack->addWidget(m_collectionView);
    m_listStack->addWidget(m_nonFavoriteImage);
    m_splitter->addWidget(m_subCategoryTableView);
    m_splitter->addWidget(m_listStack);
    // Extra width goes to the thumbnail side; the table stays within its own minimum and maximum.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({160, 640});

    m_sizeSlider = new QSlider(Qt::Horizontal, &window);
    m_sizeSlider->setObjectName(QStringLiteral("sizeSlider"));
    m_sizeSlider->setRange(100, 300);
    // Set before any slot is connected, so the starting value causes no layout here; applyItemSize
    // at the end does the first one.
    m_sizeSlider->setValue(int(m_resizeValue));
    m_sizeSlider->setMaximumWidth(160);

    // The slider and a pinch on the list zoom it around the middle cell.
    new KTCollectionViewZoom(m_collectionView, m_sizeSlider, [this](int value) { sizeSliderAction(value); });
    // At the end of a drag the cells are laid out anew, the selection kept.
    QObject::connect(m_sizeSlider, &QSlider::sliderReleased, &window,
                     [this] { KTCollectionViewWindowController::reloadDataAndSetSelection(m_collectionView); });
    QObject::connect(m_subCategoryTableView, &QListWidget::currentRowChanged, &window, [this] { didSelectSubCategory(); });
    watchSelection();
    // A model reset is the moment to look again for a changed selection model.
    QObject::connect(m_templateSelecterDataSource, &QAbstractItemModel::modelReset, &window, [this] { watchSelection(); });
    QObject::connect(m_collectionView->verticalScrollBar(), &QScrollBar::valueChanged, &window, [this] { boundsDidChange(); });
    applyItemSize();
}

void KTTemplateSelectorSectionList::watchSelection()
{
    // Once per selection model: the view may bring a new one with a new model.
    QItemSelectionModel *selection = m_collectionView->selectionModel();
    // Connecting the same selection model twice would run the hook twice for each change.
    if (!selection || selection == m_watchedSelection)
        return;
    // The QPointer turns null when the selection model is deleted, so a new one at the same
    // address is not mistaken for the old one.
    m_watchedSelection = selection;
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &m_window, [this] { m_hooks.selectionChanged(); });
}

// Returns null when nothing is selected. It relies on the constructor having set the model, since
// the selection model is used unchecked.
std::shared_ptr<KTTemplateData> KTTemplateSelectorSectionList::selectedItem() const
{
    const QModelIndexList rows = m_collectionView->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return nullptr;
    return m_templateSelecterDataSource->itemForRow(rows.first().row());
}

// Feeds the index path dictionary and the data source from the same display list. They must change
// together, because reloadItemOfRequest finds a path in the first and looks up its row in the
// second.
void KTTemplateSelectorSectionList::showSections()
{
    const auto &display = m_lists.dataListModel().displayList;
    m_window.setupIndexPathDictionary(display);
    m_templateSelecterDataSource->setSections(display);
}

// The names must come in the order of the sections, since a row is turned into a section by
// subtracting one.
void KTTemplateSelectorSectionList::setupSubCategories(const QStringList &subCategories)
{
    // Clearing and filling the table can change its current row; the flag makes
    // didSelectSubCategory ignore that.
    m_updatingSubCategories = true;
    m_subCategoryTableView->clear();
    m_subCategoryTableView->addItem(FavoritesRow);
    m_subCategoryTableView->item(0)->setIcon(QIcon(KTThumbnailCollectionCommonUtil::favoriteImagePath()));
    m_subCategoryTableView->addItems(subCategories);
    m_updatingSubCategories = false;
    // The sections must be in the model before a row is chosen, because didSelectSubCategory looks
    // up the section's first item there. The index paths are already set up by the caller, so
    // showSections is not needed.
    m_templateSelecterDataSource->setSections(m_lists.dataListModel().displayList);
    KTCollectionViewWindowController::selectedSecondRowFromTableView(m_subCategoryTableView);
}

// Rebuilds the list first and the table second, as updateSubCategory reads the display list that
// updateTemplateNotFavorite has just refreshed.
void KTTemplateSelectorSectionList::didUpdateFilter()
{
    updateTemplateNotFavorite();
    updateSubCategory();
    showTemplateList(true);
    if (!m_lists.dataListModel().displayList.isEmpty()) {
        m_updatingSubCategories = true;
        // Row 1 is the first section. The flag keeps didSelectSubCategory out, so the remembered
        // row and the selected item have to be set by hand here.
        m_subCategoryTableView->setCurrentRow(1);
        m_beforeSelectedRow = 1;
        m_updatingSubCategories = false;
        selectFirstItem();
    } else {
        m_subCategoryTableView->clearSelection();
        m_subCategoryTableView->setCurrentRow(-1);
        // With -1 remembered, the next row the user picks counts as a change and makes
        // didSelectSubCategory rebuild the display list.
        m_beforeSelectedRow = -1;
    }
    // Selecting the first item only has to make its cell visible; this also brings the header
    // above it into view.
    m_collectionView->scrollToTop();
    // Called directly because a model reset drops the selection without a selectionChanged signal.
    m_hooks.selectionChanged();
}

void KTTemplateSelectorSectionList::updateTemplateNotFavorite()
{
    m_lists.updateDisplayList(false);
    showSections();
}

// Lists each subcategory once, in section order. If the filters leave only sections A and C, the
// rows are favourites, A, C, and C is row 2 for section 1.
void KTTemplateSelectorSectionList::updateSubCategory()
{
    const auto &model = m_lists.dataListModel();
    // When the filters leave nothing, the rows come from the whole category, so the table does not
    // shrink to the favourites row alone.
    const KTTemplateSections &from = model.displayList.isEmpty() ? model.selectedCategoryList : model.displayList;
    QStringList rows{FavoritesRow};
    for (const auto &section : from)
        if (!section.isEmpty() && !rows.contains(section.first()->subCategory()))
            rows.append(section.first()->subCategory());
    m_updatingSubCategories = true;
    m_subCategoryTableView->clear();
    m_subCategoryTableView->addItems(rows);
    m_subCategoryTableView->item(0)->setIcon(QIcon(KTThumbnailCollectionCommonUtil::favoriteImagePath()));
    m_updatingSubCategories = false;
}

void KTTemplateSelectorSectionList::showTemplateList(bool shown)
{
    m_listStack->setCurrentWidget(shown ? static_cast<QWidget *>(m_collectionView) : m_nonFavoriteImage);
}

void KTTemplateSelectorSectionList::selectFirstItem()
{
    // The first item is not model row 0, as a header row precedes it; a negative result means the
    // list has no item to select.
    const int row = m_templateSelecterDataSource->rowForIndexPath(KTIndexPath{0, 0});
    if (row >= 0)
        m_collectionView->setCurrentIndex(m_templateSelecterDataSource->index(row));
}

// Handles a row chosen in the table: the favourites row swaps in another list, while the other
// rows scroll within the sectioned list.
void KTTemplateSelectorSectionList::didSelectSubCategory()
{
    if (m_updatingSubCategories)
        return;
    const int row = m_subCategoryTableView->currentRow();
    const int previous = m_beforeSelectedRow;
    // The same row again changes nothing unless there is search text, in which case it is worked
    // through once more.
    if (row == previous && m_searchTextField->text().isEmpty())
        return;
    // Remembered before the early return below, so that losing the current row is recorded too.
    m_beforeSelectedRow = row;
    showTemplateList(true);
    if (row < 0)
        return;
    m_searchTextField->setEnabled(true);
    auto &model = m_lists.dataListModel();
    if (row == 0) {
        m_lists.updateDisplayList(true);
        // The search field is off while the favourites are shown and comes on again with the next
        // other row.
        m_searchTextField->setEnabled(false);
        showSections();
        m_collectionView->scrollToTop();
        if (model.displayList.isEmpty())
            showTemplateList(false);
        else
            selectFirstItem();
        // Reported even for an empty favourites list, where no cell gets selected to report it.
        m_hooks.selectionChanged();
        return;
    }
    // Coming from the favourites (0) or from no row (-1), the list does not hold the sections this
    // row needs. Between two ordinary rows it already does, and scrolling is enough.
    if (previous <= 0) {
        m_lists.updateDisplayList(false);
        showSections();
    }
    // Row 3, for example, asks for item 0 of section 2.
    const int item = m_templateSelecterDataSource->rowForIndexPath(KTIndexPath{row - 1, 0});
    // Selecting the section's first cell scrolls it into view; that scroll
    // is the program's own and must not choose a section in the sidebar.
    m_scrollingToSection = true;
    if (item >= 0)
        m_collectionView->setCurrentIndex(m_templateSelecterDataSource->index(item));
    m_scrollingToSection = false;
    // Making the first cell current scrolls just far enough to show it; this then puts the
    // section's header at the top.
    scrollSelectedSection();
    m_hooks.selectionChanged();
}

// Rows 0 and -1 both map to section 0, so the subtraction never yields a negative section.
void KTTemplateSelectorSectionList::scrollSelectedSection()
{
    const int row = m_subCategoryTableView->currentRow();
    const int section = std::max(0, row - 1);
    const int item = m_templateSelecterDataSource->rowForIndexPath(KTIndexPath{section, 0});
    if (item < 0)
        return;
    // The scroll bar signals from within scrollTo, so the flag has to cover the whole call.
    m_scrollingToSection = true;
    // The header row sits just before the section's first item.
    m_collectionView->scrollTo(m_templateSelecterDataSource->index(item - 1), QAbstractItemView::PositionAtTop);
    m_scrollingToSection = false;
}

// Moves the table row to the section at the top of the list after a scroll by the user. With the
// favourites row or no row current, scrolling leaves the table alone.
void KTTemplateSelectorSectionList::boundsDidChange()
{
    if (m_scrollingToSection || m_updatingSubCategories)
        return;
    const int current = m_subCategoryTableView->currentRow();
    if (current <= 0)
        return;
    const auto &display = m_lists.dataListModel().displayList;
    if (display.isEmpty())
        return;
    // Kept as the answer when the bar is at its end: a short last section can never reach the top,
    // so probing there would name an earlier one. With 5 sections this is 4, hence row 5.
    int section = int(display.size()) - 1;
    QScrollBar *bar = m_collectionView->verticalScrollBar();
    if (bar->value() < bar->maximum()) {
        // Probes just inside the spacing at the top left corner, then a little further in if that
        // point hits a gap. If both miss, the row stays as it is.
        const QModelIndex top = m_collectionView->indexAt(QPoint(m_collectionView->spacing() + 2, m_collectionView->spacing() + 2));
        const QModelIndex at = top.isValid() ? top : m_collectionView->indexAt(QPoint(20, 20));
        if (!at.isValid())
            return;
        section = m_templateSelecterDataSource->indexPathForRow(at.row()).section;
    }
    if (section + 1 != current) {
        // Without the flag this row change would run didSelectSubCategory, which would select a
        // cell and pull the list to the section's start in the middle of the user's scroll.
        m_updatingSubCategories = true;
        m_subCategoryTableView->setCurrentRow(section + 1);
        m_beforeSelectedRow = section + 1;
        m_updatingSubCategories = false;
    }
}

void KTTemplateSelectorSectionList::sizeSliderAction(int value)
{
    // An unchanged size skips the full layout below.
    if (value == int(m_resizeValue))
        return;
    m_resizeValue = value;
    applyItemSize();
}

void KTTemplateSelectorSectionList::applyItemSize()
{
    const QSize size = KTCollectionViewWindowController::collectionViewItemSize(m_collectionView, float(m_resizeValue));
    // The delegate needs the new side before doItemsLayout, which asks it for the cell sizes.
    m_cellDelegate->setItemSide(size.width());
    const QModelIndex current = m_collectionView->currentIndex();
    m_collectionView->doItemsLayout();
    // New cell sizes move the rows, so the current cell is brought back to the middle.
    if (current.isValid())
        m_collectionView->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

// A request whose item the list does not show gives a negative row and is ignored.
void KTTemplateSelectorSectionList::reloadItemOfRequest(const KTThumbnailRequest *request)
{
    const int row = m_templateSelecterDataSource->rowForIndexPath(m_window.indexPathOf(request));
    if (row >= 0)
        KTCollectionViewWindowController::retentionSelectionAndReloadItem(m_collectionView,
                                                                          m_templateSelecterDataSource->index(row));
}
