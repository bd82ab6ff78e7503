// The document's life: the change count moved by the undo manager's changes,
// reading and writing through the subclass hooks, save / save as / save to,
// the autosaved copy removed once the real file is written, and revert.

#include "Platform/UI/Document.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/UndoMenuTitle.h"
#include "Platform/UI/WindowController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <vector>

namespace vp {

// State behind the document. Controllers are held through QPointer because a window controller may
// be deleted elsewhere, so each loop over them skips null entries.
struct Document::Impl {
    QString className;
    QString filePath;
    QString fileType;
    // Set only for an untitled document or by setAutosavedContentsPath; the copy beside a real
    // file is worked out afresh on each request.
    QString autosavePath;
    int untitledNumber = 0;
    bool placeholder = false;
    int changeCount = 0;
    // The change count the last autosave wrote; -1: never autosaved.
    int autosavedChangeCount = -1;
    bool everChanged = false;
    UndoManager *undo = nullptr;
    // True only for a manager made by undoManager(); one passed to setUndoManager is never deleted
    // here.
    bool ownsUndo = false;
    QList<QPointer<WindowController>> controllers;
    CommandHandlers commands;
    bool closed = false;
    // On the undo manager's centre: they go before the manager does.
    std::vector<ScopedObserver> undoObservers;
};

Document::Document(QObject *parent) : QObject(parent), d(new Impl)
{
    // While this base constructor runs, metaObject() is still Document's own, so a subclass also
    // starts with the base name until setClassName is called.
    d->className = QString::fromLatin1(metaObject()->className());
}

Document::~Document()
{
    // The observers sit on the undo manager's notification centre and must be released while that
    // manager still exists.
    d->undoObservers.clear();
    if (d->ownsUndo)
        delete d->undo;
    delete d;
}

QString Document::className() const { return d->className; }
void Document::setClassName(const QString &name) { d->className = name; }

QString Document::filePath() const { return d->filePath; }

void Document::setFilePath(const QString &path)
{
    // Paths are stored absolute, so documentForPath can compare them as text. An empty path stays
    // empty and makes the document untitled again.
    const QString abs = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    // Saving under the same name ends here, without a signal or a title update.
    if (abs == d->filePath)
        return;
    d->filePath = abs;
    emit filePathChanged();
    for (const auto &wc : std::as_const(d->controllers))
        if (wc)
            wc->synchronizeWindowTitleWithDocumentName();
}

QString Document::fileType() const { return d->fileType; }
void Document::setFileType(const QString &type) { d->fileType = type; }

QString Document::displayName() const
{
    // Only the last extension is dropped: "report.v2.txt" shows as "report.v2".
    if (!d->filePath.isEmpty())
        return QFileInfo(d->filePath).completeBaseName();
    const QString untitled = QStringLiteral("名称未設定");
    // Numbers 0 and 1 give the bare name; number 2 gives "名称未設定 2".
    return d->untitledNumber > 1 ? untitled + QLatin1Char(' ') + QString::number(d->untitledNumber) : untitled;
}

void Document::setUntitledNumber(int number) { d->untitledNumber = number; }

bool Document::isPlaceholder() const { return d->placeholder; }
void Document::setPlaceholder(bool placeholder) { d->placeholder = placeholder; }

int Document::changeCount() const { return d->changeCount; }
// The count may go below zero. After a save at 0, undoing one older step gives -1, which is still
// edited, and redoing it returns to 0 and a clean document.
bool Document::isDocumentEdited() const { return d->changeCount != 0; }

// With three changes autosaved at count 3 the answer is no; a fourth change makes the count 4 and
// the answer yes. A document back at count 0 matches its file and needs no autosave.
bool Document::hasUnautosavedChanges() const
{
    return d->everChanged && d->changeCount != d->autosavedChangeCount && d->changeCount != 0;
}

void Document::updateChangeCount(ChangeType change)
{
    const int before = d->changeCount;
    const bool wasEdited = isDocumentEdited();
    // The discardable flag is a separate bit and is masked off first: 256 + 5 is handled as 5,
    // ChangeRedone.
    switch (change & ~ChangeDiscardable) {
    case ChangeDone:
    case ChangeRedone:
        ++d->changeCount;
        d->everChanged = true;
        break;
    case ChangeUndone:
        --d->changeCount;
        d->everChanged = true;
        break;
    case ChangeCleared:
    case ChangeReadOtherContents:
        // Both cases make the present contents the new baseline, so the record of the last
        // autosave is dropped along with the count.
        d->changeCount = 0;
        d->autosavedChangeCount = -1;
        break;
    case ChangeAutosaved:
        // Only the autosave mark moves. The document stays edited, as its real file has not been
        // written.
        d->autosavedChangeCount = d->changeCount;
        break;
    default:
        break;
    }
    // Titles and listeners are updated only on a real move of the count, so clearing a clean
    // document or marking an autosave emits nothing.
    if (before != d->changeCount || wasEdited != isDocumentEdited()) {
        for (const auto &wc : std::as_const(d->controllers))
            if (wc)
                wc->synchronizeWindowTitleWithDocumentName();
        emit changeCountChanged();
    }
}

// Creating the manager also starts observing it, so edits registered from the first use on are
// counted.
UndoManager *Document::undoManager()
{
    if (!d->undo) {
        d->undo = new UndoManager;
        d->ownsUndo = true;
        observeUndoManager();
    }
    return d->undo;
}

// Passing null leaves the document without a manager; the next undoManager() call then makes an
// owned one. The change count is kept across the switch.
void Document::setUndoManager(UndoManager *manager)
{
    if (manager == d->undo)
        return;
    // The order matters: the old observers refer to the old manager's centre, so they go before
    // that manager may be deleted.
    d->undoObservers.clear();
    if (d->undo && d->ownsUndo)
        delete d->undo;
    d->undo = manager;
    d->ownsUndo = false;
    if (d->undo)
        observeUndoManager();
}

bool Document::hasUndoManager() const { return d->undo != nullptr; }

// Ties the change count to the undo manager. The callbacks hold plain pointers to the document and
// the manager, so the observers must not outlive either; the destructor and setUndoManager see to
// that.
void Document::observeUndoManager()
{
    UndoManager *um = d->undo;
    NotificationCenter &center = um->notificationCenter();
    // A closed top-level group is a change; undo and redo move the count back and forth.
    d->undoObservers.push_back(center.observe(QString::fromLatin1(UndoManagerDidCloseUndoGroupNotification), um,
                                              [this, um](const Notification &) {
                                                  // Nested groups close at a level above 0 and are
                                                  // skipped, so one user step counts once. Groups
                                                  // closed during undo or redo are left out because
                                                  // those have their own notifications below, and a
                                                  // close that leaves nothing to undo is no change.
                                                  if (um->groupingLevel() == 0 && !um->isUndoing() &&
                                                      !um->isRedoing() && um->canUndo())
                                                      updateChangeCount(ChangeDone);
                                              }));
    d->undoObservers.push_back(center.observe(QString::fromLatin1(UndoManagerDidUndoChangeNotification), um,
                                              [this](const Notification &) { updateChangeCount(ChangeUndone); }));
    d->undoObservers.push_back(center.observe(QString::fromLatin1(UndoManagerDidRedoChangeNotification), um,
                                              [this](const Notification &) { updateChangeCount(ChangeRedone); }));
}

// Drops the present observers only. A manager created or set afterwards is observed again, so a
// subclass that counts by itself must call this after the manager is in place.
void Document::stopObservingUndoManager()
{
    d->undoObservers.clear();
}

// The base version fails with an error naming the file; a document kind that can be opened must
// override it.
bool Document::readFromFile(const QString &path, const QString &, Error *error)
{
    return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError,
                                 QCoreApplication::translate("Document", "書類“%1”を開けませんでした。")
                                     .arg(QFileInfo(path).fileName())));
}

