// The card editors' common base.
#include "KTCMAbstractCardPanelViewController.h"

#include "KTCMTextField.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"
#include "Platform/Foundation/Bundle.h"

#include <QCheckBox>

namespace {

QString notSelected() { return vp::localizedString(QStringLiteral("NotSelected")); }
QString multipleValue() { return vp::localizedString(QStringLiteral("MultipleValue")); }

QString stringOf(const ContactXMLItem *contact, const QString &key)
{
    return contact->valueForKey(key).toString();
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
    if (field->text() != text)
        field->setText(text);
}

bool KTCMAbstractCardPanelViewController::hasSameStringValue(const QList<ContactXMLItem *> &contacts,
                                                             const QString &key)
{
    if (contacts.isEmpty())
        return false;
    for (qsizetype i = 1; i < contacts.size(); ++i)
        if (stringOf(contacts.at(i - 1), key) != stringOf(contacts.at(i), key))
            return false;
    return true;
}

bool KTCMAbstractCardPanelViewController::hasSameNumberValue(const QList<ContactXMLItem *> &contacts,
                                                             const QString &key)
{
    if (contacts.isEmpty())
        return false;
    for (qsizetype i = 1; i < contacts.size(); ++i)
        if (contacts.at(i - 1)->valueForKey(key).toLongLong() != contacts.at(i)->valueForKey(key).toLongLong())
            return false;
    return true;
}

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
    const QList<ContactXMLItem *> contacts = selectedItems();
    if (disabledTextFieldIfEmptyItems(field, contacts))
        return;
    field->setEnabled(true);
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
        if (stringOf(contact, key) == text)
            continue;
        if (text.isEmpty() && !storeEmpty)
            contact->setValueForKey(QVariant(), key);
        else
            contact->setValueForKey(text, key);
    }
    synchronizeTextField(field, key);
}
