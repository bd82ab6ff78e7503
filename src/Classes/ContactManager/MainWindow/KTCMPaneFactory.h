// Where the main window gets the panes other parts of the program build: the
// contact list registers a factory once at start-up. Without one the window
// shows a plain table of the shown contacts' names.
#pragma once

#include <QString>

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
    // The window's add and delete commands, run by the pane's list (a new
    // contact is selected and opened for editing; a delete asks first and,
    // in a tag, may remove from the tag only). False: the pane does not
    // handle them.
    virtual bool addContact(QWidget *pane) { (void)pane; return false; }
    // False while the pane's book holds the most contacts it can.
    virtual bool canAddContact(QWidget *pane) { (void)pane; return true; }
    // The add-event command of the event views: a new entry for every
    // selected contact of the pane's list; false when there is none to add.
    virtual bool canAddEventItem(QWidget *pane) { (void)pane; return false; }
    virtual bool addEventItem(QWidget *pane) { (void)pane; return false; }
    // The status line's total of the selected history entries (gift
    // amounts, invitation quantities); empty in the other views.
    virtual QString sumText(QWidget *pane) { (void)pane; return {}; }
    // The card's previous and next record: the pane steps its selection by
    // -1 or +1 over the rows it shows; false when there is no row that way.
    virtual bool canMoveSelection(QWidget *pane, int step) { (void)pane; (void)step; return false; }
    virtual bool moveSelection(QWidget *pane, int step) { (void)pane; (void)step; return false; }
    // Gives the card panel its organization tab, shown while organization
    // rows are selected in the pane's detail list.
    virtual void attachOrganizationView(QWidget *pane, QWidget *cardPanel) { (void)pane; (void)cardPanel; }
    virtual bool deleteSelectedContacts(QWidget *pane) { (void)pane; return false; }

    static KTCMPaneFactory *shared();
    // Not owned; the factory lives as long as the program.
    static void setShared(KTCMPaneFactory *factory);
};
