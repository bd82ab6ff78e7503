// The design document kind of the desktop layer.
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Platform/UI/DocumentController.h"

KTDEDesignDocument::KTDEDesignDocument(QObject *parent) : vp::Document(parent), m_design(std::make_unique<KTDEDocument>())
{
    setUndoManager(m_design->undoManager());
}

// The windows (children of this object) go after the design; they hold it
// weakly and let go of it quietly.
KTDEDesignDocument::~KTDEDesignDocument() = default;

bool KTDEDesignDocument::readFromFile(const QString &path, const QString &type, vp::Error *error)
{
    return m_design->readFromURL(path, type, error);
}

bool KTDEDesignDocument::writeToFile(const QString &path, const QString &type, SaveOperation operation,
                                     vp::Error *error)
{
    KTDESaveOperation op = KTDESaveOperation::Save;
    switch (operation) {
    case SaveOperationSave: op = KTDESaveOperation::Save; break;
    case SaveAsOperation: op = KTDESaveOperation::SaveAs; break;
    case SaveToOperation: op = KTDESaveOperation::SaveTo; break;
    case AutosaveOperation: op = KTDESaveOperation::Autosave; break;
    }
    return m_design->writeSafelyToURL(path, type, op, error);
}

void KTDEDesignDocument::makeWindowControllers()
{
    auto *controller = new KTDEDesignWindowController(m_design.get());
    addWindowController(controller);
}

void registerKTDEDocumentClass()
{
    vp::DocumentController::registerDocumentClass(QStringLiteral("KTDEDocument"),
                                                  [] { return new KTDEDesignDocument; });
}
