// The document over its book: reading makes a new book and swaps it in only
// when the read succeeds, autosaving waits on a single-shot timer after each
// change, the undo manager's changes move the change count, and the book's
// password and overwrite questions go to dialogs that tests can replace.

#include "KTCMMainWindow.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMMainWindowController.h"
#include "KTCMMainWindowLayout.h"

#include "Classes/ContactManager/Document/KTCMBackup.h"
#include "Classes/SettingWindow/KTCMPasswordWindowController.h"
#include "Classes/Util/KTFontUtil.h"

#include "Platform/Document/VersionChooser.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/FirstExposeMarker.h"
#include "Platform/UI/SavePanel.h"
#include "Classes/ContactManager/Document/KTCMBookBackups.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMBookPassword.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "ContactXMLItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

KTCMMainWindow::PasswordPrompt g_passwordPrompt;
KTCMMainWindow::Confirmation g_confirmation;
KTCMMainWindow::SavePathPrompt g_savePathPrompt;
KTCMMainWindow::CloseQuestion g_closeQuestion;
KTCMMainWindow::SavePanelPrompt g_savePanelPrompt;
KTCMMainWindow::VersionChooser g_versionChooser;
KTCMMainWindow::ClearPrintedQuestion g_clearPrintedQuestion;
KTCMMainWindow::LeftoverQuestion g_leftoverQuestion;

QString showClearPrintedKey()
{
    return QStringLiteral("ShowClearPrintedWindow");
}

vp::Document::ChangeType changeType(KTCMUndoManager::ChangeKind kind)
{
    switch (kind) {
    case KTCMUndoManager::ChangeUndone: return vp::Document::ChangeUndone;
    case KTCMUndoManager::ChangeRedone: return vp::Document::ChangeRedone;
    default: return vp::Document::ChangeDone;
    }
}

// The undo manager's notifications go to a centre of their own: the
// document's change count follows the manager's change-count callback
// instead, which knows the groups that must not mark the book edited.
vp::NotificationCenter &undoCenter()
{
    static vp::NotificationCenter center;
    return center;
}

} // namespace

