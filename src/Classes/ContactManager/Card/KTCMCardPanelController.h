// The contact card: the editor of the contact or contacts selected in an
// address-book window. It composes the name editor and the home, office and
// other address tabs, keeps them in step with the selection and with every
// change of the contact data (refreshing with undo registration off), shows
// the last update and the default print location of the selection, steps to
// the previous and next contact, hands the automatic-reading field editor to
// the name fields and switches the keyboard to roman input in the fields that
// take it.
//
// Its parts: the observation of its book (KTCMCardDataObserver), the field
// editing (KTCMCardFieldEditing), the previous and next buttons
// (KTCMCardRecordStepper), the card's commands (KTCMCardEditCommands) and
// the fields about the whole selection (KTCMCardSelectionFields).
#pragma once

#include "KTCMTextField.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Commands.h"

#include <QWidget>

#include <functional>
#include <memory>

class ContactXMLItem;
class KTCMAddressBook;
class KTCMAddressViewController;
class KTCMAutoRubyTextView;
class KTCMCardDataObserver;
class KTCMCardEditCommands;
class KTCMCardFieldEditing;
class KTCMCardRecordStepper;
class KTCMCardSelectionFields;
class KTCMGroupBarViewController;
class KTCMImageRegisterViewController;
class KTCMNameInfoViewController;
class KTCMJointNameInfoController;
class KTCMMemoViewController;
class KTCMOfficeNameViewController;
class QAction;
class QStackedWidget;
class QTabWidget;
class QToolButton;

class KTCMCardPanelController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMCardPanelController(QWidget *parent = nullptr);
    ~KTCMCardPanelController() override;

    // The book edited; its notifications are observed from then on.
    void setCurrentDoc(KTCMAddressBook *doc);
    KTCMAddressBook *currentDoc() const { return m_doc; }

    // Refreshes every editor from the selection.
    void synchronizeViews();
    // The contacts the card shows: the selection as the last refresh found
    // it (the editors write to these, so an edit ends on the contact it was
    // typed for), without those deleted since.
    QList<ContactXMLItem *> shownContacts() const;
    // The selection changed: an edit in progress is written to the contacts
    // it was typed for, then the card shows the new selection (while the
    // area holding the card is hidden, when it shows again; a selection of
    // more than 2,000 contacts in the next turn of the event loop).
    void selectionDidChange();
    // The book's contacts changed (an undo, a redo, an edit from elsewhere):
    // the card shows them again now, or when its hidden area shows again.
    void refreshWhenShown();
    // The last update, default print location and sender of the selection.
    KTCMCardSelectionFields &selectionFields() const { return *m_selectionFields; }

    // Address tabs: 1 home, 2 office, 3 other.
    void selectAddressTabWithTag(int tag);
    int selectedAddressTabTag() const;

    // The address area shows the address information or the picture album.
    void showImageRegisterView();
    void showAddressInfoView();
    bool isImageRegisterViewShown() const;
    KTCMImageRegisterViewController *imageRegisterViewController() const { return m_album; }

    // The simple display (0, or no stored card status) or the detailed one,
    // from the book's card status; setDisplayType stores a new one and applies it.
    void setCardWindowDisplay();
    bool isSimpleCardWindowDisplay() const;
    void setDisplayType(int type);

    // The "addMiddleName:" command: shows or hides the middle-name row for
    // the whole book; its menu item is checked while the row shows.
    void addMiddleName();
    bool validateAddMiddleName(QAction *item) const;

    // Moves the item row holding the focus (the "upItem:" and "downItem:" commands).
    bool canMoveFocusedItem(bool up) const;
    void moveFocusedItem(bool up);

    // The contacts of the list beside the card in the order its rows show
    // them (the window sets it); without one, the book's shown contacts.
    void setShownContactsProvider(std::function<QList<ContactXMLItem *>()> provider);
    // The previous or next contact of the shown list.
    void MoveUpRecord();
    void MoveDownRecord();
    bool canShiftSelection(bool ascending) const;
    bool isSwipe() const;
    void setSwipe(bool on);

    KTCMNameInfoViewController *nameInfoViewController() const { return m_name; }
    KTCMAddressViewController *addressViewController(int tag) const;
    KTCMOfficeNameViewController *officeNameViewController() const { return m_officeName; }
    KTCMMemoViewController *memoViewController() const { return m_memo; }
    KTCMJointNameInfoController *jointNameInfoViewController() const { return m_jointNames; }
    KTCMGroupBarViewController *groupBarViewController() const { return m_groupBar; }
    KTCMAutoRubyTextView *autoRubyTextView() const;
    QWidget *lastEditedTextField() const;
    // Brings an edited field back (undo restores the focus with it).
    void makeTextFieldFirstResponder(QWidget *field);

    // A field of the card starts being edited (its listener, KTCMCardFieldEditing, is told).
    bool enteredTextEditing(QWidget *field);
    // The fields that take roman text (the keyboard switches to roman input in them).
    bool isTextFieldIsApplyKeyScriptRoman(QWidget *field) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<KTCMAddressViewController *> addressEditors() const;

    KTCMAddressBook *m_doc = nullptr;
    QList<ContactXMLItem *> m_shownContacts;
    KTCMNameInfoViewController *m_name = nullptr;
    KTCMAddressViewController *m_home = nullptr, *m_office = nullptr, *m_etc = nullptr;
    KTCMOfficeNameViewController *m_officeName = nullptr;
    KTCMMemoViewController *m_memo = nullptr;
    KTCMJointNameInfoController *m_jointNames = nullptr;
    KTCMGroupBarViewController *m_groupBar = nullptr;
    QTabWidget *m_addressTabs = nullptr;
    QStackedWidget *m_addressArea = nullptr;
    QToolButton *m_showAlbum = nullptr;
    KTCMImageRegisterViewController *m_album = nullptr;
    vp::ScopedObserver m_closeAlbumObserver;
    std::unique_ptr<KTCMCardDataObserver> m_dataObserver;
    std::unique_ptr<KTCMCardFieldEditing> m_fieldEditing;
    std::unique_ptr<KTCMCardRecordStepper> m_stepper;
    std::unique_ptr<KTCMCardSelectionFields> m_selectionFields;
    std::unique_ptr<KTCMCardEditCommands> m_editCommands;
    bool m_settingUp = false;
    // The selection changed while the card's area was hidden: it refreshes on show.
    bool m_selectionStale = false;
    // The shown contacts not deleted, while every editor refreshes.
    bool m_synchronizing = false;
    QList<ContactXMLItem *> m_liveWhileSynchronizing;
};
