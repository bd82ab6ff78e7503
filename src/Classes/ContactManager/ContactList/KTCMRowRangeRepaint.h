// The repaint of an outline whose rows' height follows their kind alone
// when the values of a range of rows change, or its selection.
#pragma once

#include <QModelIndex>

class QItemSelection;

class QAbstractItemView;

namespace KTCMRowRangeRepaint {

// Repaints the outline's screen for a change of several rows and answers
// true; false for a change the outline hears of as usual (one row, an open
// editor, the accessibility layer on). Qt's own handling places every cell
// of the range first, a pass over all the rows of a big list, although no
// row's height can change with its values.
bool repaintForRows(QAbstractItemView &view, bool editing, const QModelIndex &topLeft, const QModelIndex &bottomRight);
// Whether a change of the selection repaints the outline's whole screen:
// when the selection holds more rows than the screen has lines. Qt's own
// area places the first and last row of every range, each a walk over the
// rows above it.
bool selectionCoversScreen(const QAbstractItemView &view, const QItemSelection &selection);

} // namespace KTCMRowRangeRepaint
