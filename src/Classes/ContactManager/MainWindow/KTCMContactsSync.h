// Where the address-book window runs a sync with the desktop's address book
// ("連絡先と同期", selector "Synchro:"): the sync windows' library sets the
// runner once at start-up. Without it the command stays disabled with its
// reason. The first-run wizard fills a new book the same way, without the
// sync wizard, when the quick-start runner is set.
#pragma once

#include <functional>

class KTCMAddressBook;
class QWidget;

namespace KTCMContactsSync {

// Runs one sync of the book with its wizard over the window.
using Runner = std::function<void(KTCMAddressBook *book, QWidget *window)>;
void setRunner(Runner runner);
const Runner &runner();

// Fills the book from the desktop's address book without the sync wizard;
// errors are shown over the window. True when the run ended.
using QuickStartRunner = std::function<bool(KTCMAddressBook *book, QWidget *window)>;
void setQuickStartRunner(QuickStartRunner runner);
const QuickStartRunner &quickStartRunner();

} // namespace KTCMContactsSync
