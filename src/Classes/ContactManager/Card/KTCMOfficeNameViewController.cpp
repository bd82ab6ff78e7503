// The card's organization editor.
#include "KTCMOfficeNameViewController.h"

#include "KTCMPickListComboBox.h"
#include "KTCMTextField.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "ContactXMLItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

namespace {

constexpr const char *kName = "organizationName";
constexpr const char *kKana = "organizationNamePronunciation";

// Where each field sits: the reading and the name across the whole width,
// the two department lines side by side, the job title under them.
struct Place {
    int row, column, columnSpan;
};
constexpr Place kPlaces[5] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 1}, {3, 0, 2}};

} // namespace

// Creates five pick-list boxes and records each in m_entries with its contact key, list key and
// inner text field. The other methods work from that table: setupPopButtons fills the lists,
// synchronizeViews shows the contacts' values, and the handlers connected in initView write edits
// back.
KTCMOfficeNameViewController::KTCMOfficeNameViewController(QWidget *parent)
    : KTCMAbstractCardPanelViewController(parent)
{
    auto *grid = new QGridLayout(this);
    // The order matters twice: kPlaces uses the same index, and index 1 must remain the
    // organization name, since that entry gets the automatic-reading field.
    const std::pair<const char *, const char *> keys[5] = {
        {kKana, "organizationNamePronunciationList"}, {kName, "organizationNameList"},
        {"departmentLine1", "departmentLine1List"}, {"departmentLine2", "departmentLine2List"},
        {"jobTitle", "jobTitleList"}};
    for (int i = 0; i < 5; ++i) {
        const QString name = QLatin1String(keys[i].first);
        // The organization name is edited with the automatic-reading field editor.
        QComboBox *box = KTCMPickListComboBox::make(this, name, i == 1 ? new KTCMAutoRubyTextField : nullptr);
        m_entries[i] = {keys[i].first, keys[i].second, box, KTCMPickListComboBox::field(box)};
        grid->addWidget(box, kPlaces[i].row, kPlaces[i].column, 1, kPlaces[i].columnSpan);
    }
    m_occupationToPrint = new QCheckBox(this);
    m_occupationToPrint->setObjectName(QStringLiteral("occupationToPrintCheckBox"));
    grid->addWidget(m_occupationToPrint, 4, 0, 1, 2);
}

void KTCMOfficeNameViewController::initView()
{
    for (const Entry &e : m_entries) {
        // e is captured by reference and refers to an element of the member m_entries, so the
        // table must not be rebuilt once these handlers are connected.
        connect(e.field, &KTCMTextField::action, this, [this, &e] {
            // Taken before the update, so the reading goes to the contacts that were selected when
            // the edit arrived.
            const QList<ContactXMLItem *> contacts = selectedItems();
            updateTextField(e.field, QLatin1String(e.key), true);
            // Compares addresses, not text. It works because the constructor stored this very
            // pointer in the entry; an equal literal written there instead might not match.
            if (e.key == kName) {
                applyAutoRubyForObject(m_fieldEditor, e.field, contacts, QLatin1String(kName), QLatin1String(kKana));
                synchronizeOfficeNameKana();
            }
        });
    }
    // clicked, unlike toggled, is not emitted when code sets the state, so
    // synchronizeOccupationToPrint cannot trigger a write back to the contacts.
    connect(m_occupationToPrint, &QCheckBox::clicked, this, &KTCMOfficeNameViewController::updateOccupationToPrint);
    KTCMAbstractCardPanelViewController::initView();
}

void KTCMOfficeNameViewController::setupFormatters()
{
    for (const Entry &e : m_entries)
        KTCMStringFormatter::setMaxLengthOnControl(60, e.field);
}

void KTCMOfficeNameViewController::setupPopButtons()
{
    for (const Entry &e : m_entries)
        KTCMPickListComboBox::fill(e.box, QLatin1String(e.listKey));
}

// Takes the contact key, not the list key, and returns null for an unknown one.
QComboBox *KTCMOfficeNameViewController::comboBox(const QString &key) const
{
    for (const Entry &e : m_entries)
        if (key == QLatin1String(e.key))
            return e.box;
    return nullptr;
}

KTCMTextField *KTCMOfficeNameViewController::field(const QString &key) const
{
    for (const Entry &e : m_entries)
        if (key == QLatin1String(e.key))
            return e.field;
    return nullptr;
}

bool KTCMOfficeNameViewController::needsAutoRubyFieldEditorForControl(QWidget *control) const
{
    return control == field(QLatin1String(kName));
}

void KTCMOfficeNameViewController::synchronizeViews()
{
    // Stamping is suspended while values are shown and then returned to its former state, so a
    // caller that had already turned it off keeps it off.
    const bool stamping = ContactXMLItem::enableUpdateLastUpdate();
    ContactXMLItem::setEnableUpdateLastUpdate(false);
    for (const Entry &e : m_entries) {
        e.box->setEnabled(!selectedItems().isEmpty());
        synchronizeTextField(e.field, QLatin1String(e.key));
    }
    synchronizeOccupationToPrint();
    ContactXMLItem::setEnableUpdateLastUpdate(stamping);
}

void KTCMOfficeNameViewController::synchronizeOfficeName()
{
    synchronizeTextField(field(QLatin1String(kName)), QLatin1String(kName));
}

// Refreshes the reading alone, for use after the automatic reading was applied or deleted, leaving
// the other fields untouched.
void KTCMOfficeNameViewController::synchronizeOfficeNameKana()
{
    synchronizeTextField(field(QLatin1String(kKana)), QLatin1String(kKana));
}

void KTCMOfficeNameViewController::synchronizeOccupationToPrint()
{
    synchronizeCheckBox(m_occupationToPrint, QStringLiteral("occupationToPrint"));
}

void KTCMOfficeNameViewController::updateOccupationToPrint()
{
    updateCheckBox(m_occupationToPrint, QStringLiteral("occupationToPrint"));
}

// When the organization name becomes empty, its reading is deleted from each selected contact too.
// Other objects are ignored, as no other entry here has a reading.
void KTCMOfficeNameViewController::autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *fieldEditor,
                                                                        QObject *object)
{
    if (object != field(QLatin1String(kName)))
        return;
    for (ContactXMLItem *contact : selectedItems())
        fieldEditor->deleteRubyWithItem(contact, QLatin1String(kName), QLatin1String(kKana));
    synchronizeOfficeNameKana();
}
