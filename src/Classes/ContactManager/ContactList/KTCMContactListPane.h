// The contact list pane of an address-book window: the list controller over
// an open book, with the book's section settings, following the book's
// group, contents and selection. While the card is shown beside it, the pane
// shows the detail list (two-line rows under their organizations) instead.
#pragma once

#include <QWidget>

#include <memory>

class ContactXMLItem;
class KTCMAddressBook;
class KTCMContactListSectionManager;
class KTCMDetailListViewController;
class KTCMListTableView;

class KTCMContactListPane : public QWidget {
    Q_OBJECT
public:
    explicit KTCMContactListPane(KTCMAddressBook *book, QWidget *parent = nullptr);
    ~KTCMContactListPane() override;

    KTCMListTableView *listController() const;
    KTCMDetailListViewController *detailListController() const;
    // The detail list in place of the full list (the card is shown).
    void setCardPanelActive(bool active);
    bool isCardPanelActive() const;
    // The list shown scrolls to the first selected contact.
    void scrollSelectionIntoView();
    // While a window builds itself it sets the card, the group and the
    // layout one after another, each of which would rebuild the detail list
    // of every contact: between begin and end those rebuilds wait, and end
    // makes the one that is still due (before the window shows).
    void beginDetailReloadBatch();
    void endDetailReloadBatch();
    // A big book's lists hold its first contacts when the window shows and
    // fill from the event loop (KTCMContactListFill), and build a big
    // group's rows over turns; finishFilling brings every row in at once
    // (for a command that needs every row).
    bool isFilling() const;
    void finishFilling();

    // The view type 0..5 of the window's view selector; reloads the list.
    void setViewType(int viewType);
    // The section mode 0..6 and the organization flag of the present view (stored in the book).
    void setSectionMode(qint64 mode);
    qint64 sectionMode() const;
    KTCMContactListSectionManager *sectionManager() const;

    // The window's add command: a new contact of the group shown, selected
    // and scrolled to, with the full list's first editable cell open for
    // typing (beginEditingFirstEditableCell). Null at the contact limit (the
    // error is shown).
    ContactXMLItem *addContact();
    // False once the book holds the most contacts it can (the add button is disabled).
    bool canAddContact() const;
    // The window's delete command, through the list shown: asks first, in a
    // tag whether to remove from the tag or delete from the book.
    void deleteSelectedContacts();
    bool canDeleteSelectedContacts() const;

    // The add-event command of the event views (gift, appointment,
    // invitation, communication log): one new entry for every selected
    // contact; how many were made (none when the view shows no events or
    // nothing is selected).
    bool canAddEventItem() const;
    int addEventItem();

    // The status line's total of the selected entries: " 金額合計: n 円" in
    // the gift view, " 数量合計: n" in the invitation view, else empty.
    QString sumText() const;

    // Record navigation over the list shown (the detail list while the card
    // is shown): its contacts in display order, and a step of the selection
    // to the previous (-1) or next (+1) contact; a collapsed organization on
    // the way is opened. False when there is no contact that way.
    QList<ContactXMLItem *> contactsInDisplayOrder() const;
    bool canMoveSelection(int step) const;
    bool moveSelection(int step);

signals:
    // The detail list's selection holds organization rows (true) or not:
    // the card area shows the organization view or the card.
    void organizationSelectionChanged(bool organizationsSelected);

private:
    void updateOrganizationView();
    struct Impl;
    std::unique_ptr<Impl> d;
};
