// Copy, paste, delete and add of contacts, and their numbers.
#include "KTCMContactListOperationHelper.h"

#include "KTCMContactListHost.h"
#include "KTCMSectioningUtil.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "KTCMFetch.h"
#include "KTCMModelSupport.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "KTCMContactSection.h"

#include <QUrl>

#include <algorithm>

namespace {

// Every failure raised in this helper gets the same domain and code 3, so only the message tells
// one cause from another.
vp::Error operationError(const QString &message)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 3, message);
}

// The number shown is MaxContacts itself, the constant canAddContacts tests against, so text and
// check cannot drift apart.
QString limitMessage()
{
    return QStringLiteral("1 つのアドレス帳に登録できる連絡先は %1 件までです。").arg(KTCMContactListOperationHelper::MaxContacts);
}

// Asks the store for a count instead of fetching the contacts. A failed count reads as 0.
qsizetype contactCount(vp::ManagedObjectContext *context)
{
    const auto n = context->countForFetchRequest(vp::FetchRequest(QStringLiteral("ContactXMLItem")));
    return n.ok() ? *n : 0;
}

// The search starts at 0, so an empty list gives 0 and the callers, which add 1, begin numbering
// at 1.
qint64 highestRecordNumber(const QList<ContactXMLItem *> &contacts)
{
    qint64 high = 0;
    for (const ContactXMLItem *c : contacts)
        high = std::max(high, c->recordNumber());
    return high;
}

// No group gives -1, so callers can compare the result with Folder or Tag without testing the
// pointer first.
int groupType(const GroupInfItem *g)
{
    return g ? g->groupTypeIDValue() : -1;
}

// Runs body inside one named undo group; when it fails the group is undone.
template <typename T>
vp::Result<T> inUndoGroup(vp::UndoManager *undo, const QString &name, const std::function<vp::Result<T>()> &body)
{
    // The undo manager is optional: without one, body still runs and its result goes back
    // unchanged, with no grouping and no rollback.
    if (undo)
        undo->beginUndoGrouping();
    vp::Result<T> r = body();
    if (!undo)
        return r;
    if (r.ok())
        undo->setActionName(name);
    // The group is closed whether body succeeded or not, as every begin needs its end. The
    // rollback comes after that, and only at grouping level 0: inside a caller's open group
    // nothing is undone here, and the failure is left to that caller.
    undo->endUndoGrouping();
    if (!r.ok() && undo->groupingLevel() == 0 && undo->canUndo())
        undo->undoNestedGroup();
    return r;
}

// Copies the map onto the object key by key. Invalid values are passed over, so the object keeps
// what it had for them instead of being overwritten with nothing; keys in skip are left for the
// caller to set.
void setValues(vp::ManagedObject *object, const QVariantMap &values, const QSet<QString> &skip = {})
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it.value().isValid() || skip.contains(it.key()))
            continue;
        object->setValueForKey(it.value(), it.key());
    }
}

} // namespace

// Tells whether a book of existing contacts can take adding more. The room left is worked out by
// subtraction, after the first test has made sure it is positive, so no sum can overflow. With
// MaxContacts - 1 contacts present, adding 1 is allowed and adding 2 is not. A full book refuses
// even an addition of 0.
bool KTCMContactListOperationHelper::canAddContacts(qsizetype existing, qsizetype adding)
{
    if (existing >= MaxContacts)
        return false;
    return adding <= MaxContacts - existing;
}

// The position in the table is the view type, 0 to 5; any other number gives a null string instead
// of reading past the array.
QString KTCMContactListOperationHelper::viewModeSortKeyNameWithviewType(int viewType)
{
    static const char *const names[6] = {"varno", "greeting", "gift", "appointment", "invitation", "communicationlog"};
    return (viewType >= 0 && viewType < 6) ? QString::fromLatin1(names[viewType]) : QString();
}

// An empty result means that the view type has no manual order. resetCustomIndexInContacts relies
// on this and does nothing for such a type.
QString KTCMContactListOperationHelper::customIndexKeyForViewType(int viewType)
{
    const QStringList &keys = KTCMSectioningUtil::customIndexKeys();
    return (viewType >= 0 && viewType < keys.size()) ? keys[viewType] : QString();
}

