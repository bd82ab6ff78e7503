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
#include "KTSyncLastResults.h"
#include "KTSyncLog.h"
#include "KTSyncResult.h"
#include "KTSyncRunEnvironment.h"

#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class ContactXMLItem;
class GroupInfItem;
class KTCMAddressBook;
class KTSyncAddressBook;
class KTSyncGroupMapping;
class KTSyncPairing;
class KTSyncRunItems;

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

    // The windows of this run (the environment's default ones unless set).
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
    static vp::contacts::Person createABPerson() { return {}; }

    void initSyncLog(qint64 direction);
    // The log's text; null when there is no log.
    QString syncLogStr() const;
    KTSyncLog *syncLog() const { return m_syncLog.get(); }

    // The contacts in scope: every contact, or the members of the tags and
    // folders among the groups (every contact when there is none of those).
    static QList<ContactXMLItem *> people(vp::ManagedObjectContext *context, const QList<GroupInfItem *> &groups);
    static QList<ContactXMLItem *> people(vp::ManagedObjectContext *context) { return people(context, {}); }

    // The run's parts: the pairing of contacts and persons, and the last
    // run's results.
    KTSyncPairing &pairing() { return *m_pairing; }
    KTSyncLastResults &lastResults() { return m_lastResults; }
    const KTSyncLastResults &lastResults() const { return m_lastResults; }

    // Accessors.
    KTCMAddressBook *doc() const { return m_doc; }
    void setDoc(KTCMAddressBook *doc) { m_doc = doc; }
    bool isSilent() const { return m_isSilent; }
    qint64 curNumOfRecord() const { return m_curNumOfRecord; }
    qint32 syncState() const { return m_syncState; }
    KTSyncItemList &syncItemList() { return m_syncItemList; }
    const KTSyncItemList &syncItemList() const { return m_syncItemList; }
    const QList<ContactXMLItem *> &importedVarnoItems() const { return m_importedVarnoItems; }
    const QList<vp::contacts::Person> &importedABPersons() const { return m_importedABPersons; }
    std::shared_ptr<vp::contacts::ContactsStore> addressbook() const { return m_addressbook; }
    void setAddressbook(std::shared_ptr<vp::contacts::ContactsStore> store) { m_addressbook = std::move(store); }
    // The wrapper of a person of this run by its unique id (null when none).
    KTABPersonPtr personForUniqueId(const QString &uniqueId) const;
    // Files a pair made by hand (the pairing step): type 1 with both sides,
    // else 0, with the last result of the pair's id.
    KTSyncItemPtr addManualPair(ContactXMLItem *contact, const KTABPersonPtr &person);

    // The error of the last failed step (store unreadable, results not stored).
    const vp::Error &lastError() const { return m_lastError; }

private:
    friend class KTSyncRunItems;
    void prepareItems();
    bool storeResults();
    void finishRun();
    void postProgress(float value);

    std::unique_ptr<KTSyncLog> m_syncLog;
    std::unique_ptr<KTSyncPairing> m_pairing;
    std::unique_ptr<KTSyncRunItems> m_items;
    std::unique_ptr<KTSyncGroupMapping> m_groupMapping;
    KTSyncLastResults m_lastResults;
    qint64 m_curNumOfRecord = 0;
    KTSyncItemList m_syncItemList;
    bool m_isSilent = false;
    qint32 m_syncState = Made;
    bool m_prepared = false;
    KTSyncAddressBookUI *m_ui = nullptr;
    QList<ContactXMLItem *> m_importedVarnoItems;
    QList<vp::contacts::Person> m_importedABPersons;
    KTCMAddressBook *m_doc = nullptr;
    std::shared_ptr<vp::contacts::ContactsStore> m_addressbook;
    vp::Error m_lastError;
};
