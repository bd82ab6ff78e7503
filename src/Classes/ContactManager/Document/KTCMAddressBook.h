// One open address book, without any window: its object context and undo
// manager, reading (version check, password, migration of older stores into
// an untitled book), the set-up of a loaded book (root record, default
// groups, record numbers, the greeting year), saving with metadata, window
// layout and backups, the password, new and deleted contacts, the selected
// group and its contacts, and the selection. The window layer's document
// owns one and answers its questions through KTCMAddressBookDelegate.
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
class KTCMPredicate;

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
    // A file an interrupted save left beside the book being opened: put it in
    // place of the book, remove it, or keep it for a later open. whole is
    // false when the leftover was not written to its end (it cannot be put
    // back). Nothing is removed unless asked.
    virtual KTCMLeftoverChoice askAboutLeftover(const QString &displayName, bool whole)
    {
        (void)displayName;
        (void)whole;
        return KTCMLeftoverChoice::Keep;
    }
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
};

class KTCMAddressBook {
public:
    enum class SaveOperation { Save, SaveAs, Autosave, ClosingAutosave };
    static constexpr int CurrentVersion = 18;

    KTCMAddressBook();
    ~KTCMAddressBook();
    KTCMAddressBook(const KTCMAddressBook &) = delete;
    KTCMAddressBook &operator=(const KTCMAddressBook &) = delete;

    void setDelegate(KTCMAddressBookDelegate *delegate) { m_delegate = delegate; }
    KTCMAddressBookDelegate *delegate() const { return m_delegate; }

    // Reading. A file whose name does not end in exactly ".vrb29" opens as an
    // untitled book named after the file (older stores are migrated in
    // memory; the file is never written). Errors: 257 unreadable, "KTErrorDomain"
    // 3000 password refused or cancelled, the store's and the migration's errors.
    bool readFromFile(const QString &path, const QString &typeName, vp::Error *error);
    // Reads a file of an imported format (comma or tab text, vCard) into the
    // book; nothing when the type is none it knows. Until one is set such
    // files are refused with a clear error.
    using ImportReader = std::function<std::optional<bool>(KTCMAddressBook &book, const QString &path,
                                                           const QString &typeName, vp::Error *error)>;
    static void setImportReader(ImportReader reader);
    // A book just filled from an imported file: no file of its own, named
    // after the imported one, unsaved (the first save asks for a place).
    void adoptImportedFile(const QString &importedPath);
    // A new, empty book (no file).
    void makeEmpty();
    // Turns a book just read into an untitled copy named `name`: no file, a
    // new document identity, unsaved (the first save asks for a place).
    void makeUntitledCopy(const QString &name);
    // A book read from a backup copy takes the place of the book of `ownPath`:
    // later saves write there, and it counts as changed against that file
    // (which keeps its autosave state, so the next backup is still of the
    // last deliberate save).
    void adoptFileAfterRestore(const QString &ownPath, bool fileHoldsAutosave);
    // The set-up after reading (or for a new book): root record, window
    // records, default groups, record numbers, undo manager, greeting year.
    void setupAfterLoad();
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
    // The save's estimate of the file size, for the free-space check.
    quint64 detectedFileSize() const;

    // Password.
    bool hasPassword() const; // the file on disk is protected
    static QString passwordStringOfFile(const QString &path);
    // The stored password of an open context ("" when there is none).
    static QString passwordStringOfContext(vp::ManagedObjectContext &context);
    bool checkPassword(const QString &path, vp::Error *error);
    // Asks for the password of the book at path until it matches stored
    // (nothing to ask when stored is empty); false when the user gives up.
    bool checkStoredPassword(const QString &stored, const QString &path, vp::Error *error);
    // The stored password value the user has answered for already (the open
    // book's, while one of its backups is read): a file holding that same
    // value asks nothing; any other protected file asks for its own password.
    void setAnsweredPassword(const QString &stored) { m_answeredPassword = stored; }
    // The identifier the book's backups are filed under: its store's id
    // (empty before the book has a store).
    QString backupIdentifier() const;
    // Stores a new password on the root (empty removes it); marks the book edited.
    void changePassword(const QString &password);
    QString storedPassword() const;

    // State.
    QString filePath() const { return m_path; }
    QString displayName() const;
    QString migratedDisplayName() const { return m_migratedDisplayName; }
    bool wasMigrated() const { return m_wasMigrated; }
    bool isNewDocument() const { return m_isNewDocument; }
    bool isInRevert() const { return m_isInRevert; }
    void setIsInRevert(bool on) { m_isInRevert = on; }
    QUuid documentUUID() const { return m_documentUUID; }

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
    bool isDocumentEdited() const { return m_changeCount != 0; }
    void updateChangeCount(KTCMUndoManager::ChangeKind kind);
    // The file was written last by an autosave (not by the user's save).
    bool hasAutosavedChanges() const { return m_fileHoldsAutosave; }

