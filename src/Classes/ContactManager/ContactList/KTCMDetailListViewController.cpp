// The detail list.
#include "KTCMDetailListViewController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMListRowSelection.h"
#include "KTCMDetailListImages.h"

#include "Classes/ContactManager/Common/KTCMFlatTableHeaderCell.h"

#include "Classes/Util/KTFontUtil.h"
#include "Classes/Util/KTItemViewPainting.h"
#include "Classes/Util/KTOutlineViewAdditions.h"

#include "KTCMContactDragData.h"
#include "KTCMContactListChanges.h"
#include "KTCMContactListColumns.h"
#include "KTCMDragAndDropOperationHelper.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContentsSteps.h"
#include "KTCMIndexStrip.h"
#include "KTCMContactPayload.h"
#include "KTCMListSortOrder.h"
#include "KTCMNoDisclosureOutlineView.h"
#include "KTCMOrganizationContent.h"
#include "KTCMPrintStatusUsageReport.h"
#include "KTCMSectioningUtil.h"
#include "KTCMSteppedDeletion.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "GroupInfItem.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "JointNameItem.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Pasteboard.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QEvent>
#include <QMenu>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSet>
#include <QScopedValueRollback>
#include <QTreeView>

#include <algorithm>

namespace {

// Runs the detail list: a tree of sections, organizations and contacts, with a delegate that draws
// and measures its rows. A reload gathers the inputs, then keeps the rows, builds them at once or
// has them built in turns, and afterwards restores the selection. Selection changes go to the
// host, which holds the window's selection; m_pushing keeps the list's own adjustments from being
// reported back. Sorting, print status, copying, dragging and deleting work on the same tree, and
// changes of the data end in a reload or a refresh of the values.
QString jointNames(const ContactXMLItem *c)
{
    auto *j = dynamic_cast<JointNameItem *>(c->toOne(u"jointNameItems"_qs));
    if (!j)
        return {};
    QStringList names;
    // Slots count from 0 here: every slot in order, the first one included.
    for (int i = 0; i < JointNameItem::SlotCount; ++i) {
        const QString n = j->itemStringWithSuffix(i, false);
        if (!n.isEmpty())
            names << n;
    }
    return names.join(u' ');
}

// Empty parts leave no gap: "A", "" and "B" give "A B", and all parts empty give an empty string.
QString joinNonEmpty(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        if (!p.isEmpty())
            kept << p;
    }
    return kept.join(u' ');
}

} // namespace

// Gives two strings for every kind, the second empty where a row has one line. paint takes a
// filled second line as the sign for a two-line row.
QStringList KTCMDetailListCellDelegate::linesForNode(const KTCMListNode &n)
{
    switch (n.kind) {
    case KTCMListNode::Section:
        return {n.name, QString()};
    case KTCMListNode::Organization: {
        std::vector<ContactXMLItem *> members;
        n.collectContacts(members);
        return {n.name,
                KTCMOrganizationContent::topDepartmentAddressStringWithOrganizationContacts(
                    QList<ContactXMLItem *>(members.begin(), members.end()))};
    }
    case KTCMListNode::Contact: {
        const ContactXMLItem *c = n.contact;
        // The organization's name already stands in the row above, so a member shows its
        // department lines beside its name, and the empty second string keeps it on one line in
        // its 17-point row.
        if (n.parent && n.parent->kind == KTCMListNode::Organization)
            return {joinNonEmpty({c->names().compName(), c->departmentLine1(), c->departmentLine2()}), QString()};
        return {c->names().compName(), joinNonEmpty({c->printLocation().postCode(), c->printLocation().address()})};
    }
    default:
        return {QString(), QString()};
    }
}

// Members of an organization get none, as their single line already carries the department.
QString KTCMDetailListCellDelegate::jointNamesForNode(const KTCMListNode &n)
{
    const bool member = n.parent && n.parent->kind == KTCMListNode::Organization;
    return n.kind == KTCMListNode::Contact && !member ? jointNames(n.contact) : QString();
}

void KTCMDetailListCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    auto *model = qobject_cast<const KTCMContactListModel *>(index.model());
    const KTCMListNode *n = model ? model->nodeForIndex(index) : nullptr;
    // Without a node of this list's own model the standard delegate draws the cell.
    if (!n) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (index.column() == 1) {
        // The print-status pop-up of a contact or organization row.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        KTItemViewPainting::drawBackground(painter, opt);
        if (n->kind == KTCMListNode::Section)
            return;
        // A negative index stands for a status without a title: the cell then shows the arrow
        // alone. Index 0 is drawn blue, the others grey, and a selected row uses the highlight's
        // text colour for all.
        const int i = KTCMContactListColumns::printStatusIndex(printStatusOfNode(*n));
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : (i == 0 ? QColor(0, 122, 255) : QColor(142, 142, 147)));
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                          (i >= 0 ? KTCMContactListColumns::printStatusTitles().value(i) : QString()) + u" ▾"_qs);
        painter->restore();
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    KTItemViewPainting::drawBackground(painter, opt);
    const QStringList lines = linesForNode(*n);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor grey = selected ? option.palette.highlightedText().color() : QColor(127, 127, 127);
    // An organization reserves its badge (and 22 points) at the right.
    QString badgeTitle;
    QRectF badge;
    int reserve = 0;
    if (n->kind == KTCMListNode::Organization) {
        std::vector<ContactXMLItem *> members;
        n->collectContacts(members);
        badgeTitle = KTCMDLDisclosureCell::title(qsizetype(members.size()));
        badge = KTCMDLDisclosureCell::badgeRect(option.rect, option.fontMetrics, badgeTitle);
        // A badge 30 wide reserves 52, so with the margin of 6 the text of an organization ends 58
        // points before the right edge and never runs under the badge.
        reserve = int(badge.width()) + 22;
    }
    QRect r = option.rect.adjusted(6, 2, -6 - reserve, -2);
    // An organization counts as two lines even without an address, so its name stays in the upper
    // half and its image is drawn.
    const bool twoLines = !lines.value(1).isEmpty() || n->kind == KTCMListNode::Organization;
    // Two-line rows show the contact's picture or the office image at the left.
    if (twoLines && option.rect.height() >= 30 && n->kind != KTCMListNode::Section) {
        // A row 41 high gives an image of 31, and the text then starts at 6 + 31 + 6 = 43. Member
        // rows of 17 fall under the limit of 30 and get no image.
        const int side = option.rect.height() - 10;
        const QPixmap image = n->kind == KTCMListNode::Organization
            ? KTCMDetailListImages::officeImage(side)
            : KTCMDetailListImages::imageForContact(n->contact, side);
        // Scaling keeps the proportions, so an image can be lower than the square: one of 31 by 21
        // is set 10 points down in a row of 41. The text moves by the square's side all the same,
        // which keeps the names in one line down the list.
        const QRect at(r.left(), option.rect.top() + (option.rect.height() - image.height()) / 2, image.width(),
                       image.height());
        painter->drawPixmap(at, image);
        r.setLeft(r.left() + side + 6);
    }
    // In a row of 41 the inner height is 37: the first line gets 18 and the second the other 19,
    // so no point is lost to the division.
    const QRect first = twoLines ? QRect(r.left(), r.top(), r.width(), r.height() / 2) : r;
    painter->save();
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    // The name is cut to the width less 6; the joint names follow 3 points after it in grey.
    const QString name = option.fontMetrics.elidedText(lines.value(0), Qt::ElideRight, std::max(1, first.width() - 6));
    painter->drawText(first, Qt::AlignVCenter | Qt::AlignLeft, name);
    const QString joint = jointNamesForNode(*n);
    if (!joint.isEmpty()) {
        // Measured on the shortened name, since that is what was drawn; the full name's width
        // could put the joint names far outside the row.
        const int x = first.left() + option.fontMetrics.horizontalAdvance(name) + 3;
        painter->setPen(grey);
        painter->drawText(QRect(x, first.top(), std::max(1, first.right() - x), first.height()),
                          Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(joint, Qt::ElideRight, std::max(1, first.right() - x)));
    }
    if (twoLines) {
        painter->setPen(grey);
        painter->drawText(QRect(r.left(), r.top() + r.height() / 2, r.width(), r.height() - r.height() / 2),
                          Qt::AlignVCenter | Qt::AlignLeft, lines.value(1));
    }
    painter->restore();
    if (n->kind == KTCMListNode::Organization) {
        // Only column 0 comes this far, which is the index the view keeps its open state under.
        const auto *view = qobject_cast<const QTreeView *>(option.widget);
        KTCMDLDisclosureCell::draw(painter, badge, badgeTitle, view && view->isExpanded(index), selected, option.font);
    }
}