// Fails like the read hook until overridden. Every kind of save, autosave included, ends in this
// hook, and the operation argument tells them apart.
bool Document::writeToFile(const QString &path, const QString &, SaveOperation, Error *error)
{
    return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                                 QCoreApplication::translate("Document", "書類“%1”を保存できませんでした。")
                                     .arg(QFileInfo(path).fileName())));
}

bool Document::revertToSaved(Error *error)
{
    if (d->filePath.isEmpty())
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileNoSuchFileError));
    // On a failed read the undo stacks and the change count stay as they were; what the contents
    // look like then is up to the subclass's reader.
    if (!readFromFile(d->filePath, d->fileType, error))
        return false;
    // The old undo steps belong to contents that have just been replaced. The count is cleared
    // after this, so changes counted during the read do not leave the document edited.
    if (d->undo)
        d->undo->removeAllActions();
    updateChangeCount(ChangeCleared);
    return true;
}

namespace {

// A missing file or an empty path is normal here, as a document may never have been autosaved.
void removeAutosave(const QString &path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

} // namespace

// Never asks for a place: without a file it fails, and saveDocumentInteractively picks the panel
// instead. The count is cleared only after a successful write, so a failed save leaves the
// document edited.
bool Document::save(Error *error)
{
    if (d->filePath.isEmpty())
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                                     QCoreApplication::translate("Document", "書類に保存先がありません。")));
    if (!writeToFile(d->filePath, d->fileType, SaveOperationSave, error))
        return false;
    removeAutosave(d->autosavePath);
    updateChangeCount(ChangeCleared);
    return true;
}

