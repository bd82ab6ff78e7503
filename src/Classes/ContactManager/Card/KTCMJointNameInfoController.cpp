// The card's joint names.
#include "KTCMJointNameInfoController.h"

#include "KTCMJointNameIsPrintButton.h"
#include "KTCMPickListComboBox.h"
#include "KTCMQuietChange.h"
#include "KTCMTextField.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "ContactXMLItem.h"
#include "JointNameItem.h"
#include "SyncMultiValueIds.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The keys that move with a row.
const char *const kSlotKeys[] = {"name", "namePronunciation", "honorificName", "isToPrint", "dateOfBirth", "relation"};

// Slots count from 1 and rows from 0, so callers holding a row add 1: row 2 with the field "name"
// asks for slot 3 and gets "name3".
QString key(const char *field, int slot) { return QLatin1String(field) + QString::number(slot); }

// Full-width digits of a number ("１２").
QString zenkakuNumber(int n)
{
    QString out;
    // The full-width digits follow each other from U+FF10, so each digit keeps its distance from
    // '0': for 12, '1' gives U+FF11 and '2' gives U+FF12.
    for (const QChar c : QString::number(n))
        out += QChar(0xFF10 + (c.unicode() - u'0'));
    return out;
}

} // namespace

// All twenty rows are built once; showRows later only shows, hides and enables them. A Row holds
// plain pointers and owns nothing, as its widgets are children of r.view, itself a child of the
// panel. The signals are connected in initView.
KTCMJointNameInfoController::KTCMJointNameInfoController(QWidget *parent)
    : KTCMAbstractCardPanelViewController(parent)
{
    setObjectName(QStringLiteral("JointNameInfoController"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < Rows; ++i) {
        Row r;
        r.view = new QWidget(this);
        auto *line = new QHBoxLayout(r.view);
        line->setContentsMargins(0, 0, 0, 0);
        r.print = new KTCMJointNameIsPrintButton(r.view);
        r.name = new KTCMTextField(r.view);
        r.name->setObjectName(QStringLiteral("jointName%1").arg(i + 1));
        r.honorific = KTCMPickListComboBox::make(r.view, QStringLiteral("jointNameHonorific%1").arg(i + 1));
        r.remove = new QToolButton(r.view);
        r.remove->setText(QStringLiteral("−"));
        r.add = new QToolButton(r.view);
        r.add->setText(QStringLiteral("+"));
        r.detail = new QToolButton(r.view);
        r.detail->setText(QStringLiteral("…"));
        line->addWidget(r.print);
        line->addWidget(r.name, 1);
        line->addWidget(r.honorific);
        line->addWidget(r.detail);
        line->addWidget(r.remove);
        line->addWidget(r.add);
        column->addWidget(r.view);
        m_rows << r;
    }
}

void KTCMJointNameInfoController::initView()
{
    for (int i = 0; i < Rows; ++i) {
        const Row &r = m_rows.at(i);
        r.name->setPlaceholderText(vp::localizedString(QStringLiteral("JointName")) + zenkakuNumber(i + 1));
        KTCMPickListComboBox::field(r.honorific)->setPlaceholderText(vp::localizedString(QStringLiteral("JointNameHonorific")));
        connect(r.name, &KTCMTextField::action, this, [this, i] { updateName(i); });
        connect(KTCMPickListComboBox::field(r.honorific), &KTCMTextField::action, this, [this, i] { updateHonorificName(i); });
        // clicked comes from the user and not from setChecked, so a refresh that ticks the boxes
        // does not write the flags back.
        connect(r.print, &QCheckBox::clicked, this, [this, i] { updateIsToPrint(i); });
        connect(r.add, &QToolButton::clicked, this, [this, i] { addRow(i); });
        connect(r.remove, &QToolButton::clicked, this, [this, i] { removeRow(i); });
        connect(r.detail, &QToolButton::clicked, this, [this, i] { showDetailPopOver(i); });
    }
    disabledState();
    KTCMAbstractCardPanelViewController::initView();
    // disabledState clears this box, so the tick has to come after it. It emits no clicked signal,
    // and no flag is written to an item.
    m_rows.first().print->setChecked(true);
}

// The limits equal those of the detail popover, which edits the same values, so a name or
// honorific typed in one place fits the other.
void KTCMJointNameInfoController::setupFormatters()
{
    for (const Row &r : m_rows) {
        KTCMStringFormatter::setMaxLengthOnControl(15, r.name);
        KTCMStringFormatter::setMaxLengthOnControl(6, KTCMPickListComboBox::field(r.honorific));
    }
}

void KTCMJointNameInfoController::setupPopButtons()
{
    for (const Row &r : m_rows)
        KTCMPickListComboBox::fill(r.honorific, QStringLiteral("honorificNameList"));
}

// Null without a selected contact, which is why the edit handlers test the result before they
// touch anything.
JointNameItem *KTCMJointNameInfoController::jointNameItem() const
{
    ContactXMLItem *contact = selectedItem();
    return contact ? contact->jointNameItems() : nullptr;
}

// A row outside 0 to 19 gives null, so the delegate methods can pass slot - 1 and need only test
// the result.
KTCMTextField *KTCMJointNameInfoController::nameField(int row) const
{
    return row >= 0 && row < Rows ? m_rows.at(row).name : nullptr;
}

QComboBox *KTCMJointNameInfoController::honorificBox(int row) const
{
    return row >= 0 && row < Rows ? m_rows.at(row).honorific : nullptr;
}

QCheckBox *KTCMJointNameInfoController::printCheckBox(int row) const
{
    return row >= 0 && row < Rows ? m_rows.at(row).print : nullptr;
}

// The count is kept in m_visible, which bounds canMoveRow, rowOf and the print-limit pass. Every
// print box gets the same state here, so a caller that enables the rows must follow with
// updatePrintCheckBoxStatus to apply the limit of five.
void KTCMJointNameInfoController::showRows(int count, bool enabled)
{
    m_visible = count;
    for (int i = 0; i < Rows; ++i) {
        const Row &r = m_rows.at(i);
        r.view->setVisible(i < count);
        r.name->setEnabled(enabled);
        r.honorific->setEnabled(enabled);
        r.print->setEnabled(enabled);
        // Add only on the last shown row while rows remain; remove while more than one.
        r.add->setEnabled(enabled && i == count - 1 && count < Rows);
        r.remove->setEnabled(enabled && (i > 0 || count > 1));
        r.detail->setVisible(enabled);
    }
}

void KTCMJointNameInfoController::disabledState()
{
    closeDetailPopover();
    showRows(1, false);
    // Clearing the first row is enough: the others are hidden, and a refresh with an item refills
    // all twenty.
    const Row &r = m_rows.first();
    r.name->clear();
    KTCMPickListComboBox::field(r.honorific)->clear();
    r.print->setChecked(false);
}

// Slots are copied in ascending order, so each value is read before its own slot is overwritten.
// Deleting slot 3 copies 4 to 3, 5 to 4 and so on up to 20 to 19; slot 20 has no successor and is
// set to null. For slot 20 itself only that clearing runs.
void KTCMJointNameInfoController::deleteSlot(JointNameItem *item, int slot)
{
    for (int s = slot; s < Rows; ++s)
        for (const char *field : kSlotKeys)
            item->setValueForKey(item->valueForKey(key(field, s + 1)), key(field, s));
    for (const char *field : kSlotKeys)
        item->setValueForKey(QVariant(), key(field, Rows));
}

// Blank slots at the end are no gap and stay. With 1, 3 and 5 filled, the first pass deletes slot
// 2, leaving 1, 2 and 4; the second deletes slot 3, leaving 1, 2 and 3. The bound of twenty passes
// ends the loop even if gap stays set.
void KTCMJointNameInfoController::deleteBlankSlots(JointNameItem *item)
{
    bool gap = false;
    item->numberOfValidItems(&gap);
    // Each pass removes the first blank slot before a valid one.
    for (int pass = 0; gap && pass < Rows; ++pass) {
        const QList<int> valid = item->effectiveJointNameIndexs();
        int blank = 0;
        for (int slot = 1; slot <= Rows && !blank; ++slot)
            if (!valid.contains(slot) && std::any_of(valid.cbegin(), valid.cend(), [slot](int v) { return v > slot; }))
                blank = slot;
        if (!blank)
            break;
        deleteSlot(item, blank);
        item->numberOfValidItems(&gap);
    }
}

void KTCMJointNameInfoController::synchronizeViews()
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    JointNameItem *item = contacts.size() == 1 ? jointNameItem() : nullptr;
    if (!item) {
        disabledState();
        return;
    }
    bool gap = false;
    int n = item->numberOfValidItems(&gap);
    // Gaps are closed before the rows are filled, because row i shows slot i + 1 and showRows
    // shows the first rows only. With slots 1 and 3 filled the count is 2, so without this step
    // the name in slot 3 would sit in a hidden row.
    if (gap)
        KTCMPerformQuietChange(item, [&] { deleteBlankSlots(item); });
    n = item->numberOfValidItems(nullptr);
    showRows(std::max(n, 1), true);
    // Hidden rows are refilled too, since updatePrintCheckBoxStatus counts the ticks of all rows;
    // a stale tick in a hidden row would use up one of the five marks.
    for (int i = 0; i < Rows; ++i) {
        const Row &r = m_rows.at(i);
        synchronizeWithStringValue(r.name, item->valueForKey(key("name", i + 1)).toString());
        synchronizeWithStringValue(KTCMPickListComboBox::field(r.honorific),
                                   item->valueForKey(key("honorificName", i + 1)).toString());
        r.print->setChecked(item->valueForKey(key("isToPrint", i + 1)).toInt() != 0);
    }
    updatePrintCheckBoxStatus();
    // An undo or a change made elsewhere shows in the open popover at once.
    if (m_popover)
        m_popover->setupFieldValue();
}

