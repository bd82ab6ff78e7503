// The repaint of an outline for a change of several rows' values or of its selection.
#include "KTCMRowRangeRepaint.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelection>

namespace KTCMRowRangeRepaint {

bool repaintForRows(QAbstractItemView &view, const QModelIndex &edited, const QModelIndex &topLeft,
                    const QModelIndex &bottomRight, QModelIndex *editedWithin)
{
    *editedWithin = QModelIndex();
    if (topLeft.row() == bottomRight.row())
        return false;
    view.viewport()->update();
    if (edited.isValid() && edited.parent() == topLeft.parent() && edited.row() >= topLeft.row()
        && edited.row() <= bottomRight.row() && edited.column() >= topLeft.column()
        && edited.column() <= bottomRight.column())
        *editedWithin = edited;
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(&view, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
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
