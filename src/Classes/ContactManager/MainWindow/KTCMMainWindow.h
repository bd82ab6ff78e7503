// The address-book document: a vp::Document over one KTCMAddressBook. It
// reads and writes through the book, saves in place when autosaving, drives
// the window title's edited state from the book's undo manager and answers
// the book's questions (password, overwriting a changed file) with dialogs.
#pragma once

#include "Classes/ContactManager/Document/KTCMAddressBook.h"

#include "Platform/UI/Document.h"

#include <QDateTime>

#include <functional>
#include <memory>

class KTCMMainWindowController;
struct KTCMOpenImport;
class QTimer;

class KTCMMainWindow : public vp::Document, public KTCMAddressBookDelegate {
    Q_OBJECT
public:
    explicit KTCMMainWindow(QObject *parent = nullptr);
    ~KTCMMainWindow() override;

    KTCMAddressBook *addressBook() const { return m_book.get(); }
    KTCMMainWindowController *mainWindowController() const;

    bool readFromFile(const QString &path, const QString &type, vp::Error *error) override;
    bool writeToFile(const QString &path, const QString &type, SaveOperation operation, vp::Error *error) override;
    bool autosave(vp::Error *error) override;
    // Seconds after a change before the book saves itself in place
    // (user default "KTCMAutosaveDelay", 30 when unset; 0 or less: at the
    // next turn of the event loop).
    static double autosaveDelay();
    // Reads the file again into a new book (the password is asked again);
    // the window is rebuilt over it, so no view keeps the old book. The
    // selected contacts that the saved file still has stay selected.
    bool revertToSaved(vp::Error *error) override;
    void makeWindowControllers() override;
    // The window shows before the book's contacts are read (see
    // KTCMAddressBook::setLoadsContactsLater); its list fills once they are in.
    void showWindows() override;
    // The document's commands (save, print, …) run over every contact.
    bool performCommand(const QString &command, QAction *action) override;
    // Before a command that needs every contact while they load: waits for
    // them with a progress sheet on the window, which answers meanwhile.
    // False when the wait was cancelled or a contact's row is damaged.
    bool contactsAreInFor(const QString &command);
    // Says so on the window and closes the document, unsaved.
    void contactsCouldNotBeRead(const vp::Error &error) override;
    void backupCouldNotBeMade(const QString &backupPath) override;
    // A sheet on the window that does not hold it up: the keys read as none.
    void referencesSkipped(qsizetype count) override;
    QString displayName() const override;
    void close() override;

    // The dialogs, replaceable (tests answer them without a person).
    using PasswordPrompt = std::function<std::optional<QString>(const QString &displayName)>;
    using Confirmation = std::function<bool(const QString &message)>;
    static void setPasswordPrompt(PasswordPrompt prompt);
    static void setConfirmation(Confirmation confirmation);
    // An OK/Cancel alert: a sheet on the window given (else the active one).
    // A window shows one alert at a time; one raised while another is up
    // answers as cancelled.
    static bool confirm(const QString &message, QWidget *window = nullptr);
    // Asks where to save (empty: cancelled); the panel's password box then
    // stands as it opens: ticked for a protected book.
    using SavePathPrompt = std::function<QString(const QString &displayName)>;
    static void setSavePathPrompt(SavePathPrompt prompt);
    // The save panel with its "set a password" box (ticked when it opens for
    // a protected book). None: cancelled.
    struct SavePanelChoice {
        QString path;
        bool setPassword = false;
    };
    using SavePanelPrompt = std::function<std::optional<SavePanelChoice>(const QString &displayName, bool isProtected)>;
    static void setSavePanelPrompt(SavePanelPrompt prompt);

    // An untitled copy of the book in a window of its own, named after it;
    // the book's unsaved changes are saved in place first. A copy refused at
    // its password is reported as cancelled (3072, the first error under
    // it), which shows no alert. Null when it fails or the book has no file.
    KTCMMainWindow *duplicateDocument(vp::Error *error);

    // Earlier versions of the book: the backup copies of its file (newest
    // first). Restoring one puts its contents in the window in place of the
    // book's (no password is asked: the book is open already); the file is
    // written only by the next save, and Undo of the restore is a revert.
    QStringList documentVersions() const;
    bool restoreDocumentVersion(const QString &versionPath, vp::Error *error);
    // The version chooser (replaceable for tests): the chosen path, or empty.
    using VersionChooser = std::function<QString(const QStringList &versions)>;
    static void setVersionChooser(VersionChooser chooser);

