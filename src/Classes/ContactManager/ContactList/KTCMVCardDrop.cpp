#include "KTCMVCardDrop.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/MainWindow/KTCMExchangeSheet.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/UI/KTCMBackgroundImport.h"
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

// Takes back what a cancelled or failed import made: undone with
// registration off, so the step leaves nothing to redo.
void takeBack(const KTCMVCardDrop::Target &target, const QList<ContactXMLItem *> &made)
{
    if (target.undo && target.undo->canUndo()) {
        target.undo->disableUndoRegistration();
        target.undo->undo();
        target.undo->enableUndoRegistration();
    } else {
        for (ContactXMLItem *c : made)
            target.context->deleteObject(c);
    }
    target.context->processPendingChanges();
}

} // namespace

void KTCMVCardDrop::start(QWidget *window, const Target &target, const QString &path, Finished finished)
{
    vp::ManagedObjectContext *context = target.context;
    if (!context)
        return;
    vp::UndoManager *undo = target.undo;
    // Changes made before are a step of their own: the import's step stays
    // open over several turns of the event loop and holds the import only.
    context->processPendingChanges();
    if (undo) {
        undo->processEndOfEvent();
        undo->beginUndoGrouping();
        // The step is on the undo stack whatever joins it in those turns, so
        // an import that makes nothing is taken back whole.
        undo->registerUndo(context, [] {});
    }
    const KTCMExchangeSheet sheet(window, QStringLiteral("連絡先を読み込んでいます..."));
    KTCMBackgroundImport::start(
        window, context, KTVCardImport::fileReader(path, vp::Encoding::Automatic), sheet.progress(), sheet.stopped(),
        [target, path, sheet, finished, back = QPointer<QWidget>(window)](KTCSVImportResult &result,
                                                                         const QString &lengthReport) {
            sheet.close();
            // The keyboard and the menus go back to the book window once the
            // sheet is gone (not every window manager gives them back).
            if (back)
                back->activateWindow();
            const bool added = !result.cancelled && result.error.isEmpty() && !result.contacts.isEmpty();
            if (added) {
                // The sheet is window-modal: the list's group is still there.
                GroupInfItem *group = target.group;
                const bool intoGroup = group && (group->groupTypeIDValue() == GroupInfItem::Tag
                                                 || group->groupTypeIDValue() == GroupInfItem::Folder);
                const int year = vp::Clock::now().toLocalTime().date().year();
                for (ContactXMLItem *c : std::as_const(result.contacts)) {
                    if (intoGroup)
                        KTCMGroupListUtil::assignContactToGroup(c, group);
                    KTCMHistoryDataManager::fillHistoryContactXMLItem(c, year);
                }
            }
            target.context->processPendingChanges();
            if (target.undo) {
                target.undo->setActionName(QStringLiteral("KTCM Import Item"));
                target.undo->endUndoGrouping();
            }
            if (!added) {
                takeBack(target, result.contacts);
                if (finished)
                    finished({}, result.cancelled ? QString() : result.error);
                return;
            }
            // The over-long fields, cut inside the same step, are listed as
            // after an import into an open book.
            KTCMImportErrorReport::showLengthReport(QFileInfo(path).fileName(), lengthReport, false);
            if (finished)
                finished(result.contacts, QString());
        });
}
