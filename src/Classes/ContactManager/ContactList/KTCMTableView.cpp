// The contact list's outline view.
#include "KTCMTableView.h"

#include "KTCMContactListModel.h"
#include "KTCMContactListColumns.h"
#include "KTCMListCellDelegate.h"
#include "KTCMListMetrics.h"
#include "KTCMRowRangeRepaint.h"
#include "KTCMShownRowsSelection.h"

#include "Classes/ContactManager/Common/KTCMFlatTableHeaderCell.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <functional>
#include <optional>

KTCMTableView::KTCMTableView(QWidget *parent) : QTreeView(parent), m_floating(new KTCMFloatingOutlineRowView(this, this))
{
    setObjectName(u"AtesakiList"_qs);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // A plain click edits (mouseReleaseEvent), so a drag can start on any cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // That edit waits out the double-click time: a double click is one gesture.
    m_clickEdit.setSingleShot(true);
    connect(&m_clickEdit, &QTimer::timeout, this, [this] {
        if (m_clickEditCell.isValid() && state() != EditingState)
            edit(m_clickEditCell);
    });
    setMouseTracking(true);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    KTCMFlatTableHeaderCell::prepareWithColumn(header());
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    applyFontSize(13);
}

void KTCMTableView::applyFontSize(int fontSize)
{
    m_fontSize = fontSize;
    QFont f = font();
    f.setPointSize(fontSize);
    setFont(f);
    verticalScrollBar()->setPageStep(KTCMListMetrics::pageScroll(fontSize));
    updateFloatingSectionHeader();
}

void KTCMTableView::decorateSections()
{
    auto *m = qobject_cast<KTCMContactListModel *>(model());
    if (!m)
        return;
    // Rows that kept their span and expansion through the change are left
    // alone. Every row with rows under it is open (sections, organizations,
    // a contact's further history rows). Only those rows are opened, not
    // every row as expandAll does: the view keeps a persistent index for
    // each row it opened, which each later change of the rows walks.
    QModelIndexList closed;
    const std::function<void(const KTCMListNode &)> collect = [&](const KTCMListNode &parent) {
        for (const auto &c : parent.children) {
            if (c->children.empty())
                continue;
            const QModelIndex i = m->indexForNode(c.get());
            if (m->rowCount(i) == 0)
                continue;
            if (!isExpanded(i))
                closed << i;
            collect(*c);
        }
    };
    collect(*m->root());
    // The rows are laid out once for the rows opened and the spans set: the
    // rows open while a layout is due, and the first span lays them out
    // (each later one marks its laid-out row).
    if (!closed.isEmpty()) {
        scheduleDelayedItemsLayout();
        for (const QModelIndex &i : std::as_const(closed))
            expand(i);
    }
    // The rows are read from the tree, not asked of the model one by one:
    // a big list has tens of thousands of contact rows.
    for (const auto &top : m->root()->children) {
        if (top->kind == KTCMListNode::Contact)
            continue;
        if (!isFirstColumnSpanned(top->row, {}))
            setFirstColumnSpanned(top->row, {}, true);
        const QModelIndex i = m->indexForNode(top.get());
        for (const auto &c : top->children)
            if (c->kind == KTCMListNode::Organization && !isFirstColumnSpanned(c->row, i))
                setFirstColumnSpanned(c->row, i, true);
    }
    if (!closed.isEmpty())
        executeDelayedItemsLayout();
    updateFloatingSectionHeader();
}

void KTCMTableView::selectAll()
{
    KTCMShownRowsSelection::selectAll(*this);
}

void KTCMTableView::doItemsLayout()
{
    const KTCMContactListModel::LayingOutRows layingOut(model());
    QTreeView::doItemsLayout();
}

QString KTCMTableView::floatingTitle() const
{
    return m_floating->isVisible() ? m_floating->title() : QString();
}

void KTCMTableView::updateFloatingSectionHeader() { m_floating->updateFrame(); }

bool KTCMTableView::hasSection() const
{
    auto *m = qobject_cast<KTCMContactListModel *>(model());
    return m && m->rowCount() > 0 && m->nodeForIndex(m->index(0, 0))->kind == KTCMListNode::Section;
}