void KTCMJointNameInfoController::updatePrintCheckBoxStatus()
{
    int marked = 0;
    for (const Row &r : m_rows)
        marked += r.print->isChecked() ? 1 : 0;
    // With five marked, only a marked one can change (be cleared).
    for (int i = 0; i < m_visible; ++i)
        m_rows.at(i).print->setEnabled(marked < MaxPrintFlags || m_rows.at(i).print->isChecked());
}

// Names, readings and honorifics from both the rows and the popover are stored here. Nothing is
// written unless exactly one contact is selected, and leaving a field unedited does not touch the
// item.
void KTCMJointNameInfoController::writeSlotText(const char *field, int slot, const QString &text)
{
    JointNameItem *item = jointNameItem();
    if (!item || selectedItems().size() != 1)
        return;
    const QString k = key(field, slot);
    const QVariant stored = item->valueForKey(k);
    if ((!stored.isNull() || !text.isEmpty()) && stored.toString() != text)
        item->setValueForKey(text, k);
}

void KTCMJointNameInfoController::updateName(int row)
{
    writeSlotText("name", row + 1, m_rows.at(row).name->text());
}

void KTCMJointNameInfoController::updateHonorificName(int row)
{
    writeSlotText("honorificName", row + 1, KTCMPickListComboBox::field(m_rows.at(row).honorific)->text());
}

