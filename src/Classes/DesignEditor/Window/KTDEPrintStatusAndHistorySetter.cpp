// The paced after-print write-back.
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistorySetter.h"

#include "Classes/DesignEditor/Window/KTDEProgressPanel.h"
#include "ContactXMLItem.h"
#include "HistoryGreetingCategoryBase.h"
#include "HistoryGreetingItemBase.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Print/PrintPauses.h"

#include <QTimer>

// Writes the print marks to the contacts one per timer tick while the progress panel runs its
// modal loop. runModalWindow opens an undo group, arms the first tick and enters the loop; each
// tick marks a contact and then either arms the next one or ends the panel, which hands control
// back. The group is then closed and, after a cancel, undone. m_progress is set only during a run,
// and a tick that finds it null does nothing.
KTDEPrintStatusAndHistorySetter::KTDEPrintStatusAndHistorySetter() = default;

KTDEPrintStatusAndHistorySetter::~KTDEPrintStatusAndHistorySetter()
{
    // The pending tick holds a pointer to this object and must not fire after it is gone.
    if (m_timer)
        m_timer->stop();
}

std::unique_ptr<KTDEPrintStatusAndHistorySetter> KTDEPrintStatusAndHistorySetter::setter()
{
    return std::make_unique<KTDEPrintStatusAndHistorySetter>();
}

QString KTDEPrintStatusAndHistorySetter::captionKey(const KTDEPrintMarkChoice &choice)
{
    if (choice.isSetPrintStatusPrinted && choice.isSetHistory)
        return QStringLiteral("set printed status and history.");
    if (choice.isSetPrintStatusPrinted)
        return QStringLiteral("set printed status.");
    // Also the result when nothing was chosen, but runModalWindow returns before asking for a
    // caption then.
    return QStringLiteral("set history.");
}

void KTDEPrintStatusAndHistorySetter::markContact(ContactXMLItem &contact, const KTDEPrintMarkChoice &choice)
{
    if (choice.isSetPrintStatusPrinted)
        contact.setValueForKey(3, QStringLiteral("printStatus"));
    if (!choice.isSetHistory)
        return;
    // Must come before the search, since the loop only looks through items the contact has and
    // creates none.
    KTCMHistoryDataManager::makeGreetingItemsOn({&contact}, KTCMHistoryDataManager::MadeEntries::UndoneWithTheEdit);
    for (HistoryGreetingItemBase *item : contact.historyGreetingItems()) {
        if (item->isDeleted() || item->year().toInt() != choice.selectedYear)
            continue;
        const HistoryGreetingCategoryBase *category = item->historyGreetingCategory();
        if (!category || category->name() != choice.selectedCategoryName)
            continue;
        // Stored one lower than the dialog's value: sent 2 becomes 1, mourning 3 becomes 2, none 1
        // becomes 0. Only the first match is changed.
        item->setSent(choice.selectedHistoryValue - 1);
        return;
    }
}

int KTDEPrintStatusAndHistorySetter::runModalWindow(KTDEProgressPanel &progress, const KTDEPrintMarkChoice &choice,
                                                    vp::UndoManager *undoManager,
                                                    const QList<ContactXMLItem *> &markItems)
{
    // Returns before the undo group is opened, so a run with nothing to do leaves no empty group
    // behind.
    if ((!choice.isSetPrintStatusPrinted && !choice.isSetHistory) || markItems.isEmpty())
        return 1;
    m_progress = &progress;
    m_choice = choice;
    // The list is copied but the contacts are not; they must stay alive until the run ends.
    m_markItems = markItems;
    m_changedContacts = 0;
    if (undoManager)
        undoManager->beginUndoGrouping();
    progress.setProgress(0);
    scheduleTick(0, vp::PrintPauses::current().writeBackFirst);
    const int result =
        progress.runModal(vp::localizedString(captionKey(choice)), 0, double(markItems.size()));
    if (m_timer)
        m_timer->stop();
    if (undoManager) {
        // The group has to be closed before the undo, which then takes back all contacts of the
        // run in one step.
        undoManager->endUndoGrouping();
        // Undo only a group this run filled: an empty run must not take back
        // the user's previous edit.
        if (progress.isCancelled() && m_changedContacts > 0 && undoManager->canUndo())
            undoManager->undo();
    }
    m_progress = nullptr;
    return result;
}

void KTDEPrintStatusAndHistorySetter::scheduleTick(int index, double seconds)
{
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
    }
    // Drops the connection of the previous tick; otherwise its old index would be handled again
    // along with the new one.
    m_timer->disconnect();
    QObject::connect(m_timer.get(), &QTimer::timeout, [this, index] { setMarkAndHistory(index); });
    // With the clock fixed by a test, waits move the clock instead of the timer.
    int ms = 0;
    if (vp::Clock::isOverridden())
        vp::PrintPauses::wait(seconds);
    else
        ms = int(seconds * 1000 + 0.5);
    m_timer->start(ms);
}

void KTDEPrintStatusAndHistorySetter::setMarkAndHistory(int index)
{
    if (!m_progress)
        return;
    m_timer->stop();
    if (index < 0 || index >= m_markItems.size()) {
        m_progress->dialogEnd(0, true);
        return;
    }
    // A null entry is skipped but still moves the progress on.
    if (ContactXMLItem *contact = m_markItems.at(index)) {
        markContact(*contact, m_choice);
        ++m_changedContacts;
    }
    m_progress->setProgress(index + 1);
    // Looked at after the contact was marked, so this contact is already counted and the undo
    // covers it.
    if (m_progress->isCancelled()) {
        m_progress->dialogEnd(0, true);
        return;
    }
    if (index + 1 < m_markItems.size()) {
        // Going back to the event loop between contacts lets the panel take a Cancel.
        scheduleTick(index + 1, vp::PrintPauses::current().writeBackStep);
        return;
    }
    m_progress->setProgress(double(m_markItems.size()));
    vp::PrintPauses::wait(vp::PrintPauses::current().writeBackLast);
    // The only place that reports 1: the last contact is done and no cancel was seen after it.
    m_progress->dialogEnd(1, true);
}
