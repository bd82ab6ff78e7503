/*
 * Shows history sections and entries as a flat tree, adding click-to-edit, Return navigation, a
 * context menu and copy-only drops to QTreeView. What a row is comes from the model, cast to
 * KTCMAbstractHistoryDataSource on each call. A press marks a cell, the release opens it through
 * edit(), and closeEditor() leads on through moveToNextEditableCell() back into edit(). For a
 * menu, menuForRow() sets m_contextIndex, selectedObjects() reads it and endContextMenu() clears
 * it, so those calls belong together. The floating header is refreshed after scrolling, resizing
 * and expanding.
 */
#include "Classes/ContactManager/History/ViewController/KTCMHistoryOutlineView.h"

#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

KTCMHistoryOutlineView::KTCMHistoryOutlineView(QWidget *parent) : QTreeView(parent)
{
    // These settings only stop the user from collapsing a section; expandAll() in expandSections()
    // still works.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    // QTreeView then measures one row and applies its height to the rest, so section rows must be
    // as high as entry rows.
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts from a click on the selected row, a double click, F2 or typing.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(true);
    // updateFloatingHeader() uses m_floating without a check, so it must be set before the first
    // scroll or resize reaches the view.
    m_floating = new KTCMFloatingOutlineRowView(this, this);
}

void KTCMHistoryOutlineView::updateFloatingHeader() { m_floating->updateFrame(); }

bool KTCMHistoryOutlineView::hasSection() const
{
    KTCMAbstractHistoryDataSource *ds = historyDataSource();
    return ds && ds->hasSection();
}

bool KTCMHistoryOutlineView::isHeader(const QModelIndex &row) const
{
    KTCMAbstractHistoryDataSource *ds = historyDataSource();
    return ds && ds->isSectionRow(row);
}

QString KTCMHistoryOutlineView::titleForSectionHeaderOfItem(const QModelIndex &row) const
{
    KTCMAbstractHistoryDataSource *ds = historyDataSource();
    if (!ds || !row.isValid())
        return {};
    // An entry row takes its title from its parent; a top-level row that is no section has no
    // parent and gives an empty string.
    const QModelIndex section = ds->isSectionRow(row) ? row : row.parent();
    return section.isValid() ? ds->data(section.siblingAtColumn(0), Qt::DisplayRole).toString() : QString();
}

void KTCMHistoryOutlineView::scrollContentsBy(int dx, int dy)
{
    // The base class moves the rows first, so that the header is placed by their new positions.
    QTreeView::scrollContentsBy(dx, dy);
    updateFloatingHeader();
}

void KTCMHistoryOutlineView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    updateFloatingHeader();
}

KTCMAbstractHistoryDataSource *KTCMHistoryOutlineView::historyDataSource() const
{
    // Null without a model or with one of another class, a proxy included, so callers have to
    // check the result.
    return qobject_cast<KTCMAbstractHistoryDataSource *>(model());
}

QModelIndexList KTCMHistoryOutlineView::selectedObjects() const
{
    QModelIndexList rows;
    if (m_contextIndex.isValid() && !selectionModel()->isRowSelected(m_contextIndex.row(), m_contextIndex.parent()))
        rows << QModelIndex(m_contextIndex).siblingAtColumn(0);
    else if (selectionModel())
        rows = selectionModel()->selectedRows(0);
    // Row numbers restart in each section, so the rows are ordered by their position on screen
    // instead.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return visualRect(a).top() < visualRect(b).top();
    });
    return rows;
}

void KTCMHistoryOutlineView::expandSections()
{
    expandAll();
    if (!model())
        return;
    // Top-level rows are spanned without asking isSectionRow(). QTreeView drops expansion and
    // spans on a model reset, so this has to run again after one.
    for (int r = 0; r < model()->rowCount(); ++r)
        setFirstColumnSpanned(r, QModelIndex(), true);
    updateFloatingHeader();
}

void KTCMHistoryOutlineView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // Read before the base class handles the press: afterwards the clicked row is selected in any
    // case, and a first click would already start editing.
    const bool alone = selectionModel() && selectionModel()->selectedRows().size() == 1;
    m_pressedOnSelected = QPersistentModelIndex();
    if (at.isValid() && alone && event->button() == Qt::LeftButton &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        selectionModel()->isRowSelected(at.row(), at.parent()))
        m_pressedOnSelected = at;
    QTreeView::mousePressEvent(event);
}