// These heights and paint depend on each other: two lines and an image need the 41 points, while
// 17 and 24 hold a single line. A new two-line kind needs a height here as well.
int KTCMDetailListCellDelegate::rowHeightForNode(const KTCMListNode *n)
{
    if (!n)
        return 17;
    switch (n->kind) {
    case KTCMListNode::Section:
        return 24;
    case KTCMListNode::Organization:
        return 41;
    case KTCMListNode::Contact:
        return n->parent && n->parent->kind == KTCMListNode::Organization ? 17 : 41;
    default:
        return 17;
    }
}

// An organization answers with the status kept in its node, not with that of its members. After a
// change of members the node has to be synchronized first, or the row shows the old status.
int KTCMDetailListCellDelegate::printStatusOfNode(const KTCMListNode &n)
{
    if (n.kind == KTCMListNode::Organization)
        return n.printStatus;
    if (n.kind == KTCMListNode::Contact && n.contact)
        return n.contact->valueForKey(u"printStatus"_qs).toInt();
    return 0;
}

QSize KTCMDetailListCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *model = qobject_cast<const KTCMContactListModel *>(index.model());
    const KTCMListNode *n = model ? model->nodeForIndex(index) : nullptr;
    return QSize(index.column() == 0 ? 200 : 80, rowHeightForNode(n));
}

bool KTCMDetailListCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    auto *m = qobject_cast<const KTCMContactListModel *>(model);
    const KTCMListNode *n = m ? m->nodeForIndex(index) : nullptr;
    // Returning true ends the handling of the release here. Other events, section rows and column
    // 0 go on to the standard delegate.
    if (event->type() == QEvent::MouseButtonRelease && n && index.column() == 1 && n->kind != KTCMListNode::Section
        && m_printStatusClicked) {
        m_printStatusClicked(index);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Builds the pane, the view and the model and ties them to the host. The order matters in places:
// the model is set before the selection model is used, and the context is observed only for the
// one the host has now, which later code compares against.
KTCMDetailListViewController::KTCMDetailListViewController(KTCMContactListHost *host,
                                                           KTCMContactListSectionManager *sections, QWidget *parent)
    : QObject(parent), m_host(host), m_sections(sections), m_pane(new QWidget(parent)),
      m_index(new KTCMIndexStrip(m_pane)), m_view(new KTCMNoDisclosureOutlineView(m_pane)),
      m_model(new KTCMContactListModel(this)), m_dragData(std::make_unique<KTCMContactDragData>(this))
{
    m_pane->setObjectName(u"DetailListPane"_qs);
    auto *layout = new QHBoxLayout(m_pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_index);
    layout->addWidget(m_view, 1);
    m_index->hide();
    connect(m_index, &KTCMIndexStrip::indexChosen, this, [this](const QString &letter) {
        // The letter leads to the first section from the top that carries it; a letter without a
        // section leaves the list where it is.
        for (int r = 0; r < m_model->rowCount(); ++r) {
            const QModelIndex i = m_model->index(r, 0);
            if (const KTCMListNode *n = m_model->nodeForIndex(i); n->kind == KTCMListNode::Section && n->index == letter) {
                m_view->scrollTo(i, QAbstractItemView::PositionAtTop);
                return;
            }
        }
    });
    m_view->setObjectName(u"DetailList"_qs);
    // The flat 32-point header; a click sorts the list by the column.
    KTCMFlatTableHeaderCell::prepareWithColumn(m_view->header());
    m_view->header()->setSectionsClickable(true);
    m_view->header()->setSortIndicatorShown(true);
    connect(m_view->header(), &QHeaderView::sectionClicked, this, [this](int section) { sortByColumn(section); });
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setItemDelegate(new KTCMDetailListCellDelegate(this));
    // Column titles as the book names them, as in the full list.
    m_model->setTitleProvider([this](const QString &id) { return m_host->itemNameFromIdentifier(id); });
    m_model->setColumns({u"contactInfo"_qs, u"printStatus"_qs});
    // Setting a model gives the view a new selection model, so the connection to selectionChanged
    // further down must come after this line.
    m_view->setModel(m_model);
    // Otherwise Qt would stretch the last column, the pop-up, to fill the view; here the name
    // column takes the free width and the pop-up keeps its 90 points.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_view->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_view->setColumnWidth(1, 90);
    if (auto *delegate = qobject_cast<KTCMDetailListCellDelegate *>(m_view->itemDelegate())) {
        // exec runs until the menu closes, so the chosen action comes while the clicked row is
        // still held. The position in the menu is turned into a status value, since the two are
        // different numbers.
        delegate->setPrintStatusClicked([this](const QModelIndex &row) {
            QMenu menu;
            const QStringList titles = KTCMContactListColumns::printStatusTitles();
            for (int i = 0; i < titles.size(); ++i)
                menu.addAction(titles[i], this, [this, row, i] {
                    choosePrintStatus(row, int(KTCMContactListColumns::printStatusForIndex(i)));
                });
            menu.exec(m_view->viewport()->mapToGlobal(m_view->visualRect(row).bottomLeft()));
        });
    }
    m_view->setShouldSelect([this](const QModelIndex &row) { return isSelectable(row); });
    // The selected contacts can be dragged onto a group of the sidebar, out
    // of the window, or between the rows of this list.
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    // After a drag that ends as a move, Qt's view removes the dragged rows by itself. With a copy
    // it leaves them alone, and dragMoveContacts does the moving in the data.
    m_view->setDefaultDropAction(Qt::CopyAction);
    m_model->setMimeProvider([this](const QModelIndexList &indexes) { return mimeDataForDrag(indexes); });
    m_model->setDropValidator([this](const QMimeData *data, int row, const QModelIndex &parent) {
        return validateDrop(data, row, parent);
    });
    m_model->setDropHandler([this](const QMimeData *data, Qt::DropAction, int row, const QModelIndex &parent) {
        return acceptDrop(data, row, parent);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                keepOrganizationsWithMembers(selected, deselected);
                pushSelection();
            });
    updateFontSettings();
    // A hidden list takes over the new font but is not rebuilt for it.
    m_settingObserver = vp::ScopedObserver(u"KTCMSettingDidChange"_qs, nullptr, [this](const vp::Notification &) {
        updateFontSettings();
        if (m_pane->isVisible())
            reload();
    });
    connect(m_view, &KTCMNoDisclosureOutlineView::badgeClicked, this, &KTCMDetailListViewController::toggleOrganization);
    // Opening or closing an organization shows or hides selected members
    // without a change of the selection: the window hears what shows now.
    connect(m_view, &QTreeView::expanded, this, [this] { pushChosenSelection(); });
    connect(m_view, &QTreeView::collapsed, this, [this] { pushChosenSelection(); });
    // A list chosen before it showed speaks for the window once it shows.
    m_pane->installEventFilter(this);
    // The context's own report of every change (also of those the list is
    // not told of while the full list is shown) that may change the rows
    // forgets what they were built from.
    m_observedContext = m_host->managedObjectContext();
    if (m_observedContext)
        m_contextObserver = m_observedContext->notificationCenter().observe(
            QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), m_observedContext,
            [this](const vp::Notification &n) {
                // Three things rest on the old data. Forgetting the inputs makes the next reload
                // build again, dropping the rows kept aside stops a search's end from bringing
                // them back, and marking a running build stale lets its rows show without being
                // taken as current.
                if (KTCMContactListChanges::mayChangeRows(n.userInfo)) {
                    m_builtFrom.reset();
                    m_aside.drop(*m_model);
                    m_building.markStale();
                }
            });
    connect(m_view, &KTCMNoDisclosureOutlineView::deleteRequested, this, &KTCMDetailListViewController::deleteRequested);
}

