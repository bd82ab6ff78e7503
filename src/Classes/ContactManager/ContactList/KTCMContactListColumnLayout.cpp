// The columns of the contact list: which columns a view mode shows and in
#include "KTCMContactListColumnLayout.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "ContactXML.h"
#include "GroupInfItem.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListRowTree.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMListColumnFitting.h"
#include "KTCMListSortOrder.h"
#include "KTCMListTableView.h"
#include "KTCMContactListCellEditing.h"
#include "Platform/UI/Commands.h"
#include "KTCMSortDescriptorFactory.h"
#include "KTCMTableView.h"
#include "KTCMWithoutUndo.h"
#include "Platform/Foundation/UndoManager.h"

#include <QMenu>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// A text column sorts in the Japanese collation, everything else by value.
vp::SortComparison comparisonFor(const QString &identifier)
{
    // recordNumber and index are excluded by name, so they compare by value whatever kind their
    // columns have. sortPrototype uses the answer to pick its selector.
    const KTCMCellKind k = KTCMContactListColumns::columnInfo(identifier).kind;
    const bool text = k == KTCMCellKind::Text || k == KTCMCellKind::ReadOnlyText || k == KTCMCellKind::PostCode
        || k == KTCMCellKind::AddressLine1 || k == KTCMCellKind::Combo;
    return text && identifier != QLatin1String("recordNumber") && identifier != QLatin1String("index")
        ? vp::SortComparison::LocalizedCompare
        : vp::SortComparison::Compare;
}

} // namespace

KTCMContactListColumnLayout::KTCMContactListColumnLayout(KTCMListTableView &list)
    : KTCMContactListPart(list), m_sortDescriptorFactory(std::make_unique<KTCMSortDescriptorFactory>())
{
}

// Defined here, where KTCMSortDescriptorFactory is a complete type, as the unique_ptr member needs
// to delete it.
KTCMContactListColumnLayout::~KTCMContactListColumnLayout() = default;

// The key under which the book's root keeps both the columns and the sort order of this list, so
// the two follow the view type.
QString KTCMContactListColumnLayout::viewModeIdentifier() const
{
    return KTCMContactListOperationHelper::viewModeSortKeyNameWithviewType(m_host->viewType());
}

QList<vp::SortDescriptor> KTCMContactListColumnLayout::listSortDescriptors() const
{
    std::optional<QList<vp::SortDescriptor>> stored;
    if (ContactXML *root = rootOf(m_host->managedObjectContext()))
        stored = root->sortDescriptorsForKey(viewModeIdentifier());
    // A view mode with no stored order, or an empty one, sorts by the last name's reading,
    // ascending.
    if (!stored || stored->isEmpty())
        stored = QList<vp::SortDescriptor> {
            vp::SortDescriptor(u"lastNamePronunciation"_qs, true, vp::SortComparison::LocalizedCompare)};
    // The conversion may answer nothing; callers then get an empty list, for which
    // updateSortIndicator marks no column.
    return KTCMListSortOrder::sortDescriptors(stored).value_or(QList<vp::SortDescriptor> {});
}

QStringList KTCMContactListColumnLayout::currentDispItems() const
{
    QStringList ids;
    if (ContactXML *root = rootOf(m_host->managedObjectContext())) {
        // Reading the lists may store the default ones: no undo step for that.
        KTCMPerformWithoutUndo(m_host->managedObjectContext(), [&] {
            // A stored list wins, even an empty one; the defaults serve when nothing is stored for
            // the view mode. Without a root the result stays empty.
            if (auto stored = root->displayItemsForKey(viewModeIdentifier()))
                ids = *stored;
            else
                ids = root->defaultDisplayItemList().value(viewModeIdentifier()).toStringList();
        });
    }
    return ids;
}

void KTCMContactListColumnLayout::setModelColumns(const QStringList &identifiers)
{
    // The comparison includes the order. Returning here spares the model's reset when the same
    // columns are asked for again.
    if (identifiers == m_model->columns())
        return;
    // Other columns reset the model: the rows shown take the window's
    // selection again.
    m_model->setColumns(identifiers);
    m_selection->showHostSelection();
}

