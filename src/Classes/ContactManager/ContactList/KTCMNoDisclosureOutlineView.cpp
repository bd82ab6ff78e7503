// The outline of the detail list.
#include "KTCMNoDisclosureOutlineView.h"

#include "KTCMRowRangeRepaint.h"
#include "KTCMShownRowsSelection.h"

#include "Classes/ContactManager/Common/KTCMFlatTableRowView.h"
#include "Classes/ContactManager/Common/KTCMFloatingOutlineRowView.h"

#include "KTCMContactListModel.h"

#include "KTCommon/KTCommonColorUtil.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Draws the member-count badge and adapts Qt's tree view to the contact list. Title and triangle
// are placed relative to a badge frame, which badgeRect computes and a mouse press is tested
// against, so a change to that geometry moves the clickable area too. The view itself does not
// open or close rows or delete anything here: badge presses, delete keys and double clicks outside
// the rows leave as signals. Changes of data and selection are offered to KTCMRowRangeRepaint
// first, with Qt's own handling for the rest.
QRectF KTCMDLDisclosureCell::imageRectForBounds(const QRectF &b)
{
    return QRectF(b.x() + b.width() - 6, b.y() + b.height() / 2 - 3, 6, 6);
}

QRectF KTCMDLDisclosureCell::titleRectForBounds(const QRectF &b)
{
    return QRectF(b.x() + 2, b.y() + 0.5, b.width() - 6, b.height());
}

QPolygonF KTCMDLDisclosureCell::triangle(const QRectF &bounds, bool expanded)
{
    const QRectF image = imageRectForBounds(bounds);
    // The triangle's box sits 3 points left of the image rect and half a point lower. For a 40 by
    // 16 badge at the origin the image rect starts at (34, 5) and the box at (31, 5.5); the
    // expanded triangle then has its tip at (34, 11.5), the collapsed one at (37, 8.5).
    const QRectF t(image.x() - 3, image.y() + 0.5, 6, 6);
    if (expanded)
        return QPolygonF({QPointF(t.x(), t.y() + 1), QPointF(t.x() + t.width(), t.y() + 1),
                          QPointF(t.x() + t.width() / 2, t.y() + t.height())});
    return QPolygonF({QPointF(t.x() + 1, t.y()), QPointF(t.x() + 1, t.y() + t.height()),
                      QPointF(t.x() + t.width(), t.y() + t.height() / 2)});
}

QString KTCMDLDisclosureCell::title(qsizetype members)
{
    return members < 10000 ? QString::number(members) : QStringLiteral("…");
}

QRectF KTCMDLDisclosureCell::badgeRect(const QRect &row, const QFontMetrics &metrics, const QString &title)
{
    // Room for the title, the gap and the triangle.
    const qreal width = metrics.horizontalAdvance(title) + 16;
    const qreal height = metrics.height() + 3;
    // Centred in the upper half of the row, then moved 2 points down: with a row 40 high and a
    // badge 16 high the offset is (20 - 16) / 2 + 2 = 4. A title 24 wide gives a badge 40 wide,
    // where the text ends at 26 and the triangle's box begins at 31.
    return QRectF(row.right() - 17 - width, row.top() + (row.height() / 2.0 - height) / 2 + 2, width, height);
}

void KTCMDLDisclosureCell::draw(QPainter *painter, const QRectF &frame, const QString &text, bool expanded,
                                bool selected, const QFont &font)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    // The painted shape is 3 points shorter than the frame, while the click test in
    // mousePressEvent uses the full frame.
    badge.addRoundedRect(frame.adjusted(0, 1.5, 0, -1.5).translated(0, 0.5), 4, 4);
    QPainterPath tri;
    tri.addPolygon(triangle(frame, expanded));
    tri.closeSubpath();
    const QColor notSelectedForeground(255, 255, 255);
    if (selected) {
        // The triangle is cut out of a white badge.
        badge.addPath(tri);
        // Points inside both the badge and the triangle are crossed twice, so odd-even filling
        // leaves them unpainted and the row's background shows through.
        badge.setFillRule(Qt::OddEvenFill);
        painter->fillPath(badge, Qt::white);
    } else {
        painter->fillPath(badge, QColor(142, 142, 147));
        painter->fillPath(tri, notSelectedForeground);
    }
    painter->setFont(font);
    painter->setPen(selected ? QColor(0, 99, 225) : notSelectedForeground);
    painter->drawText(titleRectForBounds(frame), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
}

KTCMNoDisclosureOutlineView::KTCMNoDisclosureOutlineView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false); // only the badge opens and closes
    setExpandsOnDoubleClick(false);
    // Members start at the same left edge as their organization; without this Qt would shift each
    // level to the right.
    setIndentation(0);
}

QList<QModelIndex> KTCMNoDisclosureOutlineView::visibleRows() const
{
    QList<QModelIndex> out;
    if (!model())
        return out;
    // Depth first, so the members of an expanded row follow it directly, as on screen. Rows
    // scrolled out of the viewport are listed too; rows under a collapsed parent are not.
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int r = 0; r < model()->rowCount(parent); ++r) {
            const QModelIndex i = model()->index(r, 0, parent);
            out << i;
            if (isExpanded(i))
                walk(i);
        }
    };
    walk(QModelIndex());
    return out;
}

void KTCMNoDisclosureOutlineView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                              const QList<int> &roles)
{
    QModelIndex edited;
    // The current index is passed only while a cell is being edited. If the helper has taken over
    // the repaint and reports an edited cell, Qt still gets the change for that one cell, so that
    // its open editor is refreshed.
    if (!KTCMRowRangeRepaint::repaintForRows(*this, state() == EditingState ? QModelIndex(currentIndex()) : QModelIndex(),
                                             topLeft, bottomRight, &edited))
        QTreeView::dataChanged(topLeft, bottomRight, roles);
    else if (edited.isValid())
        QTreeView::dataChanged(edited, edited, roles);
}

