// Why a command of the address-book window cannot run: shown as the tool
// tip of its disabled menu item or toolbar button.
#pragma once

#include <QString>

class QAction;
class QMenu;

namespace KTCMCommandReasons {

// Commands this version does not offer yet (contact-list printing,
// the Contacts sync, the search-rule dialog...): always disabled, with why.
QString unavailableReason(const QString &command);
// Why a command the window offers is disabled right now (no selection, no
// search...); empty when there is nothing useful to say.
QString disabledReason(const QString &command);
// Gives the action the reason while it is disabled and its plain tool tip
// while it is enabled (the shared actions serve every window); a disabled
// command without a reason of its own keeps what its validator set.
void applyReason(QAction *action, const QString &command, bool enabled);
// After the menu's validation: each disabled entry that says nothing of
// its own gets its command's reason (commands the list, the document or
// the application decided on).
void explainDisabledEntries(QMenu *menu);

} // namespace KTCMCommandReasons