KTCMMainWindow::KTCMMainWindow(QObject *parent) : vp::Document(parent), m_autosaveTimer(new QTimer(this))
{
    setClassName(QStringLiteral("KTCMMainWindow"));
    // A list or card font that is not installed gives way to the system font.
    KTFontUtil::checkUserDefaultsFontForContactList();
    KTFontUtil::checkUserDefaultsFontForContactCard();
    m_autosaveTimer->setSingleShot(true);
    connect(m_autosaveTimer, &QTimer::timeout, this, [this] {
        vp::Error error;
        // Refused while a field is being edited: try again later.
        if (!autosave(&error) && error.code() == 3072)
            scheduleAutosave();
    });
    connect(this, &vp::Document::changeCountChanged, this, [this] { scheduleAutosave(); });
    commands().add(QStringLiteral("changePassword:"), [this] { changePassword(); },
                   [this] { return m_book && !m_book->password().storedPassword().isEmpty(); });
    commands().add(QStringLiteral("setPassword:"), [this] { setPassword(); },
                   [this] { return m_book && m_book->password().storedPassword().isEmpty(); });
    commands().add(QStringLiteral("saveDocument:"), [this] { saveDocumentFromMenu(false); },
                   [this] { return !m_saving; });
    commands().add(QStringLiteral("saveDocumentAs:"), [this] { saveDocumentFromMenu(true); },
                   [this] { return !m_saving; });
    commands().add(QStringLiteral("duplicateDocument:"), [this] {
        vp::Error error;
        if (!duplicateDocument(&error) && error.code() != 3072 && !error.localizedDescription().isEmpty())
            ask(vp::presentableDescription(error));
    }, [this] { return m_book && !m_book->file().path().isEmpty(); });
    // Not while the window is in full screen (as the platform's version browser).
    auto notFullScreen = [this] {
        KTCMMainWindowController *c = mainWindowController();
        return !(c && c->window() && c->window()->isFullScreen());
    };
    commands().add(QStringLiteral("browseDocumentVersions:"), [this] { browseDocumentVersions(); },
                   [this, notFullScreen] { return m_book && !m_book->file().path().isEmpty() && notFullScreen(); });
    commands().add(QStringLiteral("revertDocumentToSaved:"), [this] {
        if (!ask(KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Revert Question")), displayName())))
            return;
        vp::Error error;
        if (!revertToSaved(&error) && !error.is(QString::fromLatin1(vp::KTErrorDomain), 3000))
            ask(vp::presentableDescription(error));
    }, [this, notFullScreen] { return m_book && !m_book->file().path().isEmpty() && isDocumentEdited() && notFullScreen(); });
}

KTCMMainWindow::~KTCMMainWindow()
{
    // The windows and their views go before the book they show (the
    // document controller deletes open documents directly at quit).
    deleteWindowControllers();
    if (m_book && m_book->undoManager()) {
        // No window may reach the book's undo manager after this.
        m_book->undoManager()->setViewStateProvider(nullptr);
        setUndoManager(nullptr);
    }
}

void KTCMMainWindow::deleteWindowControllers()
{
    // Also those that close() already let go of and left to deleteLater.
    const QList<KTCMMainWindowController *> controllers =
        findChildren<KTCMMainWindowController *>(Qt::FindDirectChildrenOnly);
    for (KTCMMainWindowController *c : controllers) {
        removeWindowController(c);
        delete c;
    }
}

void KTCMMainWindow::setPasswordPrompt(PasswordPrompt prompt)
{
    g_passwordPrompt = std::move(prompt);
}

void KTCMMainWindow::setConfirmation(Confirmation confirmation)
{
    g_confirmation = std::move(confirmation);
}

bool KTCMMainWindow::confirm(const QString &message, QWidget *window)
{
    if (g_confirmation)
        return g_confirmation(message);
    QWidget *owner = window ? window : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, QString(), message, QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setObjectName(QStringLiteral("KTCMConfirmation"));
    if (vp::Application *app = vp::Application::instance(); app && owner)
        return app->runSheet(&box, owner) == QMessageBox::Ok;
    return box.exec() == QMessageBox::Ok;
}

QWidget *KTCMMainWindow::documentWindow() const
{
    KTCMMainWindowController *c = mainWindowController();
    return c ? c->window() : nullptr;
}

bool KTCMMainWindow::ask(const QString &message)
{
    return confirm(message, documentWindow());
}

bool KTCMMainWindow::closeOtherWindowOfPath(const QString &path)
{
    vp::Document *other = vp::DocumentController::shared().documentForPath(path);
    if (!other || other == this)
        return true;
    const QString name = QFileInfo(path).completeBaseName();
    if (!ask(QStringLiteral("“%1”はこのアプリケーションの別のウインドウで開いています。\n"
                            "そのウインドウを閉じて、このブックで置き換えますか？").arg(name)))
        return false;
    // That window closes as the user would close it (its changes are saved
    // or given up as it asks); when it stays open nothing is written.
    if (auto *book = qobject_cast<KTCMMainWindow *>(other); book && !book->shouldCloseWithChanges())
        return false;
    other->close();
    return !vp::DocumentController::shared().documentForPath(path) ||
           vp::DocumentController::shared().documentForPath(path) == this;
}

KTCMMainWindowController *KTCMMainWindow::mainWindowController() const
{
    for (vp::WindowController *c : windowControllers())
        if (auto *m = qobject_cast<KTCMMainWindowController *>(c))
            return m;
    return nullptr;
}

void KTCMMainWindow::installUndoManager()
{
    KTCMUndoManager *undo = m_book->undoManager();
    undo->setNotificationCenter(&undoCenter());
    setUndoManager(undo);
    // The change count follows the handler below; the document's own
    // observation of the manager would count every change twice.
    stopObservingUndoManager();
    KTCMAddressBook *book = m_book.get();
    undo->setChangeCountHandler([this, book](KTCMUndoManager::ChangeKind kind) {
        book->updateChangeCount(kind);
        updateChangeCount(changeType(kind));
    });
    if (m_book->file().isEdited())
        updateChangeCount(ChangeDone);
}

void KTCMMainWindow::ensureBook()
{
    if (m_book)
        return;
    m_book = std::make_unique<KTCMAddressBook>();
    m_book->setDelegate(this);
    m_book->makeEmpty();
    m_book->setupAfterLoad();
    installUndoManager();
}

bool KTCMMainWindow::readFromFile(const QString &path, const QString &type, vp::Error *error)
{
    auto book = std::make_unique<KTCMAddressBook>();
    book->setDelegate(this);
    // The contacts come after the window only at the first read of a
    // document: a second one replaces the book under a window that is up.
    book->setLoadsContactsLater(!m_book);
    // For the questions asked about the file, during the read and once its
    // contacts are in.
    m_readPath = path;
    m_readPathModified = QFileInfo(path).lastModified();
    if (!book->readFromFile(path, type, error))
        return false;
    // A file of another format may have left its contacts to the window.
    m_openImport = KTCMImportDocumentReader::takeOpenImport(*book);
    book->setupAfterLoad();
    // A second read replaces the book under windows that show it.
    if (m_book) {
        replaceBook(std::move(book));
        return true;
    }
    m_book = std::move(book);
    installUndoManager();
    return true;
}

bool KTCMMainWindow::writeToFile(const QString &path, const QString &, SaveOperation operation, vp::Error *error)
{
    ensureBook();
    switch (operation) {
    case SaveOperationSave:
        if (m_book->file().path().isEmpty())
            return m_book->save(KTCMAddressBook::SaveOperation::SaveAs, path, error, m_saveAsPassword);
        return m_book->save(KTCMAddressBook::SaveOperation::Save, path, error);
    case SaveAsOperation:
        return m_book->save(KTCMAddressBook::SaveOperation::SaveAs, path, error, m_saveAsPassword);
    case AutosaveOperation:
        return m_book->save(KTCMAddressBook::SaveOperation::Autosave, path, error);
    case SaveToOperation:
    default:
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::KTErrorDomain), 3072,
                               QStringLiteral("An address book is saved in place or with Save As."));
        return false;
    }
}

