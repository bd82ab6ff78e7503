// The card editors' common base.
#include "KTCMAbstractCardPanelViewController.h"

#include "KTCMAutoRubyTextView.h"
#include "KTCMCardPanelController.h"
#include "KTCMTextField.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ScanPrefetch.h"

#include <QCheckBox>

#include <optional>

namespace {

// Gives the card editors shared ways to show and store one value for the contacts on the card. The
// synchronize methods go from model to control: no contacts disables it, one value is shown, and
// differing values appear as a mixed state. The update methods go the other way, writing to each
// contact that differs. applyAutoRubyForObject ends a name edit by storing the captured reading.
// The mixed state of a text field is its placeholder, which isValueUpdatable reads back, so both
// must use the same text.
QString notSelected() { return vp::localizedString(QStringLiteral("NotSelected")); }
QString multipleValue() { return vp::localizedString(QStringLiteral("MultipleValue")); }

QString stringOf(const ContactXMLItem *contact, const QString &key)
{
    return contact->valueForKey(key).toString();
}

// Whether read(value) gives the first's for every contact; over a big
// selection the key is not looked up again for each contact.
template <typename Read>
bool allAgree(const QList<ContactXMLItem *> &contacts, const QString &key, Read read)
{
    // No contacts means no common value, so callers can treat true as proof that a first contact
    // exists.
    if (contacts.isEmpty())
        return false;
    std::optional<decltype(read(QVariant()))> first;
    bool agree = true;
    vp::scanValuesForKey(contacts, key, [&](qsizetype, const QVariant &v) {
        if (!first)
            first = read(v);
        else
            agree = read(v) == *first;
        // The result is overwritten for each value, so it relies on the scan ending at the first
        // false: for A, B, B the second value settles it.
        return agree;
    });
    return agree;
}

} // namespace

KTCMAbstractCardPanelViewController::KTCMAbstractCardPanelViewController(QWidget *parent)
    : QWidget(parent)
{
}

void KTCMAbstractCardPanelViewController::initView()
{
    setupFormatters();
    setupPopButtons();
}

QList<ContactXMLItem *> KTCMAbstractCardPanelViewController::selectedItems() const
{
    // The contacts the card shows: an edit in progress belongs to them even
    // when the selection has moved on meanwhile.
    if (m_card)
        return m_card->shownContacts();
    return m_doc ? m_doc->selectedContacts() : QList<ContactXMLItem *>();
}

ContactXMLItem *KTCMAbstractCardPanelViewController::selectedItem() const
{
    const QList<ContactXMLItem *> all = selectedItems();
    return all.isEmpty() ? nullptr : all.first();
}

ContactXML *KTCMAbstractCardPanelViewController::contactXML() const
{
    return m_doc ? m_doc->root() : nullptr;
}

QString KTCMAbstractCardPanelViewController::itemName(const QString &identifier) const
{
    return m_doc ? m_doc->itemNameFromIdentifier(identifier) : vp::localizedString(identifier);
}

void KTCMAbstractCardPanelViewController::setMaxLength(QLineEdit *field, int maxLength)
{
    // Counted in UTF-16 units by the field; the stored value is cut by
    // characters where the model checks lengths.
    field->setMaxLength(maxLength);
}

void KTCMAbstractCardPanelViewController::synchronizeWithStringValue(QLineEdit *field, const QString &text)
{
    // QLineEdit::setText moves the cursor to the end and drops the field's own undo history, so
    // equal text is left untouched.
    if (field->text() != text)
        field->setText(text);
}

bool KTCMAbstractCardPanelViewController::hasSameStringValue(const QList<ContactXMLItem *> &contacts,
                                                             const QString &key)
{
    // Compared as strings, so a contact without a value agrees with one that holds empty text.
    return allAgree(contacts, key, [](const QVariant &v) { return v.toString(); });
}

bool KTCMAbstractCardPanelViewController::hasSameNumberValue(const QList<ContactXMLItem *> &contacts,
                                                             const QString &key)
{
    // A missing value converts to 0 and so agrees with a stored 0.
    return allAgree(contacts, key, [](const QVariant &v) { return v.toLongLong(); });
}

// Returns true when it has disabled the field, which tells the caller to stop before it reads a
// first contact.
bool KTCMAbstractCardPanelViewController::disabledTextFieldIfEmptyItems(QLineEdit *field,
                                                                        const QList<ContactXMLItem *> &contacts)
{
    if (!contacts.isEmpty())
        return false;
    field->setPlaceholderText(notSelected());
    field->clear();
    field->setEnabled(false);
    return true;
}

bool KTCMAbstractCardPanelViewController::disabledCheckButtonIfEmptyItems(QCheckBox *box,
                                                                          const QList<ContactXMLItem *> &contacts)
{
    if (!contacts.isEmpty())
        return false;
    box->setCheckState(Qt::Unchecked);
    box->setEnabled(false);
    return true;
}

bool KTCMAbstractCardPanelViewController::isValueUpdatable(const KTCMTextField *field) const
{
    if (selectedItems().isEmpty())
        return false;
    // A blank field in the mixed state does not mean an empty value. With two contacts named
    // differently, leaving the untouched field would otherwise erase both names; a blank is
    // accepted only once editing has begun.
    if (field->placeholderText() == multipleValue() && field->text().isEmpty())
        return field->isTextShouldBeginEditingCalled();
    return true;
}

