// The sync run: its course, pairing, preparation, apply and end (see
// KTSyncAddressBook.h). The group mapping of created records is in
// KTSyncAddressBookGroups.cpp, what the run does with its items in
// KTSyncAddressBookItems.cpp.
#include "KTSyncAddressBook.h"

#include "KTSyncResultArchive.h"
#include "KTSyncUtil.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCommon/KTDateManager.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/Predicate.h"
#include "SyncResult.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

KTSyncAddressBook::StoreOpener &storeOpener()
{
    static KTSyncAddressBook::StoreOpener opener;
    return opener;
}

KTSyncAddressBookUI *&sharedUI()
{
    static KTSyncAddressBookUI *ui = nullptr;
    return ui;
}

// How long a run waits for the desktop's address-book service.
constexpr int StoreTimeoutSeconds = 20;

constexpr int KeyOptions = vp::Predicate::CaseInsensitive | vp::Predicate::DiacriticInsensitive;

} // namespace

KTSyncAddressBook::KTSyncAddressBook() : m_ui(sharedUI()) {}

KTSyncAddressBook::KTSyncAddressBook(KTCMAddressBook *doc, bool isSilentMode) : KTSyncAddressBook()
{
    m_doc = doc;
    m_curNumOfRecord = doc ? doc->contacts().size() : 0;
    m_isSilent = isSilentMode;
}

KTSyncAddressBook::~KTSyncAddressBook() = default;

void KTSyncAddressBook::setStoreOpener(StoreOpener opener)
{
    storeOpener() = std::move(opener);
}

std::shared_ptr<vp::contacts::ContactsStore> KTSyncAddressBook::openStore(vp::Error *error)
{
    if (storeOpener())
        return storeOpener()(error);
    return std::shared_ptr<vp::contacts::ContactsStore>(
        vp::contacts::openDesktopContactsStore(QString(), StoreTimeoutSeconds, error));
}

void KTSyncAddressBook::setDefaultUI(KTSyncAddressBookUI *ui)
{
    sharedUI() = ui;
}

KTSyncAddressBookUI *KTSyncAddressBook::defaultUI()
{
    return sharedUI();
}

void KTSyncAddressBook::initSyncLog(qint64 direction)
{
    if (!m_syncLog)
        m_syncLog = std::make_unique<KTSyncLog>();
    m_syncLog->initLog(direction);
}

QString KTSyncAddressBook::syncLogStr() const
{
    return m_syncLog ? m_syncLog->logFormat() : QString();
}

void KTSyncAddressBook::restart()
{
    m_syncState = Resumed;
    if (m_ui)
        m_ui->continuePreparation(*this);
}

KTABPersonPtr KTSyncAddressBook::personForUniqueId(const QString &uniqueId) const
{
    return m_personById.value(uniqueId);
}

KTSyncResultPtr KTSyncAddressBook::lastResultForUniqueId(const QString &uniqueId) const
{
    return uniqueId.isEmpty() ? KTSyncResultPtr() : m_lastResultById.value(uniqueId);
}

// ---- The run ---------------------------------------------------------------

qint64 KTSyncAddressBook::start(qint32 mode)
{
    m_syncState = FirstPreparation;
    if (!checkExchange() || !m_doc)
        return 0;
    vp::ManagedObjectContext *moc = m_doc->managedObjectContext();
    SyncResult::syncResultInContext(moc);
    if (mode == 1) {
        vp::Error error;
        if (!prepareSynchronizeAddressBook(false, {}, {}, &error)) {
            if (m_ui)
                m_ui->showError(error.localizedDescription(), QString());
            return 0;
        }
        // Only what was prepared is ever applied.
        if (!m_prepared)
            return 0;
        synchronizeAddressBook();
    } else {
        if (!m_ui)
            return 0;
        const int code = m_ui->runWizard(*this);
        if (code != 1 || !m_prepared)
            return 0;
        if (!checkExchange())
            return 0;
        m_ui->showProgressSheet(*this);
        const qint64 handled = synchronizeAddressBook();
        m_ui->stopProgressSheet(*this);
        if (handled <= 0)
            return 1;
    }
    finishRun();
    return 1;
}

