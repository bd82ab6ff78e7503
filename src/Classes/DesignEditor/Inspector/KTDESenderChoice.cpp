// The sender pop-up of the inspectors.
#include "Classes/DesignEditor/Inspector/KTDESenderChoice.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/Util/KTDESenderPopUpFiller.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTSettingUtil.h"
#include "ContactXMLItem.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/UI/Commands.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace KTDESenderChoice {

// Fills the sender pop-up and carries a choice to the selected contacts, the item and the
// document. The contacts come first both ways: their sender is shown before the item's own, and a
// chosen tag is offered to them before the design changes. Tags are indices into the stored
// KTSenders array, which is read anew at each check.
qint64 storedSenderCount()
{
    return vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders")).size();
}

bool isChoosableSender(qint64 tag)
{
    // With three senders stored, 0 to 2 pass while 3 and negative tags are refused.
    return tag >= 0 && tag < storedSenderCount();
}

qint64 senderFromSelection(const KTCMContactXMLItemList *contacts, qint64 itemSenderID)
{
    const qint64 representative = contacts ? contacts->representativeSender() : KTCMContactXMLItemList::BlankSender;
    // Without a contact list, or when the list gives BlankSender, the item's own ID is used.
    return representative == KTCMContactXMLItemList::BlankSender ? itemSenderID : representative;
}

void fillSenderPopup(QComboBox *popup, const KTCMContactXMLItemList *contacts, qint64 itemSenderID)
{
    // Refilling changes the current index; the blocker keeps this from looking like a choice by
    // the user.
    const QSignalBlocker blocker(popup);
    const bool multiple = contacts && contacts->isSelectedItemsContainsMultipleSender();
    KTDESenderPopUpFiller::setupSenderNamePopupHasMultipleValueAddBlankMenu(popup, multiple, false);
    // findData gives -1 for an ID with no entry, which leaves the pop-up without a selection.
    popup->setCurrentIndex(popup->findData(senderFromSelection(contacts, itemSenderID)));
}

bool chooseSender(qint64 tag, KTDESenderProtocol *item, KTDEDocument *document, KTCMContactXMLItemList *contacts,
                  vp::UndoManager *undoManager, QObject *owner, const std::function<void()> &refresh)
{
    // Checked before the undo step is opened, so a refused tag changes nothing and adds no step.
    if (!item || !isChoosableSender(tag))
        return false;
    KTDEInspectorUndo::changeAsOneStepWithRefresh(undoManager, QStringLiteral("Set Sender"), owner, refresh, [&] {
        // Contacts with senders of their own take the sender; the design's
        // sender changes when no contact is selected or some use it.
        const bool designSender = contacts ? KTSettingUtil::isSetSender(*contacts, tag) : true;
        if (!designSender)
            return;
        item->setSenderID(tag);
        if (document)
            document->sender().changeSenderID(item);
    });
    // True also when only contacts took the sender and the item was left alone.
    return true;
}

QWidget *newSenderRow(QWidget *parent, QComboBox **popup, QPushButton **editButton)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *popup = new QComboBox(row);
    (*popup)->setObjectName(QStringLiteral("senderPopUpButton"));
    *editButton = new QPushButton(QStringLiteral("差出人の編集…"), row);
    (*editButton)->setObjectName(QStringLiteral("senderEditButton"));
    layout->addWidget(*popup, 1);
    layout->addWidget(*editButton);
    // popup points at the caller's variable, which may be gone by the time of a click, so the
    // lambda keeps the combo box pointer itself.
    QComboBox *senders = *popup;
    // The chosen entry's tag is the sender's index, whatever its position.
    QObject::connect(*editButton, &QPushButton::clicked, row, [senders] {
        editSenders(senders->currentIndex() < 0 ? -1 : senders->currentData().toLongLong());
    });
    return row;
}

void editSenders(qint64 senderIndex)
{
    QAction carrier;
    // For -1 or a sender no longer stored the action carries no data, and the command is still
    // performed.
    if (isChoosableSender(senderIndex))
        carrier.setData(senderIndex);
    vp::CommandRouter::shared().perform(QStringLiteral("editSenderSetting:"), &carrier);
}

} // namespace KTDESenderChoice