double KTCMMainWindow::autosaveDelay()
{
    const QVariant v = vp::UserDefaults::standard().objectForKey(QStringLiteral("KTCMAutosaveDelay"));
    return v.isValid() ? v.toDouble() : 30.0;
}

void KTCMMainWindow::scheduleAutosave()
{
    if (!m_book || m_book->file().path().isEmpty() || !isDocumentEdited() || isPlaceholder())
        return;
    m_autosaveTimer->start(int(qMax(0.0, autosaveDelay()) * 1000));
}

bool KTCMMainWindow::autosave(vp::Error *error)
{
    // Address books autosave in place; an untitled book waits for its first save.
    if (!m_book || m_book->file().path().isEmpty() || !isDocumentEdited())
        return true;
    // Nor does it wait for the contacts: it comes again after they are in.
    if (m_book->isLoadingContacts()) {
        scheduleAutosave();
        return true;
    }
    // Nothing is being edited (the save waits otherwise), so the focus stays where it is.
    m_autosaving = true;
    const bool saved = m_book->save(KTCMAddressBook::SaveOperation::Autosave, {}, error);
    m_autosaving = false;
    if (!saved)
        return false;
    updateChangeCount(ChangeCleared);
    return true;
}

bool KTCMMainWindow::revertToSaved(vp::Error *error)
{
    if (!m_book || m_book->file().path().isEmpty())
        return vp::Document::revertToSaved(error);
    auto book = std::make_unique<KTCMAddressBook>();
    book->setDelegate(this);
    book->setLoadsContactsLater(false);
    if (!book->readFromFile(m_book->file().path(), fileType(), error))
        return false; // the book stays as it was
    book->setupAfterLoad();
    replaceBook(std::move(book));
    updateChangeCount(ChangeCleared);
    return true;
}

void KTCMMainWindow::replaceBook(std::unique_ptr<KTCMAddressBook> book)
{
    const bool hadWindow = !windowControllers().isEmpty();
    QSet<QString> selectedIDs;
    for (const ContactXMLItem *c : m_book->selectedContacts())
        selectedIDs.insert(c->uniqueID());
    for (vp::WindowController *c : windowControllers()) {
        removeWindowController(c);
        c->close();
        c->deleteLater();
    }
    setUndoManager(nullptr);
    // The old views may still end an edit of the old book as they close:
    // that change is not the new book's, so the document no longer counts it.
    m_book->undoManager()->setChangeCountHandler({});
    // The old views go at the next turn of the event loop; the old book
    // stays until after them, so none of them sees it freed.
    auto *holder = new QObject;
    std::shared_ptr<KTCMAddressBook> old(m_book.release());
    QObject::connect(holder, &QObject::destroyed, [old] {});
    holder->deleteLater();
    m_book = std::move(book);
    installUndoManager();
    if (hadWindow) {
        makeWindowControllers();
        showWindows();
    }
    // The same contacts stay selected where the new book still shows them;
    // when none is left, the new book's own selection stands.
    QList<ContactXMLItem *> kept;
    for (ContactXMLItem *c : m_book->arrangedContacts())
        if (selectedIDs.contains(c->uniqueID()))
            kept << c;
    if (!kept.isEmpty())
        m_book->setSelectedContacts(kept);
    emit addressBookReplaced();
}

