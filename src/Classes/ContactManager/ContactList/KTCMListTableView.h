// The controller of an address-book window's contact list: builds the
// sectioned row tree of the selected group's contacts and keeps it current,
// keeps the list's selection and the window's selection in step, sorts by
// header clicks in the canonical order stored per view mode, writes
// in-place edits back (undo returns to the edited cell), looks postal codes
// and addresses up, and copies, cuts, pastes, drags, drops, adds and
// deletes contacts.
#pragma once

#include "KTCMContactListModel.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/SortDescriptor.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <memory>

class KTCMAutoRubyTextView;
class KTCMContactListHistoryDataSource;
class KTCMContactListHost;
class KTCMContactListPostalLookUp;
class KTCMContactListDrops;
class KTCMContactListSectionManager;
class KTCMIndexStrip;
class KTCMListCellDelegate;
class KTCMSortDescriptorFactory;
class KTCMTableView;
namespace vp {
class ManagedObject;
}
class QMenu;
class QMimeData;
class QWidget;

class KTCMListTableView : public QObject {
    Q_OBJECT
public:
    KTCMListTableView(KTCMContactListHost *host, KTCMContactListSectionManager *sectionManager,
                      QWidget *parent = nullptr);
    ~KTCMListTableView() override;

    // The pane the main window places: the index strip and the outline.
    QWidget *view() const { return m_pane; }
    KTCMTableView *outlineView() const { return m_outline; }
    KTCMContactListModel *model() const { return m_model; }
    KTCMIndexStrip *indexViewController() const { return m_index; }
    KTCMListCellDelegate *cellDelegate() const { return m_delegate; }
    // The automatic-reading field editor of the name cells, attached while
    // automatic readings are on ("KTInputSettings" "ListWindowSettings" "AutoRuby").
    KTCMAutoRubyTextView *autoRubyTextView() const { return m_autoRuby; }
    void setAutoRubyEnabled(bool on) { m_autoRubyEnabled = on; }

    // The rebuild gate: closed, reload only sorts, numbers and redisplays.
    void enableRebuildDataTree() { m_rebuildEnabled = true; }
    void disableRebuildDataTree() { m_rebuildEnabled = false; }
    bool rebuildDataTreeEnabled() const { return m_rebuildEnabled; }

    // Full refresh: tree, record numbers, selection, index strip, floating header.
    void reload();
    // The book's objects changed (the context's change: "inserted",
    // "updated" and "deleted" objects). Changed values only redraw the rows
    // where they stand; contacts that left the list go from the tree without
    // a re-sort; anything new rebuilds the list.
    void contactDataDidUpdate(const QVariantMap &change);
    // Contacts taken out of a tag ("groupID", "contacts"): when that tag is
    // shown, they leave the list, the rest is numbered again and the
    // selection stays at the same positions.
    void operationHelperDidRemoveContactsFromTag(const QVariantMap &info);
    // The columns of the view mode: "index", the hidden record number, the
    // duplicate name (shown in the duplicates group only), then the view
    // mode's display items (the fax columns only beside their phone column
    // and while the fax option is on).
    void addAllTypeColumn();
    // The columns of a set: 0 the view mode's display items, 1 the address
    // set, 2 the home set, 3 the office set (the template pop-up's choice).
    void setColumnSetType(int type);
    // The display items of the view mode (the book's stored list, else the default).
    QStringList currentDispItems() const;
    // Shows the duplicate-name column, second, exactly in the duplicates group.
    void synchronizeColumnVisibilityWithSelectedGroup();
    QString viewModeIdentifier() const;
    // The stored order of the view mode in canonical form.
    QList<vp::SortDescriptor> listSortDescriptors() const;
    // A header click: sorts by the column and stores the canonical order.
    void sortByColumn(const QString &identifier, bool ascending);

    // The history part: entry rows in the event views (view types 2 to 5),
    // history and greeting cells.
    KTCMContactListHistoryDataSource *historyDataSource() const { return m_history.get(); }
    // The history entries of the selected rows, in row order, each once: a
    // history row's entry, and a contact row's first entry.
    QList<vp::ManagedObject *> selectedHistoryItems() const;
    // The totals of the selected entries: gift amounts in the gift view,
    // invitation quantities in the invitation view; 0 elsewhere.
    qint64 sumOfAmount() const;
    qint64 sumOfInvitationQuantitiy() const;
    // Greeting marks from a greeting column's header menu: the mark code - 1
    // (code 1 blank, 2 sent or received, 3 mourning) into the column for
    // every selected contact that has an entry there; one undo step.
    bool setSelectedRecordsGreetingMark(int column, int code);
    // One new entry of the view's kind for every selected contact (event views).
    QList<vp::ManagedObject *> addHistoryItemsToSelection();

