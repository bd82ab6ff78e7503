// The contact card.
#include "KTCMCardPanelController.h"

#include "KTCMAddressViewController.h"
#include "KTCMAutoRubyTextView.h"
#include "KTCMContactItemList.h"
#include "KTCMContactPictureView.h"
#include "KTCMGroupBarViewController.h"
#include "KTCMImageRegisterViewController.h"
#include "KTCMJointNameInfoController.h"
#include "KTCMMemoViewController.h"
#include "KTCMNameInfoViewController.h"
#include "KTCMOfficeNameViewController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMWindowStatus.h"
#include "Classes/Util/KTDESenderPopUpFiller.h"
#include "Classes/JapaneseText/KTKeyScriptChanger.h"
#include "Classes/Util/KTDateUtil.h"
#include "ContactXMLItem.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNotSelectedItem = QStringLiteral("選択なし");
const QString kMultipleValueItem = QStringLiteral("複数の値");

bool autoControlIME()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    return input.value(QStringLiteral("CardWindowSettings")).toMap().value(QStringLiteral("AutoIME")).toBool();
}

void addItemIfNeeded(QComboBox *box, const QString &title)
{
    if (box->findText(title) < 0)
        box->addItem(title);
}

void removeItemIfNeeded(QComboBox *box, const QString &title)
{
    const int i = box->findText(title);
    if (i >= 0)
        box->removeItem(i);
}

// The part of a location title after its last full-width colon.
QString locationOfTitle(const QString &title)
{
    const qsizetype at = title.lastIndexOf(QChar(0xFF1A));
    return at < 0 ? title : title.mid(at + 1);
}

} // namespace

KTCMCardPanelController::KTCMCardPanelController(QWidget *parent)
    : QWidget(parent)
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
    m_defaultAddress = new QComboBox(addressInfo);
    m_defaultAddress->setObjectName(QStringLiteral("DefaultAddress"));
    for (const QString &location : KTCMContactDefaults::locationType())
        m_defaultAddress->addItem(location);
    addressBar->addStretch();
    addressBar->addWidget(m_defaultAddress);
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
    auto *officeColumn = new QVBoxLayout(officeTab);
    officeColumn->setContentsMargins(0, 0, 0, 0);
    m_officeName = new KTCMOfficeNameViewController(officeTab);
    m_office->setParent(officeTab);
    officeColumn->addWidget(m_officeName);
    officeColumn->addWidget(m_office);
    QWidget *tabs[3] = {m_home, officeTab, m_etc};
    for (int i = 0; i < 3; ++i)
        m_addressTabs->addTab(tabs[i], i < locations.size() ? locations.at(i) : titles[i]);
    addressColumn->addWidget(m_addressTabs);
    m_album = new KTCMImageRegisterViewController(m_addressArea);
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
    m_previous = new QToolButton(this);
    m_previous->setArrowType(Qt::UpArrow);
    m_next = new QToolButton(this);
    m_next->setArrowType(Qt::DownArrow);
    m_updatedAt = new QLabel(this);
    m_updatedAt->setObjectName(QStringLiteral("updatedAtField"));
    m_sender = new QComboBox(this);
    m_sender->setObjectName(QStringLiteral("senderButton"));
    bottom->addWidget(m_previous);
    bottom->addWidget(m_next);
    bottom->addWidget(m_sender);
    bottom->addStretch();
    bottom->addWidget(m_updatedAt);
    outer->addLayout(bottom);

    m_autoRuby = new KTCMAutoRubyTextView(this);
    // Moving the focused item row up or down: the book menu's move commands,
    // which move the selected group while the card has no focus.
    auto &router = vp::CommandRouter::shared();
    router.action(QStringLiteral("upItem:"), QStringLiteral("上へ移動"));
    router.action(QStringLiteral("downItem:"), QStringLiteral("下へ移動"));
    m_commands.add(QStringLiteral("addMiddleName:"), [this](QAction *) { addMiddleName(); },
                   [this](QAction *item) { return validateAddMiddleName(item); });
    m_commands.add(QStringLiteral("upItem:"), [this] { moveFocusedItem(true); }, [this] { return canMoveFocusedItem(true); });
    m_commands.add(QStringLiteral("downItem:"), [this] { moveFocusedItem(false); },
                   [this] { return canMoveFocusedItem(false); });
    // The edit commands stop in the card: the focused field (or the picture)
    // handles them, and the contact list never sees them while the card has
    // the focus.
    for (const char *command : {"cut:", "copy:", "paste:", "delete:"})
        m_commands.add(QLatin1String(command), [this, c = QLatin1String(command)] { performEditCommand(c); },
                       [this] { return isResponderTextField(); });
    vp::CommandRouter::setCommandTarget(this, &m_commands);
    connect(m_showAlbum, &QToolButton::clicked, this, &KTCMCardPanelController::showImageRegisterView);
    m_closeAlbumObserver = vp::NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(KTCMImageRegisterShouldCloseNotification), m_album,
        [this](const vp::Notification &) { showAddressInfoView(); });
    connect(m_previous, &QToolButton::clicked, this, &KTCMCardPanelController::MoveUpRecord);
    connect(m_next, &QToolButton::clicked, this, &KTCMCardPanelController::MoveDownRecord);
    connect(m_sender, &QComboBox::activated, this,
            [this](int index) { senderSelected(m_sender->itemData(index).toLongLong()); });
    connect(m_defaultAddress, &QComboBox::activated, this,
            [this](int index) { changeDefaultAddress(m_defaultAddress->itemText(index)); });
    connect(m_addressTabs, &QTabWidget::currentChanged, this, [this] {
        if (KTCMAddressViewController *editor = addressViewController(selectedAddressTabTag()))
            editor->synchronizeViews();
    });
}

