// The pairing of a sync run: the persons read from the desktop's address
// book and the contacts in scope, paired first by the id the last run stored,
// then by name or organization key (hash-indexed), with the pairs and the
// records without partner filed in the run's buckets. Owned by the run; an
// ambiguous name is handed to the run's windows, without them never guessed.
#pragma once

#include "Classes/KTSync/KTABPerson.h"
#include "Classes/KTSync/KTSyncItemList.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class ContactXMLItem;
class KTSyncAddressBook;

class KTSyncPairing {
public:
    using PersonPtr = std::shared_ptr<KTABPerson>;

    explicit KTSyncPairing(KTSyncAddressBook &run) : m_run(run) {}
    KTSyncPairing(const KTSyncPairing &) = delete;
    KTSyncPairing &operator=(const KTSyncPairing &) = delete;

    // A new pairing over these persons and contacts: files the pairs by
    // stored id and indexes what is left for the name walk.
    void begin(const QList<PersonPtr> &persons, const QList<ContactXMLItem *> &scope, const QString &meUniqueId,
               bool clearPair);
    // Walks what is left of the target contacts; false when it handed over
    // to the pairing step.
    bool walkByName();
    // Files every person nobody paired.
    void fileUnpairedPersons();
    // Files a pair made by hand (the pairing step).
    KTSyncItemPtr addManualPair(ContactXMLItem *contact, const PersonPtr &person);

    void addMatchedAddress(const QString &uniqueId) { m_matched.insert(uniqueId); }
    bool isMatched(const QString &uniqueId) const { return m_matched.contains(uniqueId); }
    PersonPtr personForUniqueId(const QString &uniqueId) const { return m_personById.value(uniqueId); }
    const QList<PersonPtr> &abPersons() const { return m_abPersons; }
    QList<PersonPtr> &abTargetPersons() { return m_abTargetPersons; }
    QList<ContactXMLItem *> &vrTargetPersons() { return m_vrTargetPersons; }

    // The time test of a record without partner: changed when its date (the
    // contact's last update, else the person's modification date) is more
    // than 20 s after the date; a missing date counts as the reference date.
    static bool isUpdateContactFrom(const ContactXMLItem *contact, const KTABPerson *person, const QDateTime &date);

private:
    struct NameKey {
        QString folded;
        int length = 0;
        bool operator==(const NameKey &) const = default;
    };
    friend size_t qHash(const NameKey &key, size_t seed) { return qHashMulti(seed, key.folded, key.length); }
    static NameKey nameKey(const QString &key);

    void buildNameIndexes();
    void fileUpdate(ContactXMLItem *contact, const PersonPtr &person, const QString &uniqueId);
    void prv_setSyncResultNotPair(ContactXMLItem *contact, const PersonPtr &person, const QString &uniqueId);

    KTSyncAddressBook &m_run;
    QSet<QString> m_matched;
    // Persons of an ambiguous name met without anyone to ask: never paired by name.
    QSet<QString> m_unpairable;
    QList<PersonPtr> m_abPersons;
    QHash<QString, PersonPtr> m_personById;
    QList<PersonPtr> m_abTargetPersons;
    QList<ContactXMLItem *> m_vrTargetPersons;
    // Name-walk indexes: free persons and target contacts by key.
    QHash<NameKey, QList<PersonPtr>> m_personsByName, m_personsByOrganization;
    QHash<NameKey, QList<ContactXMLItem *>> m_contactsByName, m_contactsByOrganization;
};