QString KTCMAbstractCardPanelViewController::sizingAppendixString(const QString &text)
{
    if (KTCMTextUtil::numOfChars(text) <= 250)
        return text;
    return KTCMTextUtil::substringWithNumOfChars(text, 250);
}

void KTCMAbstractCardPanelViewController::synchronizeTextField(QLineEdit *field, const QString &key)
{
    const QString title = itemName(key);
    if (auto *card = qobject_cast<KTCMTextField *>(field))
        card->setUndoName(title);
    const QList<ContactXMLItem *> contacts = selectedItems();
    if (disabledTextFieldIfEmptyItems(field, contacts))
        return;
    field->setEnabled(true);
    // A single contact needs no comparison. The comparison fails for an empty list, but that case
    // has already returned above.
    if (contacts.size() == 1 || hasSameStringValue(contacts, key)) {
        field->setPlaceholderText(title);
        synchronizeWithStringValue(field, stringOf(contacts.first(), key));
    } else {
        field->setPlaceholderText(multipleValue());
        field->clear();
    }
}

void KTCMAbstractCardPanelViewController::updateTextField(KTCMTextField *field, const QString &key, bool storeEmpty)
{
    if (!isValueUpdatable(field))
        return;
    const QString text = field->text();
    for (ContactXMLItem *contact : selectedItems()) {
        // Contacts that already hold the text are not written, so they gain no change from this
        // edit. An unset value counts as empty text here and stays unset even with storeEmpty.
        if (stringOf(contact, key) == text)
            continue;
        // Unless the caller wants empty text stored, an erased field removes the value by storing
        // an invalid variant.
        if (text.isEmpty() && !storeEmpty)
            contact->setValueForKey(QVariant(), key);
        else
            contact->setValueForKey(text, key);
    }
    // Shows what the contacts hold now, which can differ from what was typed, and replaces the
    // mixed placeholder once they agree.
    synchronizeTextField(field, key);
}

void KTCMAbstractCardPanelViewController::synchronizeCheckBox(QCheckBox *box, const QString &key)
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    box->setText(itemName(key));
    if (disabledCheckButtonIfEmptyItems(box, contacts))
        return;
    box->setEnabled(true);
    if (contacts.size() > 1 && !hasSameNumberValue(contacts, key)) {
        // The third state is switched on only to display disagreement. It is switched off again
        // below so that a user's click goes between checked and unchecked.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setTristate(false);
    box->setChecked(contacts.first()->valueForKey(key).toBool());
}

void KTCMAbstractCardPanelViewController::updateCheckBox(QCheckBox *box, const QString &key)
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    if (contacts.isEmpty())
        return;
    // A click on the mixed state sets the flag on every contact.
    if (box->checkState() == Qt::PartiallyChecked)
        box->setCheckState(Qt::Checked);
    // Done after the mixed state has been resolved to checked, so the value read next is a plain 1
    // or 0.
    box->setTristate(false);
    const int state = box->isChecked() ? 1 : 0;
    bool changed = false;
    for (ContactXMLItem *contact : contacts) {
        if (contact->valueForKey(key).toInt() != state) {
            contact->setValueForKey(state, key);
            changed = true;
        }
    }
    vp::UndoManager *undo = m_doc ? m_doc->undoManager() : nullptr;
    // The action is named only if a contact really changed; otherwise the name could land on an
    // earlier, unrelated undo step.
    if (changed && undo && undo->isUndoRegistrationEnabled())
        undo->setActionName(QStringLiteral("%1の変更").arg(itemName(key)));
}

void KTCMAbstractCardPanelViewController::applyAutoRubyForObject(KTCMAutoRubyTextView *fieldEditor,
                                                                 QLineEdit *control,
                                                                 const QList<ContactXMLItem *> &contacts,
                                                                 const QString &nameKey, const QString &rubyKey)
{
    // One field editor serves several fields, so its buffer belongs to this control only while the
    // control is its client.
    if (!fieldEditor || fieldEditor->client() != control || contacts.isEmpty())
        return;
    // An existing reading is not replaced by a captured one. The first contact decides, and the
    // capture is discarded so that it cannot leak into the next edit.
    if (!contacts.first()->valueForKey(rubyKey).toString().isEmpty()) {
        fieldEditor->clearBuffer();
        return;
    }
    if (!fieldEditor->buffer().isEmpty()) {
        // Adds kana of a composition still open when editing ends: a buffer of "やま" with "だ"
        // waiting gives "やまだ".
        fieldEditor->appendPreBufferToBuffer();
        // Each contact gets the reading it can hold, as the list writes it.
        const QString ruby = KTCMAutoRubyTextView::validatedStringForColumnIdentifier(fieldEditor->buffer(), nameKey);
        for (ContactXMLItem *contact : contacts)
            contact->setValueForKey(ruby, rubyKey);
    }
    for (ContactXMLItem *contact : contacts)
        fieldEditor->registerUndoInvocationsToUndoManagerWithItem(m_doc ? m_doc->undoManager() : nullptr, contact);
    // Cleared after registration, which has copied the steps it needs, so that a later edit starts
    // with none.
    fieldEditor->clearUndoInvocaitons();
    fieldEditor->clearBuffer();
}
