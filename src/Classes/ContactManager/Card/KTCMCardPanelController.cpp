// The contact card.
#include "KTCMCardPanelController.h"

#include "KTCMAddressViewController.h"
#include "KTCMAutoRubyTextView.h"
#include "KTCMCardDataObserver.h"
#include "KTCMCardEditCommands.h"
#include "KTCMCardFieldEditing.h"
#include "KTCMCardRecordStepper.h"
#include "KTCMCardSelectionFields.h"
#include "KTCMContactItemList.h"
#include "KTCMGroupBarViewController.h"
#include "KTCMImageRegisterViewController.h"
#include "KTCMJointNameInfoController.h"
#include "KTCMMemoViewController.h"
#include "KTCMNameInfoViewController.h"
#include "KTCMOfficeNameViewController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMWindowStatus.h"
#include "ContactXMLItem.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keeps the order of the list and drops contacts that are deleted or no longer belong to a
// context, so that the editors do not work on them.
QList<ContactXMLItem *> liveContacts(const QList<ContactXMLItem *> &contacts)
{
    QList<ContactXMLItem *> out;
    out.reserve(contacts.size());
    for (ContactXMLItem *c : contacts)
        if (!c->isDeleted() && c->managedObjectContext())
            out << c;
    return out;
}

} // namespace

// Builds the widgets and helpers only; the card has no book until setCurrentDoc. The selection
// fields are made in the initializer list because the layout below already asks them for their
// pop-ups.
KTCMCardPanelController::KTCMCardPanelController(QWidget *parent)
    : QWidget(parent), m_dataObserver(std::make_unique<KTCMCardDataObserver>(*this)),
      m_selectionFields(std::make_unique<KTCMCardSelectionFields>(*this))
{
    setObjectName(QStringLiteral("CardPanelController"));
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    m_name = new KTCMNameInfoViewController(content);
    column->addWidget(m_name);
    m_jointNames = new KTCMJointNameInfoController(content);
    column->addWidget(m_jointNames);

    // The address area: the address information (default location and the
    // three tabs) or the contact's picture album in its place.
    m_addressArea = new QStackedWidget(content);
    m_addressArea->setObjectName(QStringLiteral("addressAreaView"));
    auto *addressInfo = new QWidget(m_addressArea);
    addressInfo->setObjectName(QStringLiteral("addressInfoView"));
    auto *addressColumn = new QVBoxLayout(addressInfo);
    addressColumn->setContentsMargins(0, 0, 0, 0);
    auto *addressBar = new QHBoxLayout;
    m_showAlbum = new QToolButton(addressInfo);
    m_showAlbum->setObjectName(QStringLiteral("showImageRegisterButton"));
    m_showAlbum->setText(QStringLiteral("アルバム"));
    addressBar->addWidget(m_showAlbum);
    QComboBox *defaultAddress = m_selectionFields->makeDefaultAddressPopUp(addressInfo);
    addressBar->addStretch();
    addressBar->addWidget(defaultAddress);
    addressColumn->addLayout(addressBar);

    m_addressTabs = new QTabWidget(addressInfo);
    m_addressTabs->setObjectName(QStringLiteral("addressTabView"));
    m_home = new KTCMHomeAddressViewController(m_addressTabs);
    m_office = new KTCMOfficeAddressViewController(m_addressTabs);
    m_etc = new KTCMEtcAddressViewController(m_addressTabs);
    const QStringList locations = KTCMContactDefaults::locationType();
    const QString titles[3] = {QStringLiteral("自宅"), QStringLiteral("会社"), QStringLiteral("その他")};
    // The office tab holds the organization above the office address.
    auto *officeTab = new QWidget(m_addressTabs);
    // The page of the second tab is this wrapper and not m_office itself, so code that looks for
    // the page of a field has to go through the tab widget, as makeTextFieldFirstResponder does.
    auto *officeColumn = new QVBoxLayout(officeTab);
    officeColumn->setContentsMargins(0, 0, 0, 0);
    m_officeName = new KTCMOfficeNameViewController(officeTab);
    m_office->setParent(officeTab);
    officeColumn->addWidget(m_officeName);
    officeColumn->addWidget(m_office);
    QWidget *tabs[3] = {m_home, officeTab, m_etc};
    // A location list that is too short is filled up from the fixed titles: with two locations,
    // the third tab is called titles[2]. The order of the pages matters, since the tags 1, 2 and 3
    // used elsewhere are the page index plus one.
    for (int i = 0; i < 3; ++i)
        m_addressTabs->addTab(tabs[i], i < locations.size() ? locations.at(i) : titles[i]);
    addressColumn->addWidget(m_addressTabs);
    m_album = new KTCMImageRegisterViewController(m_addressArea);
    // The address information has to be added first, because showAddressInfoView goes back to it
    // by index 0.
    m_addressArea->addWidget(addressInfo);
    m_addressArea->addWidget(m_album);
    column->addWidget(m_addressArea);
    m_memo = new KTCMMemoViewController(content);
    column->addWidget(m_memo);
    // Under the fields: the folder and the tags of the selection.
    m_groupBar = new KTCMGroupBarViewController(content);
    column->addWidget(m_groupBar);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto *bottom = new QHBoxLayout;
    m_stepper = std::make_unique<KTCMCardRecordStepper>(*this);
    QWidget *updatedAt = m_selectionFields->makeUpdatedAtField(this);
    QComboBox *sender = m_selectionFields->makeSenderPopUp(this);
    bottom->addWidget(m_stepper->previousButton());
    bottom->addWidget(m_stepper->nextButton());
    bottom->addWidget(sender);
    bottom->addStretch();
    bottom->addWidget(updatedAt);
    outer->addLayout(bottom);

    m_fieldEditing = std::make_unique<KTCMCardFieldEditing>(*this);
    m_editCommands = std::make_unique<KTCMCardEditCommands>(*this);
    connect(m_showAlbum, &QToolButton::clicked, this, &KTCMCardPanelController::showImageRegisterView);
    // Bound to this card's own album, so the same notification from another card's album does not
    // close this one.
    m_closeAlbumObserver = vp::NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(KTCMImageRegisterShouldCloseNotification), m_album,
        [this](const vp::Notification &) { showAddressInfoView(); });
    // Connected after the pages are added, so the change of current page caused by the first
    // addTab does not reach an editor that has no book yet.
    connect(m_addressTabs, &QTabWidget::currentChanged, this, [this] {
        if (KTCMAddressViewController *editor = addressViewController(selectedAddressTabTag()))
            editor->synchronizeViews();
    });
}

