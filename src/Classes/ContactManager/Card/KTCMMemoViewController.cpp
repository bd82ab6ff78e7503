// The card's memo area.
#include "KTCMMemoViewController.h"

#include "KTCMPickListComboBox.h"
#include "KTCMTextField.h"

#include "Classes/Util/KTCMDateFormater.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "Classes/Util/KTDateUtil.h"
#include "Classes/Util/KTDateUtilAlert.h"
#include "Classes/Util/KTTextView.h"
#include "ContactXMLItem.h"
#include "KTCommon/KTAlert.h"
#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The order matters: the constructor fills m_boxes in this order, and setupPopButtons pairs the
// box at index i with the key at index i. With "List" appended a key names its choices, so "hobby"
// is filled from "hobbyList". The lookup in comboBox expects the same key as the object name of
// the box's text field.
const char *const kBoxKeys[7] = {"memoLine1", "memoLine2", "memoLine3", "memoLine4", "memoLine5", "hobby", "personality"};

// The birth-date field reads and shows "yyyy/MM/dd".
KTCMDateFormater &birthDateFormatter()
{
    static KTCMDateFormater formatter(QStringLiteral("yyyy/MM/dd"), QStringLiteral("ja_JP"));
    return formatter;
}

} // namespace

KTCMPersonalInfoViewController::KTCMPersonalInfoViewController(QWidget *parent)
    : KTCMAbstractCardPanelViewController(parent)
{
    auto *form = new QFormLayout(this);
    m_bloodType = new QComboBox(this);
    m_bloodType->setObjectName(QStringLiteral("bloodType"));
    // Entry 0 is blank and stands for no value. synchronizePopUp falls back to index 0, so the
    // blank entry must stay first here and in the sex box.
    m_bloodType->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("O"), QStringLiteral("AB")});
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->addItems({QString(), QStringLiteral("男性"), QStringLiteral("女性")});
    m_dateOfBirth = new KTCMTextField(this);
    m_dateOfBirth->setObjectName(QStringLiteral("dateOfBirth"));
    m_age = new QLabel(this);
    m_constellation = new QLabel(this);
    m_eto = new QLabel(this);
    auto *derived = new QHBoxLayout;
    derived->addWidget(m_age);
    derived->addWidget(m_constellation);
    derived->addWidget(m_eto);
    form->addRow(vp::localizedString(QStringLiteral("bloodType")), m_bloodType);
    form->addRow(vp::localizedString(QStringLiteral("sex")), m_sex);
    form->addRow(vp::localizedString(QStringLiteral("dateOfBirth")), m_dateOfBirth);
    form->addRow(QString(), derived);
    for (const char *key : kBoxKeys) {
        QComboBox *box = KTCMPickListComboBox::make(this, QLatin1String(key));
        m_boxes << box;
        form->addRow(vp::localizedString(QLatin1String(key)), box);
    }
    m_formerName = new KTCMTextField(this);
    m_formerName->setObjectName(QStringLiteral("formerName"));
    m_nickName = new KTCMTextField(this);
    m_nickName->setObjectName(QStringLiteral("nickName"));
    form->addRow(vp::localizedString(QStringLiteral("formerName")), m_formerName);
    form->addRow(vp::localizedString(QStringLiteral("nickName")), m_nickName);
}

void KTCMPersonalInfoViewController::initView()
{
    for (QComboBox *box : std::as_const(m_boxes)) {
        KTCMTextField *field = KTCMPickListComboBox::field(box);
        // The object name is passed on as the key to update, so the name of a field cannot be
        // changed without changing where its text goes.
        connect(field, &KTCMTextField::action, this, [this, field] { updateTextField(field, field->objectName(), true); });
    }
    for (KTCMTextField *field : {m_formerName, m_nickName})
        connect(field, &KTCMTextField::action, this, [this, field] { updateTextField(field, field->objectName(), true); });
    connect(m_dateOfBirth, &KTCMTextField::action, this, &KTCMPersonalInfoViewController::updateDateOfBirth);
    // activated is emitted for a user's choice and not for setCurrentIndex, so synchronizePopUp
    // can move the index without writing to the contacts.
    connect(m_bloodType, &QComboBox::activated, this, &KTCMPersonalInfoViewController::updateBloodType);
    connect(m_sex, &QComboBox::activated, this, &KTCMPersonalInfoViewController::updateSex);
    KTCMAbstractCardPanelViewController::initView();
}

void KTCMPersonalInfoViewController::setupFormatters()
{
    for (QComboBox *box : std::as_const(m_boxes))
        KTCMStringFormatter::setMaxLengthOnControl(30, KTCMPickListComboBox::field(box));
    KTCMStringFormatter::setMaxLengthOnControl(15, m_nickName);
    KTCMStringFormatter::setMaxLengthOnControl(15, m_formerName);
}

