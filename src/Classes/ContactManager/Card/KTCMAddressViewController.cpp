// The address editor of a location tab.
#include "KTCMAddressViewController.h"

#include "KTCMCardPanelController.h"
#include "KTCMContactItemList.h"
#include "KTCMTextField.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/UI/PostalCandidatePanels.h"
#include "Classes/Util/KTCMPostCodeFormatter.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "KTCMShownItemLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Hands out the storage itself, so the setter and the look-ups share one pointer for the whole
// process. It starts null and owns nothing: a dictionary placed here must stay alive for as long
// as look-ups can run, or be replaced with null first.
LUDic *&postalDictionarySlot()
{
    static LUDic *dic = nullptr;
    return dic;
}

LUDic *postalDictionary()
{
    // The card's look-ups let the user choose in the postal panels.
    PostalCandidatePanels::install();
    if (!postalDictionarySlot()) {
        // Without the program's instance (tests, a lone window) the card keeps its own.
        static LUDic own;
        // Built at the first look-up that needs it and never put in the slot, so a dictionary set
        // later takes over from the next look-up on.
        return &own;
    }
    return postalDictionarySlot();
}

// Read again at each call, so a changed setting counts at once. A missing group or key turns into
// an empty map or an invalid value, and both end as false: no setting means off.
bool autoPostCodeOn()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    return input.value(QStringLiteral("CardWindowSettings")).toMap().value(QStringLiteral("AutoPostCode")).toBool();
}

// Undo puts the shown kinds back as they were (and redo as they were before
// the undo), so a list that a removal hid returns with its value.
void registerShownKindsRestore(vp::UndoManager *undo, ContactXMLItem *contact, int location, const QStringList &list)
{
    undo->registerUndo(contact, [undo, contact, location, list] {
        // The current list must be registered before it is overwritten. Say [phone, email] was
        // captured and the contact now shows [phone]: undo registers [phone] for redo, then puts
        // [phone, email] back. In the other order redo would capture the list just restored and
        // change nothing.
        registerShownKindsRestore(undo, contact, location, KTCMShownItemLists::tmpDisplayAddressItemList(contact, location));
        KTCMShownItemLists::setTmpDisplayAddressItemList(contact, location, list);
    });
}

} // namespace

// Static, so one call serves the home, office and other tabs together. Null brings the card's own
// dictionary back.
void KTCMAddressViewController::setPostalDictionary(LUDic *dic)
{
    postalDictionarySlot() = dic;
}

// Creates and places the controls but connects nothing. The item lists wait for initView: they
// need locationPrefix(), and a virtual call made during this constructor would reach the base
// version and give an empty prefix.
KTCMAddressViewController::KTCMAddressViewController(QWidget *parent)
    : KTCMAbstractCardPanelViewController(parent)
{
    auto *grid = new QGridLayout(this);
    m_performDic = new QPushButton(QStringLiteral("〒"), this);
    m_performDic->setObjectName(QStringLiteral("performDicButton"));
    m_postCode = new KTCMTextField(this);
    m_postCode->setObjectName(QStringLiteral("postCodeField"));
    m_specialNum = new QCheckBox(this);
    m_specialNum->setObjectName(QStringLiteral("specialNum"));
    m_openMap = new QPushButton(QStringLiteral("地図"), this);
    m_openMap->setObjectName(QStringLiteral("openMapButton"));
    grid->addWidget(m_performDic, 0, 0);
    grid->addWidget(m_postCode, 0, 1);
    grid->addWidget(m_specialNum, 0, 2);
    grid->addWidget(m_openMap, 0, 3);
    for (int i = 0; i < 3; ++i) {
        m_address[i] = new KTCMTextField(this);
        m_address[i]->setObjectName(QStringLiteral("address%1Field").arg(i + 1));
        // The address lines fill rows 1 to 3 across all four columns, which is why the item lists
        // start at row 4.
        grid->addWidget(m_address[i], i + 1, 0, 1, 4);
    }
}

