// The contact list's outline view.
#include "KTCMTableView.h"

#include "KTCMContactListModel.h"
#include "KTCMContactListColumns.h"
#include "KTCMListMetrics.h"

#include "Classes/ContactManager/Common/KTCMFlatTableHeaderCell.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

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
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        if (m->nodeForIndex(i)->kind != KTCMListNode::Contact) {
            setFirstColumnSpanned(r, {}, true);
            for (int c = 0; c < m->rowCount(i); ++c) {
                if (m->nodeForIndex(m->index(c, 0, i))->kind == KTCMListNode::Organization)
                    setFirstColumnSpanned(c, i, true);
            }
        }
    }
    expandAll();
    updateFloatingSectionHeader();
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

void KTCMTableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && state() != EditingState) {
        emit deleteRequested();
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
    const auto kind = KTCMCellKind(i.data(KTCMContactListModel::CellKindRole).toInt());
    const bool text = kind == KTCMCellKind::Text || kind == KTCMCellKind::PostCode
        || kind == KTCMCellKind::AddressLine1 || kind == KTCMCellKind::Combo || kind == KTCMCellKind::Date;
    if (plainClick && text && (i.flags() & Qt::ItemIsEditable) && selectionModel()->selectedRows().size() == 1
        && selectionModel()->isRowSelected(i.row(), i.parent()) && state() != EditingState) {
        m_clickEditCell = i;
        m_clickEdit.start(QApplication::doubleClickInterval());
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
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        QTreeView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool KTCMTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTreeView::edit(index, trigger, event))
        return false;
    // Only Return typed into the editor goes on to the next cell.
    m_returnPressed = false;
    if (QWidget *editor = indexWidget(index)) {
        editor->installEventFilter(this);
        for (QWidget *child : editor->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    return true;
}

bool KTCMTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_returnPressed = true;
    }
    return QTreeView::eventFilter(watched, event);
}

void KTCMTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex edited = currentIndex();
    const bool byReturn = m_returnPressed;
    m_returnPressed = false;
    QTreeView::closeEditor(editor, hint);
    if (byReturn && hint == QAbstractItemDelegate::SubmitModelCache && edited.isValid())
        emit editEndedByReturn(edited);
}

void KTCMTableView::mousePressEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    m_pressed = indexAt(event->position().toPoint());
    m_pressWasPlainClick = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    QTreeView::mousePressEvent(event);
    // Pop-up cells open with one click, as pop-up buttons do.
    const QModelIndex i = indexAt(event->position().toPoint());
    const auto kind = KTCMCellKind(i.data(KTCMContactListModel::CellKindRole).toInt());
    const bool popUp = kind == KTCMCellKind::PrintStatus || kind == KTCMCellKind::Location
        || kind == KTCMCellKind::BloodType || kind == KTCMCellKind::Folder || kind == KTCMCellKind::LegacyMark;
    if (i.isValid() && popUp && (i.flags() & Qt::ItemIsEditable) && event->button() == Qt::LeftButton)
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
