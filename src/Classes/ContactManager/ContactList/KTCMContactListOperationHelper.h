// What both contact lists and the address-book window share to copy, cut,
// paste, delete and add contacts, and to keep their numbers: the record
// number (position in the list last shown, in memory only) and the stored
// manual order of each of the six view types.
#pragma once

#include "KTCMContactPayload.h"
#include "Classes/ContactManager/ContactList/KTCMListNode.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class ContactXML;
class ContactXMLItem;
class GroupInfItem;
class KTCMContactListHost;
namespace vp {
class ManagedObjectContext;
class UndoManager;
} // namespace vp

// Where a paste or an addition goes.
struct KTCMContactListTarget {
    vp::ManagedObjectContext *context = nullptr;
    vp::UndoManager *undoManager = nullptr;   // may be null
    QString fileID;                            // of the target document
    GroupInfItem *currentGroup = nullptr;      // the group shown (null: all contacts)
    const void *document = nullptr;            // the sender of the list notifications
    QList<ContactXMLItem *> arrangedContacts;  // the contacts the list shows now
    // Called around the creation of contacts (the card panel stops following changes).
    std::function<void()> suspendObservers;
    std::function<void()> resumeObservers;
};

struct KTCMPasteResult {
    QList<ContactXMLItem *> contacts; // created or linked, in payload order
    bool linked = false;              // true when existing contacts were linked to a tag
};

class KTCMContactListOperationHelper {
public:
    // The paste, add and delete target of a list in its window.
    static KTCMContactListTarget targetForHost(KTCMContactListHost *host);

    // The most contacts one address book holds.
    static constexpr int MaxContacts = 65535;
    // Whether adding that many contacts to a book of existing contacts stays within the limit.
    static bool canAddContacts(qsizetype existing, qsizetype adding);

    // View types 0..5: "varno", "greeting", "gift", "appointment", "invitation",
    // "communicationlog"; an empty text for other values.
    static QString viewModeSortKeyNameWithviewType(int viewType);
    static QString customIndexKeyForViewType(int viewType);

    // Print status 1, 2 or 3 for the contacts whose status differs, in one
    // undo group; false when none changed.
    static bool setPrintStatus(const QList<ContactXMLItem *> &contacts, int status, vp::UndoManager *undo);

    // Record numbers 1..n depth first over a list tree; not undoable.
    static void renumberingRecordNumberInContacts(const KTCMListNode &root);
    static void renumberItems(const QList<ContactXMLItem *> &contacts);
    static QList<vp::SortDescriptor> recordNumberSortDescriptors(bool ascending);
    // Manual order 1..n of a view type over contacts in their order.
    static void resetCustomIndexInContacts(const QList<ContactXMLItem *> &contacts, int viewType);

    // "display name,file URL" (the URL empty for an unsaved document).
    static QString fileIDForDocument(const QString &displayName, const QString &filePath);

    // Copy: the payload of the contacts.
    static vp::Result<QByteArray> copiedContactsData(const QList<ContactXMLItem *> &contacts, bool cut,
                                                     const ContactXML *root, const QString &fileID);

    // Paste of a payload. Same document, a tag shown and not cut: the copied
    // contacts (found by unique id) are linked to the tag. Otherwise new
    // contacts are made with fresh unique ids, numbered after the highest
    // record number shown, and put in the tag or folder shown. The whole
    // paste is one undo group named "KTCM Paste Item"; a paste that fails
    // midway is undone and reports the error.
    static vp::Result<KTCMPasteResult> pasteData(const QByteArray &data, const KTCMContactListTarget &target);
    static vp::Result<KTCMPasteResult> pasteEntries(const QList<KTCMContactPayloadEntry> &entries,
                                                    const KTCMContactListTarget &target);

    // Deletion: type 1 deletes the contacts from the book, type 2 removes them
    // from the tag shown, inside one undo group named "KTCM Del Item"; type 2
    // then posts "KTCMContactListOperationHelperDidRemoveContactsFromTagNotification"
    // (object: the document; "contacts", "groupID").
    enum DeleteType { DeleteCancel = 0, DeleteFromBook = 1, DeleteFromTag = 2 };
    static void deleteContacts(const QList<ContactXMLItem *> &contacts, DeleteType type,
                               const KTCMContactListTarget &target);
    // The same deletion in parts, for one made over several turns of the
    // event loop (KTCMSteppedDeletion): with the undo group open, some of the
    // contacts at a time, then the end (the manual orders numbered again,
    // the group closed, the tag's notification with all of the contacts).
    static void deleteSomeContacts(const QList<ContactXMLItem *> &contacts, DeleteType type,
                                   const KTCMContactListTarget &target);
    static void endDeletion(const QList<ContactXMLItem *> &contacts, DeleteType type,
                            const KTCMContactListTarget &target);
    // The Delete command's question for that many contacts: in a tag, remove
    // them from the tag, delete them from the book, or cancel; elsewhere
    // delete or cancel. No contacts: cancel without asking.
    static DeleteType showDeleteConfirmDialog(const GroupInfItem *group, qsizetype count);
    // The position to select after deleting positions D from a list of N
    // when S was selected; nullopt for none.
    static std::optional<qsizetype> indexAfterDeletion(const QList<qsizetype> &selected,
                                                       const QSet<qsizetype> &deleted, qsizetype countBefore);
    // Section-tree upkeep: the contacts leave the tree, empty sections go,
    // and the remaining sections are numbered again from 1.
    static void removeContactsFromSections(const QSet<const ContactXMLItem *> &contacts, KTCMListNode &root);

    // A new contact with the book's defaults, numbered after the list, last
    // in every manual order, in the tag or folder shown. Null (nothing
    // changed) at the contact limit.
    static ContactXMLItem *addContact(const KTCMContactListTarget &target, vp::Error *error = nullptr);
    // Whether the group cannot show a new contact: true for smart, search and
    // duplicates groups; false for none, a folder, a tag, the unclassified and
    // the all-contacts group.
    static bool needsResetSelectedGroupWhenAddingContact(const GroupInfItem *group);
};