// Writes first and adopts the new type and path only on success, so a failed save as leaves the
// document tied to its old file. An empty type keeps the present one.
bool Document::saveAs(const QString &path, const QString &type, Error *error)
{
    const QString newType = type.isEmpty() ? d->fileType : type;
    if (!writeToFile(path, newType, SaveAsOperation, error))
        return false;
    // Must be read before the type and path change, since the autosave path is derived from both.
    const QString oldAutosave = autosavedContentsPath();
    setFileType(newType);
    setFilePath(path);
    removeAutosave(oldAutosave);
    // Forgets the old location, so the next autosave goes beside the new file instead of into the
    // folder for untitled documents.
    d->autosavePath.clear();
    updateChangeCount(ChangeCleared);
    DocumentController::shared().noteNewRecentDocumentPath(d->filePath);
    return true;
}

// Touches no state: path, type, change count and the recent list stay as they are.
bool Document::saveTo(const QString &path, const QString &type, Error *error)
{
    return writeToFile(path, type.isEmpty() ? d->fileType : type, SaveToOperation, error);
}

// Having nothing to write, or nowhere to write it, counts as success, so false always means a
// failed write.
bool Document::autosave(Error *error)
{
    if (!hasUnautosavedChanges())
        return true;
    const QString path = autosavedContentsPath();
    if (path.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeToFile(path, d->fileType, AutosaveOperation, error))
        return false;
    updateChangeCount(ChangeAutosaved);
    return true;
}

QString Document::autosavedContentsPath() const
{
    // A path set or cached earlier wins over the rules below, even when the document has a file.
    if (!d->autosavePath.isEmpty())
        return d->autosavePath;
    const QString ext = DocumentController::shared().extensionForFileType(d->fileType);
    const QString suffix = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
    if (!d->filePath.isEmpty()) {
        const QFileInfo info(d->filePath);
        // A file "/a/b.c.txt" whose type has the extension "txt" gives "/a/b.c (自動保存).txt". The
        // result is not cached, so it follows a later change of the file path.
        return info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
            + QStringLiteral(" (自動保存)") + suffix;
    }
    // Untitled documents: one private folder of the application's; the name is
    // unique per document object for the life of the process.
    const QString folder = Paths::applicationSupportDirectory() + QStringLiteral("/VarnoPellik/Autosave");
    QDir().mkpath(folder);
    // Owner access only, since autosaved copies hold the contents of unsaved documents.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The object's address in hex keeps two documents of the same name apart. The path is cached
    // so that a later change of number or type does not move the copy away from the one already
    // written.
    d->autosavePath = folder + QLatin1Char('/') + displayName() + QLatin1Char('-')
        + QString::number(reinterpret_cast<quintptr>(this), 16) + suffix;
    return d->autosavePath;
}