KTCMCardPanelController::~KTCMCardPanelController()
{
    removeObservers();
    m_closeAlbumObserver.reset();
    // An edit in progress is written back while every editor is still whole;
    // afterwards the fields going away must not call back into a card (or an
    // editor) that is being destroyed.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    m_autoRuby->setClient(nullptr, nullptr, nullptr);
    for (KTCMTextField *field : findChildren<KTCMTextField *>()) {
        field->setEditingListener(nullptr);
        field->blockSignals(true);
    }
}

QList<KTCMAddressViewController *> KTCMCardPanelController::addressEditors() const
{
    return {m_home, m_office, m_etc};
}

KTCMAddressViewController *KTCMCardPanelController::addressViewController(int tag) const
{
    return tag == 1 ? m_home : tag == 2 ? m_office : tag == 3 ? m_etc : nullptr;
}

void KTCMCardPanelController::setCurrentDoc(KTCMAddressBook *doc)
{
    if (doc == m_doc)
        return;
    removeObservers();
    m_doc = doc;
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
    m_name->setupAutoRubyControls(m_autoRuby);
    m_officeName->setupAutoRubyControls(m_autoRuby);
    m_autoRuby->setUndoManager(doc ? doc->undoManager() : nullptr);
    for (KTCMTextField *field : findChildren<KTCMTextField *>())
        field->setEditingListener(this);
    if (doc)
        addObservers();
    setCardWindowDisplay();
    synchronizeViews();
    selectAddressTabWithTag(1);
}

void KTCMCardPanelController::addObservers()
{
    vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
    auto refresh = [this](const vp::Notification &) { synchronizeViews(); };
    m_observers.push_back(
        center.observe(QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), m_doc, refresh));
    m_observers.push_back(center.observe(QString::fromLatin1(KTCMAddContactXMLItemNotification), nullptr, refresh));
    m_observers.push_back(center.observe(QStringLiteral("KTCMSettingDidChange"), nullptr, refresh));
    // Undo and redo of a contact change always refresh the card.
    if (vp::UndoManager *undo = m_doc->undoManager()) {
        for (const char *name : {vp::UndoManagerDidUndoChangeNotification, vp::UndoManagerDidRedoChangeNotification})
            m_observers.push_back(undo->notificationCenter().observe(QString::fromLatin1(name), undo, refresh));
    }
    if (vp::ManagedObjectContext *context = m_doc->managedObjectContext())
        m_observers.push_back(context->notificationCenter().observe(
            QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), context,
            [this](const vp::Notification &n) { contactDataDidUpdate(n); }));
}