KTCMDetailListViewController::~KTCMDetailListViewController() = default;

QTreeView *KTCMDetailListViewController::outlineView() const
{
    return m_view;
}

// Open and closed are changed only for organization rows; sections are opened by rebuild.
void KTCMDetailListViewController::toggleOrganization(const QModelIndex &row)
{
    const KTCMListNode *n = m_model->nodeForIndex(row);
    if (!row.isValid() || !n || n->kind != KTCMListNode::Organization)
        return;
    m_view->setExpanded(row, !m_view->isExpanded(row));
}

// Section rows are headings: they can be neither chosen nor reached by the seek methods.
bool KTCMDetailListViewController::isSelectable(const QModelIndex &row) const
{
    const KTCMListNode *n = m_model->nodeForIndex(row);
    return row.isValid() && n && n->kind != KTCMListNode::Section;
}

// Keeps an open organization and its members together after each change of the selection. It looks
// at what is selected now, not only at what changed: taking one of 5 members out selects it again
// as long as the organization's row is still selected.
void KTCMDetailListViewController::keepOrganizationsWithMembers(const QItemSelection &selected,
                                                                const QItemSelection &deselected)
{
    // The two select calls at the end raise selectionChanged again; the flag stops the method from
    // answering its own changes.
    if (m_adjustingSelection)
        return;
    QItemSelectionModel *sel = m_view->selectionModel();
    QItemSelection add, remove;
    // A closed organization is left out, as its row alone stands for the members. Asking for
    // column 0 makes a row count once even where its cells are listed one by one.
    const auto isExpandedOrganization = [&](const QModelIndex &i) {
        const KTCMListNode *n = m_model->nodeForIndex(i);
        return i.column() == 0 && n && n->kind == KTCMListNode::Organization && m_view->isExpanded(i);
    };
    // A selected organization with one of its members selected takes all
    // of them (the rows read from the selection's ranges in one pass).
    QSet<const void *> selectedRows;
    QList<QModelIndex> organizations;
    const int lastColumn = m_model->columnCount() - 1;
    for (const QItemSelectionRange &range : sel->selection()) {
        // A range over all columns settles its rows at once, and only a narrower one has to ask
        // the selection model row by row.
        const bool wholeRows = range.left() <= 0 && range.right() >= lastColumn;
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const QModelIndex row = m_model->index(r, 0, range.parent());
            if (!row.isValid() || !(wholeRows || sel->isRowSelected(r, range.parent())))
                continue;
            selectedRows.insert(row.internalPointer());
            if (isExpandedOrganization(row))
                organizations << row;
        }
    }
    // Of 5 members, 2 selected lead to all 5 being added. With none selected the organization's
    // row was chosen by itself and stays alone, and with 5 there is nothing to do.
    for (const QModelIndex &i : std::as_const(organizations)) {
        const int members = m_model->rowCount(i);
        int chosen = 0;
        for (int c = 0; c < members; ++c)
            chosen += selectedRows.contains(m_model->index(c, 0, i).internalPointer());
        // All of its members, as one run of whole rows, unless they are selected already.
        if (chosen > 0 && chosen < members)
            add.append(QItemSelectionRange(m_model->index(0, 0, i), m_model->index(members - 1, lastColumn, i)));
    }
    // A deselected organization lets go of its members, but not of those
    // chosen in the same step.
    for (const QModelIndex &i : deselected.indexes()) {
        // An organization that is in both the new and the old part is still selected, so its
        // members are kept.
        if (!isExpandedOrganization(i) || selected.contains(i))
            continue;
        for (int c = 0; c < m_model->rowCount(i); ++c) {
            const QModelIndex member = m_model->index(c, 0, i);
            if (!selected.contains(member))
                remove.select(member, member);
        }
    }
    if (add.isEmpty() && remove.isEmpty())
        return;
    m_adjustingSelection = true;
    if (!add.isEmpty())
        sel->select(add, QItemSelectionModel::Select);
    // The rows to remove were gathered as single cells of column 0, so the Rows flag is needed to
    // clear the other column too. The added ranges already span all columns.
    if (!remove.isEmpty())
        sel->select(remove, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    m_adjustingSelection = false;
}

// Gives the first or last contact in display order. For an organization this is its first or last
// member even while it is closed, so the index returned may have no row on screen; without members
// it is the organization's own row.
QModelIndex KTCMDetailListViewController::firstSelectableContact(bool fromTop) const
{
    QList<QModelIndex> rows = m_view->visibleRows();
    if (!fromTop)
        std::reverse(rows.begin(), rows.end());
    for (const QModelIndex &r : rows) {
        if (!isSelectable(r))
            continue;
        const KTCMListNode *n = m_model->nodeForIndex(r);
        if (n->kind == KTCMListNode::Organization) {
            const int count = m_model->rowCount(r);
            return count > 0 ? m_model->index(fromTop ? 0 : count - 1, 0, r) : r;
        }
        return r;
    }
    return {};
}

// Needs exactly one selected row: with none or several there is no single place to move from.
bool KTCMDetailListViewController::canMoveToFirstSelectableItem() const
{
    const QModelIndexList selected = selectedRowIndexes();
    return selected.size() == 1 && selected.first() != firstSelectableContact(true);
}

bool KTCMDetailListViewController::canMoveToLastSelectableItem() const
{
    const QModelIndexList selected = selectedRowIndexes();
    return selected.size() == 1 && selected.first() != firstSelectableContact(false);
}

void KTCMDetailListViewController::selectOnly(const QModelIndex &row)
{
    // The new selection reaches the book, whose answer may rebuild this list:
    // the row is then gone and there is nothing to scroll to.
    const QPersistentModelIndex kept(row);
    // The former selection is read before the change, because setCurrentIndex raises no
    // selectionChanged when the row was already the only one selected, and the book would hear
    // nothing.
    const QModelIndexList before = selectedRowIndexes();
    m_view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The row was selected already, out of sight in a closed organization
    // that the walk has opened: the book hears of it now, since the
    // selection model stays silent.
    if (before == QModelIndexList{row})
        pushSelection();
    if (kept.isValid())
        m_view->scrollTo(kept);
}

// Walks the visible rows from a position, by 1 or -1, and selects the first contact it meets. With
// a section at 0 and a closed organization of 3 at 1, a walk down from 0 skips the section, opens
// the organization and selects member 0; a walk up into it would select member 2.
void KTCMDetailListViewController::seek(int from, int step)
{
    // Rows change as organizations open: the walk reads them again after each.
    for (int i = from;;) {
        const QList<QModelIndex> rows = m_view->visibleRows();
        if (i < 0 || i >= rows.size())
            return; // past either end: nothing changes
        const QModelIndex r = rows[i];
        const KTCMListNode *n = m_model->nodeForIndex(r);
        if (isSelectable(r)) {
            if (n->kind != KTCMListNode::Organization) {
                selectOnly(r);
                return;
            }
            // Only a closed organization ends the walk here. One without members is opened and
            // then passed over.
            if (!m_view->isExpanded(r)) {
                m_view->expand(r);
                const int count = m_model->rowCount(r);
                if (count > 0) {
                    selectOnly(m_model->index(step > 0 ? 0 : count - 1, 0, r));
                    return;
                }
            }
            // An open organization is passed over: the walk goes on into its members.
        }
        i += step;
    }
}