// Run once per editor: the connections are added at each run, while the lists and the add button
// are built only when there are none yet.
void KTCMAddressViewController::initView()
{
    connect(m_openMap, &QPushButton::clicked, this, &KTCMAddressViewController::performOpenMap);
    connect(m_performDic, &QPushButton::clicked, this, [this] {
        // The first address line decides the direction. Empty with a code typed, the code is
        // looked up; in every other case the address is, so with both filled in the code is the
        // one replaced.
        if (m_address[0]->text().isEmpty() && !m_postCode->text().isEmpty())
            performPostCodeToAddress();
        else
            performAddressToPostCode();
    });
    // The look-ups under the edit menu of the fields they start from.
    m_postCode->setContextMenuExtension([this](QMenu *menu) {
        menu->addAction(QStringLiteral("郵便番号から住所を引く..."), this,
                        &KTCMAddressViewController::performPostCodeToAddress);
    });
    m_address[0]->setContextMenuExtension([this](QMenu *menu) {
        menu->addAction(QStringLiteral("住所から郵便番号を引く..."), this,
                        &KTCMAddressViewController::performAddressToPostCode);
    });
    m_postCode->setHasInputFixationAction(true);
    connect(m_postCode, &KTCMTextField::action, this, [this] { updatePostCode(); });
    // The look-up writes the typed code back itself before it starts, so it does not depend on the
    // action signal having arrived first.
    connect(m_postCode, &KTCMTextField::inputFixation, this, [this] { performPostCodeToAddressAutoLaunch(); });
    for (int i = 0; i < 3; ++i)
        connect(m_address[i], &KTCMTextField::action, this, [this, i] { updateAddress(i + 1); });
    connect(m_specialNum, &QCheckBox::clicked, this, [this] { updateSpecialNum(); });
    if (m_itemLists.isEmpty()) {
        // The cast holds because the constructor installed a grid as this widget's layout.
        auto *grid = static_cast<QGridLayout *>(layout());
        int row = 4;
        for (const QString &name : KTCMContactItemList::kindNames()) {
            auto *list = new KTCMContactItemList(KTCMContactItemList::kind(name), locationPrefix(), this, this);
            connect(list, &KTCMContactItemList::lastRowWillBeRemoved, this,
                    [this](KTCMContactItemList *l, bool undoable) {
                        ContactXMLItem *contact = selectedItem();
                        if (!contact)
                            return;
                        // Registered before the removal below, while the contact's list still
                        // contains the kind that is about to go.
                        if (undoable && currentDoc() && currentDoc()->undoManager())
                            registerShownKindsRestore(currentDoc()->undoManager(), contact, locationIndex(),
                                                      KTCMShownItemLists::tmpDisplayAddressItemList(contact, locationIndex()));
                        KTCMShownItemLists::removeTmpDisplayAddressItem(contact, locationIndex(), QLatin1String(l->itemKind().name));
                    });
            // The new layout hides the emptied list, so the focus is given to the last address
            // line, the nearest field above the lists.
            connect(list, &KTCMContactItemList::listEmptied, this, [this](KTCMContactItemList *) {
                synchronizeContactItems();
                m_address[2]->setFocus();
            });
            grid->addWidget(list, row++, 0, 1, 4);
            m_itemLists << list;
        }
        m_addContactItem = new QPushButton(QStringLiteral("＋"), this);
        m_addContactItem->setObjectName(QStringLiteral("addContactItemButton"));
        auto *menu = new QMenu(m_addContactItem);
        // The first of each pair must equal the name of an item kind, because
        // addDisplayAddressItem finds the list by it and ignores a name it does not know. The
        // second is only the menu text.
        const std::pair<const char *, const char *> titles[] = {
            {"phone", "電話"}, {"im", "インスタントメッセージ"}, {"email", "メール"}, {"url", "URL"}, {"social", "SNS"}};
        for (const auto &[kind, title] : titles)
            menu->addAction(QString::fromUtf8(title), this, [this, k = QString::fromLatin1(kind)] { addDisplayAddressItem(k); });
        m_addContactItem->setMenu(menu);
        grid->addWidget(m_addContactItem, row, 0);
    }
    KTCMAbstractCardPanelViewController::initView();
}

