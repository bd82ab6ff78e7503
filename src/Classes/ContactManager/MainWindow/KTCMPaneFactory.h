// Where the main window gets the panes other parts of the program build: the
// contact list registers a factory once at start-up. Without one the window
// shows a plain table of the shown contacts' names.
#pragma once

class KTCMAddressBook;
class QWidget;

class KTCMPaneFactory {
public:
    virtual ~KTCMPaneFactory() = default;
    // The contact-list pane of a book (owned by parent).
    virtual QWidget *makeContactListPane(KTCMAddressBook *book, QWidget *parent) = 0;

    static KTCMPaneFactory *shared();
    // Not owned; the factory lives as long as the program.
    static void setShared(KTCMPaneFactory *factory);
};
