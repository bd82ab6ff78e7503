/*
 * Pairs persons with contacts and files the outcomes as items in the run's update, add and remove
 * lists. begin() must come first: it pairs by stored id and indexes the rest by name. walkByName()
 * then works through the remaining contacts, and fileUnpairedPersons() files the persons still
 * free. m_matched holds the ids of persons that are taken, and the used mark on a contact does the
 * same for contacts. When the walk stops for a choice by the user, addManualPair() updates both,
 * so that the walk can be called again.
 */
#include "KTSyncPairing.h"
#include "KTSyncRunItems.h"

#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "ContactXMLItem.h"
#include "Platform/Store/Predicate.h"

namespace {

constexpr int KeyOptions = vp::Predicate::CaseInsensitive | vp::Predicate::DiacriticInsensitive;

// The company flag selects which pair of indexes to search; has is false for a contact with no
// name at all, which is then never looked up.
struct ContactKey {
    bool company = false;
    bool has = false;
    QString key;
};

// A personal name takes precedence: the organization is the key only when the personal name is
// empty, matching the rule by which the indexes are filled.
ContactKey keyOf(const ContactXMLItem *c)
{
    if (!KTCMContactSearchKeys::compNameExcludeSpace(c).isEmpty())
        return {false, true, KTCMContactSearchKeys::compNameSearchString(c)};
    if (!KTCMContactSearchKeys::organizationNameExcludeSpace(c).isEmpty())
        return {true, true, KTCMContactSearchKeys::organizationNameSearchString(c)};
    return {};
}

} // namespace

// The length of the unfolded key is part of the comparison, so two keys that fold to the same text
// but differ in length stay apart.
KTSyncPairing::NameKey KTSyncPairing::nameKey(const QString &key)
{
    return NameKey{vp::foldForComparison(key, KeyOptions), int(key.size())};
}

void KTSyncPairing::begin(const QList<PersonPtr> &persons, const QList<ContactXMLItem *> &scope,
                          const QString &meUniqueId, bool clearPair)
{
    m_abPersons = persons;
    m_personById.clear();
    for (const PersonPtr &p : std::as_const(m_abPersons))
        m_personById.insert(p->uniqueId(), p);
    m_matched.clear();
    m_unpairable.clear();
    // Marking this id as taken before any pairing keeps its person out of the id pairs, the name
    // walk and the unpaired filing.
    if (!meUniqueId.isEmpty())
        m_matched.insert(meUniqueId);

    // Pairs by the id the last run stored.
    if (!clearPair)
        for (ContactXMLItem *c : scope) {
            const QString id = c->abUniqueId();
            if (id.isEmpty())
                continue;
            const PersonPtr p = m_personById.value(id);
            // A stored id with no person behind it leaves the contact to the name walk. If several
            // contacts carry one id, the first in scope gets the person.
            if (!p || m_matched.contains(id))
                continue;
            fileUpdate(c, p, id);
        }

    // What is left to pair by name.
    m_abTargetPersons.clear();
    for (const PersonPtr &p : std::as_const(m_abPersons))
        if (!m_matched.contains(p->uniqueId()))
            m_abTargetPersons << p;
    m_vrTargetPersons.clear();
    for (ContactXMLItem *c : scope)
        if (!m_matched.contains(c->abUniqueId()))
            m_vrTargetPersons << c;
    buildNameIndexes();
}

// The id passed in serves only to find the last result; the person is marked as matched under its
// own id.
void KTSyncPairing::fileUpdate(ContactXMLItem *contact, const PersonPtr &person, const QString &uniqueId)
{
    KTSyncItemPtr item = KTSyncRunItems::makeItem(contact, person);
    if (KTSyncResultPtr last = m_run.lastResults().lastResultForUniqueId(uniqueId))
        item->setLastSyncResult(last);
    item->setSyncType(KTSyncItem::Update);
    m_run.syncItemList().addUpdateItem(item);
    contact->setUsedMatchSync(true);
    m_matched.insert(person->uniqueId());
}

// Built once per begin() and not updated as pairs are made, so the walk has to filter what it
// finds by m_matched, m_unpairable and the used marks.
void KTSyncPairing::buildNameIndexes()
{
    m_personsByName.clear();
    m_personsByOrganization.clear();
    m_contactsByName.clear();
    m_contactsByOrganization.clear();
    for (const PersonPtr &p : std::as_const(m_abTargetPersons)) {
        m_personsByName[nameKey(p->compNameSearchString())] << p;
        // An organization key matches only records without a personal name.
        if (p->compNameExcludeSpace().isEmpty() && !p->organizationNameSearchString().isNull())
            m_personsByOrganization[nameKey(p->organizationNameSearchString())] << p;
    }
    for (ContactXMLItem *c : std::as_const(m_vrTargetPersons)) {
        m_contactsByName[nameKey(KTCMContactSearchKeys::compNameSearchString(c))] << c;
        if (KTCMContactSearchKeys::compNameExcludeSpace(c).isEmpty() &&
            !KTCMContactSearchKeys::organizationNameSearchString(c).isNull())
            m_contactsByOrganization[nameKey(KTCMContactSearchKeys::organizationNameSearchString(c))] << c;
    }
}