KTCMMainWindow *KTCMMainWindow::duplicateDocument(vp::Error *error)
{
    if (!m_book || m_book->file().path().isEmpty())
        return nullptr;
    commitEditing();
    // The copy is made from the file: unsaved changes go there first.
    if (isDocumentEdited() && !autosave(error))
        return nullptr;
    auto *copy = new KTCMMainWindow;
    vp::Error e;
    if (!copy->readFromFile(m_book->file().path(), fileType(), &e)) {
        delete copy;
        if (error) {
            *error = e;
            // A refused password is the user's own cancel: no alert for it.
            if (e.is(QString::fromLatin1(vp::KTErrorDomain), 3000))
                *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), 3072, QString(),
                                   {{QString::fromLatin1(vp::UnderlyingErrorKey),
                                     QVariantMap{{QStringLiteral("domain"), e.domain()},
                                                 {QStringLiteral("code"), qint64(e.code())},
                                                 {QString::fromLatin1(vp::LocalizedDescriptionKey),
                                                  e.localizedDescription()}}}});
        }
        return nullptr;
    }
    copy->setFileType(fileType());
    copy->addressBook()->file().makeUntitledCopy(
        KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("%@ Copy")), m_book->file().displayName()));
    copy->updateChangeCount(ChangeDone);
    vp::DocumentController::shared().addDocument(copy);
    copy->makeWindowControllers();
    copy->showWindows();
    return copy;
}

QStringList KTCMMainWindow::documentVersions() const
{
    if (!m_book || m_book->file().path().isEmpty())
        return {};
    // The copies of the saves so far are listed once they are made.
    m_book->backups().waitForCopies();
    return KTCMBackup::backupsOf(m_book->file().path(), m_book->backups().backupIdentifier(), KTCMBackupSettings::fromUserDefaults());
}

bool KTCMMainWindow::restoreDocumentVersion(const QString &versionPath, vp::Error *error)
{
    if (!m_book || m_book->file().path().isEmpty() || !documentVersions().contains(versionPath))
        return false;
    commitEditing();
    auto book = std::make_unique<KTCMAddressBook>();
    book->setDelegate(this);
    book->setLoadsContactsLater(false);
    // The open book's password was given: a version protected by the same
    // one asks for none; a version protected otherwise asks for its own.
    book->password().setAnsweredPassword(m_book->password().storedPassword());
    const bool ok = book->readFromFile(versionPath, fileType(), error);
    if (!ok)
        return false; // the book stays as it was
    book->setupAfterLoad();
    book->file().adoptFileAfterRestore(m_book->file().path(), m_book->file().holdsAutosave());
    replaceBook(std::move(book));
    updateChangeCount(ChangeDone);
    return true;
}

void KTCMMainWindow::setVersionChooser(VersionChooser chooser)
{
    g_versionChooser = std::move(chooser);
}

void KTCMMainWindow::browseDocumentVersions()
{
    const QStringList versions = documentVersions();
    if (versions.isEmpty()) {
        ask(vp::localizedString(QStringLiteral("No Versions Message")));
        return;
    }
    QString chosen;
    if (g_versionChooser) {
        chosen = g_versionChooser(versions);
    } else {
        QList<vp::VersionChoice> choices;
        for (const QString &v : versions)
            choices.append({KTCMBackup::versionTitle(v), v});
        chosen = vp::VersionChooser::choose(QApplication::activeWindow(), displayName(), choices);
    }
    if (chosen.isEmpty())
        return;
    vp::Error error;
    if (!restoreDocumentVersion(chosen, &error) && !error.localizedDescription().isEmpty())
        ask(vp::presentableDescription(error));
}

bool KTCMMainWindow::performCommand(const QString &command, QAction *action)
{
    return contactsAreInFor(command) && vp::Document::performCommand(command, action);
}