    vp::ManagedObjectContext *managedObjectContext() const { return m_context.get(); }
    std::shared_ptr<vp::ManagedObjectContext> sharedContext() const { return m_context; }
    KTCMUndoManager *undoManager() const { return m_undo.get(); }
    ContactXML *root() const;

    // Contacts, in record order; the shown ones (the selected group's, after the filter).
    QList<ContactXMLItem *> contacts() const;
    QList<ContactXMLItem *> arrangedContacts() const;
    // Orders the lists again after record numbers were changed in place.
    void resortContacts();
    // An extra filter of the shown contacts (search field, history filter); null: none.
    void setFilterPredicate(const vp::Predicate &filter);
    vp::Predicate filterPredicate() const { return m_filter; }

    // Groups and the selected one (the all-contacts group by default).
    GroupInfItem *selectedGroup() const;
    void selectGroup(GroupInfItem *group);
    // A number of a stored group, or the search group's. Choosing another
    // group while the search group is selected removes the search group in
    // the same undo step (which does not mark the book edited).
    void selectGroupID(qint64 groupID);

    // The search group: the contacts matching the current search, shown
    // after the smart groups with the number after the last stored group. It
    // lives outside the book's object context and is never saved.
    GroupInfItem *searchGroup() const;
    bool isSearchGroupSelected() const { return m_searchGroup && m_searchGroupSelected; }
    // Shows a search: a new search group (one undo step that does not mark
    // the book edited), or the present one with the new rules; it is selected.
    void addSearchGroup(const KTCMPredicate &ruleSet);
    // What this book's rule queries count from: its current greeting year.
    KTCMPredicateContext predicateContext() const;
    // Removes the search group (undo brings it back) and selects the group
    // numbered selectGroupID, or all contacts when there is none.
    void deleteSearchGroup(qint64 selectGroupID = 0);
    // The search group's rules become a new smart group at the end of the
    // smart groups, selected; the search group goes. One undo step.
    GroupInfItem *saveSearchGroupAsSmartGroup();
    // A new smart group with these rules at the end of the smart groups,
    // selected; one undo step.
    GroupInfItem *addSmartGroup(const KTCMPredicate &ruleSet);
    // New rules for a smart group; one undo step that restores the old rules.
    void setSmartGroupRules(GroupInfItem *group, const KTCMPredicate &ruleSet);
    // Marks the duplicates (the duplicates group's contacts).
    void findDuplicates();

    // Selection.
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
    // The greeting year of the book is moved to the current year when it lags.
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
    bool readNative(const QString &path, vp::Error *error);
    // Asks the delegate about each file an interrupted save left beside path
    // and restores or removes it as answered.
    void offerLeftovers(const QString &path);
    void observeContext();
    void contextDidChange(const QVariantMap &info);
    void postArrangedChanged(const QVariantMap &userInfo = {});
    void keepSelectionOfArranged();
    void reflectDisplayAddressItemLists();
    // Writes the store to target; wholeFile writes every object as a new file.
    bool writeStore(const QString &target, bool wholeFile, vp::Error *error);
    void rememberFileStamp();
    bool fileChangedOnDisk() const;

    KTCMAddressBookDelegate *m_delegate = nullptr;
    std::shared_ptr<vp::ManagedObjectContext> m_context;
    std::unique_ptr<KTCMUndoManager> m_undo;
    QString m_path;
    PageSetup m_pageSetup;
    QString m_migratedDisplayName;
    QUuid m_documentUUID;
    bool m_wasMigrated = false;
    bool m_isNewDocument = false;
    bool m_isInRevert = false;
    QString m_answeredPassword;
    bool m_isAdding = false;
    bool m_fileHoldsAutosave = false;
    bool m_passwordVerified = false;
    bool m_clearPrintedAfterLoad = false;
    int m_openedVersion = CurrentVersion;
    int m_changeCount = 0;
    QDateTime m_fileModified;
    qint64 m_fileSize = -1;
    qint64 m_selectedGroupID = 0;
    vp::Predicate m_filter;
    mutable std::optional<QList<ContactXMLItem *>> m_contactsCache;
    mutable std::optional<QList<ContactXMLItem *>> m_arrangedCache;
    QList<ContactXMLItem *> m_selection;
    quint64 m_observer = 0;
    // The search group and the private context that holds it.
    void makeSearchGroup(const QVariant &ruleSet);
    void removeSearchGroup();
    std::unique_ptr<vp::ManagedObjectContext> m_searchContext;
    GroupInfItem *m_searchGroup = nullptr;
    bool m_searchGroupSelected = false;
};
