// The design document kind of the desktop layer.
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Platform/UI/DocumentController.h"

#include <QFileInfo>
#include <QPrinterInfo>

KTDEDesignDocument::KTDEDesignDocument(QObject *parent) : vp::Document(parent), m_design(std::make_unique<KTDEDocument>())
{
    setUndoManager(m_design->undoManager());
}

// The windows (children of this object) go after the design; they hold it
// weakly and let go of it quietly. The undo manager is the design's: the
// document lets go of it before the design (and with it the manager) goes.
KTDEDesignDocument::~KTDEDesignDocument()
{
    setUndoManager(nullptr);
}

bool KTDEDesignDocument::readFromFile(const QString &path, const QString &type, vp::Error *error)
{
    if (!m_design->readFromURL(path, type, error))
        return false;
    // A file of an older release (or a label layout, or a template) opens as
    // a new untitled design named after it; saving asks for a new file.
    m_design->didOpenFile(path, QStringLiteral("KTDEDocument"));
    if (m_design->fileName().isEmpty() || m_design->isNewDesign()) {
        setFilePath(QString());
        setFileType(QStringLiteral("KTDEDocument"));
    }
    return true;
}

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

void KTDEDesignDocument::updateChangeCount(ChangeType change)
{
    vp::Document::updateChangeCount(change);
    if (change == ChangeDone || change == ChangeUndone || change == ChangeCleared)
        m_design->updateChangeCount(int(change));
}

QString KTDEDesignDocument::displayName() const
{
    if (filePath().isEmpty() && !m_design->migratedDisplayName().isEmpty())
        return m_design->migratedDisplayName();
    return vp::Document::displayName();
}

bool KTDEDesignDocument::writeToFile(const QString &path, const QString &type, SaveOperation operation,
                                     vp::Error *error)
{
    const bool own = !filePath().isEmpty() && QFileInfo(filePath()) == QFileInfo(path);
    return m_design->writeSafelyToURL(path, type, designSaveOperation(operation, own), error);
}

void KTDEDesignDocument::makeWindowControllers()
{
    auto *controller = new KTDEDesignWindowController(m_design.get());
    addWindowController(controller);
}

void registerKTDEDocumentClass()
{
    // A design's printer is selected only when the system (CUPS) has a queue of that name.
    KTDEDocument::setPrinterLookup(
        [](const QString &name) { return QPrinterInfo::availablePrinterNames().contains(name); });
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTDEDocument"),
                                                  [] { return new KTDEDesignDocument; });
}