bool KTCMMainWindow::contactsAreInFor(const QString &command)
{
    // Closing and quitting stop the read instead.
    static const QSet<QString> without{QStringLiteral("performClose:"), QStringLiteral("terminate:"),
                                       QStringLiteral("performMiniaturize:"), QStringLiteral("closeAll:")};
    if (!m_book || without.contains(command))
        return true;
    // Read already: the book's last set-up, if any is left, before the command.
    if (!m_book->isLoadingContacts())
        return m_book->loadContacts();
    vp::ManagedObjectContext *context = m_book->managedObjectContext();
    if (!context->backgroundRowsAreRead()) {
        // The window draws and answers its timers meanwhile; the command
        // runs once the worker's rows are there, unless cancelled.
        QProgressDialog progress(QStringLiteral("連絡先を読み込んでいます…"), QStringLiteral("キャンセル"), 0, 0,
                                 documentWindow());
        progress.setObjectName(QStringLiteral("KTCMContactsLoadingProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        QEventLoop wait;
        const QPointer<QEventLoop> waiting(&wait);
        context->whenBackgroundRowsRead([waiting] {
            if (waiting)
                waiting->quit();
        });
        connect(&progress, &QProgressDialog::canceled, &wait, &QEventLoop::quit);
        progress.show();
        if (!context->backgroundRowsAreRead())
            wait.exec();
        const bool cancelled = progress.wasCanceled();
        progress.close();
        // The keys go back to the window the command came from.
        if (QWidget *window = documentWindow())
            window->activateWindow();
        if (cancelled)
            return false;
    }
    // A damaged row: the book says so and closes.
    return m_book->loadContacts();
}

void KTCMMainWindow::makeWindowControllers()
{
    ensureBook();
    auto *controller = new KTCMMainWindowController(this);
    addWindowController(controller);
}

void KTCMMainWindow::showWindows()
{
    {
        // The window is built and shown over what is read so far; it reads
        // the contacts again when they are in.
        const vp::ManagedObjectContext::DeferredLoadHold hold(
            m_book && m_book->isLoadingContacts() ? m_book->managedObjectContext() : nullptr);
        vp::Document::showWindows();
    }
    if (m_book)
        m_book->startLoadingContacts();
    if (m_openImport)
        runOpenImport();
    markWhenContactsAreIn();
}

void KTCMMainWindow::markWhenContactsAreIn()
{
    if (!vp::FirstExposeMarker::asked() || !m_book)
        return;
    // From the event loop: after the book has taken the contacts up.
    const QPointer<KTCMMainWindow> window(this);
    auto mark = [window] {
        QTimer::singleShot(0, window, [] { vp::FirstExposeMarker::mark("VARNO_BOOK_CONTACTS_IN"); });
    };
    if (!m_book->isLoadingContacts()) {
        mark();
        return;
    }
    // Later reads of the contacts' items post the same word: marked once.
    auto marked = std::make_shared<bool>(false);
    vp::ManagedObjectContext *context = m_book->managedObjectContext();
    context->notificationCenter().addObserver(
        this, QString::fromLatin1(vp::ManagedObjectContextDidLoadDeferredObjectsNotification), context,
        [mark, marked](const vp::Notification &) {
            if (!std::exchange(*marked, true))
                mark();
        });
}

void KTCMMainWindow::contactsCouldNotBeRead(const vp::Error &error)
{
    const QString message = KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("can't read file")), displayName()) +
                            QLatin1Char('\n') + vp::presentableDescription(error);
    sayAndClose(message, QStringLiteral("KTCMContactsUnreadable"));
}

void KTCMMainWindow::sayAndClose(const QString &message, const QString &objectName)
{
    // From the event loop: the book that asks is not taken down under it.
    QTimer::singleShot(0, this, [this, message, objectName] {
        if (g_confirmation) {
            g_confirmation(message);
        } else {
            QWidget *owner = documentWindow();
            QMessageBox box(QMessageBox::Warning, displayName(), message, QMessageBox::Ok, owner);
            box.setObjectName(objectName);
            if (vp::Application *app = vp::Application::instance(); app && owner)
                app->runSheet(&box, owner);
            else
                box.exec();
        }
        vp::Document::close();
    });
}

