// The document controller: the document classes registered by name, the types
// read from the bundle's Info.plist, opening and untitled documents, the save
// panel and the save-or-discard question before closing, and the recent
// documents list in the user defaults.

#include "Platform/UI/DocumentController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/WindowController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "Platform/UI/Application.h"

namespace vp {

namespace {

// The first controller constructed puts itself here and its destructor takes it out again.
DocumentController *g_shared = nullptr;

// A static inside a function is built on its first call, so classes can be registered from static
// initialisers in any order. Callers hold factoryMutex while using the map.
QHash<QString, DocumentController::Factory> &factories()
{
    static QHash<QString, DocumentController::Factory> map;
    return map;
}

QMutex &factoryMutex()
{
    static QMutex m;
    return m;
}

QString recentKey() { return QString::fromLatin1(DocumentController::RecentDocumentsKey); }

// When set, this function answers instead of the message box. It must return the same codes as
// askToSaveChanges.
DocumentController::SaveQuestion &saveQuestion()
{
    static DocumentController::SaveQuestion q;
    return q;
}

// The window a document shows in, or null.
QWidget *windowOfDocument(Document *document)
{
    for (WindowController *wc : document->windowControllers())
        if (QWidget *w = wc->window())
            return w;
    return nullptr;
}

// 0 save, 1 don't save, 2 cancel.
int askToSaveChanges(Document *document)
{
    // The early return keeps any window from being shown, which lets the question be answered
    // without a user.
    if (saveQuestion())
        return saveQuestion()(document);
    QString text = localizedString(QStringLiteral("Save Changes Question"));
    text.replace(QLatin1String("%@"), document->displayName());
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, windowOfDocument(document));
    box.setObjectName(QStringLiteral("SaveChangesQuestion"));
    box.setInformativeText(QStringLiteral("保存しないと、変更内容は失われます。"));
    QPushButton *save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("保存しない"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(localizedString(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape and closing the box count as Cancel, so dismissing the question never discards
    // changes.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return 0;
    return box.clickedButton() == discard ? 1 : 2;
}

} // namespace

// Documents are held through QPointer, so one deleted elsewhere turns null and is skipped or
// purged. typesLoaded tells an empty type list from one not read yet, and untitledCount only
// grows.
struct DocumentController::Impl {
    QList<DocumentType> types;
    bool typesLoaded = false;
    QList<QPointer<Document>> documents;
    bool holdOpens = false;
    Factory placeholderFactory;
    int maxRecent = 10;
    int untitledCount = 0;
    QString savePanelDirectory;
};

DocumentController &DocumentController::shared()
{
    // The constructor stores itself in g_shared, so the result of new is not needed. The
    // application object becomes the parent and deletes the controller with itself.
    if (!g_shared)
        new DocumentController(QCoreApplication::instance());
    return *g_shared;
}

void DocumentController::resetShared()
{
    DocumentController *old = g_shared;
    // Cleared before the delete, so code that runs during destruction cannot get the dying
    // controller from shared(). References obtained earlier are invalid afterwards.
    g_shared = nullptr;
    delete old;
}

DocumentController::DocumentController(QObject *parent) : QObject(parent), d(new Impl)
{
    // A controller constructed before the first call of shared(), such as a subclass, becomes the
    // shared one; later ones leave it in place.
    if (!g_shared)
        g_shared = this;
}

DocumentController::~DocumentController()
{
    if (g_shared == this)
        g_shared = nullptr;
    // Deletes the listed documents whoever their parent is, while d still exists. They are not
    // closed first, so didClose is not emitted.
    for (const auto &doc : std::as_const(d->documents))
        delete doc.data();
    delete d;
}

void DocumentController::registerDocumentClass(const QString &className, Factory factory)
{
    QMutexLocker lock(&factoryMutex());
    // Registering a name again replaces its earlier factory.
    factories().insert(className, std::move(factory));
}

bool DocumentController::isDocumentClassRegistered(const QString &className)
{
    QMutexLocker lock(&factoryMutex());
    return factories().contains(className);
}

Document *DocumentController::makeDocumentOfClass(const QString &className)
{
    Factory factory;
    {
        // The factory is copied under the lock and called after it is released. QMutex is not
        // recursive by default, so a factory that registers or looks up a class would otherwise
        // deadlock.
        QMutexLocker lock(&factoryMutex());
        factory = factories().value(className);
    }
    Document *doc = factory ? factory() : nullptr;
    // Gives the document the name it was registered under instead of its C++ class name. It is not
    // on the list yet, so the caller owns it.
    if (doc)
        doc->setClassName(className);
    return doc;
}

void DocumentController::setDocumentTypes(const QList<DocumentType> &types)
{
    d->types = types;
    // From here on the Info.plist is not consulted, even when the given list is empty.
    d->typesLoaded = true;
}

QList<DocumentType> DocumentController::documentTypesFromInfoDictionary(const QVariantMap &info)
{
    QList<DocumentType> types;
    const QVariantList entries = info.value(QStringLiteral("CFBundleDocumentTypes")).toList();
    for (const QVariant &e : entries) {
        const QVariantMap m = e.toMap();
        DocumentType t;
        t.name = m.value(QStringLiteral("CFBundleTypeName")).toString();
        // The name is the key of every lookup by type, so an entry without one is skipped. Other
        // missing keys just give empty values.
        if (t.name.isEmpty())
            continue;
        t.extensions = m.value(QStringLiteral("CFBundleTypeExtensions")).toStringList();
        t.className = m.value(QStringLiteral("NSDocumentClass")).toString();
        t.role = m.value(QStringLiteral("CFBundleTypeRole")).toString();
        t.osTypes = m.value(QStringLiteral("CFBundleTypeOSTypes")).toStringList();
        types << t;
    }
    return types;
}

// Reads the bundle's dictionary on the first call and keeps the result; later changes to the
// dictionary have no effect.
QList<DocumentType> DocumentController::documentTypes() const
{
    if (!d->typesLoaded) {
        d->types = documentTypesFromInfoDictionary(Bundle::mainBundle().infoDictionary());
        d->typesLoaded = true;
    }
    return d->types;
}

QString DocumentController::typeForExtension(const QString &extension) const
{
    if (extension.isEmpty())
        return {};
    for (const DocumentType &t : documentTypes()) {
        // Upper and lower case are equal, so "TXT" finds a type declaring "txt". When two types
        // declare the same extension, the one listed first wins.
        for (const QString &e : t.extensions)
            if (e.compare(extension, Qt::CaseInsensitive) == 0)
                return t.name;
    }
    return {};
}

QString DocumentController::typeForPath(const QString &path) const
{
    // suffix() is the part after the last dot: "a.tar.gz" is looked up as "gz", and a name without
    // a dot has no type.
    return typeForExtension(QFileInfo(path).suffix());
}

QString DocumentController::documentClassForType(const QString &type) const
{
    for (const DocumentType &t : documentTypes())
        if (t.name == type)
            return t.className;
    return {};
}

QStringList DocumentController::fileExtensionsFromType(const QString &type) const
{
    for (const DocumentType &t : documentTypes())
        if (t.name == type)
            return t.extensions;
    return {};
}

QString DocumentController::extensionForFileType(const QString &type) const
{
    for (const DocumentType &t : documentTypes())
        if (t.name == type && !t.extensions.isEmpty())
            return t.extensions.first();
    // An undeclared type, or one without extensions, is returned as it came, so a type that is
    // itself an extension still works: "txt" gives "txt".
    return type;
}

// Prefers the first type this application can edit, then the first declared type of any role. The
// result is empty when no types are declared, and openUntitledDocument then fails.
QString DocumentController::defaultType() const
{
    const QList<DocumentType> types = documentTypes();
    for (const DocumentType &t : types)
        if (t.role == QLatin1String("Editor"))
            return t.name;
    return types.isEmpty() ? QString() : types.first().name;
}

// Returns a copy without deleted documents, so callers can close or remove documents while walking
// it.
QList<Document *> DocumentController::documents() const
{
    QList<Document *> list;
    for (const auto &doc : std::as_const(d->documents))
        if (doc)
            list << doc;
    return list;
}

Document *DocumentController::documentForPath(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    // Made absolute the same way as in Document::setFilePath, so a relative path also finds a
    // document that is already open.
    const QString abs = QFileInfo(path).absoluteFilePath();
    for (Document *doc : documents())
        if (!doc->filePath().isEmpty() && doc->filePath() == abs)
            return doc;
    return nullptr;
}

Document *DocumentController::currentDocument() const
{
    QList<QWidget *> windows;
    // The active window is tried first, then the application's ordered windows, so a document is
    // still found while no window is active.
    if (QWidget *active = QApplication::activeWindow())
        windows << active;
    if (Application *app = Application::instance())
        windows << app->orderedWindows();
    for (QWidget *w : windows) {
        // Climbs from a window to the window of its parent widget, so a dialog or panel leads to
        // the document window it belongs to.
        for (QWidget *win = w; win; win = win->parentWidget() ? win->parentWidget()->window() : nullptr) {
            if (WindowController *wc = WindowController::forWindow(win))
                if (wc->document())
                    return wc->document();
        }
    }
    return nullptr;
}

QString DocumentController::savePanelDirectory() const
{
    return d->savePanelDirectory.isEmpty() ? Paths::documentsDirectory() : d->savePanelDirectory;
}

void DocumentController::setSavePanelDirectory(const QString &folder) { d->savePanelDirectory = folder; }

// Returns true only when the document was saved; a refused or cancelled panel gives false without
// a message, while a failed write shows one. A null parent means the boxes go to the document's
// own window.
bool DocumentController::saveDocumentInteractively(Document *document, bool saveAs, QWidget *parent)
{
    if (!document || document->isPlaceholder())
        return false;
    const QString command = saveAs ? QStringLiteral("saveDocumentAs:") : QStringLiteral("saveDocument:");
    // A document kind with its own save (its own panel, accessory or password) does it.
    if (document->commands().contains(command)) {
        document->performCommand(command, nullptr);
        // A custom handler reports no result that could be used here, so success is read from the
        // document: it must have no unsaved changes left.
        return !document->isDocumentEdited();
    }
    Error error;
    bool ok = false;
    // An untitled document has nowhere to go, so a plain save also takes the panel route.
    if (saveAs || document->filePath().isEmpty()) {
        const QString ext = extensionForFileType(document->fileType());
        SavePanel panel(parent ? parent : windowOfDocument(document), QStringLiteral("保存"));
        panel.setNameFilter(QStringLiteral("*.%1").arg(ext));
        panel.setDefaultSuffix(ext);
        // Folder "/home/u", name "名称未設定" and extension "txt" propose "/home/u/名称未設定.txt".
        panel.proposeFile(savePanelDirectory() + QLatin1Char('/') + document->displayName() + QLatin1Char('.') + ext);
        // Evaluated left to right: the document kind sets up the panel or refuses it before it is
        // shown, and the selection is read only after it was accepted.
        if (!document->prepareSavePanel(panel) || panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
            return false;
        const QString path = panel.selectedFiles().constFirst();
        ok = document->saveAs(path, document->fileType(), &error);
        // The folder is remembered only after a successful save, so a place that could not be
        // written is not proposed next time.
        if (ok)
            d->savePanelDirectory = QFileInfo(path).absolutePath();
    } else {
        ok = document->save(&error);
    }
    if (!ok) {
        // Reached from both routes. An override may fail without filling in the error, so there is
        // a general text for that case.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("保存できませんでした"),
                        error.isNull() ? QStringLiteral("書類を保存できませんでした。") : vp::presentableDescription(error),
                        QMessageBox::Ok, parent ? parent : windowOfDocument(document));
        box.setObjectName(QStringLiteral("SaveFailure"));
        box.exec();
    }
    return ok;
}

void DocumentController::setSaveQuestion(SaveQuestion question) { saveQuestion() = std::move(question); }

bool DocumentController::reviewUnsavedDocuments()
{
    // Documents may close while the questions run: each is looked at through a guard.
    QList<QPointer<Document>> edited;
    // Collected before the first question, because each question runs an event loop in which the
    // list may change.
    for (Document *doc : documents())
        if (!doc->isPlaceholder() && doc->isDocumentEdited())
            edited << doc;
    for (const QPointer<Document> &doc : edited) {
        // Checked again for each document, as an earlier question may have let this one be closed
        // or saved.
        if (!doc || doc->isClosed() || !doc->isDocumentEdited())
            continue;
        // Brings the document's window forward, so the user sees which document the question is
        // about.
        if (QWidget *w = windowOfDocument(doc)) {
            w->raise();
            w->activateWindow();
        }
        // One Cancel or one failed save stops the whole review. Documents already saved stay
        // saved; nothing is closed here.
        if (!reviewChangesBeforeClosing(doc))
            return false;
    }
    return true;
}

// True means the caller may go on closing. Choosing not to save also gives true, and the document
// then still counts as edited.
bool DocumentController::reviewChangesBeforeClosing(Document *document)
{
    if (!document || document->isPlaceholder() || !document->isDocumentEdited())
        return true;
    // The document may be deleted while the question is open. If it is gone when the answer is to
    // save, there is nothing left to save and the close may go on.
    QPointer<Document> doc = document;
    const int answer = askToSaveChanges(document);
    if (answer == 2)
        return false;
    if (answer == 0 && doc && !saveDocumentInteractively(doc, false))
        return false;
    return true;
}

bool DocumentController::hasEditedDocuments() const
{
    for (Document *doc : documents())
        if (doc->isDocumentEdited())
            return true;
    return false;
}

void DocumentController::addDocument(Document *document)
{
    if (!document || documents().contains(document))
        return;
    if (!document->isPlaceholder())
        removePlaceholderDocuments();
    d->documents.append(document);
    // Gives ownership to the controller unless the document already has a parent.
    if (!document->parent())
        document->setParent(this);
    emit documentAdded(document);
}

// Takes the document off the list without closing or deleting it, and purges entries of documents
// deleted elsewhere. Document::close does the rest.
void DocumentController::removeDocument(Document *document)
{
    const qsizetype before = d->documents.size();
    d->documents.removeAll(QPointer<Document>(document));
    d->documents.removeAll(QPointer<Document>());
    if (d->documents.size() != before)
        emit documentRemoved(document);
}

Document *DocumentController::makeDocumentOfType(const QString &type, Error *error)
{
    const QString className = documentClassForType(type);
    // A declared type whose class was never registered fails the same way as an undeclared type.
    Document *doc = className.isEmpty() ? nullptr : makeDocumentOfClass(className);
    if (!doc) {
        setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError,
                              QCoreApplication::translate("DocumentController", "この種類の書類は開けません。")));
        return nullptr;
    }
    doc->setFileType(type);
    return doc;
}

Document *DocumentController::makeDocument(const QString &path, const QString &type, Error *error)
{
    Document *doc = makeDocumentOfType(type, error);
    if (!doc)
        return nullptr;
    const QString abs = QFileInfo(path).absoluteFilePath();
    // The file is set first, as the reader may leave the document untitled
    // (an older format read into a new document clears it).
    doc->setFilePath(abs);
    // A local error is used so that a failure can be recognised as lacking details even when the
    // caller passed null.
    Error readError;
    if (!doc->readFromFile(abs, type, &readError)) {
        // The document has not been listed or shown yet, so it can be deleted directly instead of
        // through close().
        delete doc;
        if (readError.isNull())
            readError = Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError);
        setError(error, readError);
        return nullptr;
    }
    return doc;
}