void KTCMAddressViewController::setupFormatters()
{
    // Digits and hyphens only, at most 13 characters.
    KTCMPostCodeFormatter::setMaxLengthOnControl(13, m_postCode, true);
    for (KTCMTextField *field : m_address)
        KTCMStringFormatter::setMaxLengthOnControl(40, field);
}

bool KTCMAddressViewController::isTextFieldIsApplyKeyScriptRoman(QWidget *field) const
{
    // The address lines, like any other widget, get false.
    return field == m_postCode;
}

void KTCMAddressViewController::synchronizeViews()
{
    // A refresh writes nothing, so it leaves no undo step and no stamp.
    const bool stamping = ContactXMLItem::enableUpdateLastUpdate();
    ContactXMLItem::setEnableUpdateLastUpdate(false);
    synchronizePostCode();
    synchronizeSpecialNum();
    synchronizeAddress1();
    synchronizeAddress2();
    synchronizeAddress3();
    m_openMap->setEnabled(!selectedItems().isEmpty());
    // Matches the look-ups, which give up unless exactly one contact is selected. The map needs
    // only the address text shown, so any selection enables it.
    m_performDic->setEnabled(selectedItems().size() == 1);
    // Puts back the earlier state rather than plain true, so a caller that had already switched
    // stamping off keeps it off.
    ContactXMLItem::setEnableUpdateLastUpdate(stamping);
    synchronizeContactItems();
}

// Null for a name that no list carries; callers have to check.
KTCMContactItemList *KTCMAddressViewController::itemList(const QString &kind) const
{
    for (KTCMContactItemList *list : m_itemLists)
        if (kind == QLatin1String(list->itemKind().name))
            return list;
    return nullptr;
}

// Visibility counts the parents too, so a list on a tab that is not showing is not found even when
// it holds the control.
KTCMContactItemList *KTCMAddressViewController::itemListContaining(const QWidget *control) const
{
    for (KTCMContactItemList *list : m_itemLists)
        if (control && list->isVisible() && list->isAncestorOf(control))
            return list;
    return nullptr;
}

// Only a single contact has its own choice and order of kinds here. With none or several selected
// the default list is used, so the layout does not depend on which contact comes first.
QStringList KTCMAddressViewController::displayAddressItemList() const
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    if (contacts.size() != 1)
        return KTCMContactDefaults::defaultDisplayAddressItemList();
    return KTCMShownItemLists::tmpDisplayAddressItemList(contacts.first(), locationIndex());
}

void KTCMAddressViewController::addDisplayAddressItem(const QString &kind)
{
    ContactXMLItem *contact = selectedItems().size() == 1 ? selectedItem() : nullptr;
    KTCMContactItemList *list = itemList(kind);
    if (!contact || !list)
        return;
    // Showing a list is not an edit of its own (no undo step).
    if (!KTCMShownItemLists::tmpDisplayAddressItemList(contact, locationIndex()).contains(kind))
        KTCMShownItemLists::addTmpDisplayAddressItem(contact, locationIndex(), kind);
    // Has to come before the focus call, since a list that is still hidden cannot take the focus.
    // For a kind already shown this is just a refresh, and the focus moves to its first row.
    synchronizeContactItems();
    list->valueField(0)->setFocus();
}