void KTSyncAddressBook::finishRun()
{
    vp::ManagedObjectContext *moc = m_doc->managedObjectContext();
    moc->processPendingChanges();

    // The created contacts take the record numbers after the others, in reading order.
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(m_importedVarnoItems.begin(), m_importedVarnoItems.end(),
                     [&](ContactXMLItem *a, ContactXMLItem *b) {
                         const QString ra = a->compNamePronunciation();
                         const QString rb = b->compNamePronunciation();
                         if (!ra.isEmpty() && !rb.isEmpty())
                             return collator.compare(ra, rb) < 0;
                         return ra < rb;
                     });
    qint64 n = qint64(m_doc->contacts().size()) - m_importedVarnoItems.size();
    for (ContactXMLItem *c : std::as_const(m_importedVarnoItems))
        c->setRecordNumber(++n);

    storeResults();

    const QString log = syncLogStr();
    if (!log.isEmpty() && m_ui)
        m_ui->showLog(log);
}

bool KTSyncAddressBook::storeResults()
{
    const QDateTime now = vp::Clock::now();
    QList<KTSyncResultPtr> results;
    for (const QList<KTSyncItemPtr> *bucket :
         {&m_syncItemList.updateItems(), &m_syncItemList.addItems(), &m_syncItemList.withoutChangeItems()})
        for (const KTSyncItemPtr &item : *bucket)
            if (KTSyncResultPtr r = item->syncResult()) {
                r->setLastUpdate(now);
                results << r;
            }
    SyncResult *row = SyncResult::syncResultInContext(m_doc->managedObjectContext());
    vp::Error error;
    // A failed archive keeps the previous results, so that the next run can
    // still tell changes from deletions.
    if (!KTSyncResultArchive::storeResults(row, results, &error)) {
        KTLogError(QStringLiteral("Error Occurs During Archiving code=%1 description=%2 ")
                       .arg(error.code())
                       .arg(error.localizedDescription()));
        m_lastError = error;
        if (m_ui)
            m_ui->showError(vp::localizedString(QStringLiteral("sync error result not stored")),
                            error.localizedDescription());
        return false;
    }
    return true;
}

void KTSyncAddressBook::postProgress(float value)
{
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMSyncProgressShouldUpdateNotification), this,
        {{QStringLiteral("value"), QVariant::fromValue(value)}});
}

// ---- Preparation -------------------------------------------------------------

QList<ContactXMLItem *> KTSyncAddressBook::people(vp::ManagedObjectContext *context, const QList<GroupInfItem *> &groups)
{
    QList<ContactXMLItem *> out;
    if (!context)
        return out;
    QSet<qint64> ids;
    for (GroupInfItem *g : groups)
        if (g && (g->groupTypeIDValue() == GroupInfItem::Tag || g->groupTypeIDValue() == GroupInfItem::Folder))
            ids.insert(g->groupIDValue());
    for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName())) {
        auto *c = static_cast<ContactXMLItem *>(o);
        if (c->isDeleted())
            continue;
        if (!ids.isEmpty()) {
            const QList<GroupAndListItem *> memberships = c->groupAndListItems();
            if (std::none_of(memberships.begin(), memberships.end(),
                             [&](GroupAndListItem *m) { return ids.contains(m->groupIDValue()); }))
                continue;
        }
        out << c;
    }
    return out;
}

bool KTSyncAddressBook::loadLastResults()
{
    m_lastSyncResults.clear();
    m_lastResultById.clear();
    if (m_clearPair)
        return true;
    const SyncResult *row = SyncResult::syncResultInContext(m_doc->managedObjectContext());
    auto loaded = KTSyncResultArchive::loadResults(row);
    if (!loaded) {
        // An unreadable stored result leaves the run without last results.
        KTLogError(QStringLiteral("Error Occurs During Initializing Unarchiver code=%1 description=%2 ")
                       .arg(loaded.error().code())
                       .arg(loaded.error().localizedDescription()));
        return false;
    }
    m_lastSyncResults = *loaded;
    // The first result of an id counts.
    for (const KTSyncResultPtr &r : std::as_const(m_lastSyncResults))
        if (r && !r->abUniqueId().isEmpty() && !m_lastResultById.contains(r->abUniqueId()))
            m_lastResultById.insert(r->abUniqueId(), r);
    return true;
}

