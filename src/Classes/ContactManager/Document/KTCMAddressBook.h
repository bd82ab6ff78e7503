// One open address book, without any window: its object context and undo
// manager, the set-up of a loaded book (root record, default groups, record
// numbers, the greeting year), the commands on its contacts, and its parts,
// which it owns and callers reach through its accessors: its file and changed state
// (KTCMBookFile), reading and the import hand-off (KTCMBookReader), saving
// (KTCMBookSaver) with its backups (KTCMBookBackups), the password
// (KTCMBookPassword), what it shows and the selection (KTCMBookViewState),
// and the search and smart groups (KTCMBookSearchGroup). The window layer's
// document owns one and answers its questions through KTCMAddressBookDelegate.
//
// Notifications (default centre, object = this book unless said otherwise):
//   "KTCMAddContactXMLItem"                (object: the new contact)
//   "KTCMDocumentAddressSelectionChanged"  the selected contacts changed
//   "KTCMDocumentArrangedContactsChanged"  the shown contacts changed (group, filter, contents)
//   "KTCMDocumentGroupsChanged"            groups were added, removed, renamed or moved
//   "KTCMStartSearchContactXMLItemNotification" / "KTCMEndSearchContactXMLItemNotification"
//                                          around applying the unclassified or duplicates group
#pragma once

#include "KTCMUndoManager.h"
#include "KTCMWindowStatus.h"

#include "Classes/SearchCore/KTCMPredicCond.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Store/ManagedObjectContext.h"

#include "Platform/Store/Predicate.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ContactXML;
class ContactXMLItem;
class GroupInfItem;
class KTCMBookBackups;
class KTCMBookFile;
class KTCMBookPassword;
class KTCMBookReader;
class KTCMBookSaver;
class KTCMBookSearchGroup;
class KTCMBookViewState;
class KTCMPredicate;
class KTCMRollOverSteps;

inline constexpr const char *KTCMAddContactXMLItemNotification = "KTCMAddContactXMLItem";
inline constexpr const char *KTCMDocumentAddressSelectionChangedNotification = "KTCMDocumentAddressSelectionChanged";
inline constexpr const char *KTCMDocumentArrangedContactsChangedNotification = "KTCMDocumentArrangedContactsChanged";
// User-info key of that notification when a change of the book's objects
// caused it: the context's change ("inserted", "updated", "deleted" objects).
// Without it the group, the search or the whole contents changed.
inline constexpr const char *KTCMDocumentContextChangesKey = "changes";
inline constexpr const char *KTCMDocumentGroupsChangedNotification = "KTCMDocumentGroupsChanged";
inline constexpr const char *KTCMStartSearchNotification = "KTCMStartSearchContactXMLItemNotification";
inline constexpr const char *KTCMEndSearchNotification = "KTCMEndSearchContactXMLItemNotification";

// What to do with a file an interrupted save left beside a book.
enum class KTCMLeftoverChoice { Restore, Discard, Keep };

// What the book asks of its window and its user. Every answer has a safe default.
class KTCMAddressBookDelegate {
public:
    virtual ~KTCMAddressBookDelegate() = default;
    // The files interrupted saves left beside the book being opened (count
    // of them), asked about once: put the newest whole one in place of the
    // book (restorable says one can be; the book goes to its backups), remove
    // them all, or keep them all for a later open. Nothing is removed unless asked.
    virtual KTCMLeftoverChoice askAboutLeftovers(const QString &displayName, int count, bool restorable)
    {
        (void)displayName;
        (void)count;
        (void)restorable;
        return KTCMLeftoverChoice::Keep;
    }
    // The restore chosen could not be made (the leftover changed meanwhile,
    // or the book could not be kept among its backups): the book stays as it was.
    virtual void leftoverNotRestored(const QString &displayName) { (void)displayName; }
    // The password for a protected file; none cancels the opening.
    virtual std::optional<QString> askPassword(const QString &displayName) { (void)displayName; return std::nullopt; }
    // The file was changed by another program since it was read: overwrite it?
    virtual bool confirmOverwriteChangedFile(const QString &displayName) { (void)displayName; return false; }
    // Offer to clear every printed mark when opening.
    virtual bool confirmClearPrintedOnOpen() { return false; }
    // The window's layout to write into the book; none without a window.
    virtual std::optional<KTCMWindowState> windowState() { return std::nullopt; }
    // An edit in progress is committed into the context (before saves and closes).
    virtual void commitEditing() {}
    // True while the user edits a field (autosave waits).
    virtual bool isEditing() { return false; }
    // A backup copy of the book (its path) could not be made; the save itself was made.
    virtual void backupCouldNotBeMade(const QString &backupPath) { (void)backupPath; }
    // The contacts read after the window showed could not be read (a
    // damaged file): the book is not to be used.
    virtual void contactsCouldNotBeRead(const vp::Error &error) { (void)error; }
    // Keys in the file that named no record of their kind (a contact or a
    // group that is not there) were read as none, count of them; the rest of
    // the book is read as it stands. Told once, when the contacts are in.
    virtual void referencesSkipped(qsizetype count) { (void)count; }
};