void KTCMNoDisclosureOutlineView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!QAccessible::isActive()) {
        QTreeView::selectionChanged(selected, deselected);
        return;
    }
    // Skips QTreeView's version on purpose, since that one makes its own accessibility
    // announcement and the helper below makes it instead.
    QAbstractItemView::selectionChanged(selected, deselected);
    KTCMRowRangeRepaint::announceSelectionChange(*this, selected, deselected);
}

QRegion KTCMNoDisclosureOutlineView::visualRegionForSelection(const QItemSelection &selection) const
{
    if (KTCMRowRangeRepaint::selectionCoversScreen(*this, selection))
        return QRegion(viewport()->rect());
    return QTreeView::visualRegionForSelection(selection);
}

void KTCMNoDisclosureOutlineView::selectAll()
{
    KTCMShownRowsSelection::selectAll(*this);
}

void KTCMNoDisclosureOutlineView::doItemsLayout()
{
    // Must stay a named local: its scope has to span the base call, and a temporary would end
    // before the layout began.
    const KTCMContactListModel::LayingOutRows layingOut(model());
    QTreeView::doItemsLayout();
}

bool KTCMNoDisclosureOutlineView::collapseSelectionWithArrow(bool up)
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    // With no row or a single row selected, the key is left to Qt's normal movement.
    if (selected.size() <= 1)
        return false;
    const QList<QModelIndex> rows = visibleRows();
    qsizetype first = rows.size(), last = -1;
    for (const QModelIndex &s : selected) {
        const qsizetype p = rows.indexOf(s);
        // A selected row can lie under a collapsed organization and then has no position on
        // screen. If that is true of the whole selection, last stays -1 and the key is not
        // handled.
        if (p < 0)
            continue;
        first = std::min(first, p);
        last = std::max(last, p);
    }
    if (last < 0)
        return false;
    // From the first selected row upwards, or the last downwards, the first
    // row that may be selected; else that end of the selection alone.
    QModelIndex chosen = rows[up ? first : last];
    // With rows 3, 4 and 7 selected, Up starts trying at row 2 and Down at row 8. If row 2 may not
    // be selected, row 1 is tried next; if the list ends first, row 3 (or 7 for Down) remains
    // alone.
    for (qsizetype i = up ? first - 1 : last + 1; i >= 0 && i < rows.size(); i += up ? -1 : 1) {
        if (!m_shouldSelect || m_shouldSelect(rows[i])) {
            chosen = rows[i];
            break;
        }
    }
    // Moves the current index together with the selection, so the next arrow key continues from
    // the chosen row.
    selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(chosen);
    return true;
}

void KTCMNoDisclosureOutlineView::keyPressEvent(QKeyEvent *event)
{
    // Shift with an arrow goes on to Qt, which extends the selection instead of collapsing it.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !(event->modifiers() & Qt::ShiftModifier)
        && collapseSelectionWithArrow(event->key() == Qt::Key_Up)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        emit deleteRequested();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void KTCMNoDisclosureOutlineView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && model()->hasChildren(at)) {
        auto *m = qobject_cast<KTCMContactListModel *>(model());
        const KTCMListNode *n = m ? m->nodeForIndex(at) : nullptr;
        if (n && n->kind == KTCMListNode::Organization) {
            // The badge's width depends on its title, so the members are counted again to find the
            // frame that was clicked.
            std::vector<ContactXMLItem *> members;
            n->collectContacts(members);
            const QRectF badge = KTCMDLDisclosureCell::badgeRect(visualRect(at), fontMetrics(),
                                                                 KTCMDLDisclosureCell::title(qsizetype(members.size())));
            if (badge.contains(event->position())) {
                emit badgeClicked(at);
                // Returning here keeps the press from Qt, which would otherwise select the row or
                // prepare a drag.
                event->accept();
                return;
            }
        }
    }
    QTreeView::mousePressEvent(event);
}

void KTCMNoDisclosureOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        emit doubleClickedOutsideRows();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void KTCMNoDisclosureOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    auto *m = qobject_cast<const KTCMContactListModel *>(model());
    const KTCMListNode *n = m ? m->nodeForIndex(index) : nullptr;
    // A contact directly under an organization is a member row; one under a section, or a row
    // without a node, keeps the plain contact type.
    int type = KTCMFlatTableRowView::ContactRow;
    if (n && n->kind == KTCMListNode::Section)
        type = KTCMFlatTableRowView::SectionRow;
    else if (n && n->kind == KTCMListNode::Organization)
        type = KTCMFlatTableRowView::OrganizationRow;
    else if (n && n->parent && n->parent->kind == KTCMListNode::Organization)
        type = KTCMFlatTableRowView::MemberRow;
    KTCMFlatTableRowView row;
    row.setBackgroundColorWithItemTypeIsAcitveIsExpanded(type, hasFocus(), isExpanded(index));
    row.setGroupRowStyle(type == KTCMFlatTableRowView::SectionRow);
    row.setFloating(KTCMFloatingOutlineRowViewUtil::isIntersectTopBorder(this, index));
    row.setGridColor(palette().color(QPalette::Mid));
    // The background has to come before the base call, which paints the cells on top of it.
    row.drawBackgroundInRect(painter, option.rect);
    QTreeView::drawRow(painter, option, index);
}
