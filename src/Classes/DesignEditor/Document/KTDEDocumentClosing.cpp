// The design document's part in closing and reverting: the close question's
// bookkeeping and its usage report, the revert usage report, and the read of the
// file again in place of the items.
#include "Classes/DesignEditor/Document/KTDEDocumentClosing.h"

#include "Classes/DesignEditor/KTDEDocument.h"

#include "Platform/Foundation/NotificationCenter.h"

namespace {

// Usage-report values (the report service counts by them).
const QString kFinishPrintFunctionNo = QStringLiteral("EX-0002-20");
const QString kFinishActionID = QStringLiteral("1100");
const QString kFileRevertVersionFunctionNo = QStringLiteral("M2-0004");
const QString kClickActionID = QStringLiteral("0001");

} // namespace

bool KTDEDocumentClosing::shouldCloseWindowController(bool windowShowsEdited)
{
    if (m_document.flags().isClosing())
        return false;
    m_document.flags().setIsClosing(true);
    m_closeQuestionHadUnsavedChanges = windowShowsEdited;
    return true;
}

void KTDEDocumentClosing::documentShouldClose(bool shouldClose, bool windowShowsEditedNow)
{
    // A design saved while closing was counted by its save; a new design
    // (from a template) is counted all the same. The file name stays out of
    // the report: a design is often named after a person.
    if (shouldClose && (m_document.flags().isNewDesign() || windowShowsEditedNow == m_closeQuestionHadUnsavedChanges))
        KTDEUsageReport::send(kFinishPrintFunctionNo, kFinishActionID, QString(), QString());
    m_document.flags().setIsClosing(false);
}

void KTDEDocumentClosing::willClose()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(KTDEDocument::WillCloseNotification), &m_document);
    m_document.undoManager()->removeAllActions();
}

void KTDEDocumentClosing::revertVersionOperationAPI(const QString &frontWindowKind) const
{
    KTDEUsageReport::send(kFileRevertVersionFunctionNo, kClickActionID, QString(), frontWindowKind);
}

bool KTDEDocumentClosing::revertToContentsOfURL(const QString &path, const QString &typeName, vp::Error *error)
{
    const QList<KTDEObjectRef> before = m_document.graphics();
    m_document.flags().setIsInRevert(true);
    m_document.undoManager()->disableUndoRegistration();
    m_document.setGraphics({});
    m_document.undoManager()->enableUndoRegistration();
    const bool ok = m_document.store().readFromURL(path, typeName, error);
    if (!ok) {
        // The file could not be read again: keep the design as it was rather
        // than an empty one a later save would write over the file.
        m_document.undoManager()->disableUndoRegistration();
        m_document.setGraphics(before);
        m_document.undoManager()->enableUndoRegistration();
    }
    m_document.flags().setIsInRevert(false);
    return ok;
}
