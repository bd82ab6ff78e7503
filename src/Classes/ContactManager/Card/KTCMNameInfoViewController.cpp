// The card's name editor.
#include "KTCMNameInfoViewController.h"

#include "KTCMDicButtonAttachedTextField.h"

#include "KTCMContactPictureView.h"
#include "KTCMTextField.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/KTCMNameDic/KTCMGaijiPanelController.h"
#include "Classes/KTCMNameDic/KTCMNameDicPanelController.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include <QComboBox>
#include <QGridLayout>
#include <QToolButton>
#include <QLineEdit>
#include <QMenu>

namespace {

QString localized(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

} // namespace

// Builds the widgets and ends by filling m_fields, which ties each name field to its reading field
// and to the two contact keys. initView, synchronizeViews, setupAutoRubyControls and nameFieldFor
// loop over that table instead of naming the fields. Contact values come in through
// synchronizeViews and go back to the selected contacts through updateName, updateTextField and
// updateHonorificName.
KTCMNameInfoViewController::KTCMNameInfoViewController(QWidget *parent)
    : KTCMAbstractCardPanelViewController(parent)
{
    auto *grid = new QGridLayout(this);
    // One dictionary button, shown beside whichever name field has the focus.
    m_dictionaryButton = new QToolButton(this);
    m_dictionaryButton->setObjectName(QStringLiteral("dictionaryButton"));
    m_dictionaryButton->setText(QStringLiteral("辞"));
    m_dictionaryButton->setFixedSize(20, 20);
    m_dictionaryButton->setPopupMode(QToolButton::InstantPopup);
    auto *dictionaryMenu = new QMenu(m_dictionaryButton);
    // The menu performs a command by name through the router, so this editor needs no pointer to
    // the dictionary panels.
    dictionaryMenu->addAction(QStringLiteral("姓名辞書入力..."), [] {
        vp::CommandRouter::shared().perform(QStringLiteral("performNameDictionary:"));
    });
    dictionaryMenu->addAction(QStringLiteral("人名外字入力..."), [] {
        vp::CommandRouter::shared().perform(QStringLiteral("performStringPalette:"));
    });
    m_dictionaryButton->setMenu(dictionaryMenu);
    m_dictionaryButton->hide();
    auto make = [this](const char *name) {
        auto *f = new KTCMDicButtonAttachedTextField(this);
        f->setDictionaryButton(m_dictionaryButton);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    auto makeKana = [this](const char *name) {
        auto *f = new KTCMTextField(this);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    m_lastName = make("lastNameField");
    m_firstName = make("firstNameField");
    m_middleName = make("middleNameField");
    m_lastNameKana = makeKana("lastNameKanaField");
    m_firstNameKana = makeKana("firstNameKanaField");
    m_middleNameKana = makeKana("middleNameKanaField");
    m_honorific = new QComboBox(this);
    m_honorific->setObjectName(QStringLiteral("honorificNameComboBox"));
    m_honorific->setEditable(true);
    // A typed honorific is not added to the list; the entries come from setupPopButtons.
    m_honorific->setInsertPolicy(QComboBox::NoInsert);
    // Wide enough for the longest honorific of the list (six characters).
    m_honorific->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_honorific->setMinimumContentsLength(6);
    m_picture = new KTCMContactPictureView(this, this);
    // The picture first; readings in the row above their names, as written on a card.
    grid->addWidget(m_picture, 0, 0, 2, 1);
    grid->addWidget(m_lastNameKana, 0, 1);
    grid->addWidget(m_firstNameKana, 0, 2);
    grid->addWidget(m_middleNameKana, 0, 3);
    grid->addItem(new KTCMDicButtonFieldLayoutItem(m_lastName), 1, 1);
    grid->addItem(new KTCMDicButtonFieldLayoutItem(m_firstName), 1, 2);
    grid->addItem(new KTCMDicButtonFieldLayoutItem(m_middleName), 1, 3);
    grid->addWidget(m_honorific, 1, 4);
    // The keys are string literals, so the plain pointers kept in the table stay valid for the
    // whole run.
    m_fields[0] = {m_lastName, m_lastNameKana, "lastName", "lastNamePronunciation"};
    m_fields[1] = {m_firstName, m_firstNameKana, "firstName", "firstNamePronunciation"};
    m_fields[2] = {m_middleName, m_middleNameKana, "middleName", "middleNamePronunciation"};
    m_middleName->hide();
    m_middleNameKana->hide();
}

void KTCMNameInfoViewController::initView()
{
    KTCMNameDicPanelController::installCommand();
    KTCMGaijiPanelController::installCommand();
    for (const NameField &f : m_fields) {
        // The field's own edit menu, then the name dictionary.
        f.name->setContextMenuExtension([](QMenu *menu) {
            menu->addAction(QStringLiteral("姓名辞書入力..."), [] {
                vp::CommandRouter::shared().perform(QStringLiteral("performNameDictionary:"));
            });
            menu->addAction(QStringLiteral("人名外字入力..."), [] {
                vp::CommandRouter::shared().perform(QStringLiteral("performStringPalette:"));
            });
        });
    }
    // The handlers capture f by reference. That holds because f refers to an element of the member
    // array m_fields, which lives as long as this object; a loop over copies would leave them
    // dangling.
    for (const NameField &f : m_fields) {
        connect(f.name, &KTCMTextField::action, this, [this, &f] { updateName(f); });
        connect(f.kana, &KTCMTextField::action, this, [this, &f] {
            updateTextField(f.kana, QLatin1String(f.kanaKey), true);
        });
    }
    connect(m_honorific->lineEdit(), &QLineEdit::editingFinished, this, [this] { updateHonorificName(); });
    // activated comes only from a choice by the user, so filling the box from code does not write
    // to the contacts. A choice may later be followed by editingFinished as well;
    // updateHonorificName skips contacts that already hold the text.
    connect(m_honorific, &QComboBox::activated, this, [this] { updateHonorificName(); });
    KTCMAbstractCardPanelViewController::initView();
    const ContactXML *root = contactXML();
    // Only a stored 1 shows the middle name. Without a root, or with text that is not a number
    // (toInt gives 0), it stays hidden.
    m_isShowMiddleName = root && root->showMiddleName().toInt() == 1;
    synchronizeMiddleNameView();
}

void KTCMNameInfoViewController::setupFormatters()
{
    const std::pair<QLineEdit *, int> limits[] = {{m_lastName, 15},     {m_firstName, 15},     {m_middleName, 30},
                                                  {m_lastNameKana, 15}, {m_firstNameKana, 15}, {m_middleNameKana, 30},
                                                  {m_honorific->lineEdit(), 6}};
    for (const auto &[field, n] : limits)
        KTCMStringFormatter::setMaxLengthOnControl(n, field);
}

void KTCMNameInfoViewController::setupPopButtons()
{
    // Clearing first lets the list be filled again without duplicates. Adding the first item to an
    // empty box makes it current and puts it in the line edit, so synchronizeHonorificName has to
    // run afterwards to show the contacts' own value.
    m_honorific->clear();
    const QVariantMap lists = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputLists"));
    for (const QVariant &v : lists.value(QStringLiteral("honorificNameList")).toList())
        m_honorific->addItem(v.toString());
}

void KTCMNameInfoViewController::setupAutoRubyControls(KTCMAutoRubyTextView *fieldEditor)
{
    // updateName passes this pointer on when it applies a reading; it is null until this method
    // has run.
    m_fieldEditor = fieldEditor;
    for (const NameField &f : m_fields)
        f.name->setAutoRubyDelegate(this);
}

bool KTCMNameInfoViewController::needsAutoRubyFieldEditorForControl(QWidget *control) const
{
    return nameFieldFor(control) != nullptr;
}

KTCMTextField *KTCMNameInfoViewController::getInitActiveField() const
{
    return m_lastName;
}

// Matches by address and returns a pointer into m_fields, or null for a control that is not a name
// field, such as a reading field or the honorific.
const KTCMNameInfoViewController::NameField *KTCMNameInfoViewController::nameFieldFor(const QObject *control) const
{
    for (const NameField &f : m_fields)
        if (f.name == control)
            return &f;
    return nullptr;
}

void KTCMNameInfoViewController::synchronizeViews()
{
    // Showing values must not count as editing the contacts, so stamping is off meanwhile. The
    // switch is shared by all items: its former state is put back rather than simply set to true,
    // and an early return in between would leave it off.
    const bool stamping = ContactXMLItem::enableUpdateLastUpdate();
    ContactXMLItem::setEnableUpdateLastUpdate(false);
    synchronizeMiddleNameView();
    for (const NameField &f : m_fields) {
        synchronizeTextField(f.name, QLatin1String(f.nameKey));
        synchronizeTextField(f.kana, QLatin1String(f.kanaKey));
    }
    synchronizeHonorificName();
    m_picture->synchronizePicture();
    ContactXMLItem::setEnableUpdateLastUpdate(stamping);
}

// Shows the common honorific, or an empty field with the "MultipleValue" placeholder when the
// contacts differ. With 様 and 先生 selected the field is empty; with 様 twice it shows 様.
// updateHonorificName recognizes the mixed case by that placeholder.
void KTCMNameInfoViewController::synchronizeHonorificName()
{
    QLineEdit *field = m_honorific->lineEdit();
    const QString key = QStringLiteral("honorificName");
    const QList<ContactXMLItem *> contacts = selectedItems();
    m_honorific->setEnabled(!contacts.isEmpty());
    // contacts.first() below needs at least one item, so an empty selection has to leave here.
    if (disabledTextFieldIfEmptyItems(field, contacts))
        return;
    field->setEnabled(true);
    const QString standard =
        vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings")).value(QStringLiteral("HonorificName")).toString();
    // The default honorific appears only as a placeholder, so a contact without one shows what the
    // setting gives while its own value stays empty.
    const QString placeholder =
        standard.isEmpty() ? localized("nohonorificName") : standard + localized("standard");
    if (contacts.size() == 1 || hasSameStringValue(contacts, key)) {
        field->setPlaceholderText(placeholder);
        synchronizeWithStringValue(field, contacts.first()->valueForKey(key).toString());
    } else {
        field->setPlaceholderText(localized("MultipleValue"));
        field->clear();
    }
}

void KTCMNameInfoViewController::updateName(const NameField &f)
{
    if (!isValueUpdatable(f.name))
        return;
    const QString key = QLatin1String(f.nameKey);
    const QString text = f.name->text();
    const QList<ContactXMLItem *> contacts = selectedItems();
    for (ContactXMLItem *contact : contacts) {
        const QString stored = contact->valueForKey(key).toString();
        // Writes only where the value changes: for the text 山田 and contacts holding 山田 and 山本,
        // just the second is set. A null and an empty string compare equal, so an empty field over
        // an unset name writes nothing.
        if ((!stored.isEmpty() || !text.isEmpty()) && stored != text)
            contact->setValueForKey(text, key);
    }
    synchronizeTextField(f.name, key);
    // The reading is applied after the names are stored, to the same list of contacts, and the
    // reading field is refreshed last so that it shows the result.
    applyAutoRubyForObject(m_fieldEditor, f.name, contacts, key, QLatin1String(f.kanaKey));
    synchronizeTextField(f.kana, QLatin1String(f.kanaKey));
}

void KTCMNameInfoViewController::updateHonorificName()
{
    QLineEdit *field = m_honorific->lineEdit();
    const QList<ContactXMLItem *> contacts = selectedItems();
    if (contacts.isEmpty())
        return;
    // An empty, unmodified field under this placeholder stands for differing values, not for a
    // wish to clear them. Without this return, merely leaving the field could blank the honorific
    // of the whole mixed selection.
    if (field->placeholderText() == localized("MultipleValue") && field->text().isEmpty() && !field->isModified())
        return;
    const QString key = QStringLiteral("honorificName");
    const QString text = m_honorific->currentText();
    for (ContactXMLItem *contact : contacts) {
        const QString stored = contact->valueForKey(key).toString();
        if ((!stored.isEmpty() || !text.isEmpty()) && stored != text)
            contact->setValueForKey(text, key);
    }
    field->setModified(false);
    synchronizeHonorificName();
}

// Emptying a name also drops its reading from the selected contacts. Objects other than the three
// name fields are ignored, and only the reading field needs refreshing here.
void KTCMNameInfoViewController::autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *fieldEditor, QObject *object)
{
    const NameField *f = nameFieldFor(object);
    if (!f)
        return;
    for (ContactXMLItem *contact : selectedItems())
        fieldEditor->deleteRubyWithItem(contact, QLatin1String(f->nameKey), QLatin1String(f->kanaKey));
    synchronizeTextField(f->kana, QLatin1String(f->kanaKey));
}

// Toggles, so a second call hides the fields again. The state is stored in the root as 1 or 0, the
// form initView reads back; without a root only the display changes.
void KTCMNameInfoViewController::addMiddleName()
{
    m_isShowMiddleName = !m_isShowMiddleName;
    if (ContactXML *root = contactXML())
        root->setValueForKey(m_isShowMiddleName ? 1 : 0, QStringLiteral("showMiddleName"));
    synchronizeMiddleNameView();
}

// Changes visibility only. synchronizeViews keeps filling both fields while they are hidden, so
// they are current when shown.
void KTCMNameInfoViewController::synchronizeMiddleNameView()
{
    m_middleName->setVisible(m_isShowMiddleName);
    m_middleNameKana->setVisible(m_isShowMiddleName);
}