// Sets up the view mode's own columns. Widths and visibility are looked up by model column, so the
// model must have its columns before those two steps run.
void KTCMContactListColumnLayout::addAllTypeColumn()
{
    QStringList ids = GroupInfItem::columnIdentifiersFromItemListIsDisplayFax(currentDispItems(),
                                                                             m_host->isDisplaysFaxWithPhone());
    // The record number and the duplicate name are always there, the first never seen.
    for (const char *fixed : {"index", "recordNumber", "duplicateName"})
        ids.removeAll(QString::fromLatin1(fixed));
    // Taking the three out first keeps them from appearing twice, as the order stored by
    // columnDidMove contains "recordNumber" and "duplicateName".
    ids = QStringList {u"index"_qs, u"recordNumber"_qs, u"duplicateName"_qs} + ids;
    setModelColumns(ids);
    QHeaderView *h = m_outline->header();
    {
        // Marks the moves below as the layout's own; the former value returns when the block ends.
        const QScopedValueRollback adjusting(m_adjustingColumns, true);
        // The identifiers already stand in the order to show, so a drag still held by the header
        // would shift them a second time. Going from left to right, each step puts model column c
        // at position c and leaves the ones before it in place.
        for (int c = 0; c < h->count(); ++c)
            if (h->visualIndex(c) != c)
                h->moveSection(h->visualIndex(c), c);
        // Column 1 is "recordNumber" because the fixed identifiers were put in front above. It
        // stays in the model and is just not shown.
        h->setSectionHidden(1, true);
    }
    applyColumnWidths();
    synchronizeColumnVisibilityWithSelectedGroup();
}

// Types 1 to 3 show fixed sets without storing them as the view mode's list, and type 0 goes back
// to that list. Any other type changes nothing.
void KTCMContactListColumnLayout::setColumnSetType(int type)
{
    static const QStringList address = {u"lastName"_qs, u"firstName"_qs, u"lastNamePronunciation"_qs,
                                        u"firstNamePronunciation"_qs, u"organizationName"_qs,
                                        u"organizationNamePronunciation"_qs, u"departmentLine1"_qs,
                                        u"departmentLine2"_qs, u"jobTitle"_qs};
    // The first four entries of address are the names and their readings; reordering address would
    // change this set too.
    static const QStringList names = address.mid(0, 4);
    QStringList set;
    switch (type) {
    case 0:
        addAllTypeColumn();
        m_rows->reload();
        return;
    case 1:
        set = address;
        break;
    case 2:
        set = names + QStringList {u"homePostCode"_qs, u"homeAddressLine1"_qs, u"homeAddressLine2"_qs,
                                   u"homeAddressLine3"_qs, u"dateOfBirth"_qs};
        break;
    case 3:
        set = address + QStringList {u"officePostCode"_qs, u"officeAddressLine1"_qs, u"officeAddressLine2"_qs,
                                     u"officeAddressLine3"_qs};
        break;
    default:
        return;
    }
    // The same three leading columns as in addAllTypeColumn, in the same places, since the code
    // below hides column 1 by its number.
    setModelColumns(QStringList {u"index"_qs, u"recordNumber"_qs, u"duplicateName"_qs} + set);
    {
        const QScopedValueRollback adjusting(m_adjustingColumns, true);
        m_outline->header()->setSectionHidden(1, true);
    }
    applyColumnWidths();
    synchronizeColumnVisibilityWithSelectedGroup();
    m_rows->reload();
}

// Shows the duplicate name while the duplicates group is selected and hides it otherwise. Both
// column setups call it after changing the model, where it looks the column up.
void KTCMContactListColumnLayout::synchronizeColumnVisibilityWithSelectedGroup()
{
    const int column = int(m_model->columns().indexOf(u"duplicateName"_qs));
    if (column < 0)
        return;
    GroupInfItem *group = m_host->selectedGroup();
    const bool duplicates =
        group && KTCMGroupListUtil::divisionOfSystemGroup(group) == KTCMGroupListUtil::Duplicates;
    QHeaderView *h = m_outline->header();
    const QScopedValueRollback adjusting(m_adjustingColumns, true);
    // Equal flags mean the wrong state: hidden while the duplicates are selected, or shown while
    // they are not.
    if (h->isSectionHidden(column) == duplicates)
        h->setSectionHidden(column, !duplicates);
    // Right after the number, where the duplicates are compared.
    if (duplicates && h->visualIndex(column) != 1)
        h->moveSection(h->visualIndex(column), 1);
}

