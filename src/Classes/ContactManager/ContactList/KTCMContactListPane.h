// The contact list pane of an address-book window: the list controller over
// an open book, with the book's section settings, following the book's
// group, contents and selection. While the card is shown beside it, the pane
// shows the detail list (two-line rows under their organizations) instead.
#pragma once

#include <QWidget>

#include <memory>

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
    // The view type 0..5 of the window's view selector; reloads the list.
    void setViewType(int viewType);
    // The section mode 0..6 and the organization flag of the present view (stored in the book).
    void setSectionMode(qint64 mode);
    qint64 sectionMode() const;
    KTCMContactListSectionManager *sectionManager() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