void KTCMCardPanelController::removeObservers()
{
    // Each registration leaves the centre it was made on (the book's are
    // still there: the book goes after its card).
    m_observers.clear();
}

void KTCMCardPanelController::contactDataDidUpdate(const vp::Notification &n)
{
    // Only changes of contacts concern the card (not of groups or settings).
    bool contactChanged = false;
    for (const char *key : {"inserted", "updated", "deleted"}) {
        for (const QVariant &v : n.userInfo.value(QLatin1String(key)).toList()) {
            if (dynamic_cast<ContactXMLItem *>(vp::keyValueObject(v))) {
                contactChanged = true;
                break;
            }
        }
    }
    if (!contactChanged)
        return;
    vp::UndoManager *undo = m_doc ? m_doc->undoManager() : nullptr;
    // While the user types in this window only the last update changes; an
    // undo, a redo or a change from elsewhere refreshes everything.
    if (window() && window()->isActiveWindow() && undo && !undo->isUndoing() && !undo->isRedoing() &&
        m_lastEditedTextField) {
        synchronizeUpdatedAtField();
        return;
    }
    synchronizeViews();
}

void KTCMCardPanelController::synchronizeViews()
{
    if (!m_doc)
        return;
    vp::UndoManager *undo = m_doc->undoManager();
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
    synchronizeUpdatedAtField();
    synchronizeDefaultAddress();
    synchronizeSender();
    synchronizeRecordSelector();
    if (wasOn)
        undo->enableUndoRegistration();
}

void KTCMCardPanelController::synchronizeUpdatedAtField()
{
    m_updatedAt->clear();
    const QList<ContactXMLItem *> contacts = m_doc ? m_doc->selectedContacts() : QList<ContactXMLItem *>();
    if (contacts.size() == 1) {
        const QDateTime last = contacts.first()->lastUpdate();
        if (last.isValid())
            m_updatedAt->setText(KTDateUtil::dateFormatter_yyyyMMdd().stringFromDate(last));
        return;
    }
    m_updatedAt->setText(vp::localizedString(contacts.isEmpty() ? QStringLiteral("NotSelected")
                                                                 : QStringLiteral("MultipleValue")));
}

void KTCMCardPanelController::synchronizeDefaultAddress()
{
    const QList<ContactXMLItem *> contacts = m_doc ? m_doc->selectedContacts() : QList<ContactXMLItem *>();
    if (contacts.isEmpty()) {
        addItemIfNeeded(m_defaultAddress, kNotSelectedItem);
        m_defaultAddress->setCurrentText(kNotSelectedItem);
        m_defaultAddress->setCurrentIndex(m_defaultAddress->findText(kNotSelectedItem));
        m_defaultAddress->setEnabled(false);
        return;
    }
    m_defaultAddress->setEnabled(true);
    const QString first = contacts.first()->defaultPrintTargetLocation();
    bool same = true;
    for (const ContactXMLItem *c : contacts)
        if (c->defaultPrintTargetLocation().isEmpty() || c->defaultPrintTargetLocation() != first)
            same = contacts.size() > 1 ? false : same;
    if (contacts.size() == 1 || same) {
        removeItemIfNeeded(m_defaultAddress, kNotSelectedItem);
        if (contacts.size() == 1)
            removeItemIfNeeded(m_defaultAddress, kMultipleValueItem);
        int index = -1;
        for (int i = 0; i < m_defaultAddress->count(); ++i)
            if (locationOfTitle(m_defaultAddress->itemText(i)) == first)
                index = i;
        m_defaultAddress->setCurrentIndex(index);
        return;
    }
    addItemIfNeeded(m_defaultAddress, kMultipleValueItem);
    m_defaultAddress->setCurrentIndex(m_defaultAddress->findText(kMultipleValueItem));
}