    // Selection, both ways.
    QList<ContactXMLItem *> selectedContacts() const;
    void selectContacts(const QList<ContactXMLItem *> &contacts);
    void syncSelectionFromHost();
    // The selection by the contacts' identifiers (uuid), in selection order,
    // and back: the shown contacts among the identifiers become the selection.
    QList<QUuid> selectedItemIDs() const;
    void selectItemIDs(const QList<QUuid> &identifiers);
    // Contacts in display order.
    QList<ContactXMLItem *> displayedContacts() const;

    // Commands.
    void copy();
    void cut();
    bool paste();
    // Whether the clipboard holds contacts or history entries of the view shown.
    bool canPaste() const;
    bool pasteMimeData(const QMimeData *data);
    // The Delete command: asks first (in a tag whether to remove the
    // contacts from the tag or delete them from the book); selected history
    // rows alone are deleted without a question.
    void deleteCommand();
    // Deletes the selection as the delete type says (0 cancel, 1 from the
    // book, 2 from the tag shown); the manual orders close their gaps and the
    // contact after the deleted ones becomes the selection.
    void deleteSelected(int deleteType);
    // A new contact (with its greeting entries) in the group shown, selected
    // alone and scrolled to; addContact also opens its first editable cell.
    // Null at the contact limit, after showing the error.
    ContactXMLItem *addContact();
    ContactXMLItem *addContactWithoutEditing();
    // Opens the editor of the contact's first editable text cell, in the
    // columns' shown order; false when the row has none.
    bool beginEditingFirstEditableCell(ContactXMLItem *contact);
    // After Return in a cell: the next editable cell of the row, else the
    // next contact's first, else a new contact at the end.
    void editNextCellAfterReturn(ContactXMLItem *contact, const QString &identifier);
    // The label menu of a slot cell: rebuilt from the book's current labels of
    // the cell's kind, the first slot's label checked; choosing an entry sets
    // that label, "カスタム..." opens the custom-label sheet. False (menu left
    // empty) for a cell that is no slot cell.
    bool setupLabelMenu(QMenu *menu, const QModelIndex &cell);
    // The first slot of the cell's slot item takes the label; the contact
    // becomes the selection. True when the label changed.
    bool setFirstSlotLabel(const QModelIndex &cell, const QString &label);
    // Opens the window's custom-label sheet for the cell; a confirmed label
    // becomes the first slot's label (a contact gone meanwhile changes nothing).
    bool showCustomLabelSheet(const QModelIndex &cell);

    // Print status 1, 2 or 3 for the selected contacts (one undo step).
    bool setPrintStatusOfSelection(int status);
    // Undo and redo of the book, returning to the cell last edited.
    void undo();
    void redo();
    // Looks the address up from the postal code in the row's postal-code
    // column (or the code from address line 1); true when a value was written.
    // Only where the partner column (address line 1 or postal code) is shown;
    // a postal code of two characters or fewer is not looked up. An office
    // found by its code becomes the organization name. Afterwards editing
    // goes on in the filled-in cell (or, after a failed postal look-up, in
    // the next cell). typed: the text of the cell being left, else the stored one.
    bool lookUpPostalCode(const QModelIndex &index, bool silent, const QString &typed = QString());
    bool hasLookUpPartnerColumn(const QString &identifier) const;
    // The wait before a requested edit starts (0.1 s; tests set 0).
    void setShiftToEditDelay(int msecs) { m_shiftToEditDelay = msecs; }
    // Tab out of a postal-code or address-line-1 cell looks up the other one
    // ("KTInputSettings" "ListWindowSettings" "AutoPostCode").
    void setAutoPostCode(bool on);

    // The data of a drag of the contacts: the contact payload, the row list
    // and a vCard file in a private folder.
    QMimeData *mimeDataForContacts(const QList<ContactXMLItem *> &contacts) const;
    // A drop: vCard files or text, or contacts of another list; rows of this
    // list dropped before a row of a list without sections move there.
    bool acceptDrop(const QMimeData *data, int row = -1);
    // Whether a drop is taken, while the drag hovers: rows of this list only
    // between the rows of a list without sections and not in the duplicates
    // group; vCard files not on a smart, search or duplicates group.
    bool validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const;
    // Moves the contacts before the shown row insertIndex in the manual order
    // of the view type; the list then shows the manual order (one undo step).
    bool dragMoveContacts(const QList<ContactXMLItem *> &moved, int insertIndex);
    // Reads a dropped vCard file (or pasteboard text) into new contacts of
    // the book, its encoding settled as the vCard import settles it; name is
    // the file's name in the error and length reports.
    bool importVCardBytes(const QByteArray &bytes, const QString &name);
    // Reads vCard text into new contacts of the book (one undo group); their
    // over-long fields are cut and listed.
    bool importVCardText(const QString &text, const QString &name = QStringLiteral("vCard"));

