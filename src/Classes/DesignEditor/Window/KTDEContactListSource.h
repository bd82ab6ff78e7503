// What an open address book shows, as the design side needs it: its name,
// its groups and the selected one, its contacts in list order and the
// selected ones. The address-book window implements it (a book opened
// without a window, for the command-line renderer and tests, too: see
// KTDEBookContactListSource). It is a QObject so that holders can keep a
// QPointer and notice when the book or its window goes away. A book with a
// window offers it through KTDEContactListSourceWindow.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class ContactXMLItem;
class GroupInfItem;
namespace vp {
class ManagedObjectContext;
class UndoManager;
}

class KTDEContactListSource : public QObject {
    Q_OBJECT
public:
    explicit KTDEContactListSource(QObject *parent = nullptr);
    ~KTDEContactListSource() override;
    // The open address books, in the order they opened.
    static QList<KTDEContactListSource *> openSources();

    virtual QString displayName() const = 0;
    // The file the book was opened from (empty when it has none).
    virtual QString filePath() const { return QString(); }
    virtual bool hasPassword() const { return false; }
    virtual vp::ManagedObjectContext *managedObjectContext() const = 0;
    // The undo manager of the book's object store.
    virtual vp::UndoManager *undoManager() const = 0;

    // The groups in sidebar order, the selected one (or none), selecting one
    // by id (none counts as 0, all contacts).
    virtual QList<GroupInfItem *> groups() const = 0;
    virtual GroupInfItem *selectedGroup() const = 0;
    virtual void selectGroupID(const QVariant &groupID) = 0;
    // Applies the selected group to the list again.
    virtual void updateListViewBySelectedGroup() {}

    // The contacts as the list shows them, and the selection as indexes
    // into that list.
    virtual QList<ContactXMLItem *> arrangedContacts() const = 0;
    virtual QList<int> selectionIndexes() const = 0;
    virtual void setSelectionIndexes(const QList<int> &indexes) = 0;

    // Whether the book's window has a document (a window being torn down has none).
    virtual bool hasDocument() const { return true; }

    // The card panel's detail list, shown beside the card instead of the
    // plain list: its contacts in display order (headers left out), its
    // selection, and its moves to the first, previous, next or last contact
    // (segments 0 to 3), which skip header rows.
    virtual bool isCardPanelActive() const { return false; }
    virtual QList<ContactXMLItem *> detailListContacts() const { return {}; }
    virtual QList<ContactXMLItem *> detailListSelectedContacts() const { return {}; }
    virtual void seekDetailList(int /*segment*/) {}
    virtual bool canMoveDetailList(int /*segment*/) const { return false; }

    // Address-book windows post "changeKTCMWindow" (object: their source) with
    // "Type" "becomeKTCMWindow", "closeKTCMWindow" or "miniaturizeKTCMWindow".
    static constexpr const char *ChangeWindowNotification = "changeKTCMWindow";

signals:
    // The list's contents, its selection or the selected group changed.
    void contactsChanged();
    void selectionChanged();
    void groupSelectionChanged();
    // The book was renamed (saved under another name).
    void displayNameChanged();
    // Another store took the book's place (a revert): its contacts and groups
    // are new objects, and none of the old ones may be used after this.
    void bookReplaced();
};