void KTCMCardPanelController::synchronizeSender()
{
    m_sender->clear();
    if (!m_doc)
        return;
    const KTCMLazyContactXMLItemList selection(m_doc->selectedContacts());
    if (!selection.hasSelectedItem()) {
        m_sender->addItem(vp::localizedString(QStringLiteral("NotSelected")));
        m_sender->setEnabled(false);
        return;
    }
    KTDESenderPopUpFiller::setupSenderNamePopupHasMultipleValueAddBlankMenu(
        m_sender, selection.isSelectedItemsContainsMultipleSender(), true);
    m_sender->setCurrentIndex(m_sender->findData(selection.representativeSender()));
    m_sender->setEnabled(true);
}

void KTCMCardPanelController::senderSelected(qint64 tag)
{
    if (!m_doc || tag == KTCMContactXMLItemList::MultipleSenders)
        return;
    const QList<ContactXMLItem *> contacts = m_doc->selectedContacts();
    if (contacts.isEmpty())
        return;
    for (ContactXMLItem *contact : contacts)
        if (contact->valueForKey(QStringLiteral("senderNumber")).toLongLong() != tag ||
            contact->valueForKey(QStringLiteral("senderNumber")).isNull())
            contact->setValueForKey(tag, QStringLiteral("senderNumber"));
    synchronizeSender();
}

void KTCMCardPanelController::changeDefaultAddress(const QString &title)
{
    if (title == kMultipleValueItem || title == kNotSelectedItem || !m_doc)
        return;
    const QString location = locationOfTitle(title);
    for (ContactXMLItem *contact : m_doc->selectedContacts())
        if (contact->defaultPrintTargetLocation() != location)
            contact->setDefaultPrintTargetLocation(location);
    removeItemIfNeeded(m_defaultAddress, kMultipleValueItem);
    for (KTCMAddressViewController *editor : addressEditors())
        editor->synchronizeViews();
    synchronizeDefaultAddress();
}

void KTCMCardPanelController::synchronizeRecordSelector()
{
    const int n = m_doc ? int(m_doc->selectedContacts().size()) : 0;
    m_previous->setEnabled(n > 1 || (n == 1 && canShiftSelection(false)));
    m_next->setEnabled(n > 1 || (n == 1 && canShiftSelection(true)));
}

bool KTCMCardPanelController::canShiftSelection(bool ascending) const
{
    if (!m_doc)
        return false;
    const QList<ContactXMLItem *> selected = m_doc->selectedContacts();
    if (selected.size() != 1)
        return false;
    const QList<ContactXMLItem *> shown = shownContacts();
    const qsizetype at = shown.indexOf(selected.first());
    return at >= 0 && (ascending ? at + 1 < shown.size() : at > 0);
}

void KTCMCardPanelController::shiftSelection(bool ascending)
{
    if (!canShiftSelection(ascending))
        return;
    // The edit in progress ends first: its field writes itself back.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    const QList<ContactXMLItem *> shown = shownContacts();
    const qsizetype at = shown.indexOf(m_doc->selectedContacts().first());
    m_doc->setSelectedContacts({shown.at(at + (ascending ? 1 : -1))});
    m_name->getInitActiveField()->setFocus();
}

void KTCMCardPanelController::addMiddleName()
{
    if (!m_doc)
        return;
    m_name->addMiddleName();
}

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
    m_shownContacts = std::move(provider);
    synchronizeRecordSelector();
}

QList<ContactXMLItem *> KTCMCardPanelController::shownContacts() const
{
    if (m_shownContacts)
        return m_shownContacts();
    return m_doc ? m_doc->arrangedContacts() : QList<ContactXMLItem *>();
}

void KTCMCardPanelController::MoveUpRecord() { shiftSelection(false); }
void KTCMCardPanelController::MoveDownRecord() { shiftSelection(true); }

void KTCMCardPanelController::selectAddressTabWithTag(int tag)
{
    if (addressViewController(tag))
        m_addressTabs->setCurrentIndex(tag - 1);
}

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
    if (vp::ManagedObject *status = KTCMWindowStatus::cardStatus(m_doc->managedObjectContext(), true);
        status && status->valueForKey(QStringLiteral("displayType")).toLongLong() != type) {
        // A window setting, not an edit of the contacts: no undo step.
        vp::UndoManager *undo = m_doc->undoManager();
        if (undo)
            undo->disableUndoRegistration();
        status->setValueForKey(qint64(type), QStringLiteral("displayType"));
        m_doc->managedObjectContext()->processPendingChanges();
        if (undo)
            undo->enableUndoRegistration();
    }
    setCardWindowDisplay();
}

