// The display-item sheet of an address-book window.
#include "KTCMDispItemSettingPanelController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/MainWindow/KTCMContactListPrinting.h"
#include "KTCMDispItemTableView.h"
#include "Platform/Foundation/UndoManager.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Phone columns and the fax column of the same place.
const std::pair<const char *, const char *> kPhoneFax[] = {{"phoneItems", "defaultFax"},
                                                           {"homePhoneItems", "homeFax"},
                                                           {"officePhoneItems", "officeFax"},
                                                           {"etcPhoneItems", "etcFax"}};

// Matches the four fax identifiers of kPhoneFax exactly. It serves as the filter in
// dispItemDidUpdate() and as the erase predicate in faxCheckBoxClicked(), so a new phone and fax
// pair in the table reaches both.
bool isFax(const QString &id)
{
    for (const auto &[phone, fax] : kPhoneFax)
        if (id == QLatin1String(fax))
            return true;
    return false;
}

// The option goes back with the undo of its sheet's save, and comes again with the redo.
void setFaxOptionUndoably(QPointer<QWidget> window, vp::UndoManager *undo, bool on)
{
    // The old value has to be read before the new one is written, because the undo block captures
    // it. Running the block enters this function again, which registers the opposite change. With
    // the option on and set to off, undo turns it on and registers off, and that entry is the
    // redo.
    const bool old = KTCMContactListPrinting::isDisplaysFaxWithPhone(window);
    KTCMContactListPrinting::setIsDisplaysFaxWithPhone(window, on);
    // The QPointer turns null when the window is destroyed, so an undo run after that changes
    // nothing.
    undo->registerUndo(window.data(), [window, undo, old] {
        if (window)
            setFaxOptionUndoably(window, undo, old);
    });
}

} // namespace

KTCMDispItemSettingPanelController::KTCMDispItemSettingPanelController(KTCMAddressBook *book, int viewType,
                                                                       QWidget *window)
    : KTCMBaseDispItemSettingPanelController(window), m_setting(book), m_window(window)
{
    setObjectName(QStringLiteral("KTCMDispItemSettingPanel"));
    setWindowTitle(QStringLiteral("表示項目の設定"));
    setWindowModality(Qt::WindowModal);
    resize(760, 540);
    m_setting.loadForViewType(KTCMDispItemSetting::viewTypeIdentifierForViewType(viewType));
    // Kept so that reject() can write back the value the sheet started with.
    m_oldIsDisplaysFaxWithPhone = isDisplaysFaxWithPhone(window);

    m_faxCheckBox = new QCheckBox(QStringLiteral("電話番号の横にFAX番号を表示"), this);
    m_faxCheckBox->setObjectName(QStringLiteral("faxCheckBox"));
    m_faxCheckBox->setChecked(m_oldIsDisplaysFaxWithPhone);
    customView()->addWidget(m_faxCheckBox);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    customView()->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &KTCMDispItemSettingPanelController::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &KTCMDispItemSettingPanelController::reject);
    connect(m_faxCheckBox, &QCheckBox::clicked, this, &KTCMDispItemSettingPanelController::faxCheckBoxClicked);

    setup();
    // The list setting is no KTCMContactListPrintSetting, so the editor finds no presets in it and
    // the bar would have nothing to offer.
    dispItemSettingViewController()->presetBar().setEnabled(false);
    dispItemSettingViewController()->presetBar().setShown(false);
    addDispItemSettingObservers();
    // The observers report later changes only, so these two calls bring the check box and the OK
    // button in line with the list just loaded. Both controls must exist by now.
    dispItemDidUpdate();
    selectedAvailableItemDidChange();
}

KTCMDispItemSettingPanelController::~KTCMDispItemSettingPanelController() = default;

bool KTCMDispItemSettingPanelController::isDisplaysFaxWithPhone(const QWidget *window)
{
    return KTCMContactListPrinting::isDisplaysFaxWithPhone(window);
}

