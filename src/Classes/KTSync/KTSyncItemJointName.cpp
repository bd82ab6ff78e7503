// The joint-name merge of a sync item: the contact's twenty joint names and
// the person's related names are merged by name (see KTSyncItem.h).
#include "KTSyncItem.h"
#include "KTSyncItemDecisions.h"
#include "KTSyncItemJointNameSync.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Accessors/JointNameItem.h"
#include "Accessors/SyncMultiValueIds.h"
#include "Platform/Contacts/ContactsLabels.h"

#include <QHash>

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::t;

// Merges two lists of names by folded name and, in a later step, writes the merge to both records.
// Preparing reads the contact's slots, the person's related names and the last result, and leaves
// a slot dictionary, a merged list and index pairs without touching either record. syncJointName
// then copies the dictionary and the list to the sides that are to be written. Saving the pairs
// comes last, because it looks up identifiers by the positions the merge recorded. The next run
// uses those pairs and the stored names to tell a deleted name from a new one.
constexpr int JointNameSlots = 20;
// Formats that take a slot number from 1 to 20. The merge carries these five attributes together,
// so a name that moves to another slot keeps its reading, honorific, print mark and birthday.
const char *const JointNameKeys[] = {"name%1", "namePronunciation%1", "honorificName%1", "isToPrint%1",
                                     "dateOfBirth%1"};

// Names match by their folded form.
QString nameKey(const QString &name)
{
    return KTSyncItemSupport::foldedKey(name);
}

// The attribute name of a joint-name slot (1 to 20), from a table made once.
const QString &slotKey(const char *format, int slot)
{
    // The table lives until the program ends, so the reference returned below stays valid. The
    // format must be one of JointNameKeys, since the lookup has no fallback.
    static const QHash<QByteArray, QStringList> table = [] {
        QHash<QByteArray, QStringList> t;
        for (const char *f : JointNameKeys) {
            QStringList keys;
            for (int k = 1; k <= JointNameSlots; ++k)
                keys << QString::fromLatin1(f).arg(k);
            t.insert(QByteArray(f), keys);
        }
        return t;
    }();
    // fromRawData wraps the format without copying it, which is enough for a lookup. Slot 1 is at
    // index 0.
    return table.find(QByteArray::fromRawData(format, qstrlen(format))).value().at(slot - 1);
}

} // namespace

// Clears the index pairs of an earlier preparation, so that preparing twice doesn't double them.
// Without a person the merge runs against an empty list.
void KTSyncItemJointNameSync::prepareSyncJointName()
{
    m_item.m_syncResult->setDictionary(QStringLiteral("jointNameItem"), QVariantMap());
    m_jointNameSyncInfo.clear();
    const MultiValue values = m_item.m_person ? m_item.m_person->relatedNames : MultiValue();
    m_item.m_syncResult->setMultiValue(QStringLiteral("jointNameItemAddressBook"), MultiValue());
    // The merge reads this flag, so it has to be set before the call below.
    m_item.m_syncMasters.setFlag(KTSyncMasters::JointName, m_item.m_decisions->prv_synMasterFlagFromUpdateDate());
    prepareSyncJointNameUsingLastResultWithAddressBookValue(values);
}

