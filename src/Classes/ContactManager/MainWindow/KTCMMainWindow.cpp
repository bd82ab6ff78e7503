#include "KTCMMainWindow.h"

#include "KTCMMainWindowController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

namespace {

KTCMMainWindow::PasswordPrompt g_passwordPrompt;
KTCMMainWindow::Confirmation g_confirmation;
KTCMMainWindow::SavePathPrompt g_savePathPrompt;
KTCMMainWindow::CloseQuestion g_closeQuestion;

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
    m_autosaveTimer->setSingleShot(true);
    connect(m_autosaveTimer, &QTimer::timeout, this, [this] {
        vp::Error error;
        // Refused while a field is being edited: try again later.
        if (!autosave(&error) && error.code() == 3072)
            scheduleAutosave();
    });
    connect(this, &vp::Document::changeCountChanged, this, [this] { scheduleAutosave(); });
    commands().add(QStringLiteral("changePassword:"), [this] { changePassword(); },
                   [this] { return m_book && !m_book->storedPassword().isEmpty(); });
    commands().add(QStringLiteral("setPassword:"), [this] { setPassword(); },
                   [this] { return m_book && m_book->storedPassword().isEmpty(); });
    commands().add(QStringLiteral("saveDocument:"), [this] { saveDocumentFromMenu(false); },
                   [this] { return !m_saving; });
    commands().add(QStringLiteral("saveDocumentAs:"), [this] { saveDocumentFromMenu(true); },
                   [this] { return !m_saving; });
}