void Document::setAutosavedContentsPath(const QString &path) { d->autosavePath = path; }

void Document::makeWindowControllers() {}

// Adding the same controller twice does nothing. A controller without a parent becomes the
// document's child and is deleted with it; one that has a parent keeps it.
void Document::addWindowController(WindowController *controller)
{
    if (!controller)
        return;
    for (const auto &wc : std::as_const(d->controllers))
        if (wc == controller)
            return;
    // Listed before setDocument is called, so if that call leads back here the duplicate check
    // above ends it.
    d->controllers.append(controller);
    if (!controller->parent())
        controller->setParent(this);
    if (controller->document() != this)
        controller->setDocument(this);
}

// Only takes the controller out of the list, together with entries whose controller is already
// deleted. It neither closes nor deletes it.
void Document::removeWindowController(WindowController *controller)
{
    d->controllers.removeAll(QPointer<WindowController>(controller));
    d->controllers.removeAll(QPointer<WindowController>());
}

// Returns a copy without null entries, so callers may add or remove controllers while they walk
// it.
QList<WindowController *> Document::windowControllers() const
{
    QList<WindowController *> list;
    for (const auto &wc : std::as_const(d->controllers))
        if (wc)
            list << wc;
    return list;
}

bool Document::prepareSavePanel(QFileDialog &) { return true; }

void Document::showWindows()
{
    if (d->placeholder)
        return;
    for (WindowController *wc : windowControllers())
        wc->showWindow();
}

void Document::close()
{
    // Closing a window can lead back here; the flag is set before any window closes, so the second
    // call returns at once.
    if (d->closed)
        return;
    d->closed = true;
    for (WindowController *wc : windowControllers()) {
        // Taken out before its window closes, so anything run by that close no longer finds it
        // among the document's controllers.
        removeWindowController(wc);
        wc->close();
        // Deletion waits for the event loop, because the close may have been started by code of
        // this very window that is still running.
        wc->deleteLater();
    }
    DocumentController &dc = DocumentController::shared();
    // removePlaceholderDocuments takes the document off the list before closing it; the test
    // avoids a second removal.
    if (dc.documents().contains(this))
        dc.removeDocument(this);
    // Sent while the object is still whole and already off the controller's list; receivers must
    // not keep the pointer past the deferred deletion.
    emit didClose();
    deleteLater();
}

bool Document::isClosed() const { return d->closed; }

CommandHandlers &Document::commands() { return d->commands; }

CommandResponse Document::validateCommand(const QString &command, QAction *action)
{
    // The Edit menu names the step that undo or redo would take back.
    titleUndoAction(command, action, d->undo);
    // Handlers added by the document kind come first, so a registered "undo:" overrides the
    // built-in one.
    const CommandResponse r = d->commands.validateCommand(command, action);
    if (r != CommandResponse::NotHandled)
        return r;
    // Uses d->undo instead of undoManager(), so validating a menu does not create a manager for a
    // document that never needed one.
    if (command == QLatin1String("undo:"))
        return d->undo && d->undo->canUndo() ? CommandResponse::Enabled : CommandResponse::Disabled;
    if (command == QLatin1String("redo:"))
        return d->undo && d->undo->canRedo() ? CommandResponse::Enabled : CommandResponse::Disabled;
    return CommandResponse::NotHandled;
}

bool Document::performCommand(const QString &command, QAction *action)
{
    if (d->commands.contains(command))
        return d->commands.performCommand(command, action);
    // With nothing to undo this falls through to false, which matches the Disabled answer of
    // validateCommand.
    if (command == QLatin1String("undo:") && d->undo && d->undo->canUndo()) {
        d->undo->undo();
        return true;
    }
    if (command == QLatin1String("redo:") && d->undo && d->undo->canRedo()) {
        d->undo->redo();
        return true;
    }
    return false;
}

} // namespace vp
