// The rows an outline shows, as whole-row selection ranges: one range per
// run of shown rows under each parent, top to bottom.
#pragma once

#include <QItemSelection>

class QTreeView;

namespace KTCMShownRowsSelection {

QItemSelection shownRows(const QTreeView &view);
// Selects every shown row (what select-all does), handing the selection
// model whole rows: widened to rows by the selection model, ranges are
// merged with one another pair by pair.
void selectAll(QTreeView &view);

} // namespace KTCMShownRowsSelection