// Widths are kept by identifier, so they follow a column to another position or view mode.
void KTCMContactListColumnLayout::applyColumnWidths()
{
    const QMap<QString, int> stored = m_host->columnWidths();
    const QStringList &ids = m_model->columns();
    const QScopedValueRollback adjusting(m_adjustingColumns, true);
    for (int c = 0; c < ids.size(); ++c) {
        // A column without a width of its own starts wide enough for its
        // title: the sent and received greeting columns differ only at the
        // end of theirs, and would read alike cut short.
        // The default widths are in points, as the list's font size is: on
        // a screen of more than 72 dots an inch they are converted, or a
        // three-character surname would not fit its column.
        const auto found = stored.constFind(ids[c]);
        // At 96 dots an inch a default of 60 points becomes 60 * 96 / 72 = 80 pixels.
        const int defaultWidth =
            qRound(KTCMContactListColumns::columnInfo(ids[c]).defaultWidth * m_outline->logicalDpiX() / 72.0);
        // A stored width is used as it is, since saveSettings takes it from the view in pixels.
        // The title's size is a lower bound for default widths alone.
        const int w = found != stored.constEnd() ? found.value()
                                                 : std::max(defaultWidth, m_outline->header()->sectionSizeHint(c));
        m_outline->setColumnWidth(c, w);
    }
}

void KTCMContactListColumnLayout::saveSettings()
{
    // Starts from the host's map, so the widths of columns that the present view mode lacks are
    // kept.
    QMap<QString, int> widths = m_host->columnWidths();
    const QStringList &ids = m_model->columns();
    for (int c = 0; c < ids.size(); ++c)
        widths.insert(ids[c], m_outline->columnWidth(c));
    m_host->setColumnWidths(widths);
}

// The header has already moved when this runs: the new order is read back from it, and the
// registered action is the way back. A move from 2 to 5 registers one from 5 to 2.
void KTCMContactListColumnLayout::columnDidMove(int from, int to)
{
    // One undo step moves the column back (and redo forward again); the
    // stored order follows through the book's own undo of it.
    if (vp::UndoManager *undo = m_host->undoManager()) {
        undo->beginUndoGrouping();
        undo->setActionName(u"Move"_qs);
        registerColumnMove(to, from);
    }
    // The columns but "index", in their shown order, become the view mode's list.
    QStringList order;
    QHeaderView *h = m_outline->header();
    // Walks the shown positions and maps each to its model column; the model's own order would
    // still be the one before the move. Hidden sections count too, so "recordNumber" is stored as
    // well.
    for (int v = 0; v < h->count(); ++v) {
        const QString id = m_model->columns().value(h->logicalIndex(v));
        if (id != QLatin1String("index"))
            order << id;
    }
    if (ContactXML *root = rootOf(m_host->managedObjectContext()))
        root->setDisplayItemsForKey(order, viewModeIdentifier());
    // Closing the group this late puts the new stored list into the same undo step as the header's
    // move.
    if (vp::UndoManager *undo = m_host->undoManager())
        undo->endUndoGrouping();
    saveSettings();
}

// Both arguments are shown positions, as QHeaderView::moveSection takes them, not model columns.
void KTCMContactListColumnLayout::registerColumnMove(int from, int to)
{
    vp::UndoManager *undo = m_host->undoManager();
    if (!undo)
        return;
    undo->registerUndo(&m_list, [this, from, to] {
        // The opposite move is registered while this one is carried out, so undo and redo can
        // alternate.
        registerColumnMove(to, from);
        const QScopedValueRollback adjusting(m_adjustingColumns, true);
        m_outline->header()->moveSection(from, to);
    });
}

// Gathers the column's texts from each displayed contact, so the cost grows with the length of the
// list. Title and values come with separate fonts, because the header may use another one than the
// cells.
int KTCMContactListColumnLayout::appropriateColumnWidth(int column) const
{
    const QString id = m_model->columns().value(column);
    QStringList values;
    for (ContactXMLItem *c : m_rows->displayedContacts())
        values << KTCMListColumnFitting::valuesOfContact(c, id, m_model->cellContext());
    return KTCMListColumnFitting::appropriateColumnWidth(
        id, m_model->headerData(column, Qt::Horizontal).toString(), QFontMetrics(m_outline->font()),
        QFontMetrics(m_outline->header()->font()), values);
}

