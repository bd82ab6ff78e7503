#include "KTCMSteppedDeletion.h"

#include "Classes/ContactManager/MainWindow/KTCMExchangeSheet.h"
#include "Classes/Exchange/UI/KTCMEventLoopSteps.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

using Helper = KTCMContactListOperationHelper;

struct Run {
    QList<ContactXMLItem *> contacts;
    Helper::DeleteType type;
    KTCMContactListTarget target;
    QString actionName;
    std::shared_ptr<void> hold;
    KTCMSteppedDeletion::Finished finished;
    qsizetype next = 0;
    KTCMEventLoopSteps *steps = nullptr;
};

// Takes back what a stopped deletion deleted: undone with registration
// off, so the step leaves nothing to redo.
void takeBack(const KTCMContactListTarget &target)
{
    if (vp::UndoManager *undo = target.undoManager; undo && undo->canUndo()) {
        undo->disableUndoRegistration();
        undo->undo();
        undo->enableUndoRegistration();
    }
    target.context->processPendingChanges();
}

// The end of a run: the sheet gone, the keyboard back to the window (not
// every window manager gives it back), finished told, the hold let go.
void end(const std::shared_ptr<Run> &run, const KTCMExchangeSheet &sheet, const QPointer<QWidget> &window,
         bool deleted)
{
    sheet.close();
    if (window)
        window->activateWindow();
    if (run->finished)
        run->finished(deleted);
    run->hold.reset();
    run->steps->deleteLater();
}

} // namespace

void KTCMSteppedDeletion::start(QWidget *window, const QList<ContactXMLItem *> &contacts,
                                KTCMContactListOperationHelper::DeleteType type, const KTCMContactListTarget &target,
                                const QString &actionName, Hooks hooks)
{
    Finished &finished = hooks.finished;
    if (type == Helper::DeleteCancel || contacts.isEmpty() || !target.context) {
        if (finished)
            finished(false);
        return;
    }
    vp::UndoManager *undo = target.undoManager;
    if (contacts.size() <= ContactsAtOnce || !window) {
        Helper::deleteContacts(contacts, type, target);
        if (undo)
            undo->setActionName(actionName);
        if (finished)
            finished(true);
        return;
    }
    // Changes made before are a step of their own: the deletion's step
    // stays open over several turns of the event loop and holds it alone.
    target.context->processPendingChanges();
    if (undo) {
        undo->processEndOfEvent();
        undo->beginUndoGrouping();
        // Its undo and redo go in turns too (KTCMSteppedUndo).
        undo->markGroupMadeInParts();
    }
    if (hooks.beforeTurns)
        hooks.beforeTurns();
    auto run = std::make_shared<Run>(Run {contacts, type, target, actionName, std::move(hooks.hold), std::move(finished)});
    const KTCMExchangeSheet sheet(window, QStringLiteral("連絡先を削除しています..."));
    const auto progress = sheet.progress();
    progress(0, contacts.size());
    run->steps = new KTCMEventLoopSteps(window, [run, sheet, progress, back = QPointer<QWidget>(window)](
                                                    const QElapsedTimer &clock, qint64 budget) {
        const qsizetype total = run->contacts.size();
        if (sheet.stopped()()) {
            if (run->target.undoManager)
                run->target.undoManager->endUndoGrouping();
            takeBack(run->target);
            end(run, sheet, back, false);
            return KTCMEventLoopSteps::Done;
        }
        do {
            const qsizetype n = std::min(ContactsAtOnce / 2, total - run->next);
            Helper::deleteSomeContacts(run->contacts.mid(run->next, n), run->type, run->target);
            run->next += n;
        } while (run->next < total && clock.nsecsElapsed() < budget);
        if (run->next < total) {
            progress(run->next, total);
            return KTCMEventLoopSteps::Again;
        }
        Helper::endDeletion(run->contacts, run->type, run->target);
        if (run->target.undoManager)
            run->target.undoManager->setActionName(run->actionName);
        end(run, sheet, back, true);
        return KTCMEventLoopSteps::Done;
    });
}
