// The sync run: its course, preparation, apply and end (see
// KTSyncAddressBook.h). The pairing, what the run does with its items and
// the group mapping of created records are the run's parts.
#include "KTSyncAddressBook.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTSyncGroupMapping.h"
#include "KTSyncPairing.h"
#include "KTSyncRunItems.h"
#include "KTSyncUtil.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCommon/KTDateManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/Predicate.h"
#include "SyncResult.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

// The three parts work on this run through the reference they get here. m_ui may be null, so each
// use in the run is preceded by a test.
KTSyncAddressBook::KTSyncAddressBook()
    : m_pairing(std::make_unique<KTSyncPairing>(*this)), m_items(std::make_unique<KTSyncRunItems>(*this)),
      m_groupMapping(std::make_unique<KTSyncGroupMapping>(*this)), m_ui(KTSyncRunEnvironment::defaultUI())
{
}

// Delegates first, so the parts exist whichever constructor is used. A null document is accepted:
// the count is then 0 and start() returns 0.
KTSyncAddressBook::KTSyncAddressBook(KTCMAddressBook *doc, bool isSilentMode) : KTSyncAddressBook()
{
    m_doc = doc;
    m_curNumOfRecord = doc ? doc->contacts().size() : 0;
    m_isSilent = isSilentMode;
}

KTSyncAddressBook::~KTSyncAddressBook() = default;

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
    // Resumed makes the next prepareSynchronizeAddressBook skip its first block, so the persons
    // read and the pairs made so far are kept and the walk by name goes on.
    m_syncState = Resumed;
    if (m_ui)
        m_ui->continuePreparation(*this);
}

KTABPersonPtr KTSyncAddressBook::personForUniqueId(const QString &uniqueId) const
{
    return m_pairing->personForUniqueId(uniqueId);
}

KTSyncItemPtr KTSyncAddressBook::addManualPair(ContactXMLItem *contact, const KTABPersonPtr &person)
{
    return m_pairing->addManualPair(contact, person);
}

// ---- The run ---------------------------------------------------------------