bool KTCMTableView::isHeader(const QModelIndex &row) const
{
    auto *m = qobject_cast<KTCMContactListModel *>(model());
    const KTCMListNode *n = m && row.isValid() ? m->nodeForIndex(row) : nullptr;
    return n && n->kind == KTCMListNode::Section;
}

QString KTCMTableView::titleForSectionHeaderOfItem(const QModelIndex &row) const
{
    auto *m = qobject_cast<KTCMContactListModel *>(model());
    const KTCMListNode *n = m && row.isValid() ? m->nodeForIndex(row) : nullptr;
    // The section a row belongs to: a section node or the section above the contact.
    while (n && n->kind != KTCMListNode::Section && n->parent)
        n = n->parent;
    return n && n->kind == KTCMListNode::Section ? n->name : QString();
}

void KTCMTableView::updateGeometries()
{
    QTreeView::updateGeometries();
    // Ten rows with their spacing, whatever the view's height.
    verticalScrollBar()->setPageStep(KTCMListMetrics::pageScroll(m_fontSize));
}

void KTCMTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QModelIndex edited;
    if (!KTCMRowRangeRepaint::repaintForRows(*this, state() == EditingState ? QModelIndex(m_edited) : QModelIndex(),
                                             topLeft, bottomRight, &edited))
        QTreeView::dataChanged(topLeft, bottomRight, roles);
    else if (edited.isValid())
        QTreeView::dataChanged(edited, edited, roles);
}

void KTCMTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!QAccessible::isActive()) {
        QTreeView::selectionChanged(selected, deselected);
        return;
    }
    QAbstractItemView::selectionChanged(selected, deselected);
    KTCMRowRangeRepaint::announceSelectionChange(*this, selected, deselected);
}

QRegion KTCMTableView::visualRegionForSelection(const QItemSelection &selection) const
{
    if (KTCMRowRangeRepaint::selectionCoversScreen(*this, selection))
        return QRegion(viewport()->rect());
    return QTreeView::visualRegionForSelection(selection);
}

void KTCMTableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && state() != EditingState) {
        emit deleteRequested();
        return;
    }
    // Escape out of editing narrows a selection of many rows to its first.
    if (event->key() == Qt::Key_Escape && state() != EditingState) {
        const QModelIndexList rows = selectionModel()->selectedRows();
        if (rows.size() > 1) {
            QModelIndex first = rows.first();
            for (const QModelIndex &r : rows)
                if (visualRect(r).top() < visualRect(first).top())
                    first = r;
            selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        }
        return;
    }
    QTreeView::keyPressEvent(event);
}

void KTCMTableView::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // The release that ends a double click is no click of its own.
    const bool plainClick = m_pressWasPlainClick && !m_inDoubleClick && i.isValid() && i == m_pressed
        && state() != EditingState;
    m_inDoubleClick = false;
    QTreeView::mouseReleaseEvent(event);
    // One plain click on an editable text cell edits it, once its row is the selection.
    if (plainClick && KTCMListCellDelegate::editsAsText(i) && (i.flags() & Qt::ItemIsEditable)
        && selectionModel()->selectedRows().size() == 1 && selectionModel()->isRowSelected(i.row(), i.parent())
        && state() != EditingState) {
        m_clickEditCell = i;
        m_clickEdit.start(m_clickEditDelay >= 0 ? m_clickEditDelay : QApplication::doubleClickInterval());
    }
}

void KTCMTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    m_inDoubleClick = true;
    const QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid()) {
        emit doubleClickedOutsideRows();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    emit rowDoubleClicked(i);
}

void KTCMTableView::mouseMoveEvent(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    const QModelIndex row = i.isValid() ? i.siblingAtColumn(0) : QModelIndex();
    if (row != m_mouseOver) {
        m_mouseOver = row;
        viewport()->update();
    }
}

void KTCMTableView::leaveEvent(QEvent *event)
{
    QTreeView::leaveEvent(event);
    if (m_mouseOver.isValid()) {
        m_mouseOver = QModelIndex();
        viewport()->update();
    }
}

void KTCMTableView::abandonEditing()
{
    if (state() == EditingState && indexWidget(m_edited))
        closeCellEditor(false);
}