void KTCMDetailListViewController::seekFirstSelectableItem()
{
    seek(0, 1);
}

void KTCMDetailListViewController::seekLastSelectableItem()
{
    // In an empty list the walk starts at -1 and ends at once.
    seek(int(m_view->visibleRows().size()) - 1, -1);
}

void KTCMDetailListViewController::seekNextSelectableItem()
{
    const QModelIndexList selected = selectedRowIndexes();
    if (selected.isEmpty())
        return;
    // A closed organization's row stands for its members: the next is its
    // first member, shown as the organization opens.
    const QModelIndex last = selected.last();
    const KTCMListNode *n = m_model->nodeForIndex(last);
    const bool closedOrganization = n && n->kind == KTCMListNode::Organization && !m_view->isExpanded(last);
    // A closed organization at row 4 starts the walk at 4, which opens it; a contact at row 4
    // starts it at 5.
    seek(int(m_view->visibleRows().indexOf(last)) + (closedOrganization ? 0 : 1), 1);
}

void KTCMDetailListViewController::seekPreviousSelectableItem()
{
    const QModelIndexList selected = selectedRowIndexes();
    if (selected.isEmpty())
        return;
    const qsizetype at = m_view->visibleRows().indexOf(selected.first());
    // From the top row, or from a row that is not visible, nothing happens.
    if (at > 0)
        seek(int(at) - 1, -1);
}

// Builds the rows again even when the inputs are the same, for callers that know the data or its
// order has changed.
void KTCMDetailListViewController::reload()
{
    reloadRows(false);
}

// Leaves the rows standing when nothing they were built from has changed, which spares a rebuild
// for a mere change of what is shown.
void KTCMDetailListViewController::reloadForShownContacts()
{
    reloadRows(true);
}

// Works in a fixed order: pending changes, the selection as records, the sort order, the rows, and
// the selection again. The records have to be taken before the rows go, since they are read from
// the tree that is replaced.
void KTCMDetailListViewController::reloadRows(bool mayKeepRows)
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    // A reload asked for while processPendingChanges runs below ends here, and the outer call does
    // the work for it.
    if (!context || m_processingChanges)
        return;
    if (mayKeepRows) {
        // Changes not reported yet forget what the rows were built from; a
        // reload they ask for on the way is the one made below.
        const QScopedValueRollback processing(m_processingChanges, true);
        context->processPendingChanges();
    }
    // Read only after the pending changes are processed, so both lists already take those changes
    // into account.
    const QList<ContactXMLItem *> remembered = m_host->selectedContacts();
    const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
    // The selected rows as records, when they still show the window's
    // selection: an organization row stays an organization row. Rows of
    // contacts no longer shown are not read (the contact may be gone).
    QList<RowRecord> records;
    {
        std::vector<ContactXMLItem *> members;
        for (const QModelIndex &i : selectedRowIndexes()) {
            const KTCMListNode *n = m_model->nodeForIndex(i);
            if (n && n->kind == KTCMListNode::Contact)
                members.push_back(n->contact);
            else if (n)
                n->collectContacts(members);
        }
        // A few are looked for among the shown contacts, many through a set
        // of them.
        bool current = true;
        // For up to 16 contacts a plain search through the list is cheaper than building a set of
        // the whole book.
        if (members.size() <= 16) {
            current = std::all_of(members.begin(), members.end(), [&](ContactXMLItem *c) { return arranged.contains(c); });
        } else {
            const QSet<ContactXMLItem *> live(arranged.begin(), arranged.end());
            current = std::all_of(members.begin(), members.end(), [&](ContactXMLItem *c) { return live.contains(c); });
        }
        const QSet<ContactXMLItem *> rowContacts(members.begin(), members.end());
        // Example: the row of an organization with A and B is selected and the window holds A and
        // B, so the row is kept as an organization. If the window holds A alone, no records are
        // taken and the selection is made from the window's contacts.
        if (current && !rowContacts.isEmpty()
            && rowContacts == QSet<ContactXMLItem *>(remembered.begin(), remembered.end()))
            records = selectedRowRecords();
    }
    std::optional<QList<vp::SortDescriptor>> stored;
    if (auto *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(context, u"ContactXML"_qs)))
        stored = root->sortDescriptorsForKey(
            KTCMContactListOperationHelper::viewModeSortKeyNameWithviewType(m_host->viewType()));
    // Without a stored order, or with an empty one, the list sorts by reading, ascending.
    if (!stored || stored->isEmpty())
        stored = QList<vp::SortDescriptor> {
            vp::SortDescriptor(u"lastNamePronunciation"_qs, true, vp::SortComparison::LocalizedCompare)};
    const auto descriptors = KTCMListSortOrder::withoutSectionPriority(*KTCMListSortOrder::sortDescriptors(stored));
    // Holds everything the rows depend on, and equal inputs are taken to mean equal rows. A new
    // setting that affects the build must join it, or reloadForShownContacts will keep outdated
    // rows.
    BuiltFrom inputs {arranged, descriptors, m_sections->sectionMode(), m_sections->organizesByOrganization(),
                      m_host->viewType()};
    // The context is compared too, because changes are observed only in the one known at
    // construction; rows from another context could have changed unnoticed.
    if (mayKeepRows && context == m_observedContext && m_builtFrom == inputs) {
        // Rows being built for other inputs are no longer wanted.
        m_building.drop();
        // The rows stand as a build makes them; the contacts learn their
        // sections again if another list wrote its own since.
        if (m_sectionsWritten != KTCMContactListSectionManager::sectionsWritten()) {
            KTCMContactListSectionManager::writeSectionsOfContents(*m_model->root());
            m_sectionsWritten = KTCMContactListSectionManager::sectionsWritten();
        }
    } else if (rebuildInTurns(inputs, mayKeepRows)) {
        // The rows come later, and the handler given in rebuildInTurns sets the selection then;
        // doing it now would select in the old rows.
        return;
    } else {
        rebuild(inputs, mayKeepRows);
        // Set only after rebuild, which still needs the old inputs to label the rows it keeps
        // aside for a search's end.
        m_builtFrom = std::move(inputs);
        m_sectionsWritten = KTCMContactListSectionManager::sectionsWritten();
    }
    showSelection(records, remembered);
}

// Returns true when the rows are or will be built in turns, so the caller has nothing more to do,
// and false when it must build them at once.
bool KTCMDetailListViewController::rebuildInTurns(const BuiltFrom &inputs, bool mayReuseRows)
{
    // One step of the user often asks for the same rows more than once.
    if (m_building.isBuildingFor(inputs))
        return true;
    // A build for other inputs would later put its outdated rows in place of the ones wanted now.
    m_building.drop();
    if (!KTCMListBuildInTurns::buildsInTurns(inputs.arranged.size()))
        return false;
    // The rows kept aside for a search's end come back, their contacts
    // learning their sections in parts.
    const bool current = m_host->managedObjectContext() == m_observedContext;
    // Kept rows are used only outside a search, in the observed context and when the caller allows
    // reuse. After a plain reload they count as outdated even if the inputs match.
    KTCMListTree kept = !m_host->isSearchShown() && current && mayReuseRows ? m_aside.take(inputs) : KTCMListTree();
    auto steps = kept ? KTCMContactListSectionManager::restoreInParts(std::move(kept))
                      : m_sections->contentsInParts(
                            std::vector<ContactXMLItem *>(inputs.arranged.begin(), inputs.arranged.end()),
                            inputs.descriptors, m_sections->organizesByOrganization());
    m_building.start(
        m_view, std::move(steps), inputs, [this, mayReuseRows](BuiltFrom from, KTCMListTree tree, bool stale) {
            rebuild(from, mayReuseRows, std::move(tree));
            // Data that changed during the build makes the rows doubtful: they are shown, but with
            // no inputs remembered the next reload builds them anew.
            if (stale)
                m_builtFrom.reset();
            else
                m_builtFrom = from;
            m_sectionsWritten = KTCMContactListSectionManager::sectionsWritten();
            // The window's selection as it stands now.
            showSelection({}, m_host->selectedContacts());
        });
    return true;
}