void KTCMMainWindow::backupCouldNotBeMade(const QString &backupPath)
{
    // A sheet on the book's window that does not hold up the window (the
    // copy failed on a worker, after the save).
    QWidget *owner = documentWindow();
    auto *box = new QMessageBox(QMessageBox::Warning, displayName(),
                                KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Backup Failed")),
                                                           QFileInfo(backupPath).fileName()),
                                QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("KTCMBackupFailed"));
    box->setInformativeText(vp::localizedString(QStringLiteral("Backup Failed Informative")));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

void KTCMMainWindow::referencesSkipped(qsizetype count)
{
    // From the event loop: a book read before its window is made tells it
    // once the window is there.
    QTimer::singleShot(0, this, [this, count] {
        QWidget *owner = documentWindow();
        if (!owner)
            return;
        auto *box = new QMessageBox(QMessageBox::Warning, displayName(),
                                    KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Dangling References")),
                                                               QString::number(count)),
                                    QMessageBox::Ok, owner);
        box->setObjectName(QStringLiteral("KTCMDanglingReferences"));
        box->setInformativeText(vp::localizedString(QStringLiteral("Dangling References Informative")));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    });
}

QString KTCMMainWindow::displayName() const
{
    if (m_book && m_book->file().path().isEmpty() && !m_book->file().migratedDisplayName().isEmpty())
        return m_book->file().migratedDisplayName();
    return vp::Document::displayName();
}

void KTCMMainWindow::close()
{
    // The edit in progress reaches the context before the window goes.
    commitEditing();
    vp::Document::close();
}

std::optional<QString> KTCMMainWindow::askPassword(const QString &displayName)
{
    if (g_passwordPrompt)
        return g_passwordPrompt(displayName);
    KTCMInputPasswordWindwoController dialog(QApplication::activeWindow());
    dialog.setWindowTitle(displayName);
    return dialog.askPassword();
}

bool KTCMMainWindow::confirmOverwriteChangedFile(const QString &displayName)
{
    return ask(KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Save Conflict Message")), displayName) +
                   QLatin1Char('\n') + vp::localizedString(QStringLiteral("Save Conflict Informative")));
}

void KTCMMainWindow::setLeftoverQuestion(LeftoverQuestion question)
{
    g_leftoverQuestion = std::move(question);
}

KTCMLeftoverChoice KTCMMainWindow::askAboutLeftovers(const QString &displayName, int count, bool restorable)
{
    const QString message = KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Leftover Save Message")), displayName);
    if (g_leftoverQuestion)
        return g_leftoverQuestion(message, restorable);
    QMessageBox box(QMessageBox::Warning, displayName, message, QMessageBox::NoButton, QApplication::activeWindow());
    QString informative = vp::localizedString(restorable ? QStringLiteral("Leftover Save Restore Informative")
                                                         : QStringLiteral("Leftover Save Incomplete Informative"));
    if (count > 1)
        informative += QLatin1Char('\n') + KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Leftover Save Count")),
                                                                     QString::number(count));
    box.setInformativeText(informative);
    QPushButton *restore = nullptr;
    if (restorable)
        restore = box.addButton(vp::localizedString(QStringLiteral("Leftover Restore")), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(vp::localizedString(QStringLiteral("Leftover Discard")), QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(vp::localizedString(QStringLiteral("Leftover Keep")), QMessageBox::RejectRole);
    // Return keeps everything as it is: replacing the book or removing files
    // takes a deliberate click.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    if (restore && box.clickedButton() == restore)
        return KTCMLeftoverChoice::Restore;
    if (box.clickedButton() == discard)
        return KTCMLeftoverChoice::Discard;
    return KTCMLeftoverChoice::Keep;
}

void KTCMMainWindow::leftoverNotRestored(const QString &displayName)
{
    if (g_leftoverQuestion)
        return;
    QMessageBox::warning(QApplication::activeWindow(), displayName,
                         vp::localizedString(QStringLiteral("Leftover Restore Failed")));
}

std::optional<KTCMWindowState> KTCMMainWindow::windowState()
{
    if (KTCMMainWindowController *c = mainWindowController())
        return c->layout().currentWindowState();
    return std::nullopt;
}

void KTCMMainWindow::commitEditing()
{
    if (m_autosaving)
        return;
    if (KTCMMainWindowController *c = mainWindowController())
        c->commitEditing();
}

bool KTCMMainWindow::isEditing()
{
    KTCMMainWindowController *c = mainWindowController();
    return c && c->isEditing();
}

void KTCMMainWindow::setClearPrintedQuestion(ClearPrintedQuestion question)
{
    g_clearPrintedQuestion = std::move(question);
}

bool KTCMMainWindow::isShowClearPrintedWindowDue(const QDateTime &lastModified)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    if (!defaults.objectForKey(showClearPrintedKey()).isValid())
        defaults.setBool(true, showClearPrintedKey());
    if (!defaults.boolForKey(showClearPrintedKey()) || !lastModified.isValid())
        return false;
    return lastModified.secsTo(vp::Clock::now()) >= 15552000; // 180 days
}

