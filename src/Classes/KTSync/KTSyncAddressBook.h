// One run of the two-way sync between an open address book and the desktop's
// address book: pairing contacts with persons (by the stored id of the last
// run, then by name or organization key), filing pairs and leftovers in the
// four buckets, preparing every item's field decisions, applying the buckets
// to both sides after the user confirmed them, carrying group memberships
// over to the records the run created, storing the run's results in the book
// and showing the log of shortened fields.
//
// The book's model objects belong to the main thread, so the whole run works
// there: the preparation is quick (hash-indexed pairing) and posts its
// progress ("KTCMSyncProgressShouldUpdate", object: the driver, user info
// "value": 0 to 100 as a float) after every item, which the wizard's progress
// step draws at once.
#pragma once

#include "KTABPerson.h"
#include "KTSyncItemList.h"
#include "KTSyncLog.h"
#include "KTSyncResult.h"

#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Error.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ContactXMLItem;
class GroupInfItem;
class KTCMAddressBook;
class KTSyncAddressBook;

inline constexpr const char *KTCMSyncProgressShouldUpdateNotification = "KTCMSyncProgressShouldUpdate";

using KTABPersonPtr = std::shared_ptr<KTABPerson>;

// What a run asks of its windows; the sync windows' library gives one for
// runs started from the address-book window. Without one (a silent run, a
// test) nothing is shown: an ambiguous name is then left unpaired and both
// sides' records are kept (added to the other side), never guessed.
class KTSyncAddressBookUI {
public:
    virtual ~KTSyncAddressBookUI() = default;
    // Runs the wizard modally for a mode-0 run: 1 to apply, 0 cancelled.
    virtual int runWizard(KTSyncAddressBook &driver) = 0;
    // The preparation met a name that more than one record shares: the
    // pairing step shows the candidates; the driver waits in state 2 until
    // the step calls restart().
    virtual void showTargetSearch(KTSyncAddressBook &driver, bool isCompany, const QList<ContactXMLItem *> &contacts,
                                  const QList<KTABPersonPtr> &persons) = 0;
    // restart() hands the preparation back to the wizard.
    virtual void continuePreparation(KTSyncAddressBook &driver) = 0;
    // Frames the apply step of a confirmed run.
    virtual void showProgressSheet(KTSyncAddressBook &driver) { (void)driver; }
    virtual void stopProgressSheet(KTSyncAddressBook &driver) { (void)driver; }
    // The folder for a contact made from a person whose groups name several
    // folders; null puts it into none.
    virtual GroupInfItem *chooseFolder(ContactXMLItem *contact, const QList<GroupInfItem *> &folders) = 0;
    // Shows the run's log modally.
    virtual void showLog(const QString &text) = 0;
    // A clear error (the desktop's address book could not be reached, the
    // results could not be stored).
    virtual void showError(const QString &message, const QString &information) = 0;
};

class KTSyncAddressBook {
public:
    enum State : qint32 { FirstPreparation = 0, Made = 1, WaitingForUser = 2, Resumed = 3 };

    KTSyncAddressBook();
    KTSyncAddressBook(KTCMAddressBook *doc, bool isSilentMode);
    ~KTSyncAddressBook();
    KTSyncAddressBook(const KTSyncAddressBook &) = delete;
    KTSyncAddressBook &operator=(const KTSyncAddressBook &) = delete;

    // The desktop's address book a run opens (the user's default book over
    // the desktop's service unless a test or the program sets another).
    using StoreOpener = std::function<std::shared_ptr<vp::contacts::ContactsStore>(vp::Error *error)>;
    static void setStoreOpener(StoreOpener opener);
    static std::shared_ptr<vp::contacts::ContactsStore> openStore(vp::Error *error);
    // The windows of runs started from now on (null: none).
    static void setDefaultUI(KTSyncAddressBookUI *ui);
    static KTSyncAddressBookUI *defaultUI();
    void setUI(KTSyncAddressBookUI *ui) { m_ui = ui; }
    KTSyncAddressBookUI *ui() const { return m_ui; }

    // The whole run: 0 wizard, 1 silent. 0 refused or cancelled, 1 ended.
    qint64 start(qint32 mode);
    // The desktop's address book never refuses a sync for its account kind.
    bool checkExchange() const { return true; }

