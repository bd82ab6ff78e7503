// A document: a file, its type, a change count, an undo manager and the
// window controllers that show it. Subclasses override the read and write
// hooks; saving, saving as, autosaving and reverting are built on them.
//
// Change count: updateChangeCount(ChangeDone/Undone/Redone) moves it,
// ChangeCleared resets it (after a save or a revert), ChangeAutosaved marks
// the autosave as current. The undo manager's groups, undos and redos update
// it as the platform does.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/UI/Commands.h"

#include <QList>
#include <QObject>
#include <QString>

class QFileDialog;

namespace vp {

class UndoManager;
class WindowController;

class Document : public QObject, public CommandTarget {
    Q_OBJECT
public:
    enum ChangeType {
        ChangeDone = 0,
        ChangeUndone = 1,
        ChangeCleared = 2,
        ChangeReadOtherContents = 3,
        ChangeAutosaved = 4,
        ChangeRedone = 5,
        ChangeDiscardable = 256,
    };
    enum SaveOperation { SaveOperationSave = 0, SaveAsOperation = 1, SaveToOperation = 2, AutosaveOperation = 3 };

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // The class name the document was registered under ("KTCMMainWindow").
    QString className() const;
    void setClassName(const QString &name);

    QString filePath() const;
    virtual void setFilePath(const QString &path);
    QString fileType() const;
    virtual void setFileType(const QString &type);
    // The file's name without its extension, or "名称未設定" (numbered from the
    // second untitled document on) for a document without a file.
    virtual QString displayName() const;
    // Untitled documents get their number from the controller.
    void setUntitledNumber(int number);

    // A placeholder stands in for held opens: no file, no windows, never shown.
    bool isPlaceholder() const;
    void setPlaceholder(bool placeholder);

    int changeCount() const;
    bool isDocumentEdited() const;
    bool hasUnautosavedChanges() const;
    virtual void updateChangeCount(ChangeType change);

    // Made on first use; the document owns it unless set with setUndoManager.
    UndoManager *undoManager();
    void setUndoManager(UndoManager *manager);
    bool hasUndoManager() const;

    // Hooks. Read fills the document from the file; write stores it.
    virtual bool readFromFile(const QString &path, const QString &type, Error *error);
    virtual bool writeToFile(const QString &path, const QString &type, SaveOperation operation, Error *error);
    // Revert reads the file again (readFromFile), clears the undo stacks and the changes.
    virtual bool revertToSaved(Error *error);
    // Save: to the document's file (an untitled document needs saveAs).
    virtual bool save(Error *error);
    virtual bool saveAs(const QString &path, const QString &type, Error *error);
    // A copy elsewhere; the document keeps its file and changes.
    virtual bool saveTo(const QString &path, const QString &type, Error *error);
    // Writes the autosave copy (autosavedContentsPath) when there are unautosaved changes.
    virtual bool autosave(Error *error);
    // Where the autosave copy goes: beside the file as "<name> (autosaved).<ext>",
    // for untitled documents in the application's autosave folder; the
    // extension is the declared one of the document's type.
    virtual QString autosavedContentsPath() const;
    void setAutosavedContentsPath(const QString &path);

    // The save panel of a save as, before it shows (the document kind may
    // add an accessory or limit the file types). False refuses the panel.
    virtual bool prepareSavePanel(QFileDialog &panel);

    // Windows.
    virtual void makeWindowControllers();
    void addWindowController(WindowController *controller);
    void removeWindowController(WindowController *controller);
    QList<WindowController *> windowControllers() const;
    virtual void showWindows();
    // Closes the windows and removes the document from the controller; the
    // document is deleted later.
    virtual void close();
    bool isClosed() const;

    CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;
    // Commands the document kind adds (subclasses add to it).
    CommandHandlers &commands();

signals:
    void changeCountChanged();
    void filePathChanged();
    void didClose();

protected:
    // The document stops counting changes from its undo manager's
    // notifications (a subclass that counts them another way).
    void stopObservingUndoManager();

private:
    void observeUndoManager();
    struct Impl;
    Impl *d;
};

} // namespace vp