Document *DocumentController::makeUntitledDocumentOfType(const QString &type, Error *error)
{
    Document *doc = makeDocumentOfType(type, error);
    // The number advances only when a document was made and is not reused: after two untitled
    // documents the next is number 3, even if both were closed.
    if (doc)
        doc->setUntitledNumber(++d->untitledCount);
    return doc;
}

Document *DocumentController::openUntitledDocument(bool display, Error *error)
{
    Document *doc = makeUntitledDocumentOfType(defaultType(), error);
    if (!doc)
        return nullptr;
    addDocument(doc);
    // Without display no window controllers are made either; the caller has to make them before
    // showing the document.
    if (display) {
        doc->makeWindowControllers();
        doc->showWindows();
    }
    return doc;
}

void DocumentController::setHoldsOpens(bool hold) { d->holdOpens = hold; }
bool DocumentController::holdsOpens() const { return d->holdOpens; }
void DocumentController::setPlaceholderFactory(Factory factory) { d->placeholderFactory = std::move(factory); }

void DocumentController::removePlaceholderDocuments()
{
    // Walks a copy, since the list shrinks inside the loop. Each placeholder is removed before it
    // is closed, so close() finds it unlisted and documentRemoved is emitted once.
    for (Document *doc : documents()) {
        if (doc->isPlaceholder()) {
            removeDocument(doc);
            doc->close();
        }
    }
}