void KTCMTableView::closeCellEditor(bool write)
{
    QPointer<QWidget> editor = indexWidget(m_edited);
    if (!editor)
        return;
    // The text goes into the cell the editor was opened on (the model finds
    // it by the editor), then the editor goes.
    if (write)
        commitData(editor);
    if (editor)
        closeEditor(editor, write ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
    setFocus(Qt::OtherFocusReason);
}

bool KTCMTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTreeView::edit(index, trigger, event))
        return false;
    QWidget *editor = indexWidget(index);
    if (!editor)
        return true; // a check box toggles without an editor
    m_edited = index;
    // The edited cell is the current one, so the keys go on from there.
    if (currentIndex() != index)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // Installed after the delegate's: the editing keys reach the list first.
    editor->installEventFilter(this);
    for (QWidget *child : editor->findChildren<QWidget *>())
        child->installEventFilter(this);
    return true;
}

bool KTCMTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_edited.isValid() || !watched->isWidgetType())
        return QTreeView::eventFilter(watched, event);
    // Only key events are looked at (and only they are taken as such).
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QTreeView::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && editorKey(key))
        return true;
    // Undo and redo with nothing typed to take back are the book's: the
    // editor lets the window's shortcut have them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (line && ((key->matches(QKeySequence::Undo) && !line->isUndoAvailable())
                     || (key->matches(QKeySequence::Redo) && !line->isRedoAvailable())))
            return true;
    }
    return QTreeView::eventFilter(watched, event);
}

bool KTCMTableView::editorKey(QKeyEvent *key)
{
    QWidget *editor = indexWidget(m_edited);
    if (!editor)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    std::optional<EditMove> move;
    switch (key->key()) {
    case Qt::Key_Tab:
        if (mods == Qt::NoModifier)
            move = EditMove::Next;
        else if (mods == Qt::ShiftModifier)
            move = EditMove::Previous;
        break;
    case Qt::Key_Backtab:
        move = EditMove::Previous;
        break;
    case Qt::Key_Return:
        if (mods == Qt::NoModifier)
            move = EditMove::Return;
        break;
    case Qt::Key_Enter:
        move = EditMove::Stay;
        break;
    case Qt::Key_Escape:
        // The edit is dropped; the cell keeps what it had.
        closeCellEditor(false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In a one-line text the caret goes to its start or end; the row
        // under the editor stays (a combo box steps through its entries).
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && mods == Qt::NoModifier) {
            if (key->key() == Qt::Key_Up)
                line->home(false);
            else
                line->end(false);
            return true;
        }
        break;
    default:
        break;
    }
    if (!move)
        return false;
    // A combo box whose list is open takes Return itself.
    if (auto *box = qobject_cast<QComboBox *>(editor); box && box->view() && box->view()->isVisible())
        return false;
    if (m_editMoveHandler)
        m_editMoveHandler(m_edited, editor, *move);
    else
        closeCellEditor(true);
    return true;
}

void KTCMTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The list's own keys decide where editing goes next (editorKey); an
    // editor the delegate closes (focus gone elsewhere) just ends.
    if (indexWidget(m_edited) == editor)
        m_edited = QModelIndex();
    QTreeView::closeEditor(editor, hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem
                                       ? QAbstractItemDelegate::NoHint
                                       : hint);
    if (!m_edited.isValid())
        emit editorClosed();
}

void KTCMTableView::mousePressEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    const QModelIndex i = indexAt(event->position().toPoint());
    m_pressed = i;
    m_pressWasPlainClick = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    const int scrolledFrom = horizontalScrollBar()->value();
    QTreeView::mousePressEvent(event);
    // Pop-up cells open with one click, as pop-up buttons do: the cell that
    // was clicked, while it is still under the mouse.
    if (i.isValid() && KTCMListCellDelegate::editsAsPopUp(i) && (i.flags() & Qt::ItemIsEditable)
        && event->button() == Qt::LeftButton && horizontalScrollBar()->value() == scrolledFrom
        && indexAt(event->position().toPoint()) == i)
        edit(i);
}

void KTCMTableView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    updateFloatingSectionHeader();
}

void KTCMTableView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    updateFloatingSectionHeader();
}