// Takes a short path when the kinds and their order are unchanged, and lays the tab out again
// otherwise. Going from [phone, email] to [phone] hides the email list; going to [email, phone]
// only swaps the rows.
void KTCMAddressViewController::synchronizeContactItems()
{
    const QStringList shown = displayAddressItemList();
    // The flag is needed because a first call with no shown kinds would match the still empty
    // m_layoutKinds and return without hiding the lists.
    if (m_laidOut && shown == m_layoutKinds) {
        // The same lists in the same order: only their rows are refreshed,
        // without laying the tab out again.
        for (const QString &kind : shown)
            if (KTCMContactItemList *list = itemList(kind))
                list->synchronize();
        if (m_addContactItem)
            m_addContactItem->setEnabled(selectedItems().size() == 1);
        return;
    }
    // Recorded before the work, so a nested call for the same kinds takes the short path instead
    // of starting a second layout.
    m_layoutKinds = shown;
    m_laidOut = true;
    auto *grid = static_cast<QGridLayout *>(layout());
    // The shown lists in the contact's order, the others hidden. A list that
    // stays is not hidden on the way: that would take the focus from a row
    // being edited and write its text back in the middle of a refresh.
    for (KTCMContactItemList *list : m_itemLists) {
        // This only takes the list out of the grid; it keeps its parent and stays visible until
        // hidden, so a shown list can be placed again below.
        grid->removeWidget(list);
        if (!shown.contains(QLatin1String(list->itemKind().name)))
            list->hide();
    }
    int row = 4;
    for (const QString &kind : shown) {
        KTCMContactItemList *list = itemList(kind);
        // A kind without a list is skipped and uses up no row.
        if (!list)
            continue;
        grid->addWidget(list, row++, 0, 1, 4);
        // Filled before it is shown, so the previous contact's rows do not appear first.
        list->synchronize();
        list->show();
    }
    if (m_addContactItem) {
        grid->removeWidget(m_addContactItem);
        // A fixed row below the lists. Starting at row 4, six lists fit in rows 4 to 9; a seventh
        // would land on the button's row.
        grid->addWidget(m_addContactItem, 10, 0);
        m_addContactItem->setEnabled(selectedItems().size() == 1);
    }
}

void KTCMAddressViewController::synchronizePostCode() { synchronizeTextField(m_postCode, postCodeKey()); }
void KTCMAddressViewController::synchronizeAddress1() { synchronizeTextField(m_address[0], addressLine1Key()); }
void KTCMAddressViewController::synchronizeAddress2() { synchronizeTextField(m_address[1], addressLine2Key()); }
void KTCMAddressViewController::synchronizeAddress3() { synchronizeTextField(m_address[2], addressLine3Key()); }

void KTCMAddressViewController::synchronizeSpecialNum() { synchronizeCheckBox(m_specialNum, specialNumKey()); }

// Clearing the field removes the stored code rather than storing an empty text, as storeEmpty is
// left at false.
void KTCMAddressViewController::updatePostCode() { updateTextField(m_postCode, postCodeKey()); }

// The line counts from 1 to 3 and is not checked; updateAddress(2) writes m_address[1] under
// addressLine2Key().
void KTCMAddressViewController::updateAddress(int line)
{
    const QString keys[3] = {addressLine1Key(), addressLine2Key(), addressLine3Key()};
    updateTextField(m_address[line - 1], keys[line - 1]);
}

void KTCMAddressViewController::updateSpecialNum() { updateCheckBox(m_specialNum, specialNumKey()); }

// Writes the typed code, looks it up, and on success stores the address, the code and possibly an
// office name in the contact. The guard flag turns away a second start while the first is still
// running, so each way out has to clear it.
void KTCMAddressViewController::performPostCodeToAddress()
{
    if (m_isZipDlgShowing)
        return;
    m_isZipDlgShowing = true;
    const QList<ContactXMLItem *> contacts = selectedItems();
    if (contacts.size() != 1 || m_postCode->text().isEmpty()) {
        m_isZipDlgShowing = false;
        return;
    }
    updatePostCode();   // the edit in progress first
    LUDic *dic = postalDictionary();
    QString zip, address, office;
    // Here 0 means success. Any other result leaves the contact with the code as typed, though the
    // focus still moves on to the address.
    if (dic->lookupZipSilentDicSelZipSelAddrSelOffice(m_postCode->text(), false, 0, &zip, &address, &office) == 0) {
        for (ContactXMLItem *contact : contacts) {
            contact->setValueForKey(address, addressLine1Key());
            // The code is stored again from the result, which can differ from the typed text when
            // the user picks a candidate.
            contact->setValueForKey(zip, postCodeKey());
            if (dic->outMajorOffice() && !office.isEmpty()) {
                QString name = office;
                // A name counted as 72 characters is cut to its first 60, and the beep tells the
                // user that something was lost.
                if (KTCMTextUtil::numOfChars(name) > 60) {
                    name = KTCMTextUtil::substringWithNumOfChars(name, 60);
                    QApplication::beep();
                }
                contact->setValueForKey(name, QStringLiteral("organizationName"));
            }
        }
        synchronizePostCode();
        synchronizeAddress1();
        // The organization name has no field in this editor, so the rest of the card must be
        // refreshed to show it.
        if (cardPanelController())
            cardPanelController()->synchronizeViews();
    }
    if (window()) {
        window()->raise();
        window()->activateWindow();
    }
    m_address[0]->setFocus();
    // The cursor goes to the end with nothing selected, so typing continues the address instead of
    // replacing it.
    m_address[0]->end(false);
    // Cleared only after the focus has moved: if leaving the postal code field commits it again,
    // the automatic look-up that follows still meets the guard.
    m_isZipDlgShowing = false;
}