KTCMMainWindow::~KTCMMainWindow()
{
    if (m_book && m_book->undoManager()) {
        // No window may reach the book's undo manager after this.
        m_book->undoManager()->setViewStateProvider(nullptr);
        setUndoManager(nullptr);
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

bool KTCMMainWindow::confirm(const QString &message)
{
    if (g_confirmation)
        return g_confirmation(message);
    return QMessageBox::question(QApplication::activeWindow(), QString(), message,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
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
    setUndoManager(undo);
    undo->setNotificationCenter(&undoCenter());
    KTCMAddressBook *book = m_book.get();
    undo->setChangeCountHandler([this, book](KTCMUndoManager::ChangeKind kind) {
        book->updateChangeCount(kind);
        updateChangeCount(changeType(kind));
    });
    if (m_book->isDocumentEdited())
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
    if (!book->readFromFile(path, type, error))
        return false;
    book->setupAfterLoad();
    if (m_book)
        setUndoManager(nullptr);
    m_book = std::move(book);
    installUndoManager();
    return true;
}

bool KTCMMainWindow::writeToFile(const QString &path, const QString &, SaveOperation operation, vp::Error *error)
{
    ensureBook();
    switch (operation) {
    case SaveOperationSave:
        if (m_book->filePath().isEmpty())
            return m_book->save(KTCMAddressBook::SaveOperation::SaveAs, path, error);
        return m_book->save(KTCMAddressBook::SaveOperation::Save, path, error);
    case SaveAsOperation:
        return m_book->save(KTCMAddressBook::SaveOperation::SaveAs, path, error);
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
    if (!m_book || m_book->filePath().isEmpty() || !isDocumentEdited() || isPlaceholder())
        return;
    m_autosaveTimer->start(int(qMax(0.0, autosaveDelay()) * 1000));
}

bool KTCMMainWindow::autosave(vp::Error *error)
{
    // Address books autosave in place; an untitled book waits for its first save.
    if (!m_book || m_book->filePath().isEmpty() || !isDocumentEdited())
        return true;
    if (!m_book->save(KTCMAddressBook::SaveOperation::Autosave, {}, error))
        return false;
    updateChangeCount(ChangeCleared);
    return true;
}

bool KTCMMainWindow::revertToSaved(vp::Error *error)
{
    if (!m_book || m_book->filePath().isEmpty())
        return vp::Document::revertToSaved(error);
    auto book = std::make_unique<KTCMAddressBook>();
    book->setDelegate(this);
    if (!book->readFromFile(m_book->filePath(), fileType(), error))
        return false; // the book stays as it was
    book->setupAfterLoad();
    const bool hadWindow = !windowControllers().isEmpty();
    for (vp::WindowController *c : windowControllers()) {
        removeWindowController(c);
        c->close();
        c->deleteLater();
    }
    setUndoManager(nullptr);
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
    updateChangeCount(ChangeCleared);
    return true;
}

void KTCMMainWindow::makeWindowControllers()
{
    ensureBook();
    auto *controller = new KTCMMainWindowController(this);
    addWindowController(controller);
}

QString KTCMMainWindow::displayName() const
{
    if (m_book && m_book->filePath().isEmpty() && !m_book->migratedDisplayName().isEmpty())
        return m_book->migratedDisplayName();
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
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), displayName,
                                               vp::localizedString(QStringLiteral("Input Password")),
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

bool KTCMMainWindow::confirmOverwriteChangedFile(const QString &displayName)
{
    return confirm(KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Save Conflict Message")), displayName) +
                   QLatin1Char('\n') + vp::localizedString(QStringLiteral("Save Conflict Informative")));
}

std::optional<KTCMWindowState> KTCMMainWindow::windowState()
{
    if (KTCMMainWindowController *c = mainWindowController())
        return c->currentWindowState();
    return std::nullopt;
}

void KTCMMainWindow::commitEditing()
{
    if (KTCMMainWindowController *c = mainWindowController())
        c->commitEditing();
}

void KTCMMainWindow::setSavePathPrompt(SavePathPrompt prompt)
{
    g_savePathPrompt = std::move(prompt);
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
    if (!m_book->filePath().isEmpty()) {
        vp::Error error;
        if (m_book->save(KTCMAddressBook::SaveOperation::ClosingAutosave, {}, &error)) {
            updateChangeCount(ChangeCleared);
            return true;
        }
        // Nothing is thrown away silently: the user decides.
        return confirm(error.localizedDescription() + QLatin1Char('\n') +
                       vp::localizedString(QStringLiteral("Close Without Saving")));
    }
    int answer;
    if (g_closeQuestion) {
        answer = g_closeQuestion(displayName());
    } else {
        QMessageBox box(QMessageBox::Warning, QString(),
                        KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Save Changes Question")),
                                                   displayName()),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QApplication::activeWindow());
        const int r = box.exec();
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
    if (!asNew && !m_book->filePath().isEmpty()) {
        ok = save(&error);
    } else {
        QString path;
        if (g_savePathPrompt) {
            path = g_savePathPrompt(displayName());
        } else {
            QFileDialog dialog(QApplication::activeWindow(), QString(),
                               vp::Paths::documentsDirectory() + QLatin1Char('/') + displayName() +
                                   QStringLiteral(".vrb29"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setNameFilter(QStringLiteral("*.vrb29"));
            dialog.setDefaultSuffix(QStringLiteral("vrb29"));
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                path = dialog.selectedFiles().first();
        }
        if (path.isEmpty()) {
            m_saving = false;
            return false;
        }
        if (!path.endsWith(QLatin1String(".vrb29")))
            path += QStringLiteral(".vrb29");
        // A protected book stays protected in its new file.
        ok = vp::Document::saveAs(path, QStringLiteral("VarnoPellik Address Book"), &error);
    }
    m_saving = false;
    if (!ok && error.code() != 3072)
        confirm(error.localizedDescription());
    return ok;
}

QString KTCMMainWindow::passwordEntryProblem(const QString &entry, bool setDialog)
{
    if (entry.size() > 20)
        return vp::localizedString(QStringLiteral("invalid password1"));
    if (setDialog)
        for (QChar ch : entry) {
            const ushort u = ch.unicode();
            if (!((u >= 32 && u <= 127) || u == 165 || u == 166))
                return vp::localizedString(QStringLiteral("invalid password2"));
        }
    return {};
}

void KTCMMainWindow::setPassword()
{
    if (!m_book)
        return;
    const std::optional<QString> entry = askPassword(displayName());
    if (!entry || entry->isEmpty())
        return;
    if (const QString problem = passwordEntryProblem(*entry, true); !problem.isEmpty()) {
        confirm(problem);
        return;
    }
    m_book->changePassword(*entry);
    updateChangeCount(ChangeDone);
}

void KTCMMainWindow::changePassword()
{
    if (!m_book)
        return;
    const std::optional<QString> entry = askPassword(displayName());
    if (!entry)
        return;
    if (const QString problem = passwordEntryProblem(*entry, false); !problem.isEmpty()) {
        confirm(problem);
        return;
    }
    m_book->changePassword(*entry);
    updateChangeCount(ChangeDone);
}
