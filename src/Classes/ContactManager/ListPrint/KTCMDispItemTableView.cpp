// The displayed-items list of the display-item editor.
#include "KTCMDispItemTableView.h"

#include "KTCMDispItemTableModels.h"

#include "Platform/UI/Pasteboard.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

KTCMDispItemTableView::KTCMDispItemTableView(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A drag within the list reorders it, so moving is the default, not copying.
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
}

QList<int> KTCMDispItemTableView::selectedRows() const
{
    QList<int> rows;
    // A view has no selection model until a model is set.
    if (!selectionModel())
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        if (!rows.contains(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Returns an insertion position from 0 to the row count, where the count means the end. If row 2
// covers y 40 to 59, its center is 49: y 49 gives 2, y 50 gives 3. Empty space gives the end.
int KTCMDispItemTableView::dropRowAt(const QPoint &viewportPoint) const
{
    const QModelIndex at = indexAt(viewportPoint);
    if (!at.isValid())
        return model() ? model()->rowCount() : 0;
    // The lower half of a row drops below it.
    return viewportPoint.y() > visualRect(at).center().y() ? at.row() + 1 : at.row();
}

void KTCMDispItemTableView::keyPressEvent(QKeyEvent *event)
{
    // During a rename these keys belong to the text field. Otherwise they are consumed here, even
    // with no handler set, and the handler may receive an empty list.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && state() != EditingState) {
        if (onDeleteRows)
            onDeleteRows(selectedRows());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void KTCMDispItemTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the data type decides here; whether the items fit is left to onDrop.
    if (vp::Pasteboard::hasType(event->mimeData(), KTCMDispItemPasteboard::type()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCMDispItemTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (vp::Pasteboard::hasType(event->mimeData(), KTCMDispItemPasteboard::type()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCMDispItemTableView::dropEvent(QDropEvent *event)
{
    const int row = dropRowAt(event->position().toPoint());
    // The view changes no rows itself: onDrop makes the edit and its result decides whether the
    // drop is accepted.
    if (onDrop && onDrop(event->mimeData(), row))
        event->acceptProposedAction();
    else
        event->ignore();
    // The base handler, which would reset the drag state, is not called, so it is done here.
    setState(NoState);
}