    // Pairing and the per-item preparation. Returns false with the error
    // when the desktop's address book cannot be read (nothing is filed then).
    bool prepareSynchronizeAddressBook(bool clearPair, const QList<vp::contacts::Group> &addressBookGroups,
                                       const QList<GroupInfItem *> &varnoGroups, bool isAllAddressBookSelected,
                                       bool isAllVarnoSelected, vp::Error *error = nullptr);
    bool prepareSynchronizeAddressBook(bool clearPair, const QList<vp::contacts::Group> &addressBookGroups,
                                       const QList<GroupInfItem *> &varnoGroups, vp::Error *error = nullptr)
    {
        return prepareSynchronizeAddressBook(clearPair, addressBookGroups, varnoGroups, true, true, error);
    }
    // True once the preparation ran to its end (every item prepared).
    bool isPrepared() const { return m_prepared; }
    // Applies the buckets to both sides; the number of items handled.
    qint64 synchronizeAddressBook();

    void resume() { m_syncState = WaitingForUser; }
    void restart();
    void addMatchedAddress(const QString &uniqueId) { m_matched.insert(uniqueId); }
    bool isMatched(const QString &uniqueId) const { return m_matched.contains(uniqueId); }
    static vp::contacts::Person createABPerson() { return {}; }

    void initSyncLog(qint64 direction);
    // The log's text; null when there is no log.
    QString syncLogStr() const;
    KTSyncLog *syncLog() const { return m_syncLog.get(); }

    // The time test of a record without partner: changed when its date (the
    // contact's last update, else the person's modification date) is more
    // than 20 s after the date; a missing date counts as the reference date.
    // The run also asks the item whether its content changed since the last
    // run, so that an edit within those 20 s is not taken for no change.
    static bool isUpdateContactFrom(const ContactXMLItem *contact, const KTABPerson *person, const QDateTime &date);

    // The contacts in scope: every contact, or the members of the tags and
    // folders among the groups (every contact when there is none of those).
    static QList<ContactXMLItem *> people(vp::ManagedObjectContext *context, const QList<GroupInfItem *> &groups);
    static QList<ContactXMLItem *> people(vp::ManagedObjectContext *context) { return people(context, {}); }

    // Group mapping of the records the run created.
    static QHash<QString, QList<vp::contacts::Group>> addressBookPersonToGroupsDictFromGroups(
        const QList<vp::contacts::Group> &groups);
    void applyVarnoFolders(const QList<KTSyncItemPtr> &items, const QList<GroupInfItem *> &varnoGroups,
                           const QHash<QString, QList<vp::contacts::Group>> &addressGroupInfo);
    void applyVarnoTags(const QList<KTSyncItemPtr> &items, const QList<GroupInfItem *> &varnoGroups,
                        const QHash<QString, QList<vp::contacts::Group>> &addressGroupInfo);
    void applyAddressBookGroups(const QList<KTSyncItemPtr> &items, const QList<vp::contacts::Group> &addressBookGroups);

    // Accessors.
    KTCMAddressBook *doc() const { return m_doc; }
    void setDoc(KTCMAddressBook *doc) { m_doc = doc; }
    bool isSilent() const { return m_isSilent; }
    qint64 curNumOfRecord() const { return m_curNumOfRecord; }
    qint32 syncState() const { return m_syncState; }
    KTSyncItemList &syncItemList() { return m_syncItemList; }
    const KTSyncItemList &syncItemList() const { return m_syncItemList; }
    const QList<KTSyncResultPtr> &lastSyncResults() const { return m_lastSyncResults; }
    QList<KTABPersonPtr> &abTargetPersons() { return m_abTargetPersons; }
    QList<ContactXMLItem *> &vrTargetPersons() { return m_vrTargetPersons; }
    const QList<ContactXMLItem *> &importedVarnoItems() const { return m_importedVarnoItems; }
    void setImportedVarnoItems(const QList<ContactXMLItem *> &items) { m_importedVarnoItems = items; }
    const QList<vp::contacts::Person> &importedABPersons() const { return m_importedABPersons; }
    std::shared_ptr<vp::contacts::ContactsStore> addressbook() const { return m_addressbook; }
    void setAddressbook(std::shared_ptr<vp::contacts::ContactsStore> store) { m_addressbook = std::move(store); }
    const QList<KTABPersonPtr> &abPersons() const { return m_abPersons; }
    const QList<vp::contacts::Group> &addressBookGroups() const { return m_addressBookGroups; }
    const QList<GroupInfItem *> &varnoGroups() const { return m_varnoGroups; }
    // The wrapper of a person of this run by its unique id (null when none).
    KTABPersonPtr personForUniqueId(const QString &uniqueId) const;
    // The last run's result stored for a person id (null when none).
    KTSyncResultPtr lastResultForUniqueId(const QString &uniqueId) const;
    // Files a pair made by hand (the pairing step): type 1 with both sides,
    // else 0, with the last result of the pair's id.
    KTSyncItemPtr addManualPair(ContactXMLItem *contact, const KTABPersonPtr &person);