void KTCMHistoryOutlineView::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // The mark is taken and cleared before the base call, so it counts for one click only.
    // Pressing in column 2 and releasing in column 4 opens nothing.
    const QPersistentModelIndex pressed = m_pressedOnSelected;
    m_pressedOnSelected = QPersistentModelIndex();
    QTreeView::mouseReleaseEvent(event);
    // A single click on a cell of the row that was already selected edits it.
    if (pressed.isValid() && at == pressed && state() != EditingState && (model()->flags(at) & Qt::ItemIsEditable)) {
        // closeEditor() finds the edited cell through currentIndex(), so the cell is made current
        // before its editor opens.
        setCurrentIndex(at);
        edit(at, AllEditTriggers, event);
    }
}

bool KTCMHistoryOutlineView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Qt also calls this for events that open no editor, so the signal depends on the result.
    const bool started = QTreeView::edit(index, trigger, event);
    if (started)
        emit enteredEditColumn(index.column(), index.row());
    return started;
}

bool KTCMHistoryOutlineView::moveToNextEditableCell(const QModelIndex &from)
{
    if (!model() || !from.isValid())
        return false;
    QModelIndex row = from;
    // Walks in visual order, since columns can be moved. With logical columns shown as 2, 0, 1,
    // the cell after logical column 0 (visual 1) is logical column 1 (visual 2).
    int column = header()->visualIndex(from.column()) + 1;
    while (row.isValid()) {
        for (; column < header()->count(); ++column) {
            const QModelIndex cell = row.siblingAtColumn(header()->logicalIndex(column));
            if (model()->flags(cell) & Qt::ItemIsEditable) {
                setCurrentIndex(cell);
                edit(cell, AllEditTriggers, nullptr);
                return true;
            }
        }
        // indexBelow() crosses into the next section; its header row is skipped, and the search
        // restarts at the leftmost column.
        row = indexBelow(row);
        while (row.isValid() && historyDataSource() && historyDataSource()->isSectionRow(row))
            row = indexBelow(row);
        column = 0;
    }
    return false;
}

void KTCMHistoryOutlineView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex edited = currentIndex();
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        // Return: on to the next editable cell of this row or the next rows.
        QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const QModelIndex at = edited.isValid() ? model()->index(edited.row(), edited.column(), edited.parent()) : edited;
        if (!moveToNextEditableCell(at)) {
            // With m_returnAsTab set, focus is not pulled back to the outline, which leaves the
            // next step to the signal's receiver.
            emit endOfTableReached();
            if (!m_returnAsTab)
                setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    QTreeView::closeEditor(editor, hint);
}

void KTCMHistoryOutlineView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && state() != EditingState &&
        event->modifiers() == Qt::NoModifier) {
        emit deleteKeyPressed();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

QMenu *KTCMHistoryOutlineView::menuForRow(const QModelIndex &row)
{
    KTCMAbstractHistoryDataSource *ds = historyDataSource();
    if (!row.isValid() || !ds || ds->isSectionRow(row))
        return nullptr;
    // Set before the signal, because receivers may call selectedObjects() while filling the menu.
    // It stays set when a menu is returned; the caller deletes that menu and then calls
    // endContextMenu().
    m_contextIndex = row;
    auto *menu = new QMenu(this);
    emit entryMenuRequested(menu);
    if (menu->isEmpty()) {
        delete menu;
        m_contextIndex = QPersistentModelIndex();
        return nullptr;
    }
    return menu;
}

void KTCMHistoryOutlineView::endContextMenu()
{
    m_contextIndex = QPersistentModelIndex();
}

void KTCMHistoryOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    // Section rows have no menu.
    event->accept();
    QMenu *menu = menuForRow(indexAt(event->pos()));
    if (!menu)
        return;
    // exec() blocks until the menu closes, so the clicked row is still known while a chosen
    // command runs.
    menu->exec(event->globalPos());
    delete menu;
    endContextMenu();
}

bool KTCMHistoryOutlineView::acceptsDrag(QDropEvent *event) const
{
    // Rows of this kind from another view are copied; from this one, never.
    KTCMAbstractHistoryDataSource *ds = historyDataSource();
    if (event->source() == this || !ds || !ds->hasPasteBoardItem(event->mimeData())) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void KTCMHistoryOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    acceptsDrag(event);
}

void KTCMHistoryOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    acceptsDrag(event);
}

void KTCMHistoryOutlineView::dropEvent(QDropEvent *event)
{
    KTCMAbstractHistoryDataSource *ds = historyDataSource();
    // Row and column -1 with no parent name no position, which leaves the placing to the data
    // source. The forced copy action keeps the source view from removing its rows as after a move.
    if (event->source() == this || !ds ||
        !ds->dropMimeData(event->mimeData(), Qt::CopyAction, -1, -1, QModelIndex())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
