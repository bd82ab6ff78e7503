// The design as a desktop document: the document controller's kind
// "KTDEDocument" over the design document. Reading, writing, the change
// count and undo are the design document's (one undo manager for both); the
// design window is made by the maker the window library installs.
#pragma once
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/UI/Document.h"

#include <functional>

class KTDEDesignDocument : public vp::Document {
public:
    KTDEDesignDocument();
    ~KTDEDesignDocument() override;

    KTDEDocument &design() { return m_design; }
    const KTDEDocument &design() const { return m_design; }

    bool readFromFile(const QString &path, const QString &type, vp::Error *error) override;
    bool writeToFile(const QString &path, const QString &type, SaveOperation operation, vp::Error *error) override;
    void updateChangeCount(ChangeType change) override;
    void makeWindowControllers() override;
    QString displayName() const override;

    // Makes the design window of a document (installed by the window library).
    using WindowMaker = std::function<void(KTDEDesignDocument &)>;
    static void setWindowMaker(WindowMaker maker);

    static KTDESaveOperation designSaveOperation(SaveOperation operation, bool toOwnFile);

private:
    KTDEDocument m_design;
};

// Registers the kind with the document controller (the program calls it at start-up).
void registerKTDEDocumentClass();
