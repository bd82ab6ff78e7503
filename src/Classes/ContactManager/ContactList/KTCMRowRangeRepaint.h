// The repaint of an outline whose rows' height follows their kind alone
// when the values of a range of rows change.
#pragma once

#include <QModelIndex>

class QAbstractItemView;

namespace KTCMRowRangeRepaint {

// Repaints the outline's screen for a change of several rows and answers
// true; false for a change the outline hears of as usual (one row, an open
// editor, the accessibility layer on). Qt's own handling places every cell
// of the range first, a pass over all the rows of a big list, although no
// row's height can change with its values.
bool repaintForRows(QAbstractItemView &view, bool editing, const QModelIndex &topLeft, const QModelIndex &bottomRight);

} // namespace KTCMRowRangeRepaint