void KTCMDetailListViewController::finishBuild()
{
    m_building.finish();
}

// Selects by records if there are any, otherwise by contacts, and then makes sure something is
// selected. It needs the rows in place and the organizations open, so it runs after rebuild.
void KTCMDetailListViewController::showSelection(const QList<RowRecord> &records,
                                                 const QList<ContactXMLItem *> &remembered)
{
    // The records are turned into nodes before anything is selected; a contact that is no longer
    // listed gives null and is skipped later.
    QList<std::pair<const KTCMListNode *, int>> found;
    for (const RowRecord &r : std::as_const(records))
        found << std::pair {m_model->nodeForIndex(m_model->indexForContact(r.first)), r.second};
    if (found.isEmpty())
        selectContacts(remembered);
    else
        selectRecordRows(found);
    // Nothing of the former selection is left: the first contact row, or
    // the row of its closed organization, which stands for its members (a
    // row out of sight would show as selected only once it opens).
    if (selectedRowIndexes().isEmpty()) {
        // A member of a closed organization has no row on screen, so its parent, the organization,
        // is taken in its place.
        QModelIndex first = firstSelectableContact(true);
        if (first.isValid() && !KTOutlineView::itemHasRow(m_view, first))
            first = first.parent();
        if (first.isValid())
            selectOnly(first);
    }
    // Selections made above from records or contacts were not reported, so the host hears of the
    // result here, and only if it differs from what the window already stands for.
    pushChosenSelection();
    updateIndexView();
}

// Puts a new tree into the model and opens what was open. The tree is the one handed in, the one
// kept aside, or one built here, in that order of preference.
void KTCMDetailListViewController::rebuild(const BuiltFrom &inputs, bool mayReuseRows, KTCMListTree built)
{
    // Organizations expanded before stay expanded: known by their members,
    // since two organizations may share a name.
    const auto membersOf = [](const KTCMListNode &n) {
        std::vector<ContactXMLItem *> members;
        n.collectContacts(members);
        return QSet<const ContactXMLItem *>(members.begin(), members.end());
    };
    QList<QSet<const ContactXMLItem *>> expandedMembers;
    // Organizations stand at the top level or directly under a section, so two levels cover them.
    // This has to happen before setTree, which replaces the nodes that are asked.
    for (const auto &top : m_model->root()->children) {
        const auto visit = [&](const KTCMListNode &n) {
            if (n.kind == KTCMListNode::Organization && m_view->isExpanded(m_model->indexForNode(&n)))
                expandedMembers << membersOf(n);
        };
        visit(*top);
        for (const auto &c : top->children)
            visit(*c);
    }
    // Going into a search, the rows shown are kept aside for its end (the
    // model hands them over as it replaces them); leaving it with the same
    // inputs, they are shown again.
    const bool searching = m_host->isSearchShown();
    const bool current = m_host->managedObjectContext() == m_observedContext;
    KTCMListTree tree = !built && !searching && current && mayReuseRows ? m_aside.take(inputs) : KTCMListTree();
    // A tree handed in already has its contacts' sections written. One taken from aside may not,
    // as the search's rows wrote their own in the meantime, so it restores them first.
    if (built)
        tree = std::move(built);
    else if (tree)
        KTCMContactListSectionManager::restoreSections(*tree);
    else
        tree = m_sections->contentsUsingPredicateInContacts(
            std::vector<ContactXMLItem *>(inputs.arranged.begin(), inputs.arranged.end()), inputs.descriptors);
    // Outside a search nothing may stay aside: either it was just taken, or it did not match the
    // present inputs.
    if (!searching)
        m_aside.drop(*m_model);
    // Only the first rebuild of a search keeps rows. Once some are held, later rebuilds leave them
    // alone, so the results of one search term do not replace the list from before the search.
    // Without known inputs the rows could not be matched later and are not kept.
    const bool keepAside = searching && current && m_builtFrom && !m_aside.holds();
    KTCMListTree shownBefore;
    m_model->setTree(std::move(tree), keepAside ? &shownBefore : nullptr);
    if (keepAside)
        m_aside.keep(std::move(shownBefore), *m_builtFrom);
    // The member sets must be equal: an open organization of A and B that comes back as A, B and C
    // is closed.
    const auto wasExpanded = [&](const QModelIndex &i) {
        const KTCMListNode *n = m_model->nodeForIndex(i);
        return n->kind == KTCMListNode::Organization && expandedMembers.contains(membersOf(*n));
    };
    // The rows' selection goes to the window once, after the rows are open
    // (each opened row would hand it on, a walk of every selected row).
    const QScopedValueRollback opening(m_pushing, true);
    // Sections are always opened, and organizations only if they were open. A contact never passes
    // the test, so the rows under a top-level organization are simply passed over.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex top = m_model->index(r, 0);
        if (m_model->nodeForIndex(top)->kind == KTCMListNode::Section)
            m_view->expand(top);
        for (int c = 0; c < m_model->rowCount(top); ++c) {
            const QModelIndex child = m_model->index(c, 0, top);
            if (wasExpanded(child))
                m_view->expand(child);
        }
        if (wasExpanded(top))
            m_view->expand(top);
    }
}

void KTCMDetailListViewController::updateFontSettings()
{
    // No setting keeps the font the list has.
    const QFont f = KTFontUtil::qtFontWithListFontSetting(m_view->font());
    // Font and style unchanged means the view is not given the font again, which would make it lay
    // out its rows anew.
    if (f.family() == m_view->font().family() && f.styleName() == m_view->font().styleName())
        return;
    m_view->setFont(f);
}

// Changes only the stored order of the present view type and reloads, so the rows follow from the
// same source as on any other reload.
void KTCMDetailListViewController::sortByColumn(int section)
{
    // The name column sorts by the reading, the pop-up by the print status.
    const QString key = section == 1 ? u"printStatus"_qs : u"lastNamePronunciation"_qs;
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    auto *root = context ? dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(context, u"ContactXML"_qs)) : nullptr;
    if (!root)
        return;
    const QString mode = KTCMContactListOperationHelper::viewModeSortKeyNameWithviewType(m_host->viewType());
    // Compared without the section part, so the first entry is the user's own key. With the
    // reading stored ascending, a click on column 0 turns it descending and another back; a click
    // on column 1 then starts with the print status ascending.
    const auto stored = KTCMListSortOrder::withoutSectionPriority(
        KTCMListSortOrder::sortDescriptors(root->sortDescriptorsForKey(mode)).value_or(QList<vp::SortDescriptor> {}));
    // A second click on the same column turns the order round.
    const bool ascending = stored.isEmpty() || stored.first().key() != key || !stored.first().ascending();
    const auto canonical = KTCMListSortOrder::sortDescriptors(QList<vp::SortDescriptor> {vp::SortDescriptor(
        key, ascending, key == QLatin1String("printStatus") ? vp::SortComparison::Compare
                                                             : vp::SortComparison::LocalizedCompare)});
    if (!canonical)
        return;
    // The group makes the change one step for the user to undo. Without an undo manager the order
    // is stored all the same.
    if (vp::UndoManager *undo = m_host->undoManager()) {
        undo->beginUndoGrouping();
        root->setSortDescriptorsForKey(*canonical, mode);
        undo->endUndoGrouping();
    } else {
        root->setSortDescriptorsForKey(*canonical, mode);
    }
    m_view->header()->setSortIndicator(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    reload();
}