void KTCMJointNameInfoController::updateNameWithIndex(KTCMTextField *field, int slot)
{
    // The store comes first, then the row behind the popover is brought in line: slot 3 refreshes
    // row 2.
    writeSlotText("name", slot, field->text());
    if (KTCMTextField *row = nameField(slot - 1))
        synchronizeWithStringValue(row, field->text());
}

void KTCMJointNameInfoController::updateKanaWithIndex(KTCMTextField *field, int slot)
{
    writeSlotText("namePronunciation", slot, field->text());
}

void KTCMJointNameInfoController::updateHonorificNameWithIndex(KTCMTextField *field, int slot)
{
    writeSlotText("honorificName", slot, field->text());
    if (QComboBox *box = honorificBox(slot - 1))
        synchronizeWithStringValue(KTCMPickListComboBox::field(box), field->text());
}

void KTCMJointNameInfoController::updateDateOfBirthWithIndex(KTCMTextField *field, int slot)
{
    JointNameItem *item = jointNameItem();
    if (!item)
        return;
    bool ok = false;
    const QDateTime date = KTCMJointNameDetailPopOverViewController::dateFromText(field->text(), &ok);
    // An unreadable date is refused and the stored one kept.
    if (!ok)
        return;
    // An emptied field arrives as an invalid date with ok true. It differs from a valid stored
    // date and so is written in its place.
    if (item->dateOfBirthAtIndex(slot) != date)
        item->setDateOfBirthAtIndexValue(slot, date);
}

