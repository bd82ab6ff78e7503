// The window of an open address book.
#include "Classes/DesignEditor/Window/KTDEContactListSourceWindow.h"

#include "Classes/DesignEditor/Window/KTDEContactListSource.h"

// Finds the window by a cast across to the sibling interface; a null source, or one without it,
// gives null.
QWidget *KTDEContactListSourceWindow::windowOf(const KTDEContactListSource *source)
{
    const auto *windowed = dynamic_cast<const KTDEContactListSourceWindow *>(source);
    return windowed ? windowed->window() : nullptr;
}