// Collects one letter per section in list order and hands them to the strip and to the listeners.
void KTCMDetailListViewController::updateIndexView()
{
    // Only the kana and organization sections have an index.
    QStringList letters;
    const int mode = m_sections->sectionMode();
    // In the other modes the letters stay empty, which hides the strip even while contacts are
    // loading.
    if (mode == 0 || mode == 1) {
        for (const auto &top : m_model->root()->children)
            if (top->kind == KTCMListNode::Section && !top->index.isEmpty())
                letters << top->index;
    }
    m_index->updateSections(letters);
    // Kept while the book's contacts are read, so that the list does not
    // narrow when they come.
    m_index->setVisible(!letters.isEmpty() || ((mode == 0 || mode == 1) && m_host->isLoadingContacts()));
    emit indexViewUpdated(letters);
}

void KTCMDetailListViewController::copy()
{
    const QSet<ContactXMLItem *> chosen = [this] {
        const QList<ContactXMLItem *> l = selectedContacts();
        return QSet<ContactXMLItem *>(l.begin(), l.end());
    }();
    if (chosen.isEmpty())
        return;
    // The contacts are taken in the order of the whole tree and not in that of the selection, so a
    // paste follows the list.
    std::vector<ContactXMLItem *> order;
    m_model->root()->collectContacts(order);
    QList<ContactXMLItem *> contacts;
    for (ContactXMLItem *c : order)
        if (chosen.contains(c))
            contacts << c;
    auto *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(m_host->managedObjectContext(), u"ContactXML"_qs));
    const auto payload = KTCMContactListOperationHelper::copiedContactsData(contacts, false, root, m_host->fileID());
    // On failure the error is shown and the clipboard keeps what it had.
    if (!payload.ok()) {
        m_host->presentError(vp::presentableDescription(payload.error()));
        return;
    }
    // The clipboard takes ownership of the object, so it is not deleted here.
    auto *mime = new QMimeData;
    vp::Pasteboard::setData(mime, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType), *payload);
    QApplication::clipboard()->setMimeData(mime);
}

// A null result means that no drag starts: a section row among the rows refuses the whole drag,
// and so does a set of rows without contacts.
QMimeData *KTCMDetailListViewController::mimeDataForDrag(const QModelIndexList &indexes) const
{
    QSet<ContactXMLItem *> chosen;
    for (const QModelIndex &i : indexes) {
        const KTCMListNode *n = m_model->nodeForIndex(i);
        if (!n)
            continue;
        std::vector<ContactXMLItem *> members;
        if (n->kind == KTCMListNode::Contact)
            members.push_back(n->contact);
        else if (n->kind == KTCMListNode::Organization)
            n->collectContacts(members);
        else
            return nullptr; // a section row is not dragged
        // An organization dragged together with its own members adds each of them once.
        chosen.unite(QSet<ContactXMLItem *>(members.begin(), members.end()));
    }
    // In the order the list shows them, each once.
    std::vector<ContactXMLItem *> order;
    m_model->root()->collectContacts(order);
    QList<ContactXMLItem *> contacts;
    for (ContactXMLItem *c : order)
        if (chosen.contains(c) && !contacts.contains(c))
            contacts << c;
    return contacts.isEmpty() ? nullptr : m_dragData->mimeDataForContacts(contacts, m_host);
}

// Finds the dragged contacts in this list by their unique identifier, since the payload holds
// copied values and no pointers. Data that cannot be read gives an empty list, which
// canMoveRowsHere refuses.
QList<ContactXMLItem *> KTCMDetailListViewController::contactsOfDrag(const QMimeData *data) const
{
    const auto entries = KTCMContactPayload::decode(
        vp::Pasteboard::data(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)));
    if (!entries.ok())
        return {};
    QSet<QString> ids;
    for (const KTCMContactPayloadEntry &e : *entries)
        ids.insert(e.attributes.value(QStringLiteral("uniqueID")).toString());
    std::vector<ContactXMLItem *> order;
    m_model->root()->collectContacts(order);
    QList<ContactXMLItem *> out;
    for (ContactXMLItem *c : order)
        if (ids.contains(c->uniqueID()) && !out.contains(c))
            out << c;
    return out;
}

void KTCMDetailListViewController::setForeignDropHandlers(ForeignDrop canAccept, ForeignDrop accept)
{
    m_canAcceptForeign = std::move(canAccept);
    m_acceptForeign = std::move(accept);
}

bool KTCMDetailListViewController::canMoveRowsHere(const QMimeData *data, int row, const QModelIndex &parent) const
{
    GroupInfItem *group = m_host->selectedGroup();
    // Rows can be moved by hand only in a list without sections (mode 6), between top-level rows,
    // and not in the group of duplicates. A drop onto a row or outside them has no position (row
    // below 0) and is refused.
    if (m_sections->sectionMode() != 6 || parent.isValid() || row < 0
        || (group && KTCMGroupListUtil::divisionOfSystemGroup(group) == KTCMGroupListUtil::Duplicates))
        return false;
    const QList<ContactXMLItem *> moved = contactsOfDrag(data);
    if (moved.isEmpty())
        return false;
    // An organization moves only as a whole.
    const QSet<ContactXMLItem *> movedSet(moved.begin(), moved.end());
    // With an organization of A and B, dragging A alone is refused, while A and B together pass.
    // Contacts outside organizations are not checked.
    for (ContactXMLItem *c : moved) {
        const KTCMListNode *n = m_model->nodeForIndex(m_model->indexForContact(c));
        if (!n || !n->parent || n->parent->kind != KTCMListNode::Organization)
            continue;
        std::vector<ContactXMLItem *> members;
        n->parent->collectContacts(members);
        for (ContactXMLItem *m : members)
            if (!movedSet.contains(m))
                return false;
    }
    return true;
}

// Drags from this list are judged as moves of its rows; all others are left to the foreign
// handler, and without one they are refused.
bool KTCMDetailListViewController::validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const
{
    if (!data)
        return false;
    if (m_dragData->isFromSource(data))
        return canMoveRowsHere(data, row, parent);
    return m_canAcceptForeign && m_canAcceptForeign(data);
}

bool KTCMDetailListViewController::acceptDrop(const QMimeData *data, int row, const QModelIndex &parent)
{
    // The same test runs again on the drop, so a drop is judged by the rows as they are now and
    // not as they were while hovering.
    if (!validateDrop(data, row, parent))
        return false;
    if (m_dragData->isFromSource(data))
        return dragMoveContacts(contactsOfDrag(data), row);
    return m_acceptForeign && m_acceptForeign(data);
}

// Turns a row position into a position among all contacts and lets the helper store the new order.
// Returns false, with the rows unchanged, when the helper did not move anything.
bool KTCMDetailListViewController::dragMoveContacts(const QList<ContactXMLItem *> &moved, int row)
{
    // The top-level rows as units of contacts (an organization with all its
    // members): the insertion point is the first contact of row `row`.
    QList<ContactXMLItem *> shown, movedContacts;
    const QSet<ContactXMLItem *> movedSet(moved.begin(), moved.end());
    qsizetype insertIndex = -1;
    const auto &top = m_model->root()->children;
    // With the rows A, an organization of B and C, and D, row 2 gives position 3, just before D.
    // Row 3 lies past the last one, is never met here, and becomes 4 below, the end.
    for (size_t i = 0; i < top.size(); ++i) {
        if (int(i) == row)
            insertIndex = shown.size();
        std::vector<ContactXMLItem *> unit;
        if (top[i]->kind == KTCMListNode::Contact)
            unit.push_back(top[i]->contact);
        else
            top[i]->collectContacts(unit);
        // One moved member brings its whole unit along, so an organization is never split.
        const bool movesUnit = std::any_of(unit.begin(), unit.end(), [&](ContactXMLItem *c) { return movedSet.contains(c); });
        for (ContactXMLItem *c : unit) {
            shown << c;
            if (movesUnit)
                movedContacts << c;
        }
    }
    if (insertIndex < 0)
        insertIndex = shown.size();
    // Remembered before the move, as the reload may select something else; the same contacts are
    // then chosen at their new places.
    const QList<ContactXMLItem *> selection = m_host->selectedContacts();
    if (!KTCMDragAndDropOperationHelper::moveContacts(m_host->managedObjectContext(), m_host->undoManager(),
                                                      m_host->viewType(), shown, movedContacts, insertIndex))
        return false;
    reload();
    selectContacts(selection);
    return true;
}