void KTCMContactListColumnLayout::adjustColumnWidth(int column)
{
    // Hidden columns are left alone, as are indexes outside the model, which have no identifier to
    // measure by.
    if (column < 0 || column >= m_model->columnCount() || m_outline->header()->isSectionHidden(column))
        return;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // Must run inside the open group, because this call registers the undo action.
    setColumnWidthUndoably(column, appropriateColumnWidth(column));
    if (undo) {
        undo->setActionName(u"Resize"_qs);
        undo->endUndoGrouping();
    }
}

void KTCMContactListColumnLayout::adjustAllColumnWidth()
{
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // The columns share one undo group, so a single undo brings back the former widths of those
    // that changed.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!m_outline->header()->isSectionHidden(c))
            setColumnWidthUndoably(c, appropriateColumnWidth(c));
    if (undo) {
        undo->setActionName(u"Resize"_qs);
        undo->endUndoGrouping();
    }
}

void KTCMContactListColumnLayout::setColumnWidthUndoably(int column, int width)
{
    const int old = m_outline->columnWidth(column);
    // An unchanged width registers no undo action.
    if (old == width)
        return;
    m_outline->setColumnWidth(column, width);
    // The undo calls this same method, which records the width it replaces and so provides the
    // redo.
    if (vp::UndoManager *undo = m_host->undoManager())
        undo->registerUndo(&m_list, [this, column, old] { setColumnWidthUndoably(column, old); });
}

