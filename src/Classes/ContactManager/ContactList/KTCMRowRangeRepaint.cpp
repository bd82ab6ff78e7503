// The repaint of an outline for a change of several rows' values.
#include "KTCMRowRangeRepaint.h"

#include <QAbstractItemView>
#include <QAccessible>

namespace KTCMRowRangeRepaint {

bool repaintForRows(QAbstractItemView &view, bool editing, const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (topLeft.row() == bottomRight.row() || editing || QAccessible::isActive())
        return false;
    view.viewport()->update();
    return true;
}

} // namespace KTCMRowRangeRepaint
