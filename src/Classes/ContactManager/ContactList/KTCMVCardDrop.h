// A vCard file dropped on a contact list, read into the open book as the
// vCard import reads files: piece by piece in two passes, counted against
// the book's contact limit, under the progress panel. The new contacts go
// into the list's tag or folder and are one undo step; a file refused,
// unreadable or stopped at the panel leaves the book as it was.
#pragma once

#include <QList>
#include <QString>

class ContactXMLItem;
class GroupInfItem;

namespace vp {
class ManagedObjectContext;
class UndoManager;
}

namespace KTCMVCardDrop {

struct Target {
    vp::ManagedObjectContext *context = nullptr;
    vp::UndoManager *undo = nullptr;
    // The list's group: a tag or folder takes the new contacts.
    GroupInfItem *group = nullptr;
};

// The contacts made from the file; none, with *error set unless the user
// stopped the import, when nothing was added.
QList<ContactXMLItem *> importFile(const Target &target, const QString &path, QString *error);

} // namespace KTCMVCardDrop
