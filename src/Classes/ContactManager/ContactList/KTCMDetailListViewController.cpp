// The detail list.
#include "KTCMDetailListViewController.h"

#include "KTCMContactListHost.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMListSortOrder.h"
#include "KTCMOrganizationContent.h"
#include "KTCMPrintStatusUsageReport.h"
#include "KTCMSectioningUtil.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "JointNameItem.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSet>
#include <QTreeView>

namespace {

QString jointNames(const ContactXMLItem *c)
{
    auto *j = dynamic_cast<JointNameItem *>(c->toOne(u"jointNameItems"_qs));
    if (!j)
        return {};
    QStringList names;
    for (int i = 1; i <= 20; ++i) {
        const QString n = j->itemStringWithSuffix(i, false);
        if (!n.isEmpty())
            names << n;
    }
    return names.join(u' ');
}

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

QStringList KTCMDetailListCellDelegate::linesForNode(const KTCMListNode &n)
{
    switch (n.kind) {
    case KTCMListNode::Section:
        return {n.name, QString()};
    case KTCMListNode::Organization: {
        std::vector<ContactXMLItem *> members;
        n.collectContacts(members);
        const QString count = members.size() < 10000 ? QString::number(members.size()) : u"…"_qs;
        return {n.name + u"  ("_qs + count + u')',
                KTCMOrganizationContent::topDepartmentAddressStringWithOrganizationContacts(
                    QList<ContactXMLItem *>(members.begin(), members.end()))};
    }
    case KTCMListNode::Contact: {
        const ContactXMLItem *c = n.contact;
        if (n.parent && n.parent->kind == KTCMListNode::Organization)
            return {joinNonEmpty({c->compName(), c->departmentLine1(), c->departmentLine2()}), QString()};
        return {joinNonEmpty({c->compName(), jointNames(c)}), joinNonEmpty({c->postCode(), c->address()})};
    }
    default:
        return {QString(), QString()};
    }
}

void KTCMDetailListCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    auto *model = qobject_cast<const KTCMContactListModel *>(index.model());
    const KTCMListNode *n = model ? model->nodeForIndex(index) : nullptr;
    if (!n) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    QStyledItemDelegate::paint(painter, opt, index); // background and selection
    const QStringList lines = linesForNode(*n);
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect.adjusted(6, 2, -6, -2);
    painter->save();
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    if (lines.value(1).isEmpty()) {
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, lines.value(0));
    } else {
        const int half = r.height() / 2;
        painter->drawText(QRect(r.left(), r.top(), r.width(), half), Qt::AlignVCenter | Qt::AlignLeft, lines[0]);
        painter->setPen(selected ? option.palette.highlightedText().color() : QColor(137, 149, 162));
        painter->drawText(QRect(r.left(), r.top() + half, r.width(), r.height() - half), Qt::AlignVCenter | Qt::AlignLeft,
                          lines[1]);
    }
    painter->restore();
}

QSize KTCMDetailListCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *model = qobject_cast<const KTCMContactListModel *>(index.model());
    const KTCMListNode *n = model ? model->nodeForIndex(index) : nullptr;
    const int line = option.fontMetrics.height() + 4;
    const bool twoLines = n && !linesForNode(*n).value(1).isEmpty();
    return QSize(200, twoLines ? 2 * line + 4 : line + 4);
}

KTCMDetailListViewController::KTCMDetailListViewController(KTCMContactListHost *host,
                                                           KTCMContactListSectionManager *sections, QWidget *parent)
    : QObject(parent), m_host(host), m_sections(sections), m_view(new QTreeView(parent)),
      m_model(new KTCMContactListModel(this))
{
    m_view->setObjectName(u"DetailList"_qs);
    m_view->setHeaderHidden(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setItemDelegate(new KTCMDetailListCellDelegate(this));
    m_model->setColumns({u"compName"_qs});
    m_view->setModel(m_model);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { pushSelection(); });
}

void KTCMDetailListViewController::reload()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context)
        return;
    // Organizations expanded before stay expanded (by name).
    QSet<QString> expanded;
    for (const auto &top : m_model->root()->children) {
        const auto visit = [&](const KTCMListNode &n) {
            if (n.kind == KTCMListNode::Organization && m_view->isExpanded(m_model->indexForNode(&n)))
                expanded.insert(n.name);
        };
        visit(*top);
        for (const auto &c : top->children)
            visit(*c);
    }
    const QList<ContactXMLItem *> remembered = m_host->selectedContacts();
    const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
    std::optional<QList<vp::SortDescriptor>> stored;
    if (auto *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(context, u"ContactXML"_qs)))
        stored = root->sortDescriptorsForKey(
            KTCMContactListOperationHelper::viewModeSortKeyNameWithviewType(m_host->viewType()));
    if (!stored || stored->isEmpty())
        stored = QList<vp::SortDescriptor> {
            vp::SortDescriptor(u"lastNamePronunciation"_qs, true, vp::SortComparison::LocalizedCompare)};
    const auto descriptors = KTCMListSortOrder::withoutSectionPriority(*KTCMListSortOrder::sortDescriptors(stored));
    m_model->setTree(m_sections->contentsUsingPredicateInContacts(
        std::vector<ContactXMLItem *>(arranged.begin(), arranged.end()), descriptors));
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex top = m_model->index(r, 0);
        if (m_model->nodeForIndex(top)->kind == KTCMListNode::Section)
            m_view->expand(top);
        for (int c = 0; c < m_model->rowCount(top); ++c) {
            const QModelIndex child = m_model->index(c, 0, top);
            if (expanded.contains(m_model->nodeForIndex(child)->name))
                m_view->expand(child);
        }
        if (expanded.contains(m_model->nodeForIndex(top)->name))
            m_view->expand(top);
    }
    selectContacts(remembered);
}

QList<ContactXMLItem *> KTCMDetailListViewController::selectedContacts() const
{
    QList<ContactXMLItem *> out;
    QSet<ContactXMLItem *> seen;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows()) {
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

QList<KTCMListNode *> KTCMDetailListViewController::selectedOrganizations() const
{
    QList<KTCMListNode *> out;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows()) {
        if (KTCMListNode *n = m_model->nodeForIndex(i); n->kind == KTCMListNode::Organization)
            out << n;
    }
    return out;
}

void KTCMDetailListViewController::selectContacts(const QList<ContactXMLItem *> &contacts)
{
    m_pushing = true;
    QItemSelection selection;
    for (ContactXMLItem *c : contacts) {
        QModelIndex i = m_model->indexForContact(c);
        // A member of a collapsed organization is shown by its organization's row.
        if (i.isValid() && i.parent().isValid() && !m_view->isExpanded(i.parent())
            && m_model->nodeForIndex(i.parent())->kind == KTCMListNode::Organization)
            i = i.parent();
        if (i.isValid())
            selection.select(i, i);
    }
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pushing = false;
}

void KTCMDetailListViewController::pushSelection()
{
    if (!m_pushing)
        m_host->setSelectedContacts(selectedContacts());
}

bool KTCMDetailListViewController::setPrintStatusOfSelection(int status)
{
    if (status < 1 || status > 3)
        return false;
    KTCMPrintStatusUsageReport::send(KTCMPrintStatusUsageReport::functionIDVarnoDetailPrintStatus(status));
    if (!KTCMContactListOperationHelper::setPrintStatus(selectedContacts(), status, m_host->undoManager()))
        return false;
    KTCMSectioningUtil::synchronizeOrganizationPrintStatus(*m_model->root());
    m_model->refreshValues();
    return true;
}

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