// The rows come in the order of the selection's ranges, which need not be the order on screen.
// Rows inside closed organizations are included as well.
QModelIndexList KTCMDetailListViewController::selectedRowIndexes() const
{
    // Read from the selection's ranges, each row once: the selection
    // model's own answer asks every range about every row.
    QItemSelectionModel *sel = m_view->selectionModel();
    const int lastColumn = m_model->columnCount() - 1;
    // The node pointer stands for the row, so a row that is met in several ranges with different
    // columns is listed once.
    QSet<const void *> seen;
    QModelIndexList out;
    for (const QItemSelectionRange &range : sel->selection()) {
        const bool wholeRows = range.left() <= 0 && range.right() >= lastColumn;
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const QModelIndex row = m_model->index(r, 0, range.parent());
            if (row.isValid() && !seen.contains(row.internalPointer())
                && (wholeRows || sel->isRowSelected(r, range.parent()))) {
                seen.insert(row.internalPointer());
                out << row;
            }
        }
    }
    return out;
}

// Leaves out rows hidden in closed parents and gives the rest in screen order, which copying,
// records and the window's selection rely on.
QList<QModelIndex> KTCMDetailListViewController::selectedShownRows() const
{
    // The selected rows, then the shown rows in order: placing each
    // selected row by its position on screen costs a search through the
    // shown rows per row.
    const QModelIndexList rows = selectedRowIndexes();
    QList<QModelIndex> out;
    if (rows.isEmpty())
        return out;
    // A few rows are placed by their paths through the tree instead (the
    // rows of a row's parent come before its own, in order): a walk of a
    // big book's shown rows costs more than sorting them.
    constexpr qsizetype FewRows = 64;
    if (rows.size() <= FewRows) {
        // A path lists the row numbers from the top down: the third child of the second top row is
        // {1, 2}. Lists compare number by number, so {1} comes before {1, 2} and that before {2}.
        QList<std::pair<QList<int>, QModelIndex>> placed;
        for (const QModelIndex &row : rows) {
            QList<int> path;
            bool shown = !m_view->isRowHidden(row.row(), row.parent());
            // The walk up stops at the first closed parent, and such a row is not placed.
            for (QModelIndex i = row; i.isValid() && shown; i = i.parent()) {
                path.prepend(i.row());
                shown = !i.parent().isValid() || m_view->isExpanded(i.parent());
            }
            if (shown)
                placed.append({path, row});
        }
        std::sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &p : std::as_const(placed))
            out << p.second;
        return out;
    }
    QSet<const void *> selected;
    for (const QModelIndex &row : rows)
        selected.insert(row.internalPointer());
    for (const QModelIndex &row : m_view->visibleRows())
        if (selected.contains(row.internalPointer()) && !m_view->isRowHidden(row.row(), row.parent()))
            out << row;
    return out;
}

// An organization's row stands for all its members, open or closed. If members are selected along
// with it, each contact still comes only once, at its first place.
QList<ContactXMLItem *> KTCMDetailListViewController::selectedContacts() const
{
    QList<ContactXMLItem *> out;
    QSet<ContactXMLItem *> seen;
    for (const QModelIndex &i : selectedShownRows()) {
        std::vector<ContactXMLItem *> members;
        KTCMListNode *n = m_model->nodeForIndex(i);
        if (n->kind == KTCMListNode::Contact)
            members.push_back(n->contact);
        else if (n->kind == KTCMListNode::Organization)
            n->collectContacts(members);
        for (ContactXMLItem *c : members) {
            if (!seen.contains(c)) {
                seen.insert(c);
                out << c;
            }
        }
    }
    return out;
}

// The nodes belong to the tree the model holds at this moment, so the pointers must not be kept
// across a reload.
QList<KTCMListNode *> KTCMDetailListViewController::selectedOrganizations() const
{
    QList<KTCMListNode *> out;
    for (const QModelIndex &i : selectedRowIndexes()) {
        if (KTCMListNode *n = m_model->nodeForIndex(i); n->kind == KTCMListNode::Organization)
            out << n;
    }
    return out;
}

// Selects rows without telling the host, so a caller that wants the window to follow must push the
// selection afterwards. Contacts that are not in the list are passed over.
void KTCMDetailListViewController::selectContacts(const QList<ContactXMLItem *> &contacts)
{
    m_pushing = true;
    std::vector<const KTCMListNode *> rows;
    rows.reserve(size_t(contacts.size()));
    for (ContactXMLItem *c : contacts) {
        QModelIndex i = m_model->indexForContact(c);
        // A member of a collapsed organization is shown by its organization's row.
        if (i.isValid() && i.parent().isValid() && !m_view->isExpanded(i.parent())
            && m_model->nodeForIndex(i.parent())->kind == KTCMListNode::Organization)
            i = i.parent();
        if (i.isValid())
            rows.push_back(m_model->nodeForIndex(i));
    }
    // Every contact of a big book may be chosen (an undone deletion of all).
    KTCMListRowSelection::selectOnly(*m_view->selectionModel(), KTCMListRowSelection::rowRanges(*m_model, std::move(rows)));
    m_pushing = false;
}

// Describes the selected rows by contacts, as nodes do not outlast a rebuild. An organization is
// written down as its first member with the type Organization, and one without members is left
// out.
QList<KTCMDetailListViewController::RowRecord> KTCMDetailListViewController::selectedRowRecords() const
{
    QList<RowRecord> out;
    for (const QModelIndex &i : selectedShownRows()) {
        const KTCMListNode *n = m_model->nodeForIndex(i);
        if (n && n->kind == KTCMListNode::Contact && n->contact)
            out << RowRecord {n->contact, KTCMContactListSelection::Address};
        else if (n && n->kind == KTCMListNode::Organization) {
            std::vector<ContactXMLItem *> members;
            n->collectContacts(members);
            if (!members.empty())
                out << RowRecord {members.front(), KTCMContactListSelection::Organization};
        }
    }
    return out;
}

// Uses identifiers in place of pointers, so the result can still be matched when the contact
// objects have been replaced.
QList<KTCMContactListSelection> KTCMDetailListViewController::contactlistSelections() const
{
    QList<KTCMContactListSelection> out;
    for (const RowRecord &r : selectedRowRecords())
        out << KTCMContactListSelection {r.first->uuid(), r.second};
    return out;
}

void KTCMDetailListViewController::selectByContactlistSelections(const QList<KTCMContactListSelection> &records)
{
    // Every contact by its identifier, at any depth.
    QHash<QUuid, const KTCMListNode *> byID;
    // History nodes are not entered; contacts inside sections and organizations are reached by the
    // recursion.
    const std::function<void(const KTCMListNode &)> index = [&](const KTCMListNode &node) {
        for (const auto &c : node.children) {
            if (c->kind == KTCMListNode::Contact && c->contact)
                byID.insert(c->contact->uuid(), c.get());
            else if (c->kind != KTCMListNode::History)
                index(*c);
        }
    };
    index(*m_model->root());
    QList<std::pair<const KTCMListNode *, int>> found;
    // An unknown identifier gives a null node, which selectRecordRows skips.
    for (const KTCMContactListSelection &r : records)
        found << std::pair {byID.value(r.identifier), r.type};
    selectRecordRows(found);
}