KTCMCardPanelController::~KTCMCardPanelController()
{
    // Observation ends first: the write-back below can change contacts, and that must not start a
    // refresh of a card that is going away.
    m_dataObserver->observe(nullptr);
    m_closeAlbumObserver.reset();
    // An edit in progress is written back while every editor is still whole;
    // afterwards the fields going away must not call back into a card (or an
    // editor) that is being destroyed.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    autoRubyTextView()->setClient(nullptr, nullptr, nullptr);
    m_fieldEditing->listenToFields(false);
}

QList<KTCMAddressViewController *> KTCMCardPanelController::addressEditors() const
{
    return {m_home, m_office, m_etc};
}

// Tags run from 1 to 3. Every other tag, including the 0 that selectedAddressTabTag returns when
// no tab is current, gives null, so callers have to check the result.
KTCMAddressViewController *KTCMCardPanelController::addressViewController(int tag) const
{
    return tag == 1 ? m_home : tag == 2 ? m_office : tag == 3 ? m_etc : nullptr;
}

// The order matters: observation of the old book stops before anything changes, the views get the
// new book and are initialized, and only then does observation start again, followed by the first
// full refresh. A null book takes the same path, but synchronizeViews then returns at once.
void KTCMCardPanelController::setCurrentDoc(KTCMAddressBook *doc)
{
    if (doc == m_doc)
        return;
    m_dataObserver->observe(nullptr);
    m_doc = doc;
    // Set before the views are initialized, so that a view asking for shownContacts meanwhile gets
    // contacts of the new book and not of the old one.
    m_shownContacts = doc ? doc->selectedContacts() : QList<ContactXMLItem *>();
    m_name->setCurrentDoc(doc);
    m_name->setCardPanelController(this);
    for (KTCMAddressViewController *editor : addressEditors()) {
        editor->setCurrentDoc(doc);
        editor->setCardPanelController(this);
    }
    m_officeName->setCurrentDoc(doc);
    m_officeName->setCardPanelController(this);
    m_name->initView();
    for (KTCMAddressViewController *editor : addressEditors())
        editor->initView();
    m_officeName->initView();
    m_memo->setCurrentDocCardPanelController(doc, this);
    m_memo->initView();
    m_jointNames->setCurrentDoc(doc);
    m_jointNames->setCardPanelController(this);
    m_jointNames->initView();
    m_album->setCurrentDoc(doc);
    m_groupBar->setCurrentDoc(doc);
    m_groupBar->setCardPanelController(this);
    m_groupBar->initView();
    m_name->setupAutoRubyControls(autoRubyTextView());
    m_officeName->setupAutoRubyControls(autoRubyTextView());
    autoRubyTextView()->setUndoManager(doc ? doc->undoManager() : nullptr);
    // Comes after every initView, so that fields created there are found as well.
    m_fieldEditing->listenToFields(true);
    m_dataObserver->observe(doc);
    setCardWindowDisplay();
    synchronizeViews();
    selectAddressTabWithTag(1);
}

