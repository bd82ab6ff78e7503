// Where the address-book window opens the print preview of its contact
// list and the display-item sheet of its list's columns: the list-printing
// library sets both once at start-up. Without them the window's commands
// stay disabled with their reason.
#pragma once

#include <functional>

class KTCMAddressBook;
class QWidget;

namespace KTCMContactListPrinting {

using Opener = std::function<void(KTCMAddressBook *book, QWidget *window)>;
void setOpener(Opener opener);
const Opener &opener();

// Runs the display-item sheet of a view type (0..5) of the book's list;
// true when the user saved new columns.
using DisplayItemsEditor = std::function<bool(KTCMAddressBook *book, QWidget *window, int viewType)>;
void setDisplayItemsEditor(DisplayItemsEditor editor);
const DisplayItemsEditor &displayItemsEditor();

// The fax option of a window's list: fax columns show beside their phone
// columns (on until the display-item sheet turns it off; not stored).
bool isDisplaysFaxWithPhone(const QWidget *window);
void setIsDisplaysFaxWithPhone(QWidget *window, bool on);

} // namespace KTCMContactListPrinting
