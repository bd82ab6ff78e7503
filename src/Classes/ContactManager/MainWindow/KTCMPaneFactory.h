// Where the main window gets the panes other parts of the program build: the
// contact list registers a factory once at start-up. Without one the window
// shows a plain table of the shown contacts' names.
#pragma once

#include <QList>

#include <optional>

class ContactXMLItem;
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
    // The contacts of a pane in the order its rows show them (the detail
    // list's while the card is shown); none when the pane cannot tell.
    virtual std::optional<QList<ContactXMLItem *>> displayedContacts(QWidget *pane)
    {
        (void)pane;
        return std::nullopt;
    }

    static KTCMPaneFactory *shared();
    // Not owned; the factory lives as long as the program.
    static void setShared(KTCMPaneFactory *factory);
};