// These are the contacts the card shows, which can lag behind the book's selection until the next
// synchronizeViews. Outside a refresh the list is filtered on each call, as a contact may have
// been deleted since it was taken.
QList<ContactXMLItem *> KTCMCardPanelController::shownContacts() const
{
    // Nothing is deleted while the editors refresh: the list filtered as
    // the refresh began serves all of them.
    if (m_synchronizing)
        return m_liveWhileSynchronizing;
    return liveContacts(m_shownContacts);
}

void KTCMCardPanelController::selectionDidChange()
{
    // Typing is committed before the refresh replaces m_shownContacts. At this point shownContacts
    // still gives the contacts the text was typed for, while the book already has the new
    // selection.
    if (auto *field = qobject_cast<KTCMTextField *>(QApplication::focusWidget()); field && isAncestorOf(field))
        field->commitEditing();
    // A choice of thousands of contacts (all of a big book) is compared
    // field by field in a turn of its own: the list that made the choice
    // shows it first.
    constexpr qsizetype kContactsAtOnce = 2000;
    // A selection of 2000 contacts is still refreshed at once; 2001 are put off to the next turn
    // of the event loop.
    if (m_doc && m_doc->selectedContacts().size() > kContactsAtOnce) {
        m_selectionStale = true;
        QTimer::singleShot(0, this, [this] {
            // Any refresh that ran in between has cleared the flag, so of several queued turns
            // only the first does the work. If the card has to wait for its area, the flag stays
            // set for showEvent.
            if (m_selectionStale)
                refreshWhenShown();
        });
        return;
    }
    refreshWhenShown();
}

// The first test is false for a card that was itself hidden, such as a page behind another one,
// and the refresh goes ahead. Only a card that is not hidden itself but sits in a hidden parent is
// marked stale.
void KTCMCardPanelController::refreshWhenShown()
{
    // Over a big selection a refresh compares every field of every selected
    // contact: a card whose area is hidden (the list alone shows) waits
    // until the area shows. A card behind another page of its area stays
    // current, as an undo may put the focus back in one of its fields.
    if (!isHidden() && !isVisibleTo(window())) {
        m_selectionStale = true;
        return;
    }
    synchronizeViews();
}

void KTCMCardPanelController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also arrive when nothing was missed, for instance when a minimized window
    // returns, and the flag spares the refresh then.
    if (m_selectionStale)
        synchronizeViews();
}

