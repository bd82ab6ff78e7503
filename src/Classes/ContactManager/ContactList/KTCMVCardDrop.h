// A vCard file dropped on a contact list, read into the open book as the
// window's vCard import reads files: beside the window (a worker reads the
// file, the window's turns make the contacts) under the import sheet, whose
// cancel leaves the book as it was, counted against the book's contact
// limit. The new contacts go into the list's tag or folder and are one undo
// step; a file refused, unreadable or cancelled leaves the book as it was.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ContactXMLItem;
class GroupInfItem;
class QWidget;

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
    // The book's notices, held until the import and its handler are done
    // (the handler builds the list once, over all the new contacts).
    std::shared_ptr<void> hold;
};

// made: the contacts made from the file; none, with error set unless the
// user cancelled, when nothing was added.
using Finished = std::function<void(const QList<ContactXMLItem *> &made, const QString &error)>;

// Starts the import of the file; the sheet shows on `window`, the import
// goes with it (finished is then not called). The sheet is window-modal:
// the book and its list do not change under it.
void start(QWidget *window, const Target &target, const QString &path, Finished finished);

} // namespace KTCMVCardDrop