class KTCMAddressBook {
public:
    enum class SaveOperation { Save, SaveAs, Autosave, ClosingAutosave };
    static constexpr int CurrentVersion = 18;

    KTCMAddressBook();
    ~KTCMAddressBook();

    void setDelegate(KTCMAddressBookDelegate *delegate) { m_delegate = delegate; }
    KTCMAddressBookDelegate *delegate() const { return m_delegate; }

    // The book's parts.
    KTCMBookFile &file() const { return *m_file; }
    KTCMBookPassword &password() const { return *m_password; }
    const KTCMBookBackups &backups() const { return *m_backups; }
    KTCMBookViewState &viewState() const { return *m_view; }
    KTCMBookSearchGroup &searchGroups() const { return *m_search; }

    // Reading. A file whose name does not end in exactly ".vrb29" opens as an
    // untitled book named after the file (older stores are migrated in
    // memory; the file is never written). Errors: 257 unreadable, "KTErrorDomain"
    // 3000 password refused or cancelled, the store's and the migration's errors.
    bool readFromFile(const QString &path, const QString &typeName, vp::Error *error);
    // Reads a file of an imported format (comma or tab text, vCard) into the
    // book; nothing when the type is none it knows. Until one is set
    // (KTCMBookReader::setImportReader) such files are refused with a clear error.
    using ImportReader = std::function<std::optional<bool>(KTCMAddressBook &book, const QString &path,
                                                           const QString &typeName, vp::Error *error)>;
    // A new, empty book (no file).
    void makeEmpty();
    // The set-up after reading (or for a new book): root record, window
    // records, default groups, record numbers, undo manager, greeting year.
    void setupAfterLoad();

    // Contacts read after the window shows. A book of the current format
    // leaves its contacts (and their parts and group memberships) in the
    // file at open, unless told otherwise before readFromFile (a revert
    // reads them at once); startLoadingContacts then reads them on a worker
    // thread. Until they are in, what reads the book sees the contacts read
    // so far, and changes to them wait for the read. Once they are in, the
    // book finishes their set-up (record numbers, defaults, the offer to
    // clear printed marks) from the event loop and tells its observers that
    // the shown contacts and the groups changed.
    void setLoadsContactsLater(bool later) { m_loadsContactsLater = later; }
    bool loadsContactsLater() const { return m_loadsContactsLater; }
    void startLoadingContacts();
    // True from the open until the contacts are in.
    bool isLoadingContacts() const;
    // For what needs every contact (a command, a tool): starts the read when
    // it has not started, waits for it and finishes the set-up. False with
    // the read's error when a contact's row is damaged.
    bool loadContacts(vp::Error *error = nullptr);
    // How many keys of the book's file named no record of their kind and
    // were read as none (see vp::PersistentStore::danglingKeys).
    qsizetype danglingReferences() const;
    // The root record of a new book, made when the book has none (readers
    // of imported files need it for the greeting history). True when made.
    bool makeRootIfMissing();

    // Saving. Save and the autosaves write to the book's file, SaveAs to
    // `path` (which becomes the book's file). Errors: "KTErrorDomain" 3072
    // cancelled (autosave during an edit, a refused overwrite of a file that
    // another program changed), 640 not enough space, the store's errors. A Save As of a
    // protected book keeps its protection unless newPassword is given ("" removes it).
    bool save(SaveOperation op, const QString &path, vp::Error *error,
              const std::optional<QString> &newPassword = std::nullopt);
    // Whether a deliberate save also files a copy of the file it wrote among
    // the backups (on by default: the window's saves do). A command-line
    // tool turns it off: what it has just written is not the user's work, and
    // a book it has just made has nothing to keep. The copy of an existing
    // file before it is overwritten is made either way.
    void setBacksUpWrittenFile(bool on) { m_backsUpWrittenFile = on; }
    bool backsUpWrittenFile() const { return m_backsUpWrittenFile; }

    // Counts a change of the undo manager against the book's file (KTCMBookFile).
    void updateChangeCount(KTCMUndoManager::ChangeKind kind);

    // The page setup of the book's printing (A4 portrait at first; not
    // stored): the paper in points in its orientation, and the printer (empty:
    // the default one). A new one posts "KTCMMainWindowPrintInfoDidUpdate"
    // with the book as object.
    struct PageSetup {
        QSizeF paperSize = QSizeF(595.28, 841.89);
        bool landscape = false;
        QString printerName;
    };
    const PageSetup &pageSetup() const { return m_pageSetup; }
    void setPageSetup(const PageSetup &setup);

    vp::ManagedObjectContext *managedObjectContext() const { return m_context.get(); }
    KTCMUndoManager *undoManager() const { return m_undo.get(); }
    ContactXML *root() const;

