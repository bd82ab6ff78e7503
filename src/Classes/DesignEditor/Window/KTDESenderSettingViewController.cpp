// The sender chooser popover.
#include "Classes/DesignEditor/Window/KTDESenderSettingViewController.h"

#include "Classes/Util/KTDESenderPopUpFiller.h"
#include "Classes/Util/KTSettingUtil.h"
#include "ContactXMLItem.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

// Builds a row with a sender pop-up and two buttons, and keeps the pop-up in step with one sender
// item. setupWithTargetSenderObject has to run before a choice can reach an item: it stores the
// item, document, selection and closer, observes the item's changes and fills the pop-up. A choice
// arrives by tag in selectSender, which passes it to the selected contacts first and to the item
// after. A change of the item comes back through targetSenderObjectDidChange, which only moves the
// pop-up.
KTDESenderSettingViewController::KTDESenderSettingViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTDESenderSettingView"));
    auto *layout = new QHBoxLayout(this);
    m_popup = new QComboBox(this);
    auto *edit = new QPushButton(vp::localizedString(QStringLiteral("EditSender")), this);
    auto *ok = new QPushButton(vp::localizedString(QStringLiteral("OK")), this);
    layout->addWidget(m_popup);
    layout->addWidget(edit);
    layout->addWidget(ok);
    // QComboBox emits activated for a user's choice only, so the setCurrentIndex calls in this
    // class do not lead back here.
    connect(m_popup, QOverload<int>::of(&QComboBox::activated), this,
            [this](int i) { selectSender(m_popup->itemData(i).toLongLong()); });
    connect(edit, &QPushButton::clicked, this, [this] { showPreferences(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_closer)
            m_closer();
    });
}

void KTDESenderSettingViewController::setupWithTargetSenderObject(KTDEObject *item, KTDESenderProtocol *sender,
                                                                  KTDEDocument *document,
                                                                  std::shared_ptr<KTCMContactXMLItemList> selection,
                                                                  std::function<void()> closer)
{
    m_item = item;
    // Later calls test this weak reference before they touch m_sender, a raw pointer. A null item
    // leaves it empty, which counts as expired.
    m_itemLife = item ? item->weak_from_this() : std::weak_ptr<KTDEObject>();
    m_sender = sender;
    m_document = document ? document->lifetimeToken() : std::weak_ptr<KTDEDocument *>();
    m_selection = std::move(selection);
    m_closer = std::move(closer);
    m_observer = vp::ScopedObserver(QStringLiteral("KTDEObjectDidChange"), item,
                                    [this](const vp::Notification &) { targetSenderObjectDidChange(); });
    fill();
}

void KTDESenderSettingViewController::fill()
{
    const bool multiple = m_selection && m_selection->isSelectedItemsContainsMultipleSender();
    KTDESenderPopUpFiller::setupSenderNamePopupHasMultipleValueAddBlankMenu(m_popup, multiple, false);
    // The popover has room: wide enough for every sender's name, so the
    // chosen one is read whole.
    m_popup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    qint64 tag = m_sender ? m_sender->senderID() : -1;
    // Selected contacts win over the item's own sender: with the item at 2 and the contacts all at
    // 5, the pop-up shows 5; with mixed contacts it looks for -999.
    if (m_selection && m_selection->hasSelectedItem())
        tag = multiple ? MultipleSenders : m_selection->representativeSenderForDesignObject();
    const int index = m_popup->findData(tag);
    if (index >= 0)
        m_popup->setCurrentIndex(index);
}

void KTDESenderSettingViewController::targetSenderObjectDidChange()
{
    if (m_itemLife.expired() || !m_sender)
        return;
    const int index = m_popup->findData(m_sender->senderID());
    if (index >= 0)
        m_popup->setCurrentIndex(index);
}

qint64 KTDESenderSettingViewController::selectedTag() const { return m_popup->currentData().toLongLong(); }

void KTDESenderSettingViewController::selectSender(qint64 tag)
{
    const int index = m_popup->findData(tag);
    if (index >= 0)
        m_popup->setCurrentIndex(index);
    if (tag == MultipleSenders || m_itemLife.expired() || !m_sender)
        return;
    // A false answer ends the choice here, before the undo name is set or the item changes.
    // Without a selection list this step is skipped.
    if (m_selection && !KTSettingUtil::isSetSender(*m_selection, tag))
        return;
    const auto d = m_document.lock();
    KTDEDocument *document = d ? *d : nullptr;
    if (document)
        document->undoManager()->setActionName(
            vp::localizedString(QStringLiteral("Set Sender"), QStringLiteral("UndoStrings")));
    m_sender->setSenderID(tag);
    if (document)
        document->sender().changeSenderID(m_sender);
}

void KTDESenderSettingViewController::showPreferences()
{
    // The settings window wants a sender index: the entry's tag, not its
    // position (the "several senders" entry shifts every position by one).
    const qint64 tag = selectedTag();
    // Tags below zero name no sender: -999 for several senders is passed on as 0, while tag 3 is
    // passed as 3.
    if (m_opener)
        m_opener(tag >= 0 ? tag : 0);
}