bool KTSyncAddressBook::prepareSynchronizeAddressBook(bool clearPair, const QList<vp::contacts::Group> &addressBookGroups,
                                                      const QList<GroupInfItem *> &varnoGroups,
                                                      bool isAllAddressBookSelected, bool isAllVarnoSelected,
                                                      vp::Error *error)
{
    if (!m_doc)
        return false;
    vp::ManagedObjectContext *moc = m_doc->managedObjectContext();
    const bool first = m_syncState == FirstPreparation || m_syncState == Made;
    if (first) {
        m_syncState = FirstPreparation;
        m_prepared = false;
        m_clearPair = clearPair;
        loadLastResults();
        const QList<ContactXMLItem *> scope = people(moc, isAllVarnoSelected ? QList<GroupInfItem *>() : varnoGroups);

        m_importedVarnoItems.clear();
        m_importedABPersons.clear();
        if (!m_addressbook) {
            vp::Error e;
            m_addressbook = openStore(&e);
            if (!m_addressbook) {
                m_lastError = e;
                if (error)
                    *error = e;
                return false;
            }
        }
        QStringList groupIds;
        if (!isAllAddressBookSelected)
            for (const vp::contacts::Group &g : addressBookGroups)
                groupIds << g.uniqueId;
        // A group choice that names no group takes no person.
        QList<KTABPersonPtr> persons;
        if (isAllAddressBookSelected || !groupIds.isEmpty()) {
            auto read = KTSyncUtil::getKTABPersonsArray(*m_addressbook, groupIds);
            if (!read) {
                m_lastError = read.error();
                if (error)
                    *error = read.error();
                return false;
            }
            persons = *read;
        }
        m_abPersons = persons;
        m_personById.clear();
        for (const KTABPersonPtr &p : std::as_const(m_abPersons))
            m_personById.insert(p->uniqueId(), p);
        m_addressBookGroups = addressBookGroups;
        m_varnoGroups = varnoGroups;

        m_matched.clear();
        m_unpairable.clear();
        m_syncItemList.removeAllItems();
        m_meUniqueId = m_addressbook->meUniqueId();
        if (!m_meUniqueId.isEmpty())
            m_matched.insert(m_meUniqueId);
        initSyncLog(0);
        for (ContactXMLItem *c : scope) {
            KTCMContactSearchKeys::clearExcludeSpaceNames(c);
            c->setUsedMatchSync(false);
        }

        // Pairs by the id the last run stored.
        if (!m_clearPair)
            for (ContactXMLItem *c : scope) {
                const QString id = c->abUniqueId();
                if (id.isEmpty())
                    continue;
                const KTABPersonPtr p = m_personById.value(id);
                if (!p || m_matched.contains(id))
                    continue;
                KTSyncItemPtr item = makeItem(c, p);
                if (KTSyncResultPtr last = lastResultForUniqueId(id))
                    item->setLastSyncResult(last);
                item->setSyncType(KTSyncItem::Update);
                m_syncItemList.addUpdateItem(item);
                c->setUsedMatchSync(true);
                m_matched.insert(id);
            }

        // What is left to pair by name.
        m_abTargetPersons.clear();
        for (const KTABPersonPtr &p : std::as_const(m_abPersons))
            if (!m_matched.contains(p->uniqueId()))
                m_abTargetPersons << p;
        m_vrTargetPersons.clear();
        for (ContactXMLItem *c : scope)
            if (!m_matched.contains(c->abUniqueId()))
                m_vrTargetPersons << c;
        buildNameIndexes();
    }

    if (!walkByName())
        return true; // handed over to the pairing step

    // Persons nobody paired.
    for (const KTABPersonPtr &p : std::as_const(m_abPersons))
        if (!m_matched.contains(p->uniqueId()))
            prv_setSyncResultNotPair(nullptr, p, p->uniqueId());
    ContactXMLItem::setEnableUpdateLastUpdate(true);
    prepareItems();
    m_prepared = true;
    return true;
}

namespace {

struct ContactKey {
    bool company = false;
    bool has = false;
    QString key;
};

ContactKey keyOf(const ContactXMLItem *c)
{
    if (!KTCMContactSearchKeys::compNameExcludeSpace(c).isEmpty())
        return {false, true, KTCMContactSearchKeys::compNameSearchString(c)};
    if (!KTCMContactSearchKeys::organizationNameExcludeSpace(c).isEmpty())
        return {true, true, KTCMContactSearchKeys::organizationNameSearchString(c)};
    return {};
}

} // namespace

