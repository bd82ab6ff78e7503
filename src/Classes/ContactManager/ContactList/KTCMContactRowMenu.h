// The commands of a contact row's context menu, shared by the full list and
// the detail list beside the card: a new contact, cut, copy, paste, delete,
// select all and the three print states. Each entry is named by its command.
#pragma once

#include <QtGlobal>

#include <functional>

class QMenu;
class QObject;

namespace KTCMContactRowMenu {

struct Commands {
    std::function<void()> cut, copy, paste, remove, selectAll;
    std::function<void(qint64 printStatus)> setPrintStatus;
    bool hasSelection = false;
    bool canPaste = false;
    bool hasContacts = false;
};

// Adds the entries to the menu; their slots live as long as context. The new
// contact is the window's own command, enabled as the window decides.
void addEntries(QMenu &menu, QObject *context, const Commands &commands);

} // namespace KTCMContactRowMenu