    // The error of the last failed step (store unreadable, results not stored).
    const vp::Error &lastError() const { return m_lastError; }

private:
    // The person ids and the name keys of the name walk.
    struct NameKey {
        QString folded;
        int length = 0;
        bool operator==(const NameKey &) const = default;
    };
    friend size_t qHash(const NameKey &key, size_t seed) { return qHashMulti(seed, key.folded, key.length); }

    // What the run does with its items (KTSyncAddressBookItems.cpp).
    KTSyncItemPtr makeItem(ContactXMLItem *contact, const KTABPersonPtr &person);
    static ContactXMLItem *itemContact(const KTSyncItemPtr &item);
    static bool itemHasPerson(const KTSyncItemPtr &item);
    static std::optional<vp::contacts::Person> itemPerson(const KTSyncItemPtr &item);
    void applyUpdate(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store);
    void applyRemove(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store);
    bool applyAdd(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store);
    void markUnchanged(const KTSyncItemPtr &item);
    void prv_setSyncResultNotPair(ContactXMLItem *contact, const KTABPersonPtr &person, const QString &uniqueId);
    bool loadLastResults();
    void buildNameIndexes();
    // Walks what is left of vrTargetPersons; false when it handed over.
    bool walkByName();
    void prepareItems();
    bool storeResults();
    void finishRun();
    void postProgress(float value);
    GroupInfItem *prv_targetFolder(ContactXMLItem *contact, const QList<GroupInfItem *> &varnoGroups,
                                   const QList<vp::contacts::Group> &addressBookGroups);
    static void assignToGroup(ContactXMLItem *contact, GroupInfItem *group);

    std::unique_ptr<KTSyncLog> m_syncLog;
    qint64 m_curNumOfRecord = 0;
    QSet<QString> m_matched;
    // Persons of an ambiguous name met without anyone to ask: never paired by name.
    QSet<QString> m_unpairable;
    QString m_meUniqueId;
    KTSyncItemList m_syncItemList;
    QList<KTSyncResultPtr> m_lastSyncResults;
    QHash<QString, KTSyncResultPtr> m_lastResultById;
    bool m_isSilent = false;
    qint32 m_syncState = Made;
    bool m_clearPair = false;
    bool m_prepared = false;
    KTSyncAddressBookUI *m_ui = nullptr;
    QList<KTABPersonPtr> m_abTargetPersons;
    QList<ContactXMLItem *> m_vrTargetPersons;
    QList<ContactXMLItem *> m_importedVarnoItems;
    QList<vp::contacts::Person> m_importedABPersons;
    KTCMAddressBook *m_doc = nullptr;
    std::shared_ptr<vp::contacts::ContactsStore> m_addressbook;
    QList<KTABPersonPtr> m_abPersons;
    QHash<QString, KTABPersonPtr> m_personById;
    QList<vp::contacts::Group> m_addressBookGroups;
    QList<GroupInfItem *> m_varnoGroups;
    // Name-walk indexes: free persons and target contacts by key.
    QHash<NameKey, QList<KTABPersonPtr>> m_personsByName, m_personsByOrganization;
    QHash<NameKey, QList<ContactXMLItem *>> m_contactsByName, m_contactsByOrganization;
    vp::Error m_lastError;
};
