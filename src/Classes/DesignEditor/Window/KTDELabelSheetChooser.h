// The label-sheet chooser of the design window: the label settings pane's
// "ラベル用紙を選ぶ…" runs the shared template selector on the category
// "ラベル", marked as opened from a design window, and takes the path of the
// chosen label design back instead of opening it.
#pragma once

#include <QString>

#include <optional>

class KTDEAbstractSettingViewController;

namespace KTDELabelSheetChooser {

// Runs the selector modally: the chosen design's path on result 1, nothing
// for any other result (closed, or the blank design asked for).
std::optional<QString> chooseLabelSheet();

// Gives a label settings pane the selector as its template chooser; other
// panes are left alone.
void attach(KTDEAbstractSettingViewController *pane);

} // namespace KTDELabelSheetChooser
