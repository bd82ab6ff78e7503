// How the input panels hand their result to the field being edited in
// another window: inserted at its insertion point (replacing the selection)
// as typed text would be, never as synthetic key presses.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace KTCMTextInsertion {

// Inserts text into the focused field of window; false when there is none.
bool insertText(QWidget *window, const QString &text);
// True while a text field has the keyboard (the panels' commands need one).
bool isEditingText();
// Makes the application answer command by showing the panel made by panel(),
// with the window being edited as the one its text goes to; enabled while a
// text field is edited. Installing a command again does nothing.
void installPanelCommand(const QString &command, const std::function<QWidget *(QWidget *editedWindow)> &panel);

} // namespace KTCMTextInsertion