void DocumentController::openDocument(const QString &path, bool display, const OpenHandler &handler)
{
    // While opens are held, the path is neither read nor remembered here; the handler still gets
    // its answer at once.
    if (d->holdOpens) {
        answerHeldOpen(handler);
        return;
    }
    openDocumentUnheld(path, display, handler);
}

void DocumentController::answerHeldOpen(const OpenHandler &handler)
{
    Document *placeholder = nullptr;
    // A placeholder is made only when no document is listed. Otherwise the handler gets a null
    // document and a null error, so null alone does not mean failure.
    if (documents().isEmpty()) {
        placeholder = d->placeholderFactory ? d->placeholderFactory() : nullptr;
        if (!placeholder)
            placeholder = new Document;
        // Must be set before addDocument, which treats any other document as a real one.
        placeholder->setPlaceholder(true);
        addDocument(placeholder);
    }
    if (handler)
        handler(placeholder, false, Error());
}

Document *DocumentController::openDocument(const QString &path, bool display, Error *error)
{
    Document *result = nullptr;
    // The lambda writes to locals by reference, which works because each path of the other
    // openDocument calls the handler before it returns. While opens are held, the result is the
    // placeholder or null, and error stays untouched.
    openDocument(path, display, [&](Document *doc, bool, const Error &e) {
        result = doc;
        if (!e.isNull())
            setError(error, e);
    });
    return result;
}