    // What the book shows (KTCMBookViewState). Contacts, in record order; the
    // shown ones (the selected group's, after the filter).
    QList<ContactXMLItem *> contacts() const;
    QList<ContactXMLItem *> arrangedContacts() const;
    // Groups and the selected one (the all-contacts group by default).
    GroupInfItem *selectedGroup() const;
    // A number of a stored group, or the search group's. Choosing another
    // group while the search group is selected removes the search group in
    // the same undo step (which does not mark the book edited).
    void selectGroupID(qint64 groupID);
    QList<ContactXMLItem *> selectedContacts() const;
    void setSelectedContacts(const QList<ContactXMLItem *> &contacts);

    // Commands, each one undo group.
    ContactXMLItem *addRecord();
    bool isAddingCXMLItem() const { return m_isAdding; }
    void deleteContacts(const QList<ContactXMLItem *> &contacts);
    void clearAllPrintStatus();
    // True when a contact of the book is marked printed (status 3).
    bool validateClearAllPrintStatusPrinted() const;
    // Sets one value on each contact (default print location, check mark,
    // print status); recorded as ordinary edits.
    void setValueOnContacts(const QList<ContactXMLItem *> &contacts, const QString &key, const QVariant &value);
    // Exchanges two addresses (0 home, 1 office, 2 other) of each contact,
    // with their slot records and item order, in one named undo group.
    void exchangeAddresses(const QList<ContactXMLItem *> &contacts, int locationA, int locationB);
    // The greeting year of the book is moved to the current year when it
    // lags (its file saved first, so that the backups keep last year's
    // book), and the history roots and greeting categories it lacks are
    // made; neither is an edit or an undo step. True when the year moved.
    // While the contacts are being read both wait for them (the move shifts
    // every contact's legacy columns, and linking a root to the book reads
    // every contact): once they are read the save takes a turn of the event
    // loop, the shift slices of the later ones, and the contacts of a book
    // whose year moves count as in (isLoadingContacts) after the last;
    // loadContacts finishes it at once.
    bool advanceGreetingYearIfNeeded();
    void updateLastUpdateOfContactXML();

    // The display title of a contact attribute or column: the book's own name
    // for it (its CustomItemName records), else the localised one; greeting
    // and legacy greeting columns show their year, user-defined greeting
    // columns also their category's name.
    // The book's renamed column titles ("CustomItemName" records): item
    // identifier → title as stored.
    QMap<QString, QString> customItemNames() const;
    QString itemNameFromIdentifier(const QString &identifier) const;

    // The book's folder inside the shared common folder, named by the root's
    // unique id. Only an id in UUID form names a folder (an id read from a
    // file could otherwise lead anywhere); empty for any other.
    static QString commonFolderPath(const QString &commonFolder, const QString &uniqueID);

    // A localised text with its "%@" filled (texts without one stand as they are).
    static QString formatted(const QString &text, const QString &argument);

    // Tells the observers that the groups changed (after a group command).
    void groupsDidChange();

private:
    // The reader puts the context it read in place.
    friend class KTCMBookReader;

    KTCMAddressBookDelegate *m_delegate = nullptr;
    std::shared_ptr<vp::ManagedObjectContext> m_context;
    std::unique_ptr<KTCMUndoManager> m_undo;
    PageSetup m_pageSetup;
    bool m_isAdding = false;
    bool m_loadsContactsLater = true;
    // The contacts' part of the set-up, run once they are read.
    void setupContacts();
    // The contacts are read: the greeting history's update, then
    // contactsAreIn, at once or after its steps from the event loop.
    void contactsDidLoad(bool finishNow);
    void contactsAreIn();
    // The contacts' rows are still to be read.
    bool contactsReadPending() const;
    // The update of the greeting history (advanceGreetingYearIfNeeded): begun,
    // then worked through a step at a time (budgetMs, all when negative);
    // true when done.
    struct GreetingYearMove;
    void beginGreetingHistory(bool contactsJustRead);
    bool stepGreetingHistory(int budgetMs);
    void scheduleGreetingStep();
    bool m_historyWaitsForContacts = false;
    bool m_yearWaitsForContacts = false;
    std::unique_ptr<GreetingYearMove> m_yearMove;
    // Gone with the book: the steps scheduled from the event loop check it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Tells the delegate of the keys read as none, when there were any.
    void tellSkippedReferences();
    std::unique_ptr<KTCMBookFile> m_file;
    std::unique_ptr<KTCMBookReader> m_reader;
    std::unique_ptr<KTCMBookPassword> m_password;
    std::unique_ptr<KTCMBookBackups> m_backups;
    std::unique_ptr<KTCMBookSaver> m_saver;
    std::unique_ptr<KTCMBookViewState> m_view;
    std::unique_ptr<KTCMBookSearchGroup> m_search;
    bool m_backsUpWrittenFile = true;
};
