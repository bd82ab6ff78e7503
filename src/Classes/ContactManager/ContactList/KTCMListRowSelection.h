// Selecting many rows of a contact list at once. The selection model
// compares every range with every other as it merges and reports a change,
// so rows go in as few ranges as they can (one per run of neighbours), and
// a big selection that replaces another big one clears it first.
#pragma once

#include <QItemSelection>

#include <functional>
#include <vector>

class KTCMContactListModel;
class QItemSelectionModel;
struct KTCMListNode;

namespace KTCMListRowSelection {

// The rows as whole-row ranges, neighbours joined.
QItemSelection rowRanges(const KTCMContactListModel &model, std::vector<const KTCMListNode *> nodes);
// The rows become the selection (ClearAndSelect).
void selectOnly(QItemSelectionModel &selection, const QItemSelection &rows);
// Runs reorder (rows move among their siblings, none comes or goes) with
// the same rows selected afterwards, in as few ranges as they make then.
// Left to the selection model, a layout change keeps one persistent index
// per selected row and joins them again only within a run of one parent's
// rows in its sort, which interleaves the parents: every row of a
// sectioned list comes back as a range of its own. The selection is no
// choice of the user's and stays what it was, so no one is told of it.
void keepSelectionThroughReorder(QItemSelectionModel &selection, const KTCMContactListModel &model,
                                 const std::function<void()> &reorder);

} // namespace KTCMListRowSelection