void KTCMPersonalInfoViewController::setupPopButtons()
{
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        KTCMPickListComboBox::fill(m_boxes.at(i), QLatin1String(kBoxKeys[i]) + QStringLiteral("List"));
}

QComboBox *KTCMPersonalInfoViewController::comboBox(const QString &key) const
{
    for (QComboBox *box : m_boxes)
        if (KTCMPickListComboBox::field(box)->objectName() == key)
            return box;
    return nullptr;
}

// The pick-list boxes are searched first, then the two plain fields. Other keys give null,
// "dateOfBirth" among them.
KTCMTextField *KTCMPersonalInfoViewController::textField(const QString &key) const
{
    if (QComboBox *box = comboBox(key))
        return KTCMPickListComboBox::field(box);
    return key == QLatin1String("nickName") ? m_nickName : key == QLatin1String("formerName") ? m_formerName : nullptr;
}

bool KTCMPersonalInfoViewController::isTextFieldIsApplyKeyScriptRoman(QWidget *field) const
{
    return field == m_dateOfBirth;
}

// This converts in both directions, since the box shows the long word and the contact stores the
// short one: 男性 becomes 男 on the way to the contact, and 男 becomes 男性 on the way to the box. Text
// that is none of the four, the empty one included, comes back unchanged.
QString KTCMPersonalInfoViewController::changeSexStr(const QString &text)
{
    if (text == QStringLiteral("男性"))
        return QStringLiteral("男");
    if (text == QStringLiteral("女性"))
        return QStringLiteral("女");
    if (text == QStringLiteral("男"))
        return QStringLiteral("男性");
    if (text == QStringLiteral("女"))
        return QStringLiteral("女性");
    return text;
}

void KTCMPersonalInfoViewController::synchronizeViews()
{
    // Stamping of the last update is switched off while the fields are filled, as a refresh is no
    // edit. The former setting is put back at the end rather than true, so a caller that had
    // already switched it off finds it still off. An early return added in between would have to
    // restore it too.
    const bool stamping = ContactXMLItem::enableUpdateLastUpdate();
    ContactXMLItem::setEnableUpdateLastUpdate(false);
    for (QComboBox *box : std::as_const(m_boxes)) {
        box->setEnabled(!selectedItems().isEmpty());
        synchronizeTextField(KTCMPickListComboBox::field(box), KTCMPickListComboBox::field(box)->objectName());
    }
    synchronizeTextField(m_nickName, QStringLiteral("nickName"));
    synchronizeTextField(m_formerName, QStringLiteral("formerName"));
    synchronizeDateOfBirth();
    synchronizePopUp(m_bloodType, QStringLiteral("bloodType"), false);
    synchronizePopUp(m_sex, QStringLiteral("sex"), true);
    ContactXMLItem::setEnableUpdateLastUpdate(stamping);
}

// The MultipleValue entry is there for contacts that differ. With A and B stored it is added and
// made current; at the next refresh with one shared value it is removed before that value is
// looked up, so the index found is the final one. A stored value that is not in the list shows as
// the blank entry 0, and the contact keeps it.
void KTCMPersonalInfoViewController::synchronizePopUp(QComboBox *box, const QString &key, bool sexValues)
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    box->setEnabled(!contacts.isEmpty());
    const QString multiple = vp::localizedString(QStringLiteral("MultipleValue"));
    const int multipleAt = box->findText(multiple);
    if (contacts.isEmpty() || (contacts.size() > 1 && !hasSameStringValue(contacts, key))) {
        if (!contacts.isEmpty() && multipleAt < 0)
            box->addItem(multiple);
        box->setCurrentIndex(contacts.isEmpty() ? 0 : box->findText(multiple));
        return;
    }
    if (multipleAt >= 0)
        box->removeItem(multipleAt);
    const QString stored = contacts.first()->valueForKey(key).toString();
    const int at = box->findText(sexValues ? changeSexStr(stored) : stored);
    box->setCurrentIndex(at < 0 ? 0 : at);
}

