// The design's desktop document.
#include "Classes/DesignEditor/Document/Desktop/KTDEDesignDocument.h"

#include "Platform/UI/DocumentController.h"

#include <QFileInfo>
#include <QPrinterInfo>

namespace {
// Presents a design to the desktop document layer by passing reads, writes and three kinds of
// change count on to the embedded design, while the base class keeps the file path and type.
// Windows come from one process-wide maker held in a function-local static, so it exists on first
// use whatever the start-up order. The maker has to be set before makeWindowControllers runs; with
// none set, that call does nothing.
KTDEDesignDocument::WindowMaker &windowMaker()
{
    static KTDEDesignDocument::WindowMaker maker;
    return maker;
}
} // namespace

KTDEDesignDocument::KTDEDesignDocument() { setUndoManager(m_design.undoManager()); }

KTDEDesignDocument::~KTDEDesignDocument() = default;

void KTDEDesignDocument::setWindowMaker(WindowMaker maker) { windowMaker() = std::move(maker); }

KTDESaveOperation KTDEDesignDocument::designSaveOperation(SaveOperation operation, bool toOwnFile)
{
    switch (operation) {
    case SaveAsOperation:
        return KTDESaveOperation::SaveAs;
    case SaveToOperation:
        return KTDESaveOperation::SaveTo;
    case AutosaveOperation:
        return toOwnFile ? KTDESaveOperation::AutosaveInPlace : KTDESaveOperation::Autosave;
    case SaveOperationSave:
    default:
        return KTDESaveOperation::Save;
    }
}

bool KTDEDesignDocument::readFromFile(const QString &path, const QString &type, vp::Error *error)
{
    // A failed read returns before didOpenFile, so this object's path and type stay as they were.
    if (!m_design.readFromURL(path, type, error))
        return false;
    // A file of an older release (or a label layout) opens as a new untitled
    // design named after it; saving asks for a new file.
    m_design.didOpenFile(path, QStringLiteral("KTDEDocument"));
    if (m_design.fileName().isEmpty() || m_design.isNewDesign()) {
        setFilePath(QString());
        setFileType(QStringLiteral("KTDEDocument"));
    }
    return true;
}

bool KTDEDesignDocument::writeToFile(const QString &path, const QString &type, SaveOperation operation,
                                     vp::Error *error)
{
    // QFileInfo compares the files rather than the strings, so another spelling of the same path
    // still counts as the own file. An untitled document has none, so its autosave maps to
    // Autosave, not AutosaveInPlace.
    const bool own = !filePath().isEmpty() && QFileInfo(filePath()) == QFileInfo(path);
    return m_design.writeSafelyToURL(path, type, designSaveOperation(operation, own), error);
}

void KTDEDesignDocument::updateChangeCount(ChangeType change)
{
    vp::Document::updateChangeCount(change);
    // Other kinds of change reach the base class's count only.
    if (change == ChangeDone || change == ChangeUndone || change == ChangeCleared)
        m_design.updateChangeCount(int(change));
}

void KTDEDesignDocument::makeWindowControllers()
{
    if (windowMaker())
        windowMaker()(*this);
}

QString KTDEDesignDocument::displayName() const
{
    // The migrated name holds only while there is no file path; after a save the base class names
    // the document.
    if (!m_design.migratedDisplayName().isEmpty() && filePath().isEmpty())
        return m_design.migratedDisplayName();
    return vp::Document::displayName();
}

void registerKTDEDocumentClass()
{
    // A design's printer is selected only when the system (CUPS) has a queue of that name.
    KTDEDocument::setPrinterLookup(
        [](const QString &name) { return QPrinterInfo::availablePrinterNames().contains(name); });
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTDEDocument"),
                                                  [] { return new KTDEDesignDocument; });
}
