// The design as a document of the desktop layer: opening, saving and the
// change count go through the design document (KTDEDocument), whose undo
// manager is the document's; its window is the design window. Registered
// under the class name "KTDEDocument", the document class of the design
// types of the application's Info.plist.
#pragma once
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Document/DocumentVersions.h"
#include "Platform/UI/Document.h"

#include <memory>

class KTDEDesignDocument : public vp::Document {
    Q_OBJECT
public:
    explicit KTDEDesignDocument(QObject *parent = nullptr);
    ~KTDEDesignDocument() override;

    KTDEDocument &design() { return *m_design; }
    bool readFromFile(const QString &path, const QString &type, vp::Error *error) override;
    bool writeToFile(const QString &path, const QString &type, SaveOperation operation, vp::Error *error) override;
    void makeWindowControllers() override;
    void updateChangeCount(ChangeType change) override;
    QString displayName() const override;
    // Closing sends the design's close usage report; revert its revert
    // report and reads the file again in place of the items.
    void close() override;
    // The user closes the design's last window: an edited design asks
    // whether to save its changes first (the question a quit asks). False
    // keeps the window open: キャンセル, a cancelled save panel or a failed save.
    bool shouldCloseFromWindow();
    bool revertToSaved(vp::Error *error) override;
    // The earlier versions of the design's file that can be restored,
    // newest first (a save that replaces the file keeps what was there).
    QList<vp::DocumentVersion> documentVersions() const;
    // Puts the version in place of the design, as a revert reads its file:
    // the items go, the version is read, undo is empty and the design counts
    // as edited; the file itself changes with the next save. The file and any
    // unsaved changes are kept as versions first. A version that cannot be
    // read leaves the design as it was and answers false with the error.
    bool restoreDocumentVersion(const QString &versionPath, vp::Error *error);
    // A save keeps the Save command from starting another until it is done.
    bool save(vp::Error *error) override;
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;
    // The save panel gets the usual-design check box and design files only.
    bool prepareSavePanel(QFileDialog &panel) override;

    // A design just made from a template file: the addressee's items placed
    // on a label design when asked, then every item set up as a template's
    // (the default sender), none of it undoable. The document controller,
    // which knows documents only by their class name, calls it by name.
    Q_INVOKABLE void prepareAsTemplate(bool deployAddressItemOnLabel);

    // The design store's kind of save for a save of the desktop layer.
    static KTDESaveOperation designSaveOperation(SaveOperation operation, bool toOwnFile);

private:
    // Reads a design file into the design; false with why it cannot (a
    // read that runs out of memory says so).
    bool readDesignFile(const QString &path, const QString &type, vp::Error *error);
    // Logs why a design file did not open and tells the user in an alert,
    // unless the read has told them already.
    static void prv_tellWhyNotOpened(const QString &path, const vp::Error &why);
    // "Revert to saved" of the design window's menu: asks first.
    void revertFromMenu();
    // "Browse versions" of the menu: the usage report, then the chooser.
    void browseVersionsFromMenu();
    // Keeps the unsaved state of the design as a version of its file.
    void prv_keepUnsavedChanges();
    // The type of current design files ("vrd29"), retyping older ones.
    static QString currentTypeName();
    std::unique_ptr<KTDEDocument> m_design;
    // The window's close question ran (and sent its usage report).
    bool m_closeQuestionAnswered = false;
};

// Makes design files open in design windows (called once at start-up).
void registerKTDEDocumentClass();
