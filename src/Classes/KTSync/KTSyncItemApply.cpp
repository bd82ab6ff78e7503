// Applying a sync item: the apply sequence, creating and removing records,
// and the write-back of the person through the store (see KTSyncItem.h).
#include "KTSyncItem.h"
#include "KTSyncItemFieldWriters.h"
#include "KTSyncItemJointNameSync.h"
#include "KTSyncItemSlotSync.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Accessors/SyncMultiValueIds.h"
#include "Classes/Util/KTDateUtil.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Bundle.h"

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::addressIndex;
using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

// Decides whether a stored person needs writing again. A field missing from this comparison does
// not count as a change, so a new Person field that the writers set must be added here, or
// syncTargetItem() would skip the store for it.
bool samePerson(const Person &a, const Person &b)
{
    return a.uniqueId == b.uniqueId && a.firstName == b.firstName && a.lastName == b.lastName &&
           a.middleName == b.middleName && a.firstNamePhonetic == b.firstNamePhonetic &&
           a.lastNamePhonetic == b.lastNamePhonetic && a.middleNamePhonetic == b.middleNamePhonetic &&
           a.nickname == b.nickname && a.maidenName == b.maidenName && a.organization == b.organization &&
           a.department == b.department && a.jobTitle == b.jobTitle && a.note == b.note && a.birthday == b.birthday &&
           a.imageData == b.imageData && a.flags == b.flags && a.phones == b.phones && a.emails == b.emails &&
           a.urls == b.urls && a.relatedNames == b.relatedNames && a.instantMessages == b.instantMessages &&
           a.socialProfiles == b.socialProfiles && a.addresses == b.addresses;
}

} // namespace

// One pass of all field writers. m_applyToContact and m_applyToPerson select the side a pass
// touches, so a two-step apply runs this twice over the same decisions.
void KTSyncItem::syncTargetItemCore()
{
    m_fieldWriters->syncName();
    m_fieldWriters->syncAddress();
    m_fieldWriters->syncPersonalInfo();
    m_fieldWriters->syncCompanyInfo();
    m_slotSync->syncPhone();
    m_slotSync->syncEmail();
    m_slotSync->syncURL();
    m_slotSync->syncIM();
    m_slotSync->syncSocial();
    m_jointNameSync->syncJointName();
    // The sync pairs and the person's id are recorded only in a pass that writes the contact. In a
    // two-step apply that pass comes after the store call, so a failed write leaves no id behind.
    if (m_applyToContact) {
        m_fieldWriters->saveSyncPairs();
        if (m_person) {
            if (m_contact)
                m_contact->setAbUniqueId(m_person->uniqueId);
            m_syncResult->setAbUniqueId(m_person->uniqueId);
        }
    }
}

bool KTSyncItem::writePerson(ContactsStore &store, bool add, vp::Error *error)
{
    // Having no person counts as success, since there is nothing to store.
    if (!m_person)
        return true;
    const bool ok = add ? store.addPerson(*m_person, error) : store.changePerson(*m_person, error);
    return ok;
}

namespace {

// Runs the writers on the person's copy only, stores it, and writes the own
// contact only when the store took the person.
template <typename Core>
bool applyInTwoSteps(bool &toContact, bool &toPerson, Core core, const std::function<bool()> &store)
{
    // Both parameters refer to the item's own members, which is how the writers called inside
    // core() see the switch. After a successful store the second pass has only the contact side
    // left to write.
    toContact = false;
    toPerson = true;
    core();
    const bool ok = store();
    toContact = ok;
    toPerson = false;
    if (ok)
        core();
    // Back to the resting state, in which both sides are written, whether or not the store
    // succeeded.
    toContact = true;
    toPerson = true;
    return ok;
}

} // namespace

bool KTSyncItem::syncTargetItem(ContactsStore &store, vp::Error *error)
{
    if (!m_person)
        return true;
    buildWhenNeverBuilt();
    // Taken before the writers run. It serves to detect a change and to put the person's copy back
    // when the store fails.
    const Person before = *m_person;
    return applyInTwoSteps(
        m_applyToContact, m_applyToPerson, [this] { syncTargetItemCore(); },
        [&] {
            // An unchanged person is not stored, yet true is returned so that the contact pass
            // still runs.
            if (samePerson(*m_person, before))
                return true;
            if (writePerson(store, false, error))
                return true;
            *m_person = before;
            return false;
        });
}