// Brings every part of the card in line with the book's selection. The selection is taken and
// filtered once at the start, and each view then reads that same list through shownContacts, so
// all of them show the same contacts.
void KTCMCardPanelController::synchronizeViews()
{
    if (!m_doc)
        return;
    m_selectionStale = false;
    m_shownContacts = m_doc->selectedContacts();
    m_liveWhileSynchronizing = liveContacts(m_shownContacts);
    // Restores the former value on leaving, so a nested refresh does not end the outer one's use
    // of the shared list. The list has to be filled before this flag is raised.
    const QScopedValueRollback synchronizing(m_synchronizing, true);
    vp::UndoManager *undo = m_doc->undoManager();
    // Filling the views must not leave undo steps. Registration is switched back on only if it was
    // on at the start; when a caller had already turned it off, it stays off afterwards.
    const bool wasOn = undo && undo->isUndoRegistrationEnabled();
    if (wasOn)
        undo->disableUndoRegistration();
    m_name->synchronizeViews();
    for (KTCMAddressViewController *editor : addressEditors())
        editor->synchronizeViews();
    m_officeName->synchronizeViews();
    m_memo->synchronizeViews();
    m_jointNames->synchronizeViews();
    m_groupBar->synchronizeViews();
    m_album->synchronizeWithSelection();
    m_selectionFields->synchronizeUpdatedAtField();
    m_selectionFields->synchronizeDefaultAddress();
    m_selectionFields->synchronizeSender();
    m_stepper->synchronizeRecordSelector();
    if (wasOn)
        undo->enableUndoRegistration();
}

bool KTCMCardPanelController::canShiftSelection(bool ascending) const
{
    return m_stepper->canShiftSelection(ascending);
}

void KTCMCardPanelController::addMiddleName()
{
    if (!m_doc)
        return;
    m_name->addMiddleName();
}

// Besides enabling the command, this ticks the menu item while the middle name is shown. The item
// may be null, and then only the answer counts.
bool KTCMCardPanelController::validateAddMiddleName(QAction *item) const
{
    if (item) {
        item->setCheckable(true);
        item->setChecked(m_name->isShowMiddleName());
    }
    return m_doc != nullptr;
}

void KTCMCardPanelController::setShownContactsProvider(std::function<QList<ContactXMLItem *>()> provider)
{
    m_stepper->setShownContactsProvider(std::move(provider));
}

// The argument means ascending: false steps to the previous record and true to the next.
void KTCMCardPanelController::MoveUpRecord() { m_stepper->shiftSelection(false); }
void KTCMCardPanelController::MoveDownRecord() { m_stepper->shiftSelection(true); }
bool KTCMCardPanelController::isSwipe() const { return m_stepper->isSwipe(); }
void KTCMCardPanelController::setSwipe(bool on) { m_stepper->setSwipe(on); }
KTCMAutoRubyTextView *KTCMCardPanelController::autoRubyTextView() const { return m_fieldEditing->autoRubyTextView(); }
QWidget *KTCMCardPanelController::lastEditedTextField() const { return m_fieldEditing->lastEditedTextField(); }
bool KTCMCardPanelController::enteredTextEditing(QWidget *field) { return m_fieldEditing->enteredTextEditing(field); }

void KTCMCardPanelController::selectAddressTabWithTag(int tag)
{
    // An unknown tag leaves the current tab as it is; tag 2 selects index 1.
    if (addressViewController(tag))
        m_addressTabs->setCurrentIndex(tag - 1);
}

// The simple display is the default: it applies without a book, without a context, without a
// stored status, and for a stored displayType of 0. Any other value means the detailed display.
bool KTCMCardPanelController::isSimpleCardWindowDisplay() const
{
    vp::ManagedObject *status =
        m_doc && m_doc->managedObjectContext() ? KTCMWindowStatus::cardStatus(m_doc->managedObjectContext(), false)
                                               : nullptr;
    return !status || status->valueForKey(QStringLiteral("displayType")).toLongLong() == 0;
}

void KTCMCardPanelController::setCardWindowDisplay()
{
    if (isSimpleCardWindowDisplay())
        m_memo->simpleCardWindowDisplay();
    else
        m_memo->detailCardWindowDisplay();
}