void KTCMPersonalInfoViewController::synchronizeDateOfBirth()
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    // The labels are cleared before the early returns, so no age or sign of the former selection
    // stays beside an empty or mixed date.
    for (QLabel *l : {m_age, m_constellation, m_eto})
        l->clear();
    if (disabledTextFieldIfEmptyItems(m_dateOfBirth, contacts))
        return;
    m_dateOfBirth->setEnabled(true);
    bool same = true;
    for (const ContactXMLItem *c : contacts)
        same = same && c->dateOfBirth() == contacts.first()->dateOfBirth();
    if (!same) {
        m_dateOfBirth->setPlaceholderText(vp::localizedString(QStringLiteral("MultipleValue")));
        m_dateOfBirth->clear();
        return;
    }
    m_dateOfBirth->setPlaceholderText(itemName(QStringLiteral("dateOfBirth")));
    const QDateTime birth = contacts.first()->dateOfBirth();
    synchronizeWithStringValue(m_dateOfBirth, birth.isValid() ? birthDateFormatter().stringForObjectValue(birth) : QString());
    // Several contacts with the same birth date show the date but none of the derived readings.
    if (contacts.size() == 1 && birth.isValid()) {
        // The sign needs only month and day; a year-omitted date (stored in a
        // placeholder year) has no age and no year animal.
        m_constellation->setText(contacts.first()->birthReadings().constellation());
        if (!KTDateUtil::hasOmitYear(birth)) {
            // The age can be absent, and the label then stays empty; a negative age shows as 0.
            if (const std::optional<int> age = contacts.first()->birthReadings().age())
                m_age->setText(QStringLiteral("%1歳").arg(std::max(0, *age)));
            m_eto->setText(contacts.first()->birthReadings().eto());
        }
    }
}

// Empty text is accepted: date stays invalid and replaces the stored date of each selected
// contact. The text is parsed before the first contact is written, so a refused date changes none
// of them.
void KTCMPersonalInfoViewController::updateDateOfBirth()
{
    if (!isValueUpdatable(m_dateOfBirth))
        return;
    const QString text = m_dateOfBirth->text().trimmed();
    QDateTime date;
    if (!text.isEmpty()) {
        QVariant value;
        QString error;
        if (!birthDateFormatter().getObjectValue(&value, text, &error) || !value.toDateTime().isValid()) {
            // An unreadable date is refused: the stored one stays.
            refuseDateOfBirth(error);
            return;
        }
        date = value.toDateTime();
    }
    for (ContactXMLItem *contact : selectedItems())
        if (contact->dateOfBirth() != date)
            contact->setDateOfBirth(date);
    // An accepted date is shown again in the formatter's form, and the age, sign and year animal
    // follow it.
    synchronizeDateOfBirth();
}

void KTCMPersonalInfoViewController::refuseDateOfBirth(const QString &error)
{
    // The formatting alert as a sheet of the window, without an event loop of
    // its own: "OK" leaves the typed text to correct, "delete Set Value" (1001)
    // puts the stored date back into the field.
    QMessageBox *box = KTDateUtilAlert::alertWithFormattingErrorDescription(error).release();
    // The alert was released from its smart pointer, so the window now owns it as its parent, and
    // WA_DeleteOnClose deletes it once it is closed. The flags are passed along because setParent
    // without them resets the window flags, and the alert would become a plain child widget
    // instead of a dialog.
    box->setParent(window(), box->windowFlags());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("KTCMDateFormattingAlert"));
    // open returns at once, so the answer can be handled only in this handler. It has to be
    // connected before the alert is shown.
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (KTAlert::returnCode(*box) == 1001)
            synchronizeDateOfBirth();
        else
            m_dateOfBirth->setFocus(Qt::OtherFocusReason);
    });
    box->open();
}

void KTCMPersonalInfoViewController::updateBloodType()
{
    const QString text = m_bloodType->currentText();
    // Choosing the MultipleValue entry must not store its label as a blood type; the contacts keep
    // their different values.
    if (text == vp::localizedString(QStringLiteral("MultipleValue")))
        return;
    for (ContactXMLItem *contact : selectedItems())
        if (contact->bloodType() != text)
            contact->setValueForKey(text, QStringLiteral("bloodType"));
    // The contacts now agree, so this refresh removes the MultipleValue entry from the box.
    synchronizePopUp(m_bloodType, QStringLiteral("bloodType"), false);
}

void KTCMPersonalInfoViewController::updateSex()
{
    const QString text = m_sex->currentText();
    if (text == vp::localizedString(QStringLiteral("MultipleValue")))
        return;
    // The comparison and the write below use the short form, as that is what the contact holds:
    // choosing 女性 stores 女.
    const QString stored = changeSexStr(text);
    for (ContactXMLItem *contact : selectedItems())
        if (contact->sex() != stored)
            contact->setValueForKey(stored, QStringLiteral("sex"));
    synchronizePopUp(m_sex, QStringLiteral("sex"), true);
}

KTCMAppendixViewController::KTCMAppendixViewController(QWidget *parent)
    : KTCMAbstractCardPanelViewController(parent)
{
    auto *column = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        m_texts[i] = new KTTextView(this);
        m_texts[i]->setObjectName(QStringLiteral("appendix%1TextView").arg(i + 1));
        m_texts[i]->setPlaceholderText(vp::localizedString(QStringLiteral("appendixInf%1").arg(i + 1)));
        // The texts are stored when a view loses the focus, and eventFilter sees that event only
        // because of this call.
        m_texts[i]->installEventFilter(this);
        column->addWidget(m_texts[i]);
    }
}

