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

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class KTCMAutoRubyTextView;
class KTCMContactListHistoryDataSource;
class KTCMContactListHost;
class KTCMContactListSectionManager;
class KTCMIndexStrip;
class KTCMListCellDelegate;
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
    // The columns of the view mode (the book's stored list, else the default).
    void addAllTypeColumn();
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
    // Contacts in display order.
    QList<ContactXMLItem *> displayedContacts() const;

    // Commands.
    void copy();
    void cut();
    bool paste();
    bool pasteMimeData(const QMimeData *data);
    void deleteSelected(int deleteType);
    ContactXMLItem *addContact();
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
    bool lookUpPostalCode(const QModelIndex &index, bool silent);
    // Tab out of a postal-code or address-line-1 cell looks up the other one
    // ("KTInputSettings" "ListWindowSettings" "AutoPostCode").
    void setAutoPostCode(bool on) { m_autoPostCode = on; }

    // The data of a drag of the contacts: the contact payload, the row list
    // and a vCard file in a private folder.
    QMimeData *mimeDataForContacts(const QList<ContactXMLItem *> &contacts) const;
    // A drop: vCard files or text, or contacts of another list; rows of this
    // list dropped before a row of a list without sections move there.
    bool acceptDrop(const QMimeData *data, int row = -1);
    // Moves the contacts before the shown row insertIndex in the manual order
    // of the view type; the list then shows the manual order (one undo step).
    bool dragMoveContacts(const QList<ContactXMLItem *> &moved, int insertIndex);
    // Reads vCard text into new contacts of the book (one undo group).
    bool importVCardText(const QString &text);

    // Font size of the list ("KTInputSettings" "ListFontSize").
    void settingUpdate(int fontSize);
    // Reads the list font and the list's input settings ("KTInputSettings";
    // also on "KTCMSettingDidChange").
    void readSettings();
    // Column widths: stored by identifier through the host.
    void saveSettings();
    // A column moved: the view mode's column list is stored in the new order.
    void columnsDidMove();

    // The cell an undo returns to (-1, -1 when none).
    int lastEditedRowIndex() const { return m_lastEditedRow; }
    int lastEditedColumnIndex() const { return m_lastEditedColumn; }

signals:
    void reloaded();

private:
    bool writeBack(ContactXMLItem *contact, const QString &identifier, const QVariant &value, bool typed);
    bool setSlotLabel(ContactXMLItem *contact, const QString &identifier, const QString &label);
    bool writeHistory(ContactXMLItem *contact, vp::ManagedObject *row, const QString &identifier, const QVariant &value);
    void addHistoryRows(KTCMListNode &node);
    void putHistoryRows(QMimeData *mime) const;
    bool pasteHistoryRows(const QMimeData *data);
    bool deleteHistoryRows(const QList<vp::ManagedObject *> &items);
    QList<vp::ManagedObject *> selectedHistoryRowItems() const;
    void pushSelectionToHost();
    void updateIndexView();
    void scrollToIndexLetter(const QString &letter);
    void applyColumnWidths();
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
    bool m_autoPostCode = false;
    vp::ObserverToken m_settingObserver;
    bool m_pushingSelection = false;
    int m_lastEditedRow = -1;
    int m_lastEditedColumn = -1;
    QList<EditedCell> m_undoCells;
    QList<EditedCell> m_redoCells;
    std::unique_ptr<class QTemporaryDir> m_dragDir;
    KTCMAutoRubyTextView *m_autoRuby = nullptr;
    bool m_autoRubyEnabled = true;
    struct AutoRubyDelegate;
    std::unique_ptr<AutoRubyDelegate> m_autoRubyDelegate;
    std::unique_ptr<KTCMContactListHistoryDataSource> m_history;
};
