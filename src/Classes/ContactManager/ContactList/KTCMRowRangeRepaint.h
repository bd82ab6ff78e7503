// The repaint of an outline whose rows' height follows their kind alone
// when the values of a range of rows change, or its selection, and what the
// accessibility layer hears of a change of its selection.
#pragma once

#include <QModelIndex>

class QItemSelection;

class QAbstractItemView;
class QTreeView;

namespace KTCMRowRangeRepaint {

// Repaints the outline's screen for a change of several rows and answers
// true; false for a change of one row, which the outline hears of as usual
// (but while its rows follow a new tree, when many such changes come).
// Qt's own handling places every cell of the range first, a pass over all
// the rows of a big list, although no row's height can change with its
// values. The accessibility layer hears of the range as from Qt. An open
// editor's cell (edited; invalid: none) in the range is handed back in
// editedWithin, for the outline to give the editor its value as for a
// change of that cell alone.
bool repaintForRows(QAbstractItemView &view, const QModelIndex &edited, const QModelIndex &topLeft,
                    const QModelIndex &bottomRight, QModelIndex *editedWithin);
// Whether a change of the selection repaints the outline's whole screen:
// when the selection holds more rows than the screen has lines, or more
// than a few ranges (a search's contacts chosen across many sections). Qt's
// own area places the first and last row of every range, each a walk over
// the rows above it.
bool selectionCoversScreen(const QAbstractItemView &view, const QItemSelection &selection);

// Tells the accessibility layer (when it is on) of the first cell a change
// selected and the first it deselected, as Qt's tree view does. Qt's own
// lists every cell of the selection to find those: a pass over all the
// rows' cells when all of a big list is selected.
void announceSelectionChange(QTreeView &view, const QItemSelection &selected, const QItemSelection &deselected);

} // namespace KTCMRowRangeRepaint