void KTCMAppendixViewController::synchronizeViews()
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    for (int n = 1; n <= 3; ++n) {
        KTTextView *text = m_texts[n - 1];
        const QString key = QStringLiteral("appendixInf%1").arg(n);
        text->setEnabled(!contacts.isEmpty());
        if (contacts.isEmpty()) {
            text->clear();
            text->setPlaceholderText(vp::localizedString(QStringLiteral("NotSelected")));
            continue;
        }
        const bool same = contacts.size() == 1 || hasSameStringValue(contacts, key);
        text->setPlaceholderText(vp::localizedString(same ? key : QStringLiteral("MultipleValue")));
        const QString value = same ? contacts.first()->valueForKey(key).toString() : QString();
        // setPlainText resets the cursor and the undo history, so it is called only when the text
        // really differs.
        if (text->toPlainText() != value)
            text->setPlainText(value);
        // From here on the modified flag means that the user has typed something since the
        // refresh. updateAppendix relies on it: two contacts with different texts show an empty
        // view, and without the flag leaving that view would write the empty text over both.
        text->document()->setModified(false);
    }
}

// n runs from 1 to 3 and is not checked; appendixInf2 belongs to m_texts[1].
void KTCMAppendixViewController::updateAppendix(int n)
{
    KTTextView *text = m_texts[n - 1];
    const QList<ContactXMLItem *> contacts = selectedItems();
    // Leaving an untouched text that shows several contacts writes nothing.
    if (contacts.isEmpty() || !text->document()->isModified())
        return;
    const QString key = QStringLiteral("appendixInf%1").arg(n);
    const QString value = sizingAppendixString(text->toPlainText());
    for (ContactXMLItem *contact : contacts)
        if (contact->valueForKey(key).toString() != value)
            contact->setValueForKey(value, key);
    // sizingAppendixString can return something other than the typed text, so the view is filled
    // again from the contacts, which also clears the modified flag.
    synchronizeViews();
}

bool KTCMAppendixViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        for (int n = 1; n <= 3; ++n)
            if (watched == m_texts[n - 1])
                updateAppendix(n);
    // The event goes on to the base class in either case, so storing the text does not swallow the
    // focus change.
    return KTCMAbstractCardPanelViewController::eventFilter(watched, event);
}

KTCMMemoViewController::KTCMMemoViewController(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("_remarksTabView"));
    m_personal = new KTCMPersonalInfoViewController(m_tabs);
    m_appendix = new KTCMAppendixViewController(m_tabs);
    // The personal tab must be added first, as the two display modes hide and show it by index 0.
    m_tabs->addTab(m_personal, QStringLiteral("個人情報"));
    m_tabs->addTab(m_appendix, QStringLiteral("付記"));
    column->addWidget(m_tabs);
    // Adding the first tab already emits currentChanged, so the connection is made after both tabs
    // are in; otherwise the appendix would be refreshed before setCurrentDocCardPanelController
    // has run. Later each change of tab refreshes it.
    connect(m_tabs, &QTabWidget::currentChanged, m_appendix, [this] { m_appendix->synchronizeViews(); });
}

void KTCMMemoViewController::setCurrentDocCardPanelController(KTCMAddressBook *doc, KTCMCardPanelController *card)
{
    // The casts give both pointers one type, which the braced list needs for the loop to deduce
    // its element type.
    for (KTCMAbstractCardPanelViewController *editor :
         {static_cast<KTCMAbstractCardPanelViewController *>(m_personal),
          static_cast<KTCMAbstractCardPanelViewController *>(m_appendix)}) {
        editor->setCurrentDoc(doc);
        editor->setCardPanelController(card);
    }
}

void KTCMMemoViewController::simpleCardWindowDisplay()
{
    m_simple = true;
    m_tabs->setTabVisible(0, false);
    // The appendix is made current explicitly, whichever tab was open before the personal one was
    // hidden.
    m_tabs->setCurrentWidget(m_appendix);
}

void KTCMMemoViewController::detailCardWindowDisplay()
{
    m_simple = false;
    // This only brings the tab back and does not select it, so the appendix stays in front until
    // the tab is changed.
    m_tabs->setTabVisible(0, true);
}

void KTCMMemoViewController::initView()
{
    m_personal->initView();
    m_appendix->initView();
}

void KTCMMemoViewController::synchronizeViews()
{
    // Both editors are refreshed whichever tab is in front. Switching to the personal tab later
    // refreshes only the appendix, so the personal fields depend on this call.
    m_personal->synchronizeViews();
    m_appendix->synchronizeViews();
}
