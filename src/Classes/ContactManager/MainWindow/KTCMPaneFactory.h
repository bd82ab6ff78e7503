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
    // The window's view selector chose a view type (0 contacts, 1..5 the
    // history kinds) for a pane this factory made.
    virtual void setViewType(QWidget *pane, int viewType) { (void)pane; (void)viewType; }
    // The card beside the pane was shown or hidden: with the card the pane
    // shows the narrow detail list, without it the full list.
    virtual void setCardPanelActive(QWidget *pane, bool active) { (void)pane; (void)active; }

    static KTCMPaneFactory *shared();
    // Not owned; the factory lives as long as the program.
    static void setShared(KTCMPaneFactory *factory);
};
