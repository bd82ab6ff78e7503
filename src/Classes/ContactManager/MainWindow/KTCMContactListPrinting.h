// Where the address-book window opens the print preview of its contact
// list: the list-printing library sets the opener once at start-up.
// Without one the window's list-printing commands stay disabled with their
// reason.
#pragma once

#include <functional>

class KTCMAddressBook;
class QWidget;

namespace KTCMContactListPrinting {

using Opener = std::function<void(KTCMAddressBook *book, QWidget *window)>;
void setOpener(Opener opener);
const Opener &opener();

} // namespace KTCMContactListPrinting