void KTCMDetailListViewController::selectRecordRows(const QList<std::pair<const KTCMListNode *, int>> &found)
{
    QItemSelection selection;
    for (const auto &[n, type] : found) {
        if (!n)
            continue;
        const bool member = n->parent && n->parent->kind == KTCMListNode::Organization;
        QModelIndex row;
        // A record of an organization needs its contact to be a member still. If it has left, the
        // record selects nothing rather than the contact's own row.
        if (type == KTCMContactListSelection::Organization && member) {
            row = m_model->indexForNode(n->parent);
        } else if (type == KTCMContactListSelection::Address) {
            // The organization is opened first, since the record stood for the member's own row
            // and a closed parent would hide it.
            if (member)
                m_view->expand(m_model->indexForNode(n->parent));
            row = m_model->indexForNode(n);
        }
        if (row.isValid())
            selection.select(row, row);
    }
    // All rows are selected in one call with reporting off, so the host does not hear of partial
    // selections.
    m_pushing = true;
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pushing = false;
}

// Hands the selection to the host after a change by the user. m_tellingHost is set for the length
// of that call only, and m_toldHost holds the contacts handed over just as long.
void KTCMDetailListViewController::pushSelection()
{
    if (m_pushing)
        return;
    const QScopedValueRollback telling(m_tellingHost, true);
    m_toldHost = selectedContacts();
    m_host->setSelectedContacts(m_toldHost);
    m_toldHost.clear();
}

bool KTCMDetailListViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pane && event->type() == QEvent::Show) {
        // While the list was hidden the main list spoke for the window: the
        // rows show the window's selection, and choose for it only when it
        // has none.
        const QList<ContactXMLItem *> window = m_host->selectedContacts();
        const QList<ContactXMLItem *> rows = selectedContacts();
        // The contacts are compared as sets, so a different order alone does not select anew, and
        // equal selections keep their rows as they are.
        if (window.isEmpty())
            pushChosenSelection();
        else if (QSet<ContactXMLItem *>(rows.begin(), rows.end()) != QSet<ContactXMLItem *>(window.begin(), window.end()))
            selectContacts(window);
    }
    // The event is only watched and goes on to the pane.
    return QObject::eventFilter(watched, event);
}

void KTCMDetailListViewController::pushChosenSelection()
{
    // Only the list on screen speaks for the window (beside a hidden card the
    // main list does).
    if (m_pushing || !m_pane->isVisible())
        return;
    const QList<ContactXMLItem *> rows = selectedContacts();
    const QList<ContactXMLItem *> window = m_host->selectedContacts();
    // A collapsed organization's row stands for the members the window
    // selected: only a window selection the rows do not show is replaced.
    const QSet<ContactXMLItem *> shown(rows.begin(), rows.end());
    // If the window holds A and the row of a closed organization with A and B is selected, A is
    // covered and the window keeps A alone. If it holds A and D, D has no selected row and the
    // window gets A and B. An empty window takes whatever the rows show.
    const bool covered = std::all_of(window.begin(), window.end(), [&](ContactXMLItem *c) { return shown.contains(c); });
    if (!covered || (window.isEmpty() && !rows.isEmpty()))
        m_host->setSelectedContacts(rows);
}

bool KTCMDetailListViewController::setPrintStatusOfSelection(int status)
{
    // Stored statuses run from 1 to 3; any other value is refused before anything is reported or
    // written.
    if (status < 1 || status > 3)
        return false;
    KTCMPrintStatusUsageReport::send(KTCMPrintStatusUsageReport::functionIDVarnoDetailPrintStatus(status));
    if (!KTCMContactListOperationHelper::setPrintStatus(selectedContacts(), status, m_host->undoManager()))
        return false;
    // The organizations' nodes take on their new status first, and only then are the values
    // refreshed; the other way round their rows would be drawn with the old one.
    KTCMSectioningUtil::synchronizeOrganizationPrintStatus(*m_model->root());
    m_model->refreshValues();
    return true;
}

// Acts on the clicked row and not on the selection. For an organization the status goes to all its
// members, even while it is closed.
bool KTCMDetailListViewController::choosePrintStatus(const QModelIndex &row, int status)
{
    KTCMListNode *n = m_model->nodeForIndex(row);
    if (!row.isValid() || !n || status < 1 || status > 3
        || (n->kind != KTCMListNode::Contact && n->kind != KTCMListNode::Organization))
        return false;
    KTCMPrintStatusUsageReport::send(KTCMPrintStatusUsageReport::functionIDVarnoDetailPrintStatus(status));
    std::vector<ContactXMLItem *> members;
    if (n->kind == KTCMListNode::Organization)
        n->collectContacts(members);
    else
        members.push_back(n->contact);
    if (!KTCMContactListOperationHelper::setPrintStatus(QList<ContactXMLItem *>(members.begin(), members.end()), status,
                                                        m_host->undoManager()))
        return false;
    KTCMSectioningUtil::synchronizeOrganizationPrintStatus(*m_model->root());
    m_model->refreshValues();
    m_view->viewport()->update();
    return true;
}

// Picks the contact to select after a deletion, looking down first and then up. From A, B, C, D
// and E, deleting B and D gives C, deleting D and E gives C as well, and deleting all gives null.
// Null also comes back if none of the contacts is listed.
ContactXMLItem *KTCMDetailListViewController::selectedObjectAfterDelete(const QList<ContactXMLItem *> &deleting) const
{
    std::vector<ContactXMLItem *> order;
    m_model->root()->collectContacts(order);
    const QSet<ContactXMLItem *> gone(deleting.begin(), deleting.end());
    qsizetype first = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (gone.contains(order[i])) {
            first = qsizetype(i);
            break;
        }
    }
    if (first < 0)
        return nullptr;
    // Starts at the first deleted contact, so the choice stays near the top of a scattered
    // selection.
    for (size_t i = size_t(first); i < order.size(); ++i) {
        if (!gone.contains(order[i]))
            return order[i];
    }
    for (qsizetype i = first - 1; i >= 0; --i) {
        if (!gone.contains(order[size_t(i)]))
            return order[size_t(i)];
    }
    return nullptr;
}

void KTCMDetailListViewController::deleteCommand()
{
    m_view->setFocus(); // ends cell editing
    // Taken before the dialog opens, so what the user confirms and what is deleted are the same
    // contacts.
    const QList<ContactXMLItem *> contacts = selectedContacts();
    const auto type = KTCMContactListOperationHelper::showDeleteConfirmDialog(m_host->selectedGroup(), contacts.size());
    if (type == KTCMContactListOperationHelper::DeleteCancel)
        return;
    // Worked out while the deleted contacts are still in the tree, since their places are gone
    // afterwards.
    ContactXMLItem *next = selectedObjectAfterDelete(contacts);
    // A big deletion is made in turns of the event loop: the list shows it
    // once it is made.
    KTCMSteppedDeletion::start(m_view->window(), contacts, type, KTCMContactListOperationHelper::targetForHost(m_host),
                               u"KTCM Del Item"_qs,
                               {m_host->holdArrangedChanges(), [this] { m_host->setSelectedContacts({}); },
                               [this, alive = QPointer<QTreeView>(m_view), next, contacts](bool deleted) {
                                   // The deletion runs on in later turns of the event loop, and
                                   // the list may have been closed by then; nothing of it may be
                                   // touched in that case.
                                   if (!alive)
                                       return;
                                   // The rows come first, then the selection in them, and last the
                                   // report to the window, as selectContacts itself tells the host
                                   // nothing.
                                   reload();
                                   // Stopped, the contacts are back and chosen again.
                                   selectContacts(!deleted ? contacts
                                                  : next   ? QList<ContactXMLItem *> {next}
                                                           : QList<ContactXMLItem *> {});
                                   pushChosenSelection();
                               }});
}
