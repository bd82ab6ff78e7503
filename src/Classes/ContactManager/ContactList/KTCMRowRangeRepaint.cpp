// The repaint of an outline for a change of several rows' values or of its selection.
#include "KTCMRowRangeRepaint.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelection>

namespace KTCMRowRangeRepaint {

bool repaintForRows(QAbstractItemView &view, bool editing, const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (topLeft.row() == bottomRight.row() || editing || QAccessible::isActive())
        return false;
    view.viewport()->update();
    return true;
}

bool selectionCoversScreen(const QAbstractItemView &view, const QItemSelection &selection)
{
    qsizetype rows = 0;
    for (const QItemSelectionRange &range : selection)
        rows += range.height();
    return rows > view.viewport()->height();
}

} // namespace KTCMRowRangeRepaint