// Writes the status only to contacts that have another one, and answers whether anything was
// written. A status outside 1 to 3, or a list where all contacts already have it, returns false
// before an undo group is opened, so no empty undo step is left behind.
bool KTCMContactListOperationHelper::setPrintStatus(const QList<ContactXMLItem *> &contacts, int status,
                                                    vp::UndoManager *undo)
{
    QList<ContactXMLItem *> differing;
    for (ContactXMLItem *c : contacts) {
        if (c->printStatus().toInt() != status)
            differing << c;
    }
    if (status < 1 || status > 3 || differing.isEmpty())
        return false;
    if (undo)
        undo->beginUndoGrouping();
    for (ContactXMLItem *c : differing)
        c->setValueForKey(status, QStringLiteral("printStatus"));
    if (undo)
        undo->endUndoGrouping();
    return true;
}

// Numbers the contacts 1, 2, 3 and so on in the order collectContacts gathers them from the tree.
// Every contact is written, even one whose number stays the same.
void KTCMContactListOperationHelper::renumberingRecordNumberInContacts(const KTCMListNode &root)
{
    std::vector<ContactXMLItem *> contacts;
    root.collectContacts(contacts);
    qint64 n = 1;
    for (ContactXMLItem *c : contacts)
        c->setRecordNumber(n++);
}

void KTCMContactListOperationHelper::renumberItems(const QList<ContactXMLItem *> &contacts)
{
    qint64 n = 1;
    for (ContactXMLItem *c : contacts)
        c->setRecordNumber(n++);
}

QList<vp::SortDescriptor> KTCMContactListOperationHelper::recordNumberSortDescriptors(bool ascending)
{
    return {vp::SortDescriptor(QStringLiteral("recordNumber"), ascending)};
}

// Makes the list's order the manual order of one view type by numbering it from 1. Contacts that
// hold 1, 3, 4 become 1, 2, 3 with two writes, as the first already fits.
void KTCMContactListOperationHelper::resetCustomIndexInContacts(const QList<ContactXMLItem *> &contacts, int viewType)
{
    const QString key = customIndexKeyForViewType(viewType);
    if (key.isEmpty())
        return;
    qint64 n = 1;
    for (ContactXMLItem *c : contacts) {
        // Only changed numbers are written: an unchanged order leaves no undo step.
        if (c->valueForKey(key).toLongLong() != n)
            c->setValueForKey(n, key);
        ++n;
    }
}

// Joins name and location with a comma. A document without a path keeps the comma with nothing
// after it, so the id always has both parts. Paste compares file ids to see whether the data comes
// from the same document, so every id must be built in this one form.
QString KTCMContactListOperationHelper::fileIDForDocument(const QString &displayName, const QString &filePath)
{
    const QString url = filePath.isEmpty() ? QString() : QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded);
    return displayName + u',' + url;
}

vp::Result<QByteArray> KTCMContactListOperationHelper::copiedContactsData(const QList<ContactXMLItem *> &contacts,
                                                                         bool cut, const ContactXML *root,
                                                                         const QString &fileID)
{
    return KTCMContactPayload::encode(contacts, cut, root, fileID);
}

// Data that cannot be decoded returns the decoder's error before the target is touched.
vp::Result<KTCMPasteResult> KTCMContactListOperationHelper::pasteData(const QByteArray &data,
                                                                     const KTCMContactListTarget &target)
{
    const auto entries = KTCMContactPayload::decode(data);
    if (!entries.ok())
        return entries.error();
    return pasteEntries(*entries, target);
}

