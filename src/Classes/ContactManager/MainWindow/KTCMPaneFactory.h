// Where the main window gets the panes other parts of the program build: the
// contact list registers a factory once at start-up. Without one the window
// shows a plain table of the shown contacts' names.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class ContactXMLItem;
class QAbstractItemView;
namespace vp {
class UndoManager;
}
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
    // While the window builds itself, the pane's rebuilds of its detail list
    // wait; the end makes the one still due.
    virtual void beginDetailReloadBatch(QWidget *pane) { (void)pane; }
    virtual void endDetailReloadBatch(QWidget *pane) { (void)pane; }
    // A new contact made by the pane's own list: numbered after the list, in
    // the tag or folder shown, with its greeting entries, selected and
    // scrolled to, its first cell open for typing when the full list shows;
    // null when none was made (the pane has said why).
    virtual ContactXMLItem *addContact(QWidget *pane) { (void)pane; return nullptr; }
    // The section mode (0 reading, 1 organization name, 2 prefecture,
    // 3 district, 4 creation date, 5 last update, 6 none) and the
    // organize-by-organization flag of the pane's lists; -1 and false for a
    // pane without sections.
    virtual qint64 sectionMode(QWidget *pane) const { (void)pane; return -1; }
    virtual void setSectionMode(QWidget *pane, qint64 mode) { (void)pane; (void)mode; }
    virtual bool organizesByOrganization(QWidget *pane) const { (void)pane; return false; }
    virtual void setOrganizesByOrganization(QWidget *pane, bool organizes) { (void)pane; (void)organizes; }
    // The full list's columns become a set: 0 the view mode's display
    // items, 1 the address set, 2 the home set, 3 the office set.
    virtual void setColumnSetType(QWidget *pane, int type) { (void)pane; (void)type; }
    // The views of the pane that show contacts (their double clicks are the window's).
    virtual QList<QAbstractItemView *> contactViews(QWidget *pane) const { (void)pane; return {}; }
    // One new history entry of the shown event kind for every selected
    // contact (view types 2 to 5); how many were made.
    virtual int addHistoryItems(QWidget *pane) { (void)pane; return 0; }
    // The sum the status line shows for the entries the list shows: the
    // amounts of gifts (view type 2), the quantities of invitations (4); -1
    // for other view types.
    virtual qint64 historySum(QWidget *pane, int viewType) const { (void)pane; (void)viewType; return -1; }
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
    // The window's delete command, run by the pane's list (a delete asks
    // first and, in a tag, may remove from the tag only). False: the pane
    // does not handle it.
    virtual bool deleteSelectedContacts(QWidget *pane) { (void)pane; return false; }
    // A pane still filling its rows from the event loop takes every contact now.
    virtual void finishFilling(QWidget *pane) { (void)pane; }
    // The contacts of a pane in the order its rows show them (the detail
    // list's while the card is shown); none when the pane cannot tell.
    virtual std::optional<QList<ContactXMLItem *>> displayedContacts(QWidget *pane)
    {
        (void)pane;
        return std::nullopt;
    }
    // The organization view the window shows in the card's place (owned by
    // parent); null when the pane offers none.
    virtual QWidget *makeOrganizationView(QWidget *pane, QWidget *parent) { (void)pane; (void)parent; return nullptr; }
    // When the detail list is organized by organization and its selected
    // rows are all organizations, fills the view with them (its edits go to
    // undo) and answers true.
    virtual bool updateOrganizationView(QWidget *pane, QWidget *view, vp::UndoManager *undo)
    {
        (void)pane;
        (void)view;
        (void)undo;
        return false;
    }

    static KTCMPaneFactory *shared();
    // Not owned; the factory lives as long as the program.
    static void setShared(KTCMPaneFactory *factory);
};
