/*
 * Sizes the cells, finds an item by section and position, and redraws a view without losing its
 * selection. setupIndexPathDictionary records each item's place by its pointer, while itemAt goes
 * the other way, from a place to the item, in the sections the caller passes. The table is a
 * snapshot, so it has to be built again when the sections change. The two redraw methods work
 * alike: firstSelected remembers a cell, the view is refreshed, and select restores it.
 */
#include "KTCollectionViewWindowController.h"

QSize KTCollectionViewWindowController::collectionViewItemSize(const QListView *view, float resizeValue)
{
    // Without a view the value stands in for the width, so only the lower bound below applies.
    // With a value of 160 and a viewport 120 wide, the side is 120.
    const int visible = view ? view->viewport()->width() : int(resizeValue);
    const int side = std::max(1, std::min(int(resizeValue), visible));
    return QSize(side, side);
}

std::shared_ptr<KTTemplateData> KTCollectionViewWindowController::itemAt(const QVector<KTTemplateDataList> &sections,
                                                                         const KTIndexPath &path)
{
    if (path.section < 0 || path.section >= sections.size())
        return nullptr;
    const KTTemplateDataList &section = sections.at(path.section);
    if (path.item < 0 || path.item >= section.size())
        return nullptr;
    return section.at(path.item);
}

void KTCollectionViewWindowController::selectedSecondRowFromTableView(QListWidget *table)
{
    if (table && table->count() > 1)
        table->setCurrentRow(1);
}

void KTCollectionViewWindowController::setupIndexPathDictionary(const QVector<KTTemplateDataList> &sections)
{
    // The keys are bare pointers and keep no item alive, so old entries must go before the new
    // ones come in. An item listed twice ends up with its last place.
    m_indexPathDic.clear();
    for (int s = 0; s < sections.size(); ++s)
        for (int i = 0; i < sections.at(s).size(); ++i)
            m_indexPathDic.insert(sections.at(s).at(i).get(), KTIndexPath{s, i});
}

namespace {

// The index is persistent so that it follows its row if the model moves it, and turns invalid if
// the row is removed.
QPersistentModelIndex firstSelected(const QAbstractItemView *view)
{
    const QItemSelectionModel *selection = view->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedIndexes() : QModelIndexList();
    return rows.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(rows.first());
}

void select(QAbstractItemView *view, const QPersistentModelIndex &index)
{
    if (!view->selectionModel())
        return;
    if (index.isValid())
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        view->selectionModel()->clearSelection();
}

} // namespace

void KTCollectionViewWindowController::reloadDataAndSetSelection(QAbstractItemView *view)
{
    if (!view)
        return;
    const QPersistentModelIndex remembered = firstSelected(view);
    view->doItemsLayout();
    view->viewport()->update();
    // With nothing to restore, the selection stays as it is, whereas
    // retentionSelectionAndReloadItem clears it in that case.
    if (remembered.isValid())
        select(view, remembered);
}

void KTCollectionViewWindowController::retentionSelectionAndReloadItem(QAbstractItemView *view, const QModelIndex &index)
{
    if (!view || !view->model() || !index.isValid() || index.model() != view->model())
        return;
    const QPersistentModelIndex remembered = firstSelected(view);
    // The cell asks its model again for what it shows.
    emit view->model()->dataChanged(index, index);
    select(view, remembered);
}