// Pastes in one of two ways. Contacts copied, not cut, within the same document into a tag are
// linked to that tag and no record is created; everything else becomes new contacts. Each way is
// one undo group, so an error part way does not leave half a paste when the undo manager has no
// outer group open.
vp::Result<KTCMPasteResult> KTCMContactListOperationHelper::pasteEntries(const QList<KTCMContactPayloadEntry> &entries,
                                                                        const KTCMContactListTarget &target)
{
    if (!target.context)
        return operationError(QStringLiteral("貼り付け先のアドレス帳がありません。"));
    if (entries.isEmpty())
        return KTCMPasteResult {};
    // Numbers continue after the highest one among the arranged contacts, not among the whole
    // book: if those end at 7, the first pasted contact gets 8.
    const qint64 firstNumber = highestRecordNumber(target.arrangedContacts) + 1;
    // The first entry speaks for the whole paste, both for the source document and for cut or
    // copy.
    const bool sameDocument = entries.first().fileId == target.fileID;
    const bool cut = entries.first().withCut;
    const QString actionName = QStringLiteral("KTCM Paste Item");

    // This branch comes before the limit check because linking adds no contact: a full book can
    // still have its contacts put into a tag.
    if (sameDocument && groupType(target.currentGroup) == GroupInfItem::Tag && !cut) {
        // Link the copied contacts, found by their unique ids, to the tag.
        return inUndoGroup<KTCMPasteResult>(target.undoManager, actionName, [&]() -> vp::Result<KTCMPasteResult> {
            // One fetch builds the lookup, so each entry costs a hash search instead of a pass
            // over the book. Contacts without a unique id stay out, since they could not be told
            // apart.
            QHash<QString, ContactXMLItem *> byID;
            for (vp::ManagedObject *o : target.context->fetch(QStringLiteral("ContactXMLItem"))) {
                auto *c = static_cast<ContactXMLItem *>(o);
                if (!c->uniqueID().isEmpty())
                    byID.insert(c->uniqueID(), c);
            }
            KTCMPasteResult result;
            result.linked = true;
            qint64 linked = 0;
            for (const KTCMContactPayloadEntry &e : entries) {
                ContactXMLItem *c = byID.value(e.attributes.value(QStringLiteral("uniqueID")).toString());
                if (!c || c->isDeleted())
                    continue; // deleted since the copy
                // A contact already in the tag is reported in the result too, but is neither
                // assigned nor renumbered again.
                result.contacts << c;
                if (KTCMGroupListUtil::contactBelongsToGroup(c, target.currentGroup))
                    continue;
                KTCMGroupListUtil::assignContactToGroup(c, target.currentGroup);
                // The counter moves only for contacts newly linked, so numbers have no gaps. With
                // firstNumber 8 and three entries, the second already in the tag, the first gets 8
                // and the third 9.
                c->setRecordNumber(firstNumber + linked++);
                KTCMContactSection::setSection(c, {});
            }
            return result;
        });
    }

    // The limit is tested for the whole paste at once and before the observers are suspended:
    // either all entries fit or none is inserted, and this early return owes no resume.
    const qsizetype existing = contactCount(target.context);
    if (!canAddContacts(existing, entries.size()))
        return operationError(limitMessage());
    if (target.suspendObservers)
        target.suspendObservers();
    // Errors inside the body return from the lambda only, so control still reaches the resume call
    // below. A return from the method itself at this point would leave the observers suspended.
    auto result = inUndoGroup<KTCMPasteResult>(target.undoManager, actionName, [&]() -> vp::Result<KTCMPasteResult> {
        KTCMPasteResult r;
        const QDateTime now = vp::Clock::now();
        // The unique id never travels: a pasted contact is a new contact.
        static const QSet<QString> skip {QStringLiteral("uniqueID"), QStringLiteral("recordNumber")};
        // Shared by all entries of this paste and gone with it.
        KTCMHistoryDataManager::CategoryCache categories;
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const KTCMContactPayloadEntry &entry = entries[e];
            auto *c = target.context->insertNewObject<ContactXMLItem>(QStringLiteral("ContactXMLItem"));
            if (!c)
                return operationError(QStringLiteral("連絡先を作成できませんでした。"));
            // Copied values go in first, then the fields that belong to the new record: id,
            // number, section and manual positions. In the opposite order, a copied manual
            // position could overwrite the new one.
            setValues(c, entry.attributes, skip);
            c->setUniqueID(KTCMModel::newUUIDString());
            c->setRecordNumber(firstNumber + e);
            KTCMContactSection::setSection(c, {});
            // A pasted contact goes to the end of the manual order of every view. With 10 contacts
            // in the book, the first entry gets 11 and the second 12. The count was taken before
            // the loop, so the contacts inserted meanwhile are not counted twice.
            for (const QString &k : KTCMSectioningUtil::customIndexKeys())
                c->setValueForKey(qint64(existing + e + 1), k);
            vp::ManagedObject *joint = target.context->insertNewObject(QStringLiteral("JointNameItem"));
            if (!joint)
                return operationError(QStringLiteral("連名を作成できませんでした。"));
            setValues(joint, entry.jointNames);
            c->setToOne(QStringLiteral("jointNameItems"), joint);
            // The same number s picks the slot's entity, its copied values and its relationship,
            // so these three must keep the same order and all have 15 places.
            for (int s = 0; s < 15; ++s) {
                vp::ManagedObject *slot = target.context->insertNewObject(KTCMContactPayload::slotEntity(s));
                if (!slot)
                    return operationError(QStringLiteral("連絡先の項目を作成できませんでした。"));
                setValues(slot, entry.slotValues[size_t(s)]);
                c->setToOne(KTCMContactPayload::slotRelationships()[s], slot);
            }
            // The contact's greeting and event history comes with it.
            KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(entry.history, c, &categories);
            // Only folders and tags take the new contact as a member. With another kind of group,
            // or none, it is in the book without an assignment.
            const int type = groupType(target.currentGroup);
            if (type == GroupInfItem::Folder || type == GroupInfItem::Tag)
                KTCMGroupListUtil::assignContactToGroup(c, target.currentGroup);
            // A copy within one document counts as created now. One from another document has only
            // its last update stamped, so a creation date among its copied attributes is kept.
            if (sameDocument)
                c->setDateOfCreation(now);
            else
                c->setLastUpdate(now);
            KTCMContactSearchKeys::updateFilterFieldValue(c);
            r.contacts << c;
        }
        // Without a root object the paste still succeeds; only the book's date and the greeting
        // entries are left out. The year is taken in local time: where clocks run nine hours
        // ahead, 20:00 UTC on 31 December already belongs to the next year.
        if (auto *root = static_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(target.context, QStringLiteral("ContactXML")))) {
            root->setValueForKey(now, QStringLiteral("lastUpdate"));
            // Pasted contacts also get the greeting entries they lacked.
            KTCMHistoryDataManager::updateGreetingItems(root, now.toLocalTime().date().year(), r.contacts);
        }
        return r;
    });
    if (target.resumeObservers)
        target.resumeObservers();
    return result;
}

