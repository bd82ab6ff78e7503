// How the input panels hand their result to the field being edited in
// another window: inserted at its insertion point (replacing the selection)
// as typed text would be, never as synthetic key presses.
#pragma once

#include <QString>

class QWidget;

namespace KTCMTextInsertion {

// Inserts text into the focused field of window; false when there is none.
bool insertText(QWidget *window, const QString &text);

} // namespace KTCMTextInsertion