bool KTCMCardPanelController::isResponderTextField() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return false;
    return qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) ||
           qobject_cast<KTCMContactPictureView *>(focus);
}

void KTCMCardPanelController::performEditCommand(const QString &command)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    // One command on a text control: cut, copy, paste or delete.
    auto perform = [&command](auto *w, auto deleteSelection) {
        if (command == QLatin1String("cut:"))
            w->cut();
        else if (command == QLatin1String("copy:"))
            w->copy();
        else if (command == QLatin1String("paste:"))
            w->paste();
        else
            deleteSelection();
    };
    if (auto *edit = qobject_cast<QLineEdit *>(focus))
        perform(edit, [edit] { edit->del(); });
    else if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        perform(text, [text] { text->textCursor().removeSelectedText(); });
    else if (auto *picture = qobject_cast<KTCMContactPictureView *>(focus)) {
        if (command == QLatin1String("cut:"))
            picture->cutPicture();
        else if (command == QLatin1String("copy:"))
            picture->copyPicture();
        else if (command == QLatin1String("paste:"))
            picture->pastePicture();
        else
            picture->performRemovePicture();
    }
}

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
    QWidget *focus = QApplication::focusWidget();
    for (KTCMAddressViewController *editor : addressEditors())
        if (KTCMContactItemList *list = editor->itemListContaining(focus)) {
            list->moveRow(list->rowOf(focus), up);
            return;
        }
    m_jointNames->moveRow(m_jointNames->rowOf(focus), up);
}

void KTCMCardPanelController::showImageRegisterView()
{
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
    return index < 0 ? 0 : index + 1;
}

void KTCMCardPanelController::makeTextFieldFirstResponder(QWidget *field)
{
    if (!field || !isAncestorOf(field))
        return;
    for (int tag = 1; tag <= 3; ++tag)
        if (m_addressTabs->widget(tag - 1)->isAncestorOf(field))
            selectAddressTabWithTag(tag);
    field->setFocus();
}

bool KTCMCardPanelController::isTextFieldIsApplyKeyScriptRoman(QWidget *field) const
{
    for (KTCMAddressViewController *editor : addressEditors())
        if (editor->isTextFieldIsApplyKeyScriptRoman(field))
            return true;
    return m_memo->personalInfoViewController()->isTextFieldIsApplyKeyScriptRoman(field);
}

bool KTCMCardPanelController::enteredTextEditing(QWidget *field)
{
    // The name fields are edited with the automatic-reading field editor.
    auto *edit = qobject_cast<QLineEdit *>(field);
    KTCMAutoRubyDelegate *owner = nullptr;
    if (m_name->needsAutoRubyFieldEditorForControl(field))
        owner = m_name;
    else if (m_officeName->needsAutoRubyFieldEditorForControl(field))
        owner = m_officeName;
    if (edit && owner && KTCMAutoRubyTextView::needsAutoRubyOnCardByUserDefaults())
        m_autoRuby->setClient(edit, field, owner);
    else
        m_autoRuby->setClient(nullptr, nullptr, nullptr);
    if (autoControlIME()) {
        if (isTextFieldIsApplyKeyScriptRoman(field)) {
            if (m_lastEditedTextField && !isTextFieldIsApplyKeyScriptRoman(m_lastEditedTextField))
                KTKeyScriptChanger::storeCurrentKeyScript();
            QTimer::singleShot(100, this, [] { KTKeyScriptChanger::changeKeyScriptToRoman(); });
        } else {
            QTimer::singleShot(100, this, [] { KTKeyScriptChanger::restoreKeyScript(); });
        }
    }
    m_lastEditedTextField = field;
    return true;
}

bool KTCMCardPanelController::resignTextEditing(QWidget *field)
{
    (void)field;
    m_lastEditedTextField = nullptr;
    return true;
}