// Opens the undo group that endDeletion closes, so the two steps must run as a pair and in this
// order. DeleteCancel has to be stopped here, because deleteSomeContacts treats every type other
// than DeleteFromTag as deletion from the book.
void KTCMContactListOperationHelper::deleteContacts(const QList<ContactXMLItem *> &contacts, DeleteType type,
                                                    const KTCMContactListTarget &target)
{
    if (type == DeleteCancel || contacts.isEmpty() || !target.context)
        return;
    if (target.undoManager)
        target.undoManager->beginUndoGrouping();
    deleteSomeContacts(contacts, type, target);
    endDeletion(contacts, type, target);
}

// For a tag, the contacts stay in the book and only lose their membership. The section is emptied
// in both cases, and before the deletion, while the objects can still be written.
void KTCMContactListOperationHelper::deleteSomeContacts(const QList<ContactXMLItem *> &contacts, DeleteType type,
                                                        const KTCMContactListTarget &target)
{
    for (ContactXMLItem *c : contacts) {
        KTCMContactSection::setSection(c, {});
        if (type == DeleteFromTag)
            KTCMGroupListUtil::removeContactFromGroup(c, target.currentGroup);
    }
    // All in one deletion: one undo step, the links of the groups kept once.
    if (type != DeleteFromTag)
        target.context->deleteObjects(QList<vp::ManagedObject *>(contacts.begin(), contacts.end()));
}