void KTCMContactListColumnLayout::updateSortIndicator()
{
    QHeaderView *h = m_outline->header();
    // setSortIndicator emits sortIndicatorChanged; with signals blocked, this update cannot be
    // taken for a click that asks for another order.
    QSignalBlocker block(h);
    // Just the leading sort key is shown: the loop returns in its first round, and an empty list
    // falls through to no indicator.
    for (const vp::SortDescriptor &d : KTCMListSortOrder::withoutSectionPriority(listSortDescriptors())) {
        QString id = d.key();
        if (id.startsWith(QLatin1String("historyItem.")))
            id = id.mid(12);
        const int column = int(m_model->columns().indexOf(id));
        // A key without a column in the model gives -1, which shows no indicator.
        h->setSortIndicator(column, d.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    h->setSortIndicator(-1, Qt::AscendingOrder);
}

void KTCMContactListColumnLayout::sortByColumn(const QString &identifier, bool ascending)
{
    if (identifier == QLatin1String("index") || identifier == QLatin1String("recordNumber")
        || !KTCMContactListColumns::hasSortPrototype(identifier)) {
        updateSortIndicator(); // a column without a sort order keeps the present one
        return;
    }
    const vp::SortDescriptor *prototype = sortPrototype(identifier);
    // The prototype is ascending, so a descending request uses its reversed copy.
    const auto canonical = KTCMListSortOrder::sortDescriptors(
        QList<vp::SortDescriptor> {ascending ? *prototype : prototype->reversedSortDescriptor()});
    if (ContactXML *root = rootOf(m_host->managedObjectContext()); root && canonical) {
        vp::UndoManager *undo = m_host->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        // The new order goes to the root, where listSortDescriptors reads it, before the rows are
        // sorted.
        root->setSortDescriptorsForKey(*canonical, viewModeIdentifier());
        if (undo)
            undo->endUndoGrouping();
    }
    m_rows->sortInPlace();
}

const vp::SortDescriptor *KTCMContactListColumnLayout::sortPrototype(const QString &identifier)
{
    // The sort key of an identifier is looked up once and then kept.
    auto key = m_sortKeys.find(identifier);
    if (key == m_sortKeys.end())
        key = m_sortKeys.insert(identifier, KTCMContactListColumns::sortKeyForIdentifier(identifier));
    // The factory takes the comparison as a selector name, so the answer of comparisonFor is
    // translated here.
    const bool text = comparisonFor(identifier) == vp::SortComparison::LocalizedCompare;
    return m_sortDescriptorFactory->retainedDescriptorWithKeyAscendingSelector(
        key.value(), true, text ? QStringLiteral("localizedCompare:") : QStringLiteral("compare:"));
}

void KTCMContactListColumnLayout::showHeaderMenu(const QPoint &p)
{
    // This is a model column, not a shown position, so it can index the model's identifiers even
    // after columns were dragged.
    const int section = m_outline->header()->logicalIndexAt(p);
    const QString id = m_model->columns().value(section);
    // Outside the columns and on the record number: no menu.
    if (section < 0 || id.startsWith(QLatin1String("recordNumber")))
        return;
    m_outline->setFocus(); // ends cell editing
    QMenu menu;
    auto add = [this](QMenu *into, const QString &title, const QString &command,
                             std::function<void()> perform) {
        // The list serves as the context object, so the connection ends with it if the list is
        // destroyed first.
        QAction *a = into->addAction(title, &m_list, std::move(perform));
        a->setObjectName(command);
        return a;
    };
    add(&menu, u"最適な表示幅を適用"_qs, u"adjustColumnWidth:"_qs, [this, section] { adjustColumnWidth(section); });
    add(&menu, u"すべての項目列に最適な表示幅を適用"_qs, u"adjustAllColumnWidth:"_qs,
        [this] { adjustAllColumnWidth(); });
    menu.addSeparator();
    // The display-item settings are the window's: the command goes up the responder chain.
    QAction *options = add(&menu, u"表示オプション..."_qs, u"atesakiListViewOption:"_qs,
                           [] { vp::CommandRouter::shared().perform(u"atesakiListViewOption:"_qs); });
    // Enabled as the window decides, with its reason when it cannot run.
    options->setEnabled(vp::CommandRouter::shared().validate(u"atesakiListViewOption:"_qs, options) ==
                        vp::CommandResponse::Enabled);
    // QMenu does not show its actions' tool tips by default, so a reason given as one would stay
    // unseen.
    menu.setToolTipsVisible(true);
    // Greeting columns (not their memos): the marks of the selected
    // contacts, chosen by the identifier's beginning; the New Year columns
    // also offer mourning.
    if (id.startsWith(QLatin1String("greeting")) && !id.contains(QLatin1String("Memo"))) {
        auto startsWithAny = [&id](std::initializer_list<const char *> prefixes) {
            for (const char *prefix : prefixes)
                if (id.startsWith(QLatin1String(prefix)))
                    return true;
            return false;
        };
        const bool myNY = startsWithAny({"greetingSentCardNY", "greetingSentMailNY"});
        const bool yourNY = !myNY && startsWithAny({"greetingReceivedCardNY", "greetingReceivedMailNY"});
        // At most one of sent and received becomes true. "greetingSentCardNY" sets myNY and sent,
        // so it offers sent, mourning and blank; a "greetingSent" column without a New Year prefix
        // offers sent and blank.
        const bool sent = myNY || (!yourNY && id.startsWith(QLatin1String("greetingSent")));
        const bool received = yourNY || (!sent && id.startsWith(QLatin1String("greetingReceived")));
        // Greeting columns that are neither sent nor received get no submenu.
        if (sent || received) {
            menu.addSeparator();
            QMenu *marks = menu.addMenu(u"履歴の設定"_qs);
            // Both directions use mark 2, and the column tells whether that means sent or
            // received. Mark 3 is mourning and mark 1 is blank.
            if (sent)
                add(marks, u"”送”に設定"_qs, u"setSelectedRecordsAsSent:"_qs,
                    [this, section] { m_editing->setSelectedRecordsGreetingMark(section, 2); });
            else
                add(marks, u"”受”に設定"_qs, u"setSelectedRecordsAsReceived:"_qs,
                    [this, section] { m_editing->setSelectedRecordsGreetingMark(section, 2); });
            if (myNY || yourNY)
                add(marks, u"”喪”に設定"_qs, u"setSelectedRecordsAsMourning:"_qs,
                    [this, section] { m_editing->setSelectedRecordsGreetingMark(section, 3); });
            add(marks, u"空白に設定"_qs, u"setSelectedRecordsAsBlank:"_qs,
                [this, section] { m_editing->setSelectedRecordsGreetingMark(section, 1); });
        }
    }
    // exec returns once the menu has closed, so the menu can live on the stack. The actions hold
    // the column number by value.
    menu.exec(m_outline->header()->mapToGlobal(p));
}
