// The contact list's row commands: copy, cut, paste (contacts and history
// rows), delete with its question, new contacts and new history entries.
#pragma once

#include "KTCMContactListPart.h"

#include <QList>
#include <QString>

class ContactXMLItem;
class QMimeData;
namespace vp {
class ManagedObject;
}

class QPoint;

class KTCMContactListRowCommands : public KTCMContactListPart {
public:
    explicit KTCMContactListRowCommands(KTCMListTableView &list);

    // One new entry of the view's kind for every selected contact (event views).
    QList<vp::ManagedObject *> addHistoryItemsToSelection();
    void putHistoryRows(QMimeData *mime) const;
    bool pasteHistoryRows(const QMimeData *data);
    bool deleteHistoryRows(const QList<vp::ManagedObject *> &items);
    // The data of a drag of the contacts: the contact payload, the row list
    // and a vCard file in a private folder.
    QMimeData *mimeDataForContacts(const QList<ContactXMLItem *> &contacts) const;
    // Commands.
    void copy();
    void cut();
    // Whether the clipboard holds contacts or history entries of the view shown.
    bool canPaste() const;
    bool paste();
    bool pasteMimeData(const QMimeData *data);
    // The Delete command: asks first (in a tag whether to remove the
    // contacts from the tag or delete them from the book); selected history
    // rows alone are deleted without a question.
    void deleteCommand();
    // Deletes the selection as the delete type says (0 cancel, 1 from the
    // book, 2 from the tag shown); the manual orders close their gaps and the
    // contact after the deleted ones becomes the selection. Many contacts go
    // in turns of the event loop under a sheet (KTCMSteppedDeletion): the
    // list shows the deletion once it is made. actionName: the undo step's.
    void deleteSelected(int deleteType, const QString &actionName = QStringLiteral("KTCM Del Item"));
    ContactXMLItem *addContactWithoutEditing();
    // A new contact (with its greeting entries) in the group shown, selected
    // alone and scrolled to; addContact also opens its first editable cell.
    // Null at the contact limit, after showing the error.
    ContactXMLItem *addContact();
    // The contact added last, which the list keeps at its end until its name
    // or reading is written; it is compared, never read through (it may be gone).
    const ContactXMLItem *addedContact() const { return m_added; }
    void forgetAddedContact() { m_added = nullptr; }

    // The row menu at the point of a contact or history row: the commands,
    // the label menu of a slot cell, the postal look-up of an address cell.
    void showRowMenu(const QPoint &p);

private:
    const ContactXMLItem *m_added = nullptr;
};