void KTCMJointNameInfoController::showDetailPopOver(int row)
{
    JointNameItem *item = jointNameItem();
    if (!item || row < 0 || row >= Rows)
        return;
    closeDetailPopover();
    // The row's edit is written first, so the popover shows it.
    updateName(row);
    updateHonorificName(row);
    m_popover = new KTCMJointNameDetailPopOverViewController(item, row + 1, this);
    // Closing the popover also deletes it, and the QPointer m_popover then becomes null by itself.
    // The tests of m_popover in synchronizeViews and closeDetailPopover rely on that.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setDelegate(this);
    QToolButton *anchor = m_rows.at(row).detail;
    // The popover is a window of its own, so it is placed in screen coordinates, at the lower left
    // corner of the row's detail button.
    m_popover->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    m_popover->show();
}

void KTCMJointNameInfoController::closeDetailPopover()
{
    if (m_popover)
        m_popover->close();
}

void KTCMJointNameInfoController::updateIsToPrint(int row)
{
    JointNameItem *item = jointNameItem();
    if (!item)
        return;
    const int state = m_rows.at(row).print->isChecked() ? 1 : 0;
    const QString k = key("isToPrint", row + 1);
    if (item->valueForKey(k).toInt() != state)
        item->setValueForKey(state, k);
    // The limit is applied again after each click: the fifth tick disables the unticked boxes, and
    // clearing one of the five enables them again.
    updatePrintCheckBoxStatus();
}

void KTCMJointNameInfoController::addRow(int row)
{
    JointNameItem *item = jointNameItem();
    if (!item || row + 1 >= Rows)
        return;
    // The id goes in at the zero-based position of the new row: adding after row 0 uses position
    // 1, while the new row's values will use slot 2. Without existing ids the step is left out.
    if (SyncMultiValueIds *ids = SyncMultiValueIds::existingForContact(selectedItem()))
        KTCMPerformQuietChange(item, [&] { ids->insertNewMultiValueIdForTarget(0, item, row + 1); });
    // The new row stays empty (and unsaved) until something is typed into it.
    showRows(std::min(m_visible + 1, Rows), true);
    const Row &r = m_rows.at(row + 1);
    r.name->clear();
    KTCMPickListComboBox::field(r.honorific)->clear();
    r.print->setChecked(false);
    updatePrintCheckBoxStatus();
    r.name->setFocus();
}

int KTCMJointNameInfoController::rowOf(const QWidget *control) const
{
    for (int i = 0; i < m_visible && i < m_rows.size(); ++i)
        if (control && (control == m_rows.at(i).view || m_rows.at(i).view->isAncestorOf(control)))
            return i;
    return -1;
}