void KTCMContactListOperationHelper::endDeletion(const QList<ContactXMLItem *> &contacts, DeleteType type,
                                                 const KTCMContactListTarget &target)
{
    // Pending deletions are processed before the fetch below, which collects the contacts to
    // renumber.
    target.context->processPendingChanges();
    // The remaining contacts keep their manual order without gaps.
    QList<ContactXMLItem *> remaining;
    for (vp::ManagedObject *o : target.context->fetch(QStringLiteral("ContactXMLItem")))
        remaining << static_cast<ContactXMLItem *>(o);
    // Each of the six view types has its own manual order, so the contacts are sorted and numbered
    // once per type. The stable sort leaves contacts with equal numbers in fetch order. If
    // positions 2 and 3 of 1 to 5 were deleted, 1, 4, 5 become 1, 2, 3.
    for (int view = 0; view < 6; ++view) {
        const QString key = customIndexKeyForViewType(view);
        QList<ContactXMLItem *> ordered = remaining;
        std::stable_sort(ordered.begin(), ordered.end(), [&](ContactXMLItem *a, ContactXMLItem *b) {
            return a->valueForKey(key).toLongLong() < b->valueForKey(key).toLongLong();
        });
        resetCustomIndexInContacts(ordered, view);
    }
    // Closed only after the renumbering, so that a single undo brings back both the contacts and
    // their old positions.
    if (target.undoManager) {
        target.undoManager->setActionName(QStringLiteral("KTCM Del Item"));
        target.undoManager->endUndoGrouping();
    }
    // Posted once the undo group is closed, and only for removal from a tag. The contacts still
    // exist in that case, so the pointers handed to the observers remain usable.
    if (type == DeleteFromTag && target.currentGroup) {
        QVariantList removed;
        for (ContactXMLItem *c : contacts)
            removed << QVariant::fromValue(static_cast<vp::ManagedObject *>(c));
        vp::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("KTCMContactListOperationHelperDidRemoveContactsFromTagNotification"), target.document,
            {{QStringLiteral("contacts"), removed}, {QStringLiteral("groupID"), qint64(target.currentGroup->groupIDValue())}});
    }
}

// Chooses the row to select after a deletion: the first surviving row at or after the smallest
// selected one, else the nearest surviving row above. Of 6 rows with 2 and 3 selected and deleted,
// row 4 survives and is now at 2. With 4 and 5 deleted, nothing follows, so row 3 is chosen. No
// selection, or no surviving row, gives no value.
std::optional<qsizetype> KTCMContactListOperationHelper::indexAfterDeletion(const QList<qsizetype> &selected,
                                                                           const QSet<qsizetype> &deleted,
                                                                           qsizetype countBefore)
{
    if (selected.isEmpty())
        return std::nullopt;
    if (deleted.isEmpty())
        return *std::min_element(selected.begin(), selected.end());
    // Positions are given in the list after the deletion: every deleted
    // position before the chosen one moves it up by one.
    const auto inNewList = [&](qsizetype p) {
        qsizetype shift = 0;
        for (qsizetype d : deleted)
            shift += d < p ? 1 : 0;
        return p - shift;
    };
    const qsizetype f = *std::min_element(selected.begin(), selected.end());
    for (qsizetype p = f; p < countBefore; ++p) {
        if (!deleted.contains(p))
            return inNewList(p);
    }
    const qsizetype last = *std::max_element(deleted.begin(), deleted.end());
    // Reached when no row survives from the smallest selected one down. The start is held within
    // the old list, in case a deleted position lies beyond its end.
    for (qsizetype p = std::min(last, countBefore - 1); p >= 0; --p) {
        if (!deleted.contains(p))
            return inNewList(p);
    }
    return std::nullopt;
}

// Takes contact rows out of the tree and drops every section or other parent left without
// children. It changes only the rows and leaves the contacts themselves alone.
void KTCMContactListOperationHelper::removeContactsFromSections(const QSet<const ContactXMLItem *> &contacts,
                                                                KTCMListNode &root)
{
    const size_t before = root.children.size();
    std::function<void(KTCMListNode &)> prune = [&](KTCMListNode &node) {
        auto &ch = node.children;
        // Children are pruned before the parent tests them for emptiness, so a parent whose last
        // child goes in this pass goes as well, at any depth.
        for (auto &c : ch) {
            if (c->kind != KTCMListNode::Contact)
                prune(*c);
        }
        ch.erase(std::remove_if(ch.begin(), ch.end(),
                                [&](const std::unique_ptr<KTCMListNode> &c) {
                                    if (c->kind == KTCMListNode::Contact)
                                        return contacts.contains(c->contact);
                                    return c->children.empty();
                                }),
                 ch.end());
        // Erasing shifts the later children, so the numbers are renewed at every level, even where
        // nothing was removed.
        node.renumberChildren();
    };
    prune(root);
    // Section priorities are rewritten only when a row directly under the root went. If the second
    // of sections 1, 2, 3 empties, the others become 1 and 2; if sections merely lose contacts,
    // their priorities stay.
    if (root.children.size() != before) {
        qint64 p = 1;
        for (auto &c : root.children) {
            if (c->kind == KTCMListNode::Section)
                c->priority = p++;
        }
    }
}

