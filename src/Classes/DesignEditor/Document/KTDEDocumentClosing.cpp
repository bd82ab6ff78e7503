// The design document's part in closing and reverting: the close question's
// bookkeeping and its usage report, the revert usage report, the read of the
// file again in place of the items, and the type name of current design files.
#include "Classes/DesignEditor/KTDEDocument.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace {

// Usage-report values (the report service counts by them).
const QString kFinishPrintFunctionNo = QStringLiteral("EX-0002-20");
const QString kFinishActionID = QStringLiteral("1100");
const QString kFileRevertVersionFunctionNo = QStringLiteral("M2-0004");
const QString kClickActionID = QStringLiteral("0001");

} // namespace

QString KTDEDocument::currentVersionDocumentTypeName()
{
    const QVariantList types =
        vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes")).toList();
    for (const QVariant &entry : types) {
        const QVariantMap type = entry.toMap();
        if (type.value(QStringLiteral("CFBundleTypeExtensions")).toStringList().contains(QStringLiteral("vrd29")))
            return type.value(QStringLiteral("CFBundleTypeName")).toString();
    }
    return QString();
}

bool KTDEDocument::shouldCloseWindowController(bool windowShowsEdited)
{
    if (m_isClosing)
        return false;
    m_isClosing = true;
    m_closeQuestionHadUnsavedChanges = windowShowsEdited;
    return true;
}

void KTDEDocument::documentShouldClose(bool shouldClose, bool windowShowsEditedNow)
{
    // A design saved while closing was counted by its save; a new design
    // (from a template) is counted all the same. The file name stays out of
    // the report: a design is often named after a person.
    if (shouldClose && (m_isNewDesign || windowShowsEditedNow == m_closeQuestionHadUnsavedChanges))
        KTDEUsageReport::send(kFinishPrintFunctionNo, kFinishActionID, QString(), QString());
    m_isClosing = false;
}

void KTDEDocument::willClose()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(WillCloseNotification), this);
    m_undoManager.removeAllActions();
}

void KTDEDocument::revertVersionOperationAPI(const QString &frontWindowKind) const
{
    KTDEUsageReport::send(kFileRevertVersionFunctionNo, kClickActionID, QString(), frontWindowKind);
}

bool KTDEDocument::revertToContentsOfURL(const QString &path, const QString &typeName, vp::Error *error)
{
    const QList<KTDEObjectRef> before = m_graphics;
    m_isInRevert = true;
    m_undoManager.disableUndoRegistration();
    setGraphics({});
    m_undoManager.enableUndoRegistration();
    const bool ok = readFromURL(path, typeName, error);
    if (!ok) {
        // The file could not be read again: keep the design as it was rather
        // than an empty one a later save would write over the file.
        m_undoManager.disableUndoRegistration();
        setGraphics(before);
        m_undoManager.enableUndoRegistration();
    }
    m_isInRevert = false;
    return ok;
}
