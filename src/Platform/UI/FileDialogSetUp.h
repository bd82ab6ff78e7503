// The one set-up every file panel of the program gets: Qt's own widget
// dialog (the desktop's cannot take accessories or the program's checks),
// and a detail view whose name, size, kind and date columns are wide enough
// for their headers and the values of the folder shown. The widths are set
// when the panel shows and again as each folder's entries arrive; the panel
// grows to hold them, within its screen.
#pragma once

class QFileDialog;

namespace vp {

void prepareFileDialog(QFileDialog &dialog);

// Widens the detail view's columns (never narrows them) and the panel to
// fit; prepareFileDialog calls it at the right times.
void fitFileDialogColumns(QFileDialog &dialog);

} // namespace vp
