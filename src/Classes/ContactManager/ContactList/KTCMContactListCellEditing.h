// In-place editing in the contact list: edits written back (one undo step
// that remembers its cell, so undo and redo return there), history and
// greeting cells, the next cell after Return, slot labels, print status and
// the automatic readings of the name cells.
#pragma once

#include "KTCMContactListPart.h"
#include "KTCMTableView.h"

#include <QList>

#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <optional>

class ContactXMLItem;
class KTCMAutoRubyTextView;
class QMenu;
class QObject;
namespace vp {
class ManagedObject;
class UndoManager;
}

class KTCMContactListCellEditing : public KTCMContactListPart {
public:
    explicit KTCMContactListCellEditing(KTCMListTableView &list);
    ~KTCMContactListCellEditing();

    // The automatic-reading field editor of the name cells, made with the
    // list as its owner and attached to each name cell's editor while
    // automatic readings are on ("KTInputSettings" "ListWindowSettings" "AutoRuby").
    void attachAutoRuby(QObject *owner);
    KTCMAutoRubyTextView *autoRubyTextView() const { return m_autoRuby; }
    void setAutoRubyEnabled(bool on) { m_autoRubyEnabled = on; }

    bool writeBack(ContactXMLItem *contact, const QString &identifier, const QVariant &value, bool typed);
    bool writeHistory(ContactXMLItem *contact, vp::ManagedObject *row, const QString &identifier, const QVariant &value);
    // Greeting marks from a greeting column's header menu: the mark code - 1
    // (code 1 blank, 2 sent or received, 3 mourning) into the column for
    // every selected contact that has an entry there; one undo step.
    bool setSelectedRecordsGreetingMark(int column, int code);
    // Undo and redo of the book, returning to the cell last edited.
    void undo();
    void redo();
    // The editable text cells of the row after (before) the column shown at
    // that position; invalid when there is none.
    QModelIndex nextEditableCell(const QModelIndex &row, int afterVisual) const;
    QModelIndex previousEditableCell(const QModelIndex &row, int beforeVisual) const;
    void editCell(const QModelIndex &cell);
    // Opens the editor of the contact's first editable text cell, in the
    // columns' shown order; false when the row has none.
    bool beginEditingFirstEditableCell(ContactXMLItem *contact);
    // A key ended the edit of the cell: the text is written into the cell's
    // own record (or, Tab out of a postal code, looked up first), then Tab
    // and Return go on to the next editable cell of the row and Shift+Tab to
    // the one before; past the row's end the next (previous) row's first
    // (last) cell; Return after the last row adds a contact.
    void editEnded(const QModelIndex &cell, QWidget *editor, KTCMTableView::EditMove move);
    // The undo step of one edit: the registrations of the event's turn, which
    // the manager groups itself (so an edit that changes nothing leaves no
    // step); a manager that does not group by event gets a group here.
    class UndoStep {
    public:
        explicit UndoStep(vp::UndoManager *undo);
        ~UndoStep();
        UndoStep(const UndoStep &) = delete;
        UndoStep &operator=(const UndoStep &) = delete;

    private:
        vp::UndoManager *m_undo;
        bool m_opened;
    };
    // Registers, in the open undo group, that undoing or redoing it returns
    // to this cell, and names the group after the cell's item.
    void registerReturnToCell(ContactXMLItem *contact, const QString &identifier);
    void requestEdit(ContactXMLItem *contact, const QString &identifier, bool caretAtEnd);
    // The label menu of a slot cell: rebuilt from the book's current labels of
    // the cell's kind, the first slot's label checked; choosing an entry sets
    // that label, "カスタム..." opens the custom-label sheet. False (menu left
    // empty) for a cell that is no slot cell.
    bool setupLabelMenu(QMenu *menu, const QModelIndex &cell);
    // The first slot of the cell's slot item takes the label; the contact
    // becomes the selection. True when the label changed.
    bool setFirstSlotLabel(const QModelIndex &cell, const QString &label);
    bool setSlotLabel(ContactXMLItem *contact, const QString &identifier, const QString &label);
    // Opens the window's custom-label sheet for the cell; a confirmed label
    // becomes the first slot's label (a contact gone meanwhile changes nothing).
    bool showCustomLabelSheet(const QModelIndex &cell);
    // Print status 1, 2 or 3 for the selected contacts (one undo step).
    bool setPrintStatusOfSelection(int status);
    // The wait before a requested edit starts (0.1 s; tests set 0).
    void setShiftToEditDelay(int msecs) { m_shiftToEditDelay = msecs; }

private:
    // The name cells and their readings.
    static const QStringList &namesOrReadings();
    struct EditedCell {
        ContactXMLItem *contact = nullptr;
        QString identifier;
    };
    void returnToCell(const EditedCell &cell);
    // One step of undo (back) or redo, returning to the cell it edited.
    void step(bool back);
    // Goes on from the edited cell of the row (the row found again by its
    // contact when the list was rebuilt meanwhile) as the key asks.
    void goOn(const QPersistentModelIndex &cell, ContactXMLItem *contact, int visual, KTCMTableView::EditMove move);
    QModelIndex editableCellBeside(const QModelIndex &row, int visual, int step) const;
    // The name of an edit of the item in the Edit menu: the column's title.
    QString actionNameFor(const QString &identifier) const;

    int m_shiftToEditDelay = 100;
    int m_lastEditedRow = -1;
    int m_lastEditedColumn = -1;
    // The cell the undo or redo under way returns to.
    std::optional<EditedCell> m_returnTo;
    KTCMAutoRubyTextView *m_autoRuby = nullptr;
    bool m_autoRubyEnabled = true;
    struct AutoRubyDelegate;
    std::unique_ptr<AutoRubyDelegate> m_autoRubyDelegate;
};