// Works in two passes: the first keeps, drops or queues the own names, the second pairs, drops or
// places the person's entries. Example with no last result and flag 2, own A, B against related B,
// C: A is queued as index 0 and B kept as index 1; then B pairs as (0, 1), C takes own index 2 as
// (1, 2), and A is appended to the list as (2, 0).
void KTSyncItemJointNameSync::prepareSyncJointNameUsingLastResultWithAddressBookValue(const MultiValue &values)
{
    KTSyncResult &r = *m_item.m_syncResult;
    const qint32 flag = m_item.m_syncMasters.flag(KTSyncMasters::JointName);
    const bool deletable = m_item.itemsDeletable();

    // Names the slots held after the last run. When deletions apply, a name in this set that one
    // side lacks now was deleted there; a name outside it is new.
    QSet<QString> lastNames;
    QSet<QString> lastOverflow;
    // The last run's pairs in both directions: the first pass asks by own id, the second by the
    // entry's identifier.
    QHash<qint64, QString> ownToContacts;
    QHash<QString, qint64> contactsToOwn;
    if (m_item.m_lastSyncResult) {
        const QVariantMap last = m_item.m_lastSyncResult->dictionary(QStringLiteral("jointNameItem"));
        for (int k = 1; k <= JointNameSlots; ++k) {
            const QString name = last.value(slotKey("name%1", k)).toString();
            if (!name.isEmpty())
                lastNames.insert(nameKey(name));
        }
        lastOverflow = m_item.m_lastSyncResult->overflow(QStringLiteral("overflowedJointNameAddressBook"));
        for (const KTSyncItemPair &p : m_item.m_lastSyncResult->pairs(QStringLiteral("jointNamePair")).value_or(QList<KTSyncItemPair>())) {
            ownToContacts.insert(p.varnoID(), p.addressbookID());
            contactsToOwn.insert(p.addressbookID(), p.varnoID());
        }
    }
    // Positions of each folded name, used up one at a time, so that two equal own names need two
    // equal entries for both to match.
    QHash<QString, QList<int>> contactsIndexes;
    for (int i = 0; i < values.count(); ++i) {
        const QString v = values.at(i).value.toString();
        if (!v.isEmpty())
            contactsIndexes[nameKey(v)].append(i);
    }

    JointNameItem *joint = m_item.m_contact ? m_item.m_contact->jointNameItems() : nullptr;
    SyncMultiValueIds *ids = m_item.m_contact ? SyncMultiValueIds::existingForContact(m_item.m_contact) : nullptr;
    QVariantMap slotValues;
    QHash<QString, QList<int>> ownIndexes;
    struct Pending {
        QString value;
        int ownIndex;
    };
    QList<Pending> pending;
    // Number of own names kept so far, and so the zero-based index of the next one.
    int k = 0;

    if (joint) {
        for (int n = 1; n <= JointNameSlots; ++n) {
            const QString name = joint->valueForKey(slotKey("name%1", n)).toString();
            if (name.isEmpty())
                continue;
            const QString key = nameKey(name);
            bool keep = true;
            bool addToContacts = false;
            auto it = contactsIndexes.find(key);
            if (it != contactsIndexes.end()) {
                std::optional<qint64> id = ids ? ids->multiValueIdForTarget(0, joint, n - 1) : std::nullopt;
                // The name matches, but the entry this slot was paired with is gone, so the own
                // name is dropped. The match isn't used up and stays free for a later slot with
                // the same name.
                if (id && ownToContacts.contains(*id) && values.indexForIdentifier(ownToContacts.value(*id)) < 0) {
                    keep = false;
                } else {
                    it->removeFirst();
                    if (it->isEmpty())
                        contactsIndexes.erase(it);
                }
            } else if (!deletable) {
                addToContacts = true;
            } else if (!m_item.m_isMergeContacts && lastNames.contains(key)) {
                // The slots held the name after the last run and the person lacks it now, so the
                // deletion is carried over to the contact.
                keep = false;
            } else if (m_item.m_isMergeContacts || flag != 1) {
                // A name unknown to the last run goes to the person unless Contacts wins (flag 1);
                // when contacts are merged it goes there whatever the flag.
                addToContacts = true;
            } else {
                keep = false;
            }
            if (!keep) {
                r.changes().removeList().append({t("連名"), name, QStringLiteral("vrn")});
                continue;
            }
            if (addToContacts) {
                r.changes().addList().append({t("関係と名前"), name, QStringLiteral("ab")});
                pending.append({name, k});
            }
            ownIndexes[key].append(k);
            for (const char *format : JointNameKeys) {
                const QVariant v = joint->valueForKey(slotKey(format, n));
                // A missing value stays out of the dictionary, which makes syncJointName clear
                // whatever the target slot held. As k counts kept names, gaps close: with slots 1
                // and 3 filled, the values of slot 3 go to slot 2.
                if (v.isValid() && !v.isNull())
                    slotValues.insert(slotKey(format, k + 1), v);
            }
            ++k;
        }
    }

    MultiValue merged;
    // Position in the merged list. It moves on only for entries that stay, so recorded pairs point
    // at final positions.
    int m = 0;
    const QList<qint64> ownIds = (ids && joint) ? ids->multiValueIdsForTarget(0, joint) : QList<qint64>();
    for (int n = 0; n < values.count(); ++n) {
        const MultiValueEntry &entry = values.at(n);
        const QString w = entry.value.toString();
        const QString key = nameKey(w);
        bool leftOut = false;
        auto it = ownIndexes.find(key);
        if (it != ownIndexes.end()) {
            const int h = it->first();
            if (ids && contactsToOwn.contains(entry.identifier) &&
                !ownIds.contains(contactsToOwn.value(entry.identifier))) {
                // The entry was paired with an own slot whose id no longer exists, so it leaves
                // the person even though its name matches another slot.
                r.changes().removeList().append({t("関係と名前"), w, QStringLiteral("ab")});
                leftOut = true;
            } else {
                m_jointNameSyncInfo.append(KTSyncElement::syncElementWithAddressBookIndexVarnoIndex(m, h));
                it->removeFirst();
                if (it->isEmpty())
                    ownIndexes.erase(it);
            }
        } else if (deletable && !lastOverflow.contains(key) && !m_item.m_isMergeContacts &&
                   (lastNames.contains(key) || flag == 0)) {
            // Names that overflowed last time are exempt, as they had no slot to be deleted from.
            r.changes().removeList().append({t("関係と名前"), w, QStringLiteral("ab")});
            leftOut = true;
        } else if (k >= JointNameSlots) {
            // With 20 names kept, the entry stays in the person's list and its key is remembered,
            // so that the next run doesn't take its absence from the slots for a deletion.
            QSet<QString> overflow = r.overflow(QStringLiteral("overflowedJointNameAddressBook"));
            overflow.insert(key);
            r.setOverflow(QStringLiteral("overflowedJointNameAddressBook"), overflow);
        } else if (!w.isEmpty()) {
            r.changes().addList().append({t("連名"), w, QStringLiteral("vrn")});
            slotValues.insert(slotKey("name%1", k + 1), w);
            slotValues.insert(slotKey("isToPrint%1", k + 1), false);
            m_jointNameSyncInfo.append(KTSyncElement::syncElementWithAddressBookIndexVarnoIndex(m, k));
            ++k;
        }
        if (!leftOut) {
            merged.add(entry.value, entry.label, entry.identifier);
            ++m;
        }
    }
    // Own names new to the person; the store gives them their identifiers.
    for (int i = 0; i < pending.size(); ++i) {
        merged.add(pending.at(i).value, QString::fromLatin1(OtherLabel));
        // m is now the number of entries that stayed, so the i-th appended name lies at m + i.
        m_jointNameSyncInfo.append(KTSyncElement::syncElementWithAddressBookIndexVarnoIndex(m + i, pending.at(i).ownIndex));
    }
    // Blanks for the unused slots clear names left behind when gaps close. The birthday is removed
    // instead, so it reads as no value.
    for (int slot = k + 1; slot <= JointNameSlots; ++slot) {
        slotValues.insert(slotKey("name%1", slot), QStringLiteral(""));
        slotValues.insert(slotKey("namePronunciation%1", slot), QStringLiteral(""));
        slotValues.insert(slotKey("honorificName%1", slot), QStringLiteral(""));
        slotValues.insert(slotKey("isToPrint%1", slot), false);
        slotValues.remove(slotKey("dateOfBirth%1", slot));
    }
    r.setDictionary(QStringLiteral("jointNameItem"), slotValues);
    r.setMultiValue(QStringLiteral("jointNameItemAddressBook"), merged);
}