// Checks go from cheap to costly, and each failure calls the handler once and returns. Only a
// document that was read successfully is listed, shown and added to the recent documents.
void DocumentController::openDocumentUnheld(const QString &path, bool display, const OpenHandler &handler)
{
    auto fail = [&](const Error &e) {
        if (handler)
            handler(nullptr, false, e);
    };
    // An open document is not read again, so its unsaved changes survive. The handler's second
    // argument is true to report that it was already open.
    if (Document *open = documentForPath(path)) {
        if (display)
            open->showWindows();
        if (handler)
            handler(open, true, Error());
        return;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        QVariantMap userInfo{{QString::fromLatin1(FilePathErrorKey), info.absoluteFilePath()}};
        fail(Error(QString::fromLatin1(CocoaErrorDomain), FileNoSuchFileError,
                   QCoreApplication::translate("DocumentController", "ファイル“%1”は存在しません。").arg(info.fileName()),
                   userInfo));
        return;
    }
    // A FIFO, device or folder handed over by name would block the reader or
    // make no sense to it: documents are regular files.
    if (!info.isFile()) {
        fail(Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError,
                   QCoreApplication::translate("DocumentController", "書類“%1”を開けませんでした。通常のファイルではありません。")
                       .arg(info.fileName()),
                   {{QString::fromLatin1(FilePathErrorKey), info.absoluteFilePath()}}));
        return;
    }
    // The type comes from the file name's extension alone; the contents are first looked at by the
    // document's reader.
    const QString type = typeForPath(path);
    if (type.isEmpty()) {
        fail(Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownError,
                   QCoreApplication::translate("DocumentController", "書類“%1”を開けませんでした。この種類のファイルは開けません。")
                       .arg(info.fileName())));
        return;
    }
    Error error;
    Document *doc = makeDocument(path, type, &error);
    if (!doc) {
        fail(error);
        return;
    }
    // Listed before its windows are made, so placeholders are gone and documentAdded has been sent
    // by the time anything shows.
    addDocument(doc);
    if (display) {
        doc->makeWindowControllers();
        doc->showWindows();
    }
    noteNewRecentDocumentPath(info.absoluteFilePath());
    // Called last, so the handler finds the document listed and, with display set, its windows
    // already shown.
    if (handler)
        handler(doc, false, Error());
}

QStringList DocumentController::recentDocumentPaths() const
{
    return UserDefaults::standard().stringArrayForKey(recentKey());
}

void DocumentController::noteNewRecentDocumentPath(const QString &path)
{
    if (path.isEmpty() || d->maxRecent <= 0)
        return;
    const QString abs = QFileInfo(path).absoluteFilePath();
    QStringList list = recentDocumentPaths();
    // Removing before prepending keeps each path once: with a, b, c and a limit of 3, noting b
    // gives b, a, c, and noting d then gives d, b, a.
    list.removeAll(abs);
    list.prepend(abs);
    // A loop, because the stored list may be several entries too long after the limit was lowered.
    while (list.size() > d->maxRecent)
        list.removeLast();
    UserDefaults::standard().setObject(list, recentKey());
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments()
{
    UserDefaults::standard().removeObjectForKey(recentKey());
    emit recentDocumentsChanged();
}

int DocumentController::maximumRecentDocumentCount() const { return d->maxRecent; }
// A negative count becomes 0, which turns recording off. The stored list is not shortened here but
// the next time a path is noted.
void DocumentController::setMaximumRecentDocumentCount(int count) { d->maxRecent = std::max(0, count); }

} // namespace vp