void KTCMDispItemSettingPanelController::addDispItemSettingObservers()
{
    // Dropping the old observers first lets dispItemDidUpdate() call this again without a second
    // registration, which would run each handler twice.
    m_observers.clear();
    auto &center = vp::NotificationCenter::defaultCenter();
    for (const char *name : {"KTCMDisplayItemDidUpdate", "KTCMDisplayItemDidReplace"})
        m_observers.push_back(center.observe(QString::fromLatin1(name), &m_setting,
                                             [this](const vp::Notification &) { dispItemDidUpdate(); }));
    m_observers.push_back(center.observe(QStringLiteral("KTCMDispItemSelectedAvailableItemIndexDidChange"), &m_setting,
                                         [this](const vp::Notification &) { selectedAvailableItemDidChange(); }));
}

bool KTCMDispItemSettingPanelController::isFaxCheckBoxEnabled() const
{
    const QStringList ids = m_setting.displayItemIdentifiers();
    for (const auto &[phone, fax] : kPhoneFax)
        if (ids.contains(QLatin1String(phone)))
            return true;
    return false;
}

void KTCMDispItemSettingPanelController::dispItemDidUpdate()
{
    // The old state is read first because fax columns are removed on the change from enabled to
    // disabled, not on each update without phones. A new check box starts enabled, so the call
    // from the constructor also counts as such a change when the loaded list has no phone column.
    const bool wasEnabled = m_faxCheckBox->isEnabled();
    const bool enabled = isFaxCheckBoxEnabled();
    m_faxCheckBox->setEnabled(enabled);
    m_okButton->setEnabled(okButtonEnabled());
    if (wasEnabled && !enabled) {
        // With the last phone column its fax columns go too.
        QList<KTCMDispItem> faxes;
        for (const KTCMDispItem &item : m_setting.displayItems())
            if (isFax(item.identifier()))
                faxes << item;
        if (!faxes.isEmpty()) {
            // The observers are off during the removal so that a notification it causes does not
            // enter this method again. The OK button is therefore updated by hand afterwards: a
            // list that held nothing but fax columns is now empty, and OK goes off.
            m_observers.clear();
            dispItemSettingViewController()->removeFromDisplayItems(faxes);
            addDispItemSettingObservers();
            m_okButton->setEnabled(okButtonEnabled());
        }
    }
}

void KTCMDispItemSettingPanelController::selectedAvailableItemDidChange()
{
    // The option belongs to the contact-details category, where the phones are.
    m_faxCheckBox->setVisible(m_setting.selectedAvailableItemIndex() == 2);
}

void KTCMDispItemSettingPanelController::faxCheckBoxClicked()
{
    QStringList ids = m_setting.displayItemIdentifiers();
    // All fax columns are taken out before any is put back, so none appears twice and one dragged
    // elsewhere returns to its phone. With the box checked, phoneItems, name, homeFax first
    // becomes phoneItems, name and then phoneItems, defaultFax, name. homeFax stays out because
    // homePhoneItems is not displayed.
    ids.erase(std::remove_if(ids.begin(), ids.end(), isFax), ids.end());
    if (m_faxCheckBox->isChecked())
        for (const auto &[phone, fax] : kPhoneFax) {
            const qsizetype at = ids.indexOf(QLatin1String(phone));
            if (at >= 0)
                ids.insert(at + 1, QLatin1String(fax));
        }
    m_setting.setDisplayItems(m_setting.dispItemsFromIdentifiers(ids));
    dispItemSettingViewController()->reloadData();
}

void KTCMDispItemSettingPanelController::accept()
{
    if (!okButtonEnabled())
        return;
    // A name being typed is taken first.
    dispItemSettingViewController()->displayItemsTableView()->setFocus();
    m_isChangedSetting = true;
    KTCMAddressBook *book = m_setting.addressBook();
    vp::UndoManager *undo = book ? book->undoManager() : nullptr;
    // The group joins the fax option and the saved columns into one undo step. Without a book
    // there is no undo manager, and the sheet closes with nothing stored.
    if (undo) {
        undo->beginUndoGrouping();
        setFaxOptionUndoably(m_window, undo, m_faxCheckBox->isChecked());
        m_setting.save();
        undo->endUndoGrouping();
    }
    QDialog::accept();
}

void KTCMDispItemSettingPanelController::reject()
{
    m_isChangedSetting = false;
    // Written directly, with no undo entry, because cancelling must not leave a step in the book's
    // undo history.
    KTCMContactListPrinting::setIsDisplaysFaxWithPhone(m_window, m_oldIsDisplaysFaxWithPhone);
    QDialog::reject();
}
