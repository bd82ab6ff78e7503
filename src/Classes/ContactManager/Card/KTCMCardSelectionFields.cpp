// The card's last update, default print location and sender of the selection.
#include "KTCMCardSelectionFields.h"

#include "KTCMAddressViewController.h"
#include "KTCMCardPanelController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/Util/KTDESenderPopUpFiller.h"
#include "Classes/Util/KTDateUtil.h"
#include "ContactXMLItem.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Shows three facts about the whole selection and writes two of them, the print location and the
// sender, back to the selected contacts that differ from the choice. Each make function has to run
// before its synchronize function, which uses the widget pointer unchecked. A user's choice
// arrives through QComboBox::activated, which index changes made by code do not emit, so a refresh
// cannot start a write. The two titles below stand in the location pop-up for states without a
// single location, and changeDefaultAddress ignores them.
const QString kNotSelectedItem = QStringLiteral("選択なし");
const QString kMultipleValueItem = QStringLiteral("複数の値");

void addItemIfNeeded(QComboBox *box, const QString &title)
{
    // Refreshes run repeatedly on the same box, so the title is looked up first to keep one entry
    // of it.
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
    // "A：B" gives "B", and "A：B：C" gives "C". A title without the colon is returned whole, so
    // plain locations pass through unchanged.
    const qsizetype at = title.lastIndexOf(QChar(0xFF1A));
    return at < 0 ? title : title.mid(at + 1);
}

} // namespace

KTCMCardSelectionFields::KTCMCardSelectionFields(KTCMCardPanelController &card) : m_card(card) {}

QComboBox *KTCMCardSelectionFields::makeDefaultAddressPopUp(QWidget *parent)
{
    m_defaultAddress = new QComboBox(parent);
    m_defaultAddress->setObjectName(QStringLiteral("DefaultAddress"));
    for (const QString &location : KTCMContactDefaults::locationType())
        m_defaultAddress->addItem(location);
    QObject::connect(m_defaultAddress, &QComboBox::activated, &m_card,
                     [this](int index) { changeDefaultAddress(m_defaultAddress->itemText(index)); });
    return m_defaultAddress;
}

QComboBox *KTCMCardSelectionFields::makeSenderPopUp(QWidget *parent)
{
    m_sender = new QComboBox(parent);
    m_sender->setObjectName(QStringLiteral("senderButton"));
    // The chosen sender's whole name shows, however long.
    m_sender->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The sender travels as the entry's item data rather than its index, as synchronizeSender also
    // finds its entry by data.
    QObject::connect(m_sender, &QComboBox::activated, &m_card,
                     [this](int index) { senderSelected(m_sender->itemData(index).toLongLong()); });
    return m_sender;
}

QLabel *KTCMCardSelectionFields::makeUpdatedAtField(QWidget *parent)
{
    m_updatedAt = new QLabel(parent);
    m_updatedAt->setObjectName(QStringLiteral("updatedAtField"));
    return m_updatedAt;
}

void KTCMCardSelectionFields::synchronizeUpdatedAtField()
{
    m_updatedAt->clear();
    KTCMAddressBook *doc = m_card.currentDoc();
    const QList<ContactXMLItem *> contacts = doc ? doc->selectedContacts() : QList<ContactXMLItem *>();
    // A single contact without a valid date leaves the label blank, as it was cleared above. The
    // wording for none or several is used only for other counts.
    if (contacts.size() == 1) {
        const QDateTime last = contacts.first()->lastUpdate();
        if (last.isValid())
            m_updatedAt->setText(KTDateUtil::dateFormatter_yyyyMMdd().stringFromDate(last));
        return;
    }
    m_updatedAt->setText(vp::localizedString(contacts.isEmpty() ? QStringLiteral("NotSelected")
                                                                 : QStringLiteral("MultipleValue")));
}