    // Asked when an untitled book with changes closes: 0 save, 1 discard, 2 keep open.
    using CloseQuestion = std::function<int(const QString &displayName)>;
    static void setCloseQuestion(CloseQuestion question);
    // Whether the window may close: the edit ends, a book with a file saves
    // its changes in place, an untitled one asks. False keeps it open.
    bool shouldCloseWithChanges();

    // Fills the book from the desktop's address book for the first-run
    // wizard: no sync wizard, nothing undoable; the contacts are then
    // numbered 0, 1, 2 … in their shown order. False when the run failed or
    // the program has no sync.
    bool synchronizeAddressBookInQuickStart();

    // Save and Save As from the menu: ends the edit, asks for a place when
    // the book has none (or for Save As), reports a failure.
    bool saveDocumentFromMenu(bool saveAs);
    // The first-run wizard's save of its new book: the book's own save with
    // its save panel; true when the book was written to the file chosen.
    bool saveDocumentInQuickStart();

    // KTCMAddressBookDelegate
    std::optional<QString> askPassword(const QString &displayName) override;
    bool confirmOverwriteChangedFile(const QString &displayName) override;
    // The files interrupted saves left beside the book being opened: one
    // alert with 戻す (only when one can be put back), 破棄 and あとで, the
    // last one the default (Return) and the answer to Escape.
    KTCMLeftoverChoice askAboutLeftovers(const QString &displayName, int count, bool restorable) override;
    void leftoverNotRestored(const QString &displayName) override;
    using LeftoverQuestion = std::function<KTCMLeftoverChoice(const QString &message, bool whole)>;
    static void setLeftoverQuestion(LeftoverQuestion question);
    std::optional<KTCMWindowState> windowState() override;
    void commitEditing() override;
    // A field of the card or a cell of the list is being edited.
    bool isEditing() override;
    // When a book with printed contacts that was last changed at least 180
    // days ago opens (user default "ShowClearPrintedWindow", on unless
    // turned off): clear every printed mark? The do-not-ask box turns the
    // offer off for later books.
    bool confirmClearPrintedOnOpen() override;
    struct ClearPrintedAnswer {
        bool clear = false;
        bool dontAskAgain = false;
    };
    using ClearPrintedQuestion = std::function<ClearPrintedAnswer(const QString &displayName)>;
    static void setClearPrintedQuestion(ClearPrintedQuestion question);
    // Whether the offer is due for a file last modified at lastModified.
    static bool isShowClearPrintedWindowDue(const QDateTime &lastModified);

    // Menu commands of the document: a first password (at most 20 characters
    // of ASCII, "¥" and "¦"), and changing or (with an empty entry) removing it.
    void setPassword();
    void changePassword();
    // The set-password dialog until an acceptable entry; none: cancelled.
    std::optional<QString> askNewPassword();
    // Why a dialog refuses an entry, or empty when it is accepted.
    static QString passwordEntryProblem(const QString &entry, bool setDialog);

signals:
    // Another book took the place of the one addressBook() gave (a revert, a
    // restored version, a second read): its contacts and store are new, and
    // the windows are rebuilt over it. Holders of the old book's objects
    // let go of them here.
    void addressBookReplaced();

private:
    // The start-up benchmark's marker once the book's contacts are all in.
    void markWhenContactsAreIn();
    // The main read of a file opened as a new book, beside the window that
    // shows it (KTCMOpenImport); the window closes when it is cancelled or
    // fails.
    void runOpenImport();
    // From the event loop: the message on the window, then the document
    // closes unsaved. objectName: the alert's.
    void sayAndClose(const QString &message, const QString &objectName);
    // The alert on this book's own window.
    bool ask(const QString &message);
    QWidget *documentWindow() const;
    // Before the book is written to path: another window of this program
    // that shows the book there is closed first, when the user agrees
    // (false: nothing is to be written).
    bool closeOtherWindowOfPath(const QString &path);
    void ensureBook();
    void browseDocumentVersions();
    // Puts a new book in place of the current one and rebuilds the window
    // over it; the selection carries over by the contacts' unique ids.
    void replaceBook(std::unique_ptr<KTCMAddressBook> book);
    // The password the next Save As writes: none keeps the book's, "" removes it.
    std::optional<QString> m_saveAsPassword;
    void installUndoManager();
    void scheduleAutosave();
    void deleteWindowControllers();
    std::unique_ptr<KTCMAddressBook> m_book;
    // The first read's main read, left to the window until it shows.
    std::shared_ptr<KTCMOpenImport> m_openImport;
    // The file read last and when it was changed before, for the questions
    // asked about it during the read and once its contacts are in.
    QString m_readPath;
    QDateTime m_readPathModified;
    bool m_saving = false;
    bool m_autosaving = false;
    QTimer *m_autosaveTimer = nullptr;
};