// The test reads the controls and not the item, so text typed but not yet stored already counts.
bool KTCMJointNameInfoController::isRowEmpty(int row) const
{
    return m_rows.at(row).name->text().isEmpty() && m_rows.at(row).honorific->currentText().isEmpty();
}

bool KTCMJointNameInfoController::canMoveRow(int row, bool up) const
{
    // Empty rows never take part in a move.
    const int target = up ? row - 1 : row + 1;
    if (!jointNameItem() || row < 0 || row >= m_visible || target < 0 || target >= m_visible)
        return false;
    return !isRowEmpty(row) && !isRowEmpty(target);
}

void KTCMJointNameInfoController::moveRow(int row, bool up)
{
    if (!canMoveRow(row, up))
        return;
    // The edit in progress is written first; the focus comes back afterwards
    // in the same column of the moved row.
    QWidget *focus = QApplication::focusWidget();
    // This is asked before clearFocus, since afterwards the focus no longer tells which column was
    // being edited.
    const bool inHonorific = focus && m_rows.at(row).honorific->isAncestorOf(focus);
    if (focus && isAncestorOf(focus))
        focus->clearFocus();
    JointNameItem *item = jointNameItem();
    if (!item)
        return;
    const int target = up ? row - 1 : row + 1;
    vp::UndoManager *undo = currentDoc() ? currentDoc()->undoManager() : nullptr;
    if (undo) {
        undo->beginUndoGrouping();
        undo->setActionName(vp::localizedString(QStringLiteral("KTCM UpDown Item's item"), QStringLiteral("UndoStrings")));
    }
    // Both values are read before either is written, so the swap loses nothing. Moving row 2 up
    // exchanges "name3" with "name2", and the other five fields likewise.
    for (const char *field : kSlotKeys) {
        const QVariant a = item->valueForKey(key(field, row + 1)), b = item->valueForKey(key(field, target + 1));
        item->setValueForKey(b, key(field, row + 1));
        item->setValueForKey(a, key(field, target + 1));
    }
    if (undo)
        undo->endUndoGrouping();
    synchronizeViews();
    if (inHonorific)
        m_rows.at(target).honorific->setFocus();
    else
        m_rows.at(target).name->setFocus();
}

void KTCMJointNameInfoController::removeRow(int row)
{
    JointNameItem *item = jointNameItem();
    if (!item)
        return;
    const QString n = QString::number(row + 1);
    const bool empty = item->valueForKey(QStringLiteral("name") + n).toString().isEmpty() &&
                       item->valueForKey(QStringLiteral("namePronunciation") + n).toString().isEmpty() &&
                       item->valueForKey(QStringLiteral("honorificName") + n).toString().isEmpty() &&
                       !item->dateOfBirthAtIndex(row + 1).isValid();
    vp::UndoManager *undo = currentDoc() ? currentDoc()->undoManager() : nullptr;
    // The row's sync id leaves with it.
    const auto remove = [&] {
        // Ids are addressed by the zero-based row and values by slot: removing row 2 drops id
        // position 2 and then slot 3.
        if (SyncMultiValueIds *ids = SyncMultiValueIds::existingForContact(selectedItem()))
            ids->removeMultiValueIdForTargetAtIndex(0, item, row);
        deleteSlot(item, row + 1);
    };
    if (empty) {
        // An empty row goes without an undo step.
        KTCMPerformQuietChange(item, remove);
    } else if (undo) {
        // Deleting slot 1 writes 19 times 6 copied values and 6 nulls, 120 in all; the group makes
        // them one undo step.
        undo->beginUndoGrouping();
        undo->setActionName(vp::localizedString(QStringLiteral("KTCM Del Item's item"), QStringLiteral("UndoStrings")));
        remove();
        undo->endUndoGrouping();
    } else {
        remove();
    }
    synchronizeViews();
    // The focus goes to the row above the removed one; after row 0 it goes to the new first row.
    if (KTCMTextField *next = nameField(std::max(0, row - 1)))
        next->setFocus();
}