// Creates one contact with default values and places it in the current folder or tag. The error is
// filled in only when the limit refuses the contact; a missing context, or newRecord giving none,
// returns null with error untouched.
ContactXMLItem *KTCMContactListOperationHelper::addContact(const KTCMContactListTarget &target, vp::Error *error)
{
    if (!target.context)
        return nullptr;
    const qsizetype existing = contactCount(target.context);
    if (!canAddContacts(existing, 1)) {
        vp::setError(error, operationError(limitMessage()));
        return nullptr;
    }
    if (target.undoManager)
        target.undoManager->beginUndoGrouping();
    // The count before the insertion is handed on. Everything else waits until the record is known
    // to exist, while the undo group is closed in either case.
    ContactXMLItem *c = KTCMContactDefaults::newRecord(target.context, int(existing));
    if (c) {
        c->setRecordNumber(highestRecordNumber(target.arrangedContacts) + 1);
        KTCMHistoryDataManager::fillHistoryContactXMLItem(c, vp::Clock::now().toLocalTime().date().year());
        const int type = groupType(target.currentGroup);
        if (type == GroupInfItem::Folder || type == GroupInfItem::Tag)
            KTCMGroupListUtil::assignContactToGroup(c, target.currentGroup);
    }
    if (target.undoManager)
        target.undoManager->endUndoGrouping();
    return c;
}

// Takes a snapshot of the host's present state, so it should be made anew for each operation. The
// host must not be null. The two observer callbacks stay unset here; a caller that wants observers
// quiet during a paste sets them itself.
KTCMContactListTarget KTCMContactListOperationHelper::targetForHost(KTCMContactListHost *host)
{
    KTCMContactListTarget t;
    t.context = host->managedObjectContext();
    t.undoManager = host->undoManager();
    t.fileID = host->fileID();
    t.currentGroup = host->selectedGroup();
    t.document = host->document();
    t.arrangedContacts = host->arrangedContacts();
    return t;
}

// Asks the user and turns the answer into a deletion type; it deletes nothing. A count of zero or
// less is answered as cancelled without showing a panel.
KTCMContactListOperationHelper::DeleteType
KTCMContactListOperationHelper::showDeleteConfirmDialog(const GroupInfItem *group, qsizetype count)
{
    if (count <= 0)
        return DeleteCancel;
    // The count is put in after the lookup, so each translation can place %ld where its grammar
    // needs it, and a text without it passes unchanged.
    const auto text = [count](const char *key) {
        return vp::localizedString(QString::fromLatin1(key)).replace(QStringLiteral("%ld"), QString::number(count));
    };
    if (groupType(group) == GroupInfItem::Tag) {
        // Shown from the first button on: remove from the tag, delete from the book, cancel.
        const long answer = KTRunAlertPanel(text("DeleteTagAtesakiAlertTitle"), text("DeleteTagAtesakiAlertMessage"),
                                            text("DeleteFromTag"), text("Cancel"), text("DeleteFromContacts"));
        if (answer == KTPanelFirstButtonReturn)
            return DeleteFromTag;
        return answer == KTPanelSecondButtonReturn ? DeleteFromBook : DeleteCancel;
    }
    // A question before a step that cannot be taken back: the caution sign,
    // not the error cross of a failure.
    const long answer = KTPanel::showAlert(KTPanelAlertStyleWarning, text("DeleteAtesakiAlert"), text("DeleteAtesakiAlert2"),
                                           text("OK"), {}, text("Cancel"));
    // Any answer other than the first button counts as cancel.
    return answer == KTPanelFirstButtonReturn ? DeleteFromBook : DeleteCancel;
}

// True only for a group with a nonzero id that is neither distinct nor a tag. With no group
// selected there is nothing to reset.
bool KTCMContactListOperationHelper::needsResetSelectedGroupWhenAddingContact(const GroupInfItem *group)
{
    if (!group || group->groupIDValue() == 0 || KTCMGroupListUtil::isDistinctGroup(group))
        return false;
    return groupType(group) != GroupInfItem::Tag;
}