void KTCMCardPanelController::setDisplayType(int type)
{
    if (!m_doc || !m_doc->managedObjectContext())
        return;
    // An unchanged type is not written, so choosing the current display again does not touch the
    // store.
    if (vp::ManagedObject *status = KTCMWindowStatus::cardStatus(m_doc->managedObjectContext(), true);
        status && status->valueForKey(QStringLiteral("displayType")).toLongLong() != type) {
        // A window setting, not an edit of the contacts: no undo step.
        vp::UndoManager *undo = m_doc->undoManager();
        if (undo)
            undo->disableUndoRegistration();
        status->setValueForKey(qint64(type), QStringLiteral("displayType"));
        // Processed while registration is still off, so that anything this call would register for
        // undo is left out too.
        m_doc->managedObjectContext()->processPendingChanges();
        if (undo)
            undo->enableUndoRegistration();
    }
    // Reads the stored value back instead of using type, so the memo view follows what the store
    // holds, also when nothing was written.
    setCardWindowDisplay();
}

// The address editors are asked first, and the first list that contains the focus decides, even
// when its answer is no. Any other focus is passed on to the joint names. Nothing can move without
// a selected contact.
bool KTCMCardPanelController::canMoveFocusedItem(bool up) const
{
    QWidget *focus = QApplication::focusWidget();
    if (!m_doc || m_doc->selectedContacts().isEmpty() || !focus)
        return false;
    for (KTCMAddressViewController *editor : addressEditors())
        if (KTCMContactItemList *list = editor->itemListContaining(focus))
            return list->canMoveRow(list->rowOf(focus), up);
    return m_jointNames->canMoveRow(m_jointNames->rowOf(focus), up);
}

void KTCMCardPanelController::moveFocusedItem(bool up)
{
    // The command is reported before the move and whether or not a row then moves. Without a
    // shared caller the report is skipped.
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(up ? kUpItemFunctionNo : kDownItemFunctionNo,
                                                                     kClickActionID);
    QWidget *focus = QApplication::focusWidget();
    // This lookup has to keep the same order as in canMoveFocusedItem, so that the row moved is
    // the row that was validated.
    for (KTCMAddressViewController *editor : addressEditors())
        if (KTCMContactItemList *list = editor->itemListContaining(focus)) {
            list->moveRow(list->rowOf(focus), up);
            return;
        }
    m_jointNames->moveRow(m_jointNames->rowOf(focus), up);
}

void KTCMCardPanelController::showImageRegisterView()
{
    // With no contact selected the address information stays in view.
    if (m_doc && m_doc->selectedContacts().size() >= 1)
        m_addressArea->setCurrentWidget(m_album);
}

void KTCMCardPanelController::showAddressInfoView()
{
    m_addressArea->setCurrentIndex(0);
}

bool KTCMCardPanelController::isImageRegisterViewShown() const
{
    return m_addressArea->currentWidget() == m_album;
}

int KTCMCardPanelController::selectedAddressTabTag() const
{
    const int index = m_addressTabs->currentIndex();
    // Without a current tab the index is -1 and the result 0, which addressViewController answers
    // with null.
    return index < 0 ? 0 : index + 1;
}

void KTCMCardPanelController::makeTextFieldFirstResponder(QWidget *field)
{
    if (!field || !isAncestorOf(field))
        return;
    // The tab is changed before the focus is set, since a field on a hidden page would get the
    // focus only once it is shown. A field outside the tabs, such as a name field, leaves the
    // current tab alone.
    for (int tag = 1; tag <= 3; ++tag)
        if (m_addressTabs->widget(tag - 1)->isAncestorOf(field))
            selectAddressTabWithTag(tag);
    field->setFocus();
}

// KTCMCardFieldEditing picks the keyboard by this answer. Only the address editors and the
// personal information of the memo are asked, so a field of the name views counts as not roman
// unless one of these claims it.
bool KTCMCardPanelController::isTextFieldIsApplyKeyScriptRoman(QWidget *field) const
{
    for (KTCMAddressViewController *editor : addressEditors())
        if (editor->isTextFieldIsApplyKeyScriptRoman(field))
            return true;
    return m_memo->personalInfoViewController()->isTextFieldIsApplyKeyScriptRoman(field);
}