bool KTCMMainWindow::confirmClearPrintedOnOpen()
{
    // The book asks only when some contact is marked printed.
    if (m_readPath.isEmpty() || !isShowClearPrintedWindowDue(m_readPathModified))
        return false;
    const QString name = QFileInfo(m_readPath).completeBaseName();
    ClearPrintedAnswer answer;
    if (g_clearPrintedQuestion) {
        answer = g_clearPrintedQuestion(name);
    } else {
        QMessageBox box(QMessageBox::Question, name, vp::localizedString(QStringLiteral("Open And Clear Printed Message")),
                        QMessageBox::NoButton, QApplication::activeWindow());
        box.setInformativeText(vp::localizedString(QStringLiteral("Open And Clear Printed Informative")));
        QPushButton *clear = box.addButton(vp::localizedString(QStringLiteral("Clear")), QMessageBox::AcceptRole);
        box.addButton(vp::localizedString(QStringLiteral("Not Clear")), QMessageBox::RejectRole);
        box.setDefaultButton(clear);
        auto *dontAsk = new QCheckBox(vp::localizedString(QStringLiteral("Open And Clear Printed Suppression")), &box);
        box.setCheckBox(dontAsk);
        box.exec();
        answer.clear = box.clickedButton() == clear;
        answer.dontAskAgain = dontAsk->isChecked();
    }
    if (answer.dontAskAgain)
        vp::UserDefaults::standard().setBool(false, showClearPrintedKey());
    return answer.clear;
}

void KTCMMainWindow::setSavePathPrompt(SavePathPrompt prompt)
{
    g_savePathPrompt = std::move(prompt);
}

void KTCMMainWindow::setSavePanelPrompt(SavePanelPrompt prompt)
{
    g_savePanelPrompt = std::move(prompt);
}

void KTCMMainWindow::setCloseQuestion(CloseQuestion question)
{
    g_closeQuestion = std::move(question);
}

bool KTCMMainWindow::shouldCloseWithChanges()
{
    commitEditing();
    if (!m_book || !isDocumentEdited() || isPlaceholder())
        return true;
    if (!m_book->file().path().isEmpty()) {
        vp::Error error;
        if (m_book->save(KTCMAddressBook::SaveOperation::ClosingAutosave, {}, &error)) {
            updateChangeCount(ChangeCleared);
            return true;
        }
        // Nothing is thrown away silently: the user decides.
        return ask(vp::presentableDescription(error) + QLatin1Char('\n') +
                       vp::localizedString(QStringLiteral("Close Without Saving")));
    }
    int answer;
    if (g_closeQuestion) {
        answer = g_closeQuestion(displayName());
    } else {
        QMessageBox box(QMessageBox::Warning, QString(),
                        KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Save Changes Question")),
                                                   displayName()),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        documentWindow() ? documentWindow() : QApplication::activeWindow());
        // Worded as every other close question of the program.
        box.setObjectName(QStringLiteral("SaveChangesQuestion"));
        box.setInformativeText(QStringLiteral("保存しないと、変更内容は失われます。"));
        box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("保存しない"));
        box.button(QMessageBox::Cancel)->setText(vp::localizedString(QStringLiteral("Cancel")));
        // While another alert is up on the window the question is not raised: the window stays.
        vp::Application *app = vp::Application::instance();
        const int r = app && box.parentWidget() ? app->runSheet(&box, box.parentWidget()) : box.exec();
        answer = r == QMessageBox::Save ? 0 : r == QMessageBox::Discard ? 1 : 2;
    }
    if (answer == 0)
        return saveDocumentFromMenu(true);
    return answer == 1;
}

