// The pane of one sender postal code.
#include "Classes/DesignEditor/Inspector/KTDESenderPostalCodeInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEPostCodePrintTypeControls.h"
#include "Classes/DesignEditor/Inspector/KTDESenderChoice.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "KTCMContactXMLItemList.h"

#include <QComboBox>
#include <QVBoxLayout>

// Ties one sender postal code to its controls: a sender popup with its button, three print type
// choices and a font tab. Input runs from the widgets to the first item, the popup by way of
// senderSelected and the print type by way of writeFirstItem. The way back is updateControls,
// which fills both from the item. Each path casts the item to KTDEAutoSenderPostalCode itself, as
// the base class hands out plain KTDEObject pointers.
KTDESenderPostalCodeInspectorController::KTDESenderPostalCodeInspectorController(KTDESettingViewHost *host,
                                                                                 QWidget *parent)
    : KTDEAutoItemPane(host, QStringLiteral("差出人郵便番号"), parent)
{
    setObjectName(QStringLiteral("KTDESenderPostalInspector"));
    QWidget *page = newPage();
    page->layout()->addWidget(KTDESenderChoice::newSenderRow(page, &m_senderPopup, &m_senderEdit));
    // Qt emits activated only for a choice by the user, so refilling the popup in updateControls
    // does not come back here as a new choice.
    connect(m_senderPopup, &QComboBox::activated, this,
            [this](int index) { senderSelected(m_senderPopup->itemData(index).toLongLong()); });
    static const char *const names[3] = {"displayModeOnlyNumber", "displayModeRedFrame", "displayModeHyphen"};
    // A click on the print type the item already has, or one with no fitting item, ends before
    // writeFirstItem.
    m_displayMode = KTDEPostCodePrintTypeControls::newPrintTypeGroup(page, names, [this](qint64 type) {
        auto *code = dynamic_cast<KTDEAutoSenderPostalCode *>(firstItem());
        if (!code || code->postCodePrintType() == type)
            return;
        writeFirstItem(QStringLiteral("Set Property"),
                       [type](KTDEObject *o) { static_cast<KTDEAutoSenderPostalCode *>(o)->setPostCodePrintType(type); });
    });
    // The stretch takes the spare height and keeps the rows at the top; the cast relies on newPage
    // giving its page a QVBoxLayout.
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(QStringLiteral("差出人"), page);
    addFontTab();
}

KTDESenderPostalCodeInspectorController::~KTDESenderPostalCodeInspectorController() = default;

bool KTDESenderPostalCodeInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEAutoSenderPostalCode>(item);
}

void KTDESenderPostalCodeInspectorController::senderSelected(qint64 tag)
{
    auto *code = dynamic_cast<KTDEAutoSenderPostalCode *>(firstItem());
    // The local shared pointer keeps the list alive while chooseSender works with the raw pointer.
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    // When chooseSender returns false the pane is refreshed here, so the popup shows the item's
    // own sender again instead of the row just picked.
    if (!KTDESenderChoice::chooseSender(tag, code, document(), contacts.get(), undoManager(), this,
                                        [this] { updateView(); }))
        updateView();
}

void KTDESenderPostalCodeInspectorController::updateControls(KTDEObject *item)
{
    auto *code = dynamic_cast<KTDEAutoSenderPostalCode *>(item);
    if (!code)
        return;
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    KTDESenderChoice::fillSenderPopup(m_senderPopup, contacts.get(), code->senderID());
    m_displayMode->show(code->postCodePrintType());
}
