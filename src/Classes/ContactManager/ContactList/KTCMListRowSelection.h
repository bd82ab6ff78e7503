// Selecting many rows of a contact list at once. The selection model
// compares every range with every other as it merges and reports a change,
// so rows go in as few ranges as they can (one per run of neighbours), and
// a big selection that replaces another big one clears it first.
#pragma once

#include <QItemSelection>

#include <vector>

class KTCMContactListModel;
class QItemSelectionModel;
struct KTCMListNode;

namespace KTCMListRowSelection {

// The rows as whole-row ranges, neighbours joined.
QItemSelection rowRanges(const KTCMContactListModel &model, std::vector<const KTCMListNode *> nodes);
// The rows become the selection (ClearAndSelect).
void selectOnly(QItemSelectionModel &selection, const QItemSelection &rows);

} // namespace KTCMListRowSelection
