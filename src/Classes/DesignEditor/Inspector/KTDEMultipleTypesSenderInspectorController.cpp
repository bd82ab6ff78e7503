// The sender chooser of mixed sender blocks and sender postal codes.
#include "Classes/DesignEditor/Inspector/KTDEMultipleTypesSenderInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorTextAttributeSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDESenderChoice.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/Util/KTSettingUtil.h"
#include "ContactXMLItem.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/Foundation/UndoManager.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {
KTDESenderProtocol *senderOf(KTDEObject *item)
{
    // This is a cross-cast from the item class to the sender interface, so it needs the run-time
    // check. The result is null for a null item or one without that interface, and callers test it
    // before use.
    return dynamic_cast<KTDESenderProtocol *>(item);
}
} // namespace

KTDEMultipleTypesSenderInspectorController::KTDEMultipleTypesSenderInspectorController(KTDESettingViewHost *host,
                                                                                       QWidget *parent)
    : KTDETabbedInspector(host, QStringLiteral("差出人"), parent)
{
    setObjectName(QStringLiteral("KTDEMultipleTypesSenderInspector"));
    QWidget *page = newPage();
    // The row fills m_senderPopup and m_senderEdit through the passed addresses, so it must be
    // built before the connect below uses the pop-up.
    page->layout()->addWidget(KTDESenderChoice::newSenderRow(page, &m_senderPopup, &m_senderEdit));
    // QComboBox emits activated only when the user picks an entry. The setCurrentIndex call in
    // updateView therefore never comes back here as a sender change.
    connect(m_senderPopup, &QComboBox::activated, this,
            [this](int index) { senderPopUpButtonAction(m_senderPopup->itemData(index).toLongLong()); });
    // The cast is unchecked and relies on newPage giving the page a QVBoxLayout.
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(QStringLiteral("差出人"), page);
    m_fontSettings = addFontSettingsTab(KTDEMultipleTextTypesInspectorFontSettingsController::SizeRatioSlider,
                                        QStringLiteral("フォント"));
    m_textAttributes = addTextAttributeTab(QStringLiteral("文字"));
}

KTDEMultipleTypesSenderInspectorController::~KTDEMultipleTypesSenderInspectorController() = default;

bool KTDEMultipleTypesSenderInspectorController::acceptsList(const Items &items)
{
    return KTDEItemKinds::onlyAndAll(items, {"KTDEAutoSenderPostalCode", "KTDESender"});
}

bool KTDEMultipleTypesSenderInspectorController::isAllSameSenderID() const
{
    const Items list = items();
    // An empty or single selection counts as the same even if its item is no sender, which is why
    // senderFromSelectedItems tests both cases again.
    if (list.size() < 2)
        return true;
    // The -1 is never matched against a real ID: if the first item is no sender, the loop returns
    // false on that item.
    const qint64 first = senderOf(list.first()) ? senderOf(list.first())->senderID() : -1;
    for (KTDEObject *item : list)
        if (!senderOf(item) || senderOf(item)->senderID() != first)
            return false;
    return true;
}

qint64 KTDEMultipleTypesSenderInspectorController::senderFromSelectedItems() const
{
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    const qint64 representative = contacts ? contacts->representativeSender() : KTCMContactXMLItemList::BlankSender;
    // The contacts' sender wins even when the items carry different IDs. The items are asked only
    // when there is no host, no contact list or a blank representative.
    if (representative != KTCMContactXMLItemList::BlankSender)
        return representative;
    const Items list = items();
    if (list.isEmpty() || !isAllSameSenderID() || !senderOf(list.first()))
        return -1;
    return senderOf(list.first())->senderID();
}

void KTDEMultipleTypesSenderInspectorController::senderPopUpButtonAction(qint64 tag)
{
    // A tag that is no sender changes nothing. The refresh puts the pop-up back on the sender in
    // effect.
    if (!KTDESenderChoice::isChoosableSender(tag)) {
        updateView();
        return;
    }
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    // The block captures tag and contacts by reference, so it must run before this method returns,
    // and the refresh at the end relies on that too.
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QStringLiteral("Set Sender"), [&] {
        // With a contact list, the contacts come first, and a false result leaves the items as
        // they were. Without one, only the items are written.
        if (contacts && !KTSettingUtil::isSetSender(*contacts, tag))
            return;
        // While the flag is on, updateView returns at its first test, so the refresh happens after
        // the items are written.
        KTDEInspectorMultipleValues::writeEachItem(
            items(), [this](bool on) { setIsUpdatingItemsAttributes(on); }, [&](KTDEObject *item) {
                if (KTDESenderProtocol *s = senderOf(item)) {
                    // The item gets its new ID first, so the document's sender object is handed an
                    // item that already carries it.
                    s->setSenderID(tag);
                    if (document())
                        document()->sender().changeSenderID(s);
                }
            });
    });
    updateView();
}

void KTDEMultipleTypesSenderInspectorController::updateView()
{
    if (isAnyItemRotating() || isUpdatingItemsAttributes())
        return;
    if (deferWhileUndoing())
        return;
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    {
        const QSignalBlocker blocker(m_senderPopup);
        // The entries must be filled before findData searches them. An ID without an entry gives
        // index -1, which leaves the pop-up with nothing selected.
        KTDESenderChoice::fillSenderPopup(m_senderPopup, contacts.get(), -1);
        m_senderPopup->setCurrentIndex(m_senderPopup->findData(senderFromSelectedItems()));
    }
    refreshSettings(m_fontSettings, m_textAttributes);
    updatePlacement();
}