// Writes what prepareSyncJointName stored, so that must have run first; with no stored list the
// person's related names would become empty.
void KTSyncItemJointNameSync::syncJointName()
{
    const KTSyncResult &r = *m_item.m_syncResult;
    if (m_item.m_applyToContact && m_item.m_contact) {
        if (JointNameItem *joint = m_item.m_contact->jointNameItems()) {
            const QVariantMap slotValues = r.dictionary(QStringLiteral("jointNameItem"));
            for (int k = 1; k <= JointNameSlots; ++k)
                for (const char *format : JointNameKeys) {
                    const QString key = slotKey(format, k);
                    const QVariant want = slotValues.value(key);
                    const QVariant have = joint->valueForKey(key);
                    // An empty text and no value are the same to the card.
                    const bool bothEmptyTexts = want.typeId() != QMetaType::Bool && have.typeId() != QMetaType::Bool &&
                                                want.toString().isEmpty() && have.toString().isEmpty();
                    // Booleans don't count as empty texts, so a print mark of false still replaces
                    // a missing one.
                    if (have != want && !bothEmptyTexts)
                        joint->setValueForKey(want, key);
                }
        }
    }
    if (m_item.m_applyToPerson && m_item.m_person)
        m_item.m_person->relatedNames = r.multiValue(QStringLiteral("jointNameItemAddressBook")).value_or(MultiValue());
}

// Turns the recorded positions into identifier pairs for the next run. It must run after
// syncJointName, while the person's list still has the merged order, and after newly added names
// have got their identifiers.
void KTSyncItemJointNameSync::saveJointNameSyncPairsWithIdStore(SyncMultiValueIds *ids)
{
    if (!ids || !m_item.m_contact || !m_item.m_contact->jointNameItems())
        return;
    const QList<qint64> own = ids->multiValueIdsForTarget(0, m_item.m_contact->jointNameItems());
    const MultiValue related = m_item.m_person ? m_item.m_person->relatedNames : MultiValue();
    QList<KTSyncItemPair> pairs;
    for (const KTSyncElement &e : m_jointNameSyncInfo) {
        // An index outside either list gives no pair, which keeps at() within range.
        if (e.varnoIndex < 0 || e.varnoIndex >= own.size() || e.addressBookIndex < 0 ||
            e.addressBookIndex >= related.count())
            continue;
        pairs.append(KTSyncItemPair::pairWithVarnoIDAddressbookID(own.at(int(e.varnoIndex)),
                                                                  related.at(int(e.addressBookIndex)).identifier));
    }
    m_item.m_syncResult->setPairs(QStringLiteral("jointNamePair"), pairs);
}