// Unlike syncTargetItem(), it stores without comparing first: the person is being added, so even
// one the writers left as it was has to reach the store.
bool KTSyncItem::syncToAddressBookItem(ContactsStore &store, vp::Error *error)
{
    if (!m_person)
        return true;
    buildWhenNeverBuilt();
    const Person before = *m_person;
    return applyInTwoSteps(
        m_applyToContact, m_applyToPerson, [this] { syncTargetItemCore(); },
        [&] {
            if (writePerson(store, true, error))
                return true;
            *m_person = before;
            return false;
        });
}

void KTSyncItem::syncToVarnoItem()
{
    buildWhenNeverBuilt();
    // One pass over both sides is enough here, because no store call stands between them;
    // addTargetItem() stores the person afterwards if it changed.
    m_applyToContact = true;
    m_applyToPerson = true;
    syncTargetItemCore();
}

bool KTSyncItem::addTargetItem(ContactsStore &store, KTSyncItemDocument &document, vp::Error *error)
{
    // Builds while the second side is still missing, so the decisions rest on the one existing
    // record. The sync methods called below find the item built and keep those decisions.
    buildWhenNeverBuilt();
    if (!m_contact && m_person) {
        const Person before = *m_person;
        ContactXMLItem *contact = document.newRecord();
        if (!contact) {
            if (error)
                *error = vp::Error(QString::fromLatin1(ContactsErrorDomain), ContactsWriteFailed,
                                   vp::localizedString(QStringLiteral("sync could not make the new contact")));
            return false;
        }
        // The contact has to be in place in both the item and its result before the writers run.
        m_contact = contact;
        m_syncResult->setContactXMLItem(contact);
        syncToVarnoItem();
        m_fieldWriters->syncFromABDefaultPrintTargetLocation();
        // The merge may have given the person entries of its own (labels,
        // related names); store it only when something changed.
        if (!samePerson(*m_person, before) && !writePerson(store, false, error)) {
            *m_person = before;
            return false;
        }
        return true;
    }
    if (m_contact && !m_person) {
        // Starts from an empty person, which the writers fill from the contact before it is added.
        m_person = Person();
        m_syncResult->setAbPerson(m_person);
        if (!syncToAddressBookItem(store, error)) {
            // Makes the item one-sided again, so it does not pass for a pair after the failed add.
            m_person.reset();
            return false;
        }
        // Set again because the result was first given the empty person; now it gets the one that
        // was written and stored.
        m_syncResult->setAbPerson(m_person);
        return true;
    }
    return true;
}

// Acts only on a one-sided item, and only the person's removal can report a failure. An item with
// both sides or none is left alone and returns true.
bool KTSyncItem::removeTargetItem(ContactsStore &store, KTSyncItemDocument &document, vp::Error *error)
{
    if (!m_contact && m_person)
        return store.removePerson(m_person->uniqueId, error);
    if (m_contact && !m_person)
        document.removeContact(m_contact);
    return true;
}

bool KTSyncItem::updateBirthDate(ContactsStore &store, vp::Error *error)
{
    // Only flag 0, where the own value wins, writes the person; 1 and 2 leave the birthday alone,
    // as does a result without a valid date.
    if (m_syncMasters.flag(KTSyncMasters::DateOfBirth) != 0 || !m_syncResult->dateOfBirth().isValid() || !m_person)
        return true;
    // Works on the person as the store has it now, not on the item's copy, so changing the
    // birthday does not write back other, older values. A person no longer in the store counts as
    // done.
    std::optional<Person> stored = store.personForUniqueId(m_person->uniqueId);
    if (!stored)
        return true;
    const QDate day = KTDateUtil::dayOf(m_syncResult->dateOfBirth());
    if (stored->birthday == day)
        return true;
    stored->birthday = day;
    return store.changePerson(*stored, error);
}