bool KTCMMainWindow::saveDocumentFromMenu(bool asNew)
{
    if (m_saving)
        return false;
    ensureBook();
    // The edit in progress goes into the book before it is written.
    commitEditing();
    m_saving = true;
    vp::Error error;
    bool ok;
    if (!asNew && !m_book->file().path().isEmpty()) {
        ok = save(&error);
    } else {
        const bool isProtected = !m_book->password().storedPassword().isEmpty();
        std::optional<SavePanelChoice> choice;
        if (g_savePanelPrompt) {
            choice = g_savePanelPrompt(displayName(), isProtected);
        } else if (g_savePathPrompt) {
            if (const QString path = g_savePathPrompt(displayName()); !path.isEmpty())
                choice = SavePanelChoice{path, isProtected};
        } else {
            // The program's save panel: it refuses a folder that takes no new files.
            vp::SavePanel dialog(QApplication::activeWindow());
            dialog.proposeFile(vp::Paths::documentsDirectory() + QLatin1Char('/') + displayName() + QStringLiteral(".vrb29"));
            dialog.setNameFilter(QStringLiteral("*.vrb29"));
            dialog.setDefaultSuffix(QStringLiteral("vrb29"));
            // The accessory: protect the new file with a password.
            auto *box = new QCheckBox(vp::localizedString(QStringLiteral("Set Password Check Box")), &dialog);
            box->setObjectName(QStringLiteral("SavePanelAccessoryItem"));
            box->setChecked(isProtected);
            if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
                grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                choice = SavePanelChoice{dialog.selectedFiles().first(), box->isChecked()};
        }
        if (!choice || choice->path.isEmpty()) {
            m_saving = false;
            return false;
        }
        QString path = choice->path;
        if (!path.endsWith(QLatin1String(".vrb29")))
            path += QStringLiteral(".vrb29");
        if (!closeOtherWindowOfPath(path)) {
            m_saving = false;
            return false;
        }
        // A ticked box keeps a protected book's password, or asks for a first
        // one; an unticked box writes the new file without one.
        m_saveAsPassword.reset();
        if (choice->setPassword && !isProtected) {
            const std::optional<QString> entry = askNewPassword();
            if (!entry) {
                m_saving = false;
                return false; // cancelled: nothing is saved
            }
            m_saveAsPassword = *entry;
        } else if (!choice->setPassword && isProtected) {
            m_saveAsPassword = QString();
        }
        ok = vp::Document::saveAs(path, QStringLiteral("VarnoPellik Address Book"), &error);
        m_saveAsPassword.reset();
    }
    m_saving = false;
    if (!ok && error.code() != 3072)
        ask(vp::presentableDescription(error));
    return ok;
}

QString KTCMMainWindow::passwordEntryProblem(const QString &entry, bool setDialog)
{
    const QString key = KTCMPasswordRules::problemKey(
        entry, setDialog ? KTCMPasswordRules::LengthAndCharacters : KTCMPasswordRules::LengthOnly);
    return key.isEmpty() ? QString() : vp::localizedString(key);
}

std::optional<QString> KTCMMainWindow::askNewPassword()
{
    if (!g_passwordPrompt) {
        // The dialog keeps itself open until its entry passes.
        KTCMSetPasswordWindowController dialog(QApplication::activeWindow());
        dialog.setWindowTitle(displayName());
        return dialog.askPassword();
    }
    // Asked again until the entry is acceptable or the prompt is cancelled.
    for (;;) {
        const std::optional<QString> entry = askPassword(displayName());
        if (!entry)
            return std::nullopt;
        const QString problem = passwordEntryProblem(*entry, true);
        if (problem.isEmpty())
            return entry;
        ask(problem);
    }
}

void KTCMMainWindow::setPassword()
{
    if (!m_book)
        return;
    const std::optional<QString> entry = askNewPassword();
    if (!entry)
        return;
    m_book->password().changePassword(*entry);
    updateChangeCount(ChangeDone);
}

void KTCMMainWindow::changePassword()
{
    if (!m_book)
        return;
    std::optional<QString> entry;
    if (g_passwordPrompt) {
        entry = askPassword(displayName());
        if (entry)
            if (const QString problem = passwordEntryProblem(*entry, false); !problem.isEmpty()) {
                ask(problem);
                return;
            }
    } else {
        // An empty entry removes the password.
        KTCMChangePasswordWindowController dialog(QApplication::activeWindow());
        dialog.setWindowTitle(displayName());
        entry = dialog.askPassword();
    }
    if (!entry)
        return;
    m_book->password().changePassword(*entry);
    updateChangeCount(ChangeDone);
}
