#include "KTCMVCardDrop.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QFileInfo>

QList<ContactXMLItem *> KTCMVCardDrop::importFile(const Target &target, const QString &path, QString *error)
{
    vp::ManagedObjectContext *context = target.context;
    if (!context)
        return {};
    vp::UndoManager *undo = target.undo;
    if (undo)
        undo->beginUndoGrouping();
    KTVCardImport::Options options;
    options.progress = KTCMImportDocumentReader::newProgressHandler();
    KTCSVImportResult result = KTVCardImport::importFile(context, path, vp::Encoding::Automatic, options);
    const bool added = !result.cancelled && result.error.isEmpty();
    if (added) {
        GroupInfItem *group = target.group;
        const bool intoGroup = group && (group->groupTypeIDValue() == GroupInfItem::Tag
                                         || group->groupTypeIDValue() == GroupInfItem::Folder);
        const int year = vp::Clock::now().toLocalTime().date().year();
        for (ContactXMLItem *c : std::as_const(result.contacts)) {
            if (intoGroup)
                KTCMGroupListUtil::assignContactToGroup(c, group);
            KTCMHistoryDataManager::fillHistoryContactXMLItem(c, year);
        }
        // Over-long fields are cut inside the same undo step and listed, as
        // after an import into an open book.
        KTCMImportErrorReport::showLengthReport(QFileInfo(path).fileName(),
                                                KTConvertedLengthChecker::checkLength(result.contacts), false);
    }
    context->processPendingChanges();
    if (undo) {
        undo->setActionName(QStringLiteral("KTCM Import Item"));
        undo->endUndoGrouping();
    }
    if (added)
        return result.contacts;
    // Stopped at the panel: what was made is taken back, leaving nothing to redo.
    if (!result.contacts.isEmpty()) {
        if (undo && undo->canUndo()) {
            undo->disableUndoRegistration();
            undo->undo();
            undo->enableUndoRegistration();
        } else {
            for (ContactXMLItem *c : std::as_const(result.contacts))
                context->deleteObject(c);
        }
        context->processPendingChanges();
    }
    if (error)
        *error = result.cancelled ? QString() : result.error;
    return {};
}
