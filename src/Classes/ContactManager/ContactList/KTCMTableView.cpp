// The contact list's outline view.
#include "KTCMTableView.h"

#include "KTCMContactListModel.h"
#include "KTCMContactListColumns.h"
#include "KTCMListMetrics.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QScrollBar>

KTCMTableView::KTCMTableView(QWidget *parent) : QTreeView(parent), m_floating(new QLabel(viewport()))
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
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setFixedHeight(KTCMListMetrics::headerHeight);
    // Flat header cells: 11-point titles in grey blue.
    QFont headerFont = header()->font();
    headerFont.setPointSize(11);
    header()->setFont(headerFont);
    header()->setStyleSheet(u"QHeaderView::section { color: rgb(118,130,145); padding-left: 4px; }"_qs);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_floating->setObjectName(u"floatingSectionView"_qs);
    m_floating->setStyleSheet(u"background: palette(window); color: rgb(137,149,162); padding-left: 4px;"_qs);
    m_floating->hide();
    applyFontSize(13);
}

void KTCMTableView::applyFontSize(int fontSize)
{
    m_fontSize = fontSize;
    QFont f = font();
    f.setPointSize(fontSize);
    setFont(f);
    m_floating->setFont(f);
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
    return m_floating->isVisible() ? m_floating->text() : QString();
}

void KTCMTableView::updateFloatingSectionHeader()
{
    auto *m = qobject_cast<KTCMContactListModel *>(model());
    const QModelIndex top = indexAt(QPoint(1, 1));
    const KTCMListNode *n = m && top.isValid() ? m->nodeForIndex(top) : nullptr;
    // The section a row belongs to: a section node or the section above the contact.
    while (n && n->kind != KTCMListNode::Section && n->parent)
        n = n->parent;
    const bool show = n && n->kind == KTCMListNode::Section && verticalScrollBar()->value() > 0;
    m_floating->setVisible(show);
    if (!show)
        return;
    m_floating->setText(n->name);
    m_floating->setGeometry(0, 0, viewport()->width(), KTCMListMetrics::floatingHeaderHeight(m_fontSize));
    m_floating->raise();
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

void KTCMTableView::mousePressEvent(QMouseEvent *event)
{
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