    // Font size of the list ("KTInputSettings" "ListFontSize").
    void settingUpdate(int fontSize);
    // Reads the list font and the list's input settings ("KTInputSettings";
    // also on "KTCMSettingDidChange").
    void readSettings();
    // Column widths: stored by identifier through the host.
    void saveSettings();
    // A column moved from one shown position to another: the view mode's
    // column list is stored in the new order; one undo step moves it back.
    void columnDidMove(int from, int to);
    // Fits one column, or every shown column, to its contents: one undo step.
    void adjustColumnWidth(int column);
    void adjustAllColumnWidth();
    int appropriateColumnWidth(int column) const;
    // Sets a column's width as one undoable change (undo and redo toggle).
    void setColumnWidthUndoably(int column, int width);

    // The cell an undo returns to (-1, -1 when none).
    int lastEditedRowIndex() const { return m_lastEditedRow; }
    int lastEditedColumnIndex() const { return m_lastEditedColumn; }

signals:
    void reloaded();

private:
    friend class KTCMContactListPostalLookUp;
    friend class KTCMContactListDrops;
    // The cell an undo or redo returns to.
    void rememberEditedCell(ContactXMLItem *contact, const QString &identifier);
    bool writeBack(ContactXMLItem *contact, const QString &identifier, const QVariant &value, bool typed);
    bool setSlotLabel(ContactXMLItem *contact, const QString &identifier, const QString &label);
    bool writeHistory(ContactXMLItem *contact, vp::ManagedObject *row, const QString &identifier, const QVariant &value);
    void addHistoryRows(KTCMListNode &node);
    void putHistoryRows(QMimeData *mime) const;
    bool pasteHistoryRows(const QMimeData *data);
    bool deleteHistoryRows(const QList<vp::ManagedObject *> &items);
    QList<vp::ManagedObject *> selectedHistoryRowItems() const;
    struct HistoryRowToSelect {
        ContactXMLItem *contact = nullptr;
        vp::ManagedObject *historyItem = nullptr; // null: the contact's own row
    };
    QList<HistoryRowToSelect> historySelectionAfterDeletion() const;
    void reselectHistoryRows(const QList<HistoryRowToSelect> &rows);
    QModelIndex nextEditableCell(const QModelIndex &row, int afterVisual) const;
    void requestEdit(ContactXMLItem *contact, const QString &identifier, bool caretAtEnd);
    void editCell(const QModelIndex &cell);
    void pushSelectionToHost();
    void dropHiddenContactsFromHostSelection();
    void widenSelectionToContactTrees();
    void updateIndexView();
    void scrollToIndexLetter(const QString &letter);
    void applyColumnWidths();
    void registerColumnMove(int from, int to);
    void updateSortIndicator();
    // The ascending sort prototype of a sortable column, from the list's cache:
    // one key text per column, so that the same column gets the same descriptor.
    const vp::SortDescriptor *sortPrototype(const QString &identifier);
    void refreshCellContext();
    void removeFromTree(const QSet<const ContactXMLItem *> &gone);
    struct EditedCell {
        ContactXMLItem *contact = nullptr;
        QString identifier;
    };
    void returnToCell(const EditedCell &cell);

    KTCMContactListHost *m_host;
    KTCMContactListSectionManager *m_sections;
    QWidget *m_pane = nullptr;
    KTCMTableView *m_outline = nullptr;
    KTCMIndexStrip *m_index = nullptr;
    KTCMContactListModel *m_model = nullptr;
    KTCMListCellDelegate *m_delegate = nullptr;
    bool m_rebuildEnabled = false;
    bool m_adjustingColumns = false;
    int m_shiftToEditDelay = 100; // the list itself moves, hides or sizes columns
    vp::ObserverToken m_settingObserver;
    vp::ScopedObserver m_tagObserver;
    bool m_pushingSelection = false;
    int m_lastEditedRow = -1;
    int m_lastEditedColumn = -1;
    QList<EditedCell> m_undoCells;
    QList<EditedCell> m_redoCells;
    std::unique_ptr<class KTCMContactDragData> m_dragData;
    KTCMAutoRubyTextView *m_autoRuby = nullptr;
    bool m_autoRubyEnabled = true;
    struct AutoRubyDelegate;
    std::unique_ptr<AutoRubyDelegate> m_autoRubyDelegate;
    std::unique_ptr<KTCMContactListHistoryDataSource> m_history;
    std::unique_ptr<KTCMSortDescriptorFactory> m_sortDescriptorFactory;
    QHash<QString, QString> m_sortKeys; // column identifier -> its sort key
    std::unique_ptr<KTCMContactListPostalLookUp> m_postal;
    std::unique_ptr<KTCMContactListDrops> m_drops;
};