void KTSyncAddressBook::buildNameIndexes()
{
    m_personsByName.clear();
    m_personsByOrganization.clear();
    m_contactsByName.clear();
    m_contactsByOrganization.clear();
    auto nameKey = [](const QString &key) { return NameKey{vp::foldForComparison(key, KeyOptions), int(key.size())}; };
    for (const KTABPersonPtr &p : std::as_const(m_abTargetPersons)) {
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

bool KTSyncAddressBook::walkByName()
{
    for (qsizetype i = m_vrTargetPersons.size() - 1; i >= 0; --i) {
        ContactXMLItem *c = m_vrTargetPersons.at(i);
        if (!c->isUsedMatchSync()) {
            const ContactKey key = keyOf(c);
            QList<KTABPersonPtr> candidates;
            QList<ContactXMLItem *> contacts;
            if (key.has) {
                const NameKey k{vp::foldForComparison(key.key, KeyOptions), int(key.key.size())};
                for (const KTABPersonPtr &p : (key.company ? m_personsByOrganization : m_personsByName).value(k))
                    if (!m_matched.contains(p->uniqueId()) && !m_unpairable.contains(p->uniqueId()))
                        candidates << p;
                if (!candidates.isEmpty())
                    for (ContactXMLItem *o : (key.company ? m_contactsByOrganization : m_contactsByName).value(k))
                        // Every contact that left the list was marked used.
                        if (!o->isUsedMatchSync())
                            contacts << o;
            }
            if (!candidates.isEmpty() && contacts.size() == 1 && candidates.size() == 1) {
                const KTABPersonPtr &p = candidates.first();
                KTSyncItemPtr item = makeItem(c, p);
                const QString id = c->abUniqueId().isEmpty() ? p->uniqueId() : c->abUniqueId();
                if (KTSyncResultPtr last = lastResultForUniqueId(id))
                    item->setLastSyncResult(last);
                item->setSyncType(KTSyncItem::Update);
                m_syncItemList.addUpdateItem(item);
                c->setUsedMatchSync(true);
                m_matched.insert(p->uniqueId());
            } else if (!candidates.isEmpty() && m_ui) {
                // The user chooses; the walk goes on after restart().
                resume();
                m_ui->showTargetSearch(*this, key.company, contacts, candidates);
                return false;
            } else {
                // No partner, or an ambiguous name with nobody to ask: the
                // records of that name are not paired by guess, so both
                // sides keep them (each is added to the other side).
                for (const KTABPersonPtr &p : std::as_const(candidates))
                    m_unpairable.insert(p->uniqueId());
                prv_setSyncResultNotPair(c, nullptr, c->abUniqueId());
                c->setUsedMatchSync(true);
            }
        }
        m_vrTargetPersons.removeAt(i);
    }
    return true;
}

void KTSyncAddressBook::prv_setSyncResultNotPair(ContactXMLItem *contact, const KTABPersonPtr &person,
                                                 const QString &uniqueId)
{
    KTSyncItemPtr item = makeItem(contact, person);
    // With pairing cleared the last results are ignored: nothing is removed.
    const KTSyncResultPtr last = lastResultForUniqueId(uniqueId);
    if (last) {
        item->setLastSyncResult(last);
        // An edit within the 20 s after the last run still shows in the
        // content the last run agreed on.
        if (isUpdateContactFrom(contact, person.get(), last->lastUpdate()) || item->isChangedSinceLastSyncResult()) {
            item->setSyncType(KTSyncItem::Add);
            m_syncItemList.addAddItem(item);
        } else {
            item->setSyncType(KTSyncItem::Remove);
            m_syncItemList.addRemoveItem(item);
        }
    } else {
        item->setSyncType(KTSyncItem::Add);
        m_syncItemList.addAddItem(item);
    }
}

bool KTSyncAddressBook::isUpdateContactFrom(const ContactXMLItem *contact, const KTABPerson *person,
                                            const QDateTime &date)
{
    const QDateTime reference = QDateTime::fromSecsSinceEpoch(978307200, Qt::UTC); // 2001-01-01
    QDateTime changed = contact ? contact->lastUpdate() : person ? person->modificationDate() : QDateTime();
    if (!changed.isValid())
        changed = reference;
    const QDateTime since = date.isValid() ? date : reference;
    return since.msecsTo(changed) > 20 * 1000;
}

void KTSyncAddressBook::prepareItems()
{
    const QList<KTSyncItemPtr> add = m_syncItemList.addItems();
    const QList<KTSyncItemPtr> remove = m_syncItemList.removeItems();
    const QList<KTSyncItemPtr> update = m_syncItemList.updateItems();
    const qsizetype total = add.size() + remove.size() + update.size();
    const float step = total > 0 ? 100.0f / float(total) : 0.0f;
    float progress = 0.0f;
    for (const QList<KTSyncItemPtr> *bucket : {&add, &remove, &update})
        for (const KTSyncItemPtr &item : *bucket) {
            item->buildSyncListForDataSource();
            progress += step;
            postProgress(progress);
            if (bucket == &update) {
                const KTSyncResultPtr r = item->syncResult();
                if (!r || !r->isUpdate()) {
                    item->setSyncType(KTSyncItem::WithoutChange);
                    m_syncItemList.addWithoutChangeItems(item);
                }
            }
        }
    for (const KTSyncItemPtr &item : m_syncItemList.withoutChangeItems())
        m_syncItemList.removeUpdateItem(item);
}

KTSyncItemPtr KTSyncAddressBook::addManualPair(ContactXMLItem *contact, const KTABPersonPtr &person)
{
    KTSyncItemPtr item = makeItem(contact, person);
    const QString id = contact && !contact->abUniqueId().isEmpty() ? contact->abUniqueId()
                       : person                                    ? person->uniqueId()
                                                                   : QString();
    if (contact && person) {
        if (KTSyncResultPtr last = lastResultForUniqueId(id))
            item->setLastSyncResult(last);
        item->setSyncType(KTSyncItem::Update);
        m_syncItemList.addUpdateItem(item);
    } else {
        item->setSyncType(KTSyncItem::Add);
        m_syncItemList.addAddItem(item);
    }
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

// ---- Apply -------------------------------------------------------------------

qint64 KTSyncAddressBook::synchronizeAddressBook()
{
    if (!m_prepared || !m_addressbook || !m_doc)
        return 0;
    const QList<KTSyncItemPtr> update = m_syncItemList.updateItems();
    const QList<KTSyncItemPtr> remove = m_syncItemList.removeItems();
    const QList<KTSyncItemPtr> add = m_syncItemList.addItems();
    const qsizetype total = update.size() + remove.size() + add.size();
    const qsizetype step = std::max<qsizetype>(1, total / 10);
    qsizetype handled = 0;
    auto counted = [&] {
        ++handled;
        if (handled % step == 0)
            postProgress(float(double(handled) / double(total) * 100.0));
    };
    vp::contacts::ContactsStore &store = *m_addressbook;
    for (const KTSyncItemPtr &item : update) {
        applyUpdate(item, store);
        counted();
    }
    for (const KTSyncItemPtr &item : remove) {
        applyRemove(item, store);
        counted();
    }
    QList<KTSyncItemPtr> createdPersons, createdContacts;
    for (const KTSyncItemPtr &item : add) {
        const bool hasContact = itemContact(item) != nullptr;
        const bool hasPerson = itemHasPerson(item);
        if (hasContact && !hasPerson) {
            if (applyAdd(item, store))
                createdPersons << item;
        } else if (!hasContact) {
            if (applyAdd(item, store))
                createdContacts << item;
        }
        counted();
    }
    for (const KTSyncItemPtr &item : m_syncItemList.withoutChangeItems())
        markUnchanged(item);

    if (m_syncLog)
        m_syncLog->logMaxLength(m_doc->managedObjectContext());

    const auto groupsOfPerson = addressBookPersonToGroupsDictFromGroups(m_addressBookGroups);
    applyVarnoFolders(createdContacts, m_varnoGroups, groupsOfPerson);
    applyVarnoTags(createdContacts, m_varnoGroups, groupsOfPerson);
    applyAddressBookGroups(createdPersons, m_addressBookGroups);
    store.save();
    // Under the Japanese calendar the birthdays of the new persons are written again in the Western year.
    if (KTCalendar::isCurrentCalendarJapanese())
        for (const KTSyncItemPtr &item : std::as_const(createdPersons))
            item->updateBirthDate(store);

    m_importedVarnoItems.clear();
    for (const KTSyncItemPtr &item : createdContacts)
        if (ContactXMLItem *c = itemContact(item))
            m_importedVarnoItems << c;
    m_importedABPersons.clear();
    for (const KTSyncItemPtr &item : createdPersons)
        if (auto p = itemPerson(item))
            m_importedABPersons << *p;
    return handled;
}