void KTCMCardSelectionFields::synchronizeDefaultAddress()
{
    KTCMAddressBook *doc = m_card.currentDoc();
    const QList<ContactXMLItem *> contacts = doc ? doc->selectedContacts() : QList<ContactXMLItem *>();
    if (contacts.isEmpty()) {
        // This title is not a location. It is appended while nothing is selected and taken out
        // when one contact's location or a shared one is next shown.
        addItemIfNeeded(m_defaultAddress, kNotSelectedItem);
        m_defaultAddress->setCurrentText(kNotSelectedItem);
        m_defaultAddress->setCurrentIndex(m_defaultAddress->findText(kNotSelectedItem));
        m_defaultAddress->setEnabled(false);
        return;
    }
    m_defaultAddress->setEnabled(true);
    const QString first = contacts.first()->defaultPrintTargetLocation();
    // Several share a location when each has the first's (stops at the
    // first other); one contact shows its own.
    bool same = true;
    // An empty location counts as different even when the first is empty too, so two contacts that
    // both lack a location show the multiple-value title.
    if (contacts.size() > 1)
        for (const ContactXMLItem *c : contacts)
            if (const QString location = c->defaultPrintTargetLocation(); location.isEmpty() || location != first) {
                same = false;
                break;
            }
    if (contacts.size() == 1 || same) {
        removeItemIfNeeded(m_defaultAddress, kNotSelectedItem);
        if (contacts.size() == 1)
            removeItemIfNeeded(m_defaultAddress, kMultipleValueItem);
        // Titles are compared by the part after the colon, the form in which a contact stores its
        // location. Without a match the index stays -1 and the box shows no choice. The loop runs
        // to the end, so the last of several matches wins.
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

void KTCMCardSelectionFields::synchronizeSender()
{
    m_sender->clear();
    KTCMAddressBook *doc = m_card.currentDoc();
    if (!doc)
        return;
    const KTCMLazyContactXMLItemList selection(doc->selectedContacts());
    if (!selection.hasSelectedItem()) {
        // The entry carries no sender data, and the disabled box keeps it from being picked as
        // one.
        m_sender->addItem(vp::localizedString(QStringLiteral("NotSelected")));
        m_sender->setEnabled(false);
        return;
    }
    // One walk over the selection answers both.
    const qint64 representative = selection.representativeSender();
    KTDESenderPopUpFiller::setupSenderNamePopupHasMultipleValueAddBlankMenu(
        m_sender, representative == KTCMContactXMLItemList::MultipleSenders, true);
    // The filler cuts long titles for narrow places; the card has the room
    // to show the chosen sender's whole name.
    m_sender->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The tag is looked up after the filler has run, since entries may stand at other indexes now.
    // If none carries it, findData gives -1 and nothing is shown as chosen.
    m_sender->setCurrentIndex(m_sender->findData(representative));
    m_sender->setEnabled(true);
}

void KTCMCardSelectionFields::senderSelected(qint64 tag)
{
    KTCMAddressBook *doc = m_card.currentDoc();
    // The multiple-value entry names no sender, so picking it leaves the contacts alone.
    if (!doc || tag == KTCMContactXMLItemList::MultipleSenders)
        return;
    const QList<ContactXMLItem *> contacts = doc->selectedContacts();
    if (contacts.isEmpty())
        return;
    // A missing number converts to 0 and would pass for sender 0, hence the null test. With tag 0,
    // a contact without a number is written and one holding 0 is skipped.
    for (ContactXMLItem *contact : contacts)
        if (contact->senderNumber().toLongLong() != tag ||
            contact->senderNumber().isNull())
            contact->setValueForKey(tag, QStringLiteral("senderNumber"));
    // Rebuilding from the stored numbers makes the box show the sender the contacts now share.
    synchronizeSender();
}

void KTCMCardSelectionFields::changeDefaultAddress(const QString &title)
{
    KTCMAddressBook *doc = m_card.currentDoc();
    if (title == kMultipleValueItem || title == kNotSelectedItem || !doc)
        return;
    // The title may have a prefix before the colon, and the bare location is what is compared and
    // stored. Contacts that already have it are not written again.
    const QString location = locationOfTitle(title);
    for (ContactXMLItem *contact : doc->selectedContacts())
        if (contact->defaultPrintTargetLocation() != location)
            contact->setDefaultPrintTargetLocation(location);
    // The contacts now share one location, so the multiple-value entry goes. The home, office and
    // other editors (tags 1 to 3) are refreshed next, and this box last.
    removeItemIfNeeded(m_defaultAddress, kMultipleValueItem);
    for (int tag = 1; tag <= 3; ++tag)
        m_card.addressViewController(tag)->synchronizeViews();
    synchronizeDefaultAddress();
}