// The automatic start is stricter than the button or the menu: the setting must be on, a code
// present and the card not in a swipe.
void KTCMAddressViewController::performPostCodeToAddressAutoLaunch()
{
    if (!autoPostCodeOn() || m_postCode->text().isEmpty())
        return;
    if (cardPanelController() && cardPanelController()->isSwipe())
        return;
    // A field can also be committed because the user switched to another window. A look-up then
    // would pull this window back to the front.
    if (window() != QApplication::activeWindow())
        return;
    performPostCodeToAddress();
}

void KTCMAddressViewController::performAddressToPostCode()
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    if (contacts.size() != 1)
        return;
    // All three lines are written back first, so edits in progress are kept even when no code is
    // found.
    for (int line = 1; line <= 3; ++line)
        updateAddress(line);
    const QString address = joinedAddress();
    if (address.isEmpty())
        return;
    QString zip, sub;
    const QString office = contacts.first()->organizationName();
    // Failure is -1 here, unlike the look-up by code, where only 0 is success. The office name and
    // the present code go in along with the address.
    if (postalDictionary()->lookupAddrOfficeZipSilentSelZipSubAddr(address, office, m_postCode->text(), false, &zip,
                                                                  &sub) != -1) {
        for (ContactXMLItem *contact : contacts)
            contact->setValueForKey(zip, postCodeKey());
        synchronizePostCode();
    }
    if (window()) {
        window()->raise();
        window()->activateWindow();
    }
    m_postCode->setFocus();
    m_postCode->end(false);
}

// Judged by the keyboard focus alone; the selection and the text are checked when the look-up
// runs.
bool KTCMAddressViewController::validatePerformAddressToPostCode() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus == m_address[0] || focus == m_address[1] || focus == m_address[2];
}

bool KTCMAddressViewController::validatePerformPostCodeToAddress() const
{
    return QApplication::focusWidget() == m_postCode;
}

// Joined without a separator, so 東京都, 港区 and an empty third line give 東京都港区. The result is empty
// only when all three fields are, which also happens when several contacts differ in every line.
QString KTCMAddressViewController::joinedAddress() const
{
    return m_address[0]->text() + m_address[1]->text() + m_address[2]->text();
}

void KTCMAddressViewController::performOpenMap()
{
    // The desktop's map handler through an OpenStreetMap search; only on the
    // user's click, and only the address text leaves the program.
    const QString address = joinedAddress();
    if (address.isEmpty())
        return;
    QUrl url(QStringLiteral("https://www.openstreetmap.org/search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("query"), address);
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}

// The contact stores its print target as the location's own word, such as 自宅 for home, so the
// texts are compared directly. Without a selected contact the answer is false.
bool KTCMAddressViewController::isDefaultAddress() const
{
    const ContactXMLItem *contact = selectedItem();
    return contact && contact->defaultPrintTargetLocation() == defaultPrintTargetLocationStr();
}