bool KTSyncPairing::walkByName()
{
    // Going backwards lets removeAt(i) drop the current contact without shifting those still to be
    // visited.
    for (qsizetype i = m_vrTargetPersons.size() - 1; i >= 0; --i) {
        ContactXMLItem *c = m_vrTargetPersons.at(i);
        if (!c->isUsedMatchSync()) {
            const ContactKey key = keyOf(c);
            QList<PersonPtr> candidates;
            QList<ContactXMLItem *> contacts;
            if (key.has) {
                const NameKey k = nameKey(key.key);
                for (const PersonPtr &p : (key.company ? m_personsByOrganization : m_personsByName).value(k))
                    if (!m_matched.contains(p->uniqueId()) && !m_unpairable.contains(p->uniqueId()))
                        candidates << p;
                if (!candidates.isEmpty())
                    for (ContactXMLItem *o : (key.company ? m_contactsByOrganization : m_contactsByName).value(k))
                        // Every contact that left the list was marked used.
                        if (!o->isUsedMatchSync())
                            contacts << o;
            }
            // The list of contacts includes c itself, so a size of one means it has no free
            // namesake. Two contacts and one person of the same name are already ambiguous.
            if (!candidates.isEmpty() && contacts.size() == 1 && candidates.size() == 1) {
                const PersonPtr &p = candidates.first();
                // The contact's stored id is preferred for finding the last result, even if the
                // person now has another id.
                fileUpdate(c, p, c->abUniqueId().isEmpty() ? p->uniqueId() : c->abUniqueId());
            } else if (!candidates.isEmpty() && m_run.ui()) {
                // The user chooses; the walk goes on after restart().
                m_run.resume();
                m_run.ui()->showTargetSearch(m_run, key.company, contacts, candidates);
                // The contact has not been removed from the list, so the next walk meets it again
                // unless addManualPair() took it out.
                return false;
            } else {
                // No partner, or an ambiguous name with nobody to ask: the
                // records of that name are not paired by guess, so both
                // sides keep them (each is added to the other side).
                for (const PersonPtr &p : std::as_const(candidates))
                    m_unpairable.insert(p->uniqueId());
                prv_setSyncResultNotPair(c, nullptr, c->abUniqueId());
                c->setUsedMatchSync(true);
            }
        }
        m_vrTargetPersons.removeAt(i);
    }
    return true;
}

// Run this only after the walk has finished, or persons still waiting for a partner would be filed
// as alone. Those in m_unpairable are filed too, since only m_matched is asked.
void KTSyncPairing::fileUnpairedPersons()
{
    for (const PersonPtr &p : std::as_const(m_abPersons))
        if (!m_matched.contains(p->uniqueId()))
            prv_setSyncResultNotPair(nullptr, p, p->uniqueId());
}

// A record alone with no last result is new and gets added to the other side. With a last result
// its partner has gone since: a record changed after that run is added again, an unchanged one is
// removed.
void KTSyncPairing::prv_setSyncResultNotPair(ContactXMLItem *contact, const PersonPtr &person, const QString &uniqueId)
{
    KTSyncItemPtr item = KTSyncRunItems::makeItem(contact, person);
    KTSyncItemList &list = m_run.syncItemList();
    // With pairing cleared the last results are ignored: nothing is removed.
    const KTSyncResultPtr last = m_run.lastResults().lastResultForUniqueId(uniqueId);
    if (last) {
        item->setLastSyncResult(last);
        // An edit within the 20 s after the last run still shows in the
        // content the last run agreed on.
        if (isUpdateContactFrom(contact, person.get(), last->lastUpdate()) || item->isChangedSinceLastSyncResult()) {
            item->setSyncType(KTSyncItem::Add);
            list.addAddItem(item);
        } else {
            item->setSyncType(KTSyncItem::Remove);
            list.addRemoveItem(item);
        }
    } else {
        item->setSyncType(KTSyncItem::Add);
        list.addAddItem(item);
    }
}

bool KTSyncPairing::isUpdateContactFrom(const ContactXMLItem *contact, const KTABPerson *person, const QDateTime &date)
{
    const QDateTime reference = QDateTime::fromSecsSinceEpoch(978307200, Qt::UTC); // 2001-01-01
    // A contact's date decides whenever there is a contact; the person's date is not used in its
    // place when that one is invalid.
    QDateTime changed = contact ? contact->lastUpdate() : person ? person->modificationDate() : QDateTime();
    if (!changed.isValid())
        changed = reference;
    const QDateTime since = date.isValid() ? date : reference;
    // The limit itself does not count: after a run at 12:00:00.000, a change at 12:00:20.000 is
    // not newer, one at 12:00:20.001 is.
    return since.msecsTo(changed) > 20 * 1000;
}

KTSyncItemPtr KTSyncPairing::addManualPair(ContactXMLItem *contact, const PersonPtr &person)
{
    KTSyncItemPtr item = KTSyncRunItems::makeItem(contact, person);
    const QString id = contact && !contact->abUniqueId().isEmpty() ? contact->abUniqueId()
                       : person                                    ? person->uniqueId()
                                                                   : QString();
    KTSyncItemList &list = m_run.syncItemList();
    if (contact && person) {
        if (KTSyncResultPtr last = m_run.lastResults().lastResultForUniqueId(id))
            item->setLastSyncResult(last);
        item->setSyncType(KTSyncItem::Update);
        list.addUpdateItem(item);
    } else {
        // A record left alone by hand is always an addition; the last result is not consulted, so
        // this path files no removal.
        item->setSyncType(KTSyncItem::Add);
        list.addAddItem(item);
    }
    // Taking both records out of the target lists and marking them keeps a repeated walk from
    // pairing or filing them a second time.
    if (person) {
        addMatchedAddress(person->uniqueId());
        m_abTargetPersons.removeAll(person);
    }
    if (contact) {
        contact->setUsedMatchSync(true);
        m_vrTargetPersons.removeAll(contact);
    }
    return item;
}