qint64 KTSyncAddressBook::start(qint32 mode)
{
    // Set before anything else so that the preparation starts afresh and not from the state of an
    // earlier run. The result is 0 when the run could not start or was cancelled and 1 when it ran
    // to an end.
    m_syncState = FirstPreparation;
    if (!checkExchange() || !m_doc)
        return 0;
    // The book's sync record is made when a run stores its results, not
    // when the wizard opens: opening and cancelling change nothing.
    if (mode == 1) {
        vp::Error error;
        if (!prepareSynchronizeAddressBook(false, {}, {}, &error)) {
            if (m_ui)
                m_ui->showError(vp::presentableDescription(error), QString());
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
        // Asked again because the answer may have changed while the wizard was open.
        if (!checkExchange())
            return 0;
        m_ui->showProgressSheet(*this);
        // When nothing was handled the run ends here with 1, without finishRun: no numbering, no
        // stored results, no log. Mode 1 has no such exit.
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
    // The stable sort leaves contacts with equal readings in the order in which they were created.
    std::stable_sort(m_importedVarnoItems.begin(), m_importedVarnoItems.end(),
                     [&](ContactXMLItem *a, ContactXMLItem *b) {
                         const QString ra = a->names().compNamePronunciation();
                         const QString rb = b->names().compNamePronunciation();
                         // The collator compares only two real readings, with numbers by value, so
                         // "2" comes before "10". If either is empty the plain comparison puts the
                         // empty one first.
                         if (!ra.isEmpty() && !rb.isEmpty())
                             return collator.compare(ra, rb) < 0;
                         return ra < rb;
                     });
    // Starts from the count without the new contacts: with 103 in the book, 3 of them new, n is
    // 100 and the new ones get 101, 102 and 103.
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
    SyncResult *row = SyncResult::syncResultInContext(m_doc->managedObjectContext());
    vp::Error error;
    // A failed archive keeps the previous results, so that the next run can
    // still tell changes from deletions.
    if (!KTSyncLastResults::storeResults(row, m_syncItemList, &error)) {
        m_lastError = error;
        if (m_ui)
            m_ui->showError(vp::localizedString(QStringLiteral("sync error result not stored")),
                            vp::presentableDescription(error));
        return false;
    }
    return true;
}

// The value is a percentage from 0 to 100, not a fraction; both the preparation and the apply step
// post it that way.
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
    // Only tags and folders limit the choice. If ids stays empty, every contact that is not
    // deleted is taken; otherwise one matching membership is enough, and a contact in several
    // chosen groups is still added once.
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

bool KTSyncAddressBook::prepareSynchronizeAddressBook(bool clearPair, const QList<vp::contacts::Group> &addressBookGroups,
                                                      const QList<GroupInfItem *> &varnoGroups,
                                                      bool isAllAddressBookSelected, bool isAllVarnoSelected,
                                                      vp::Error *error)
{
    if (!m_doc)
        return false;
    vp::ManagedObjectContext *moc = m_doc->managedObjectContext();
    // The method is entered again after a pause for manual pairing. Only a first pass may read the
    // persons and empty the lists; doing so on a resumed pass would throw away the pairs already
    // made.
    const bool first = m_syncState == FirstPreparation || m_syncState == Made;
    if (first) {
        m_syncState = FirstPreparation;
        m_prepared = false;
        m_lastResults.clear();
        // With clearPair the former results stay empty, so the run starts without knowledge of
        // earlier pairs.
        if (!clearPair)
            m_lastResults.load(SyncResult::existingSyncResultInContext(moc));
        const QList<ContactXMLItem *> scope = people(moc, isAllVarnoSelected ? QList<GroupInfItem *>() : varnoGroups);

        m_importedVarnoItems.clear();
        m_importedABPersons.clear();
        // Opened once and then kept, so a repeated preparation and the later apply step work on
        // the same store.
        if (!m_addressbook) {
            vp::Error e;
            m_addressbook = KTSyncRunEnvironment::openStore(&e);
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
        m_groupMapping->setGroups(addressBookGroups, varnoGroups);

        m_syncItemList.removeAllItems();
        initSyncLog(0);
        // Marks left on the contacts by an earlier run must be gone before the pairing begins, and
        // so must the old items in m_syncItemList.
        for (ContactXMLItem *c : scope) {
            KTCMContactSearchKeys::clearExcludeSpaceNames(c);
            c->setUsedMatchSync(false);
        }
        m_pairing->begin(persons, scope, m_addressbook->meUniqueId(), clearPair);
    }

    // This way out returns true while m_prepared is still false, so a caller must test m_prepared
    // as well as the result before applying anything.
    if (!m_pairing->walkByName())
        return true; // handed over to the pairing step

    // Which persons have no partner is certain only once the walk has finished, so this cannot
    // come earlier.
    m_pairing->fileUnpairedPersons();
    ContactXMLItem::setEnableUpdateLastUpdate(true);
    prepareItems();
    m_prepared = true;
    return true;
}

void KTSyncAddressBook::prepareItems()
{
    const QList<KTSyncItemPtr> add = m_syncItemList.addItems();
    const QList<KTSyncItemPtr> remove = m_syncItemList.removeItems();
    const QList<KTSyncItemPtr> update = m_syncItemList.updateItems();
    const qsizetype total = add.size() + remove.size() + update.size();
    // Each item adds an equal share: 8 items move the progress by 12.5 each. With no items the
    // step is 0, which avoids a division by zero.
    const float step = total > 0 ? 100.0f / float(total) : 0.0f;
    float progress = 0.0f;
    for (const QList<KTSyncItemPtr> *bucket : {&add, &remove, &update})
        for (const KTSyncItemPtr &item : *bucket) {
            item->buildSyncListForDataSource();
            progress += step;
            postProgress(progress);
            if (bucket == &update) {
                const KTSyncResultPtr r = item->syncResult();
                // An update item counts as one only if its comparison found something to update.
                // With 5 such items, 2 of them without changes, 3 are left in the update list
                // after the loop below.
                if (!r || !r->changes().isUpdate()) {
                    item->setSyncType(KTSyncItem::WithoutChange);
                    m_syncItemList.addWithoutChangeItems(item);
                }
            }
        }
    // Removal waits until the loops are over; an item is in both lists until then.
    for (const KTSyncItemPtr &item : m_syncItemList.withoutChangeItems())
        m_syncItemList.removeUpdateItem(item);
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
    // Posts about ten times in a run. 45 items give a step of 4 and 11 posts, the last at item 44;
    // fewer than 10 items would give 0, hence the lower bound of 1 for the modulo.
    const qsizetype step = std::max<qsizetype>(1, total / 10);
    qsizetype handled = 0;
    auto counted = [&] {
        ++handled;
        if (handled % step == 0)
            postProgress(float(double(handled) / double(total) * 100.0));
    };
    vp::contacts::ContactsStore &store = *m_addressbook;
    for (const KTSyncItemPtr &item : update) {
        m_items->applyUpdate(item, store);
        counted();
    }
    for (const KTSyncItemPtr &item : remove) {
        m_items->applyRemove(item, store);
        counted();
    }
    QList<KTSyncItemPtr> createdPersons, createdContacts;
    for (const KTSyncItemPtr &item : add) {
        // The side that is missing decides what gets created: a contact alone gets a person, an
        // item without a contact gets a contact. An item that already has both is only counted.
        const bool hasContact = KTSyncRunItems::itemContact(item) != nullptr;
        const bool hasPerson = KTSyncRunItems::itemHasPerson(item);
        if (hasContact && !hasPerson) {
            if (m_items->applyAdd(item, store))
                createdPersons << item;
        } else if (!hasContact) {
            if (m_items->applyAdd(item, store))
                createdContacts << item;
        }
        counted();
    }
    // These are marked but not counted, so a run with nothing but unchanged items returns 0.
    for (const KTSyncItemPtr &item : m_syncItemList.withoutChangeItems())
        KTSyncRunItems::markUnchanged(item);

    if (m_syncLog)
        m_syncLog->logMaxLength(m_doc->managedObjectContext());

    // Needs the records made above, so it follows the loop, and it precedes save() so that what it
    // changes in the store is saved along with them.
    m_groupMapping->applyToCreated(createdContacts, createdPersons);
    store.save();
    // Under the Japanese calendar the birthdays of the new persons are written again in the Western year.
    if (KTCalendar::isCurrentCalendarJapanese())
        for (const KTSyncItemPtr &item : std::as_const(createdPersons))
            item->updateBirthDate(store);

    // finishRun numbers exactly the contacts in this list, so it is rebuilt from this run's
    // successful additions before returning.
    m_importedVarnoItems.clear();
    for (const KTSyncItemPtr &item : createdContacts)
        if (ContactXMLItem *c = KTSyncRunItems::itemContact(item))
            m_importedVarnoItems << c;
    m_importedABPersons.clear();
    for (const KTSyncItemPtr &item : createdPersons)
        if (auto p = KTSyncRunItems::itemPerson(item))
            m_importedABPersons << *p;
    return handled;
}
