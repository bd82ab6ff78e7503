// Shared behaviour of the program's lists.
#include "Classes/Util/KTTableView.h"

#include "Classes/Util/KTBeep.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Adds keyboard paging, cell editing, row lookup and height measuring to any QTableView, with the
// delegate consulted for selectable rows and row heights. Key presses are first translated to
// function-key characters, then applyDefaultScroll picks a target row, selects or scrolls to it
// and reopens an editor that was open. The table subclass records the right-clicked row in a
// dynamic property, which userSelectionIndexes reads later. Optional answers from the delegate
// decide between its rules and the plain defaults.
KTTableViewDelegate *delegateOf(QTableView *table, KTTableViewDelegate *given)
{
    if (given)
        return given;
    if (auto *t = qobject_cast<KTTableView *>(table))
        return t->tableDelegate();
    return nullptr;
}

int rowCount(const QTableView *table)
{
    return table->model() ? table->model()->rowCount(table->rootIndex()) : 0;
}

// Row -1, which callers get from n - 1 on an empty table, counts as not selected.
bool isRowSelected(const QTableView *table, int row)
{
    return table->selectionModel() && row >= 0 && table->model()
        && table->selectionModel()->isRowSelected(row, table->rootIndex());
}

void scrollRowToVisible(QTableView *table, int row)
{
    if (row >= 0 && row < rowCount(table))
        table->scrollTo(table->model()->index(row, 0, table->rootIndex()), QAbstractItemView::EnsureVisible);
}

} // namespace

// Left and right are translated too, but applyDefaultScroll declines them just as it declines 0.
char16_t KTFunctionKeyForQtKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return KTUpArrowFunctionKey;
    case Qt::Key_Down:
        return KTDownArrowFunctionKey;
    case Qt::Key_Left:
        return KTLeftArrowFunctionKey;
    case Qt::Key_Right:
        return KTRightArrowFunctionKey;
    case Qt::Key_Home:
        return KTHomeFunctionKey;
    case Qt::Key_End:
        return KTEndFunctionKey;
    case Qt::Key_PageUp:
        return KTPageUpFunctionKey;
    case Qt::Key_PageDown:
        return KTPageDownFunctionKey;
    default:
        return 0;
    }
}

namespace KTCMDefaultScroll {

// Works in two stages: the first switch rejects foreign keys and beeps at an edge, the second
// moves. The beep does not end the call, so Home on an already selected top row still scrolls and
// selects.
bool applyDefaultScroll(QTableView *table, char16_t key, int topRowIndex, KTTableViewDelegate *delegate)
{
    if (!table || !table->model())
        return false;
    const int n = rowCount(table);
    const int t = topRowIndex;
    // An open editor of the current cell means a cell is being edited.
    const bool editing = table->currentIndex().isValid() && table->indexWidget(table->currentIndex());
    // Row and column are taken before anything moves, because selecting another row changes the
    // current index they come from.
    const int e = editing ? table->currentIndex().column() : -1;
    const int editedRow = editing ? table->currentIndex().row() : -1;

    switch (key) {
    case KTUpArrowFunctionKey:
    case KTHomeFunctionKey:
    case KTPageUpFunctionKey:
        if (isRowSelected(table, t))
            KTBeep();
        break;
    case KTDownArrowFunctionKey:
    case KTEndFunctionKey:
    case KTPageDownFunctionKey:
        if (isRowSelected(table, n - 1))
            KTBeep();
        break;
    default:
        return false;
    }
    // In an empty table the Home, End and Page keys count as handled, while the arrows still go to
    // the table.
    if (n <= 0)
        return key != KTUpArrowFunctionKey && key != KTDownArrowFunctionKey;

    switch (key) {
    case KTHomeFunctionKey: {
        const int r = prv_selectableTopRowIndex(table, t, n - 1, delegate);
        prv_selectRowByIndex(table, r);
        // Scrolls to row 0 rather than r, so rows above the first selectable one come into sight
        // as well.
        scrollRowToVisible(table, 0);
        if (e != -1)
            editAtRow(table, r, e);
        return true;
    }
    case KTEndFunctionKey: {
        const int r = prv_selectableBottomRowIndex(table, n - 1, t, delegate);
        prv_selectRowByIndex(table, r);
        scrollRowToVisible(table, r);
        if (e != -1)
            editAtRow(table, r, e);
        return true;
    }
    case KTPageUpFunctionKey: {
        const auto [first, count] = prv_getVisibleRowRange(table);
        (void)count;
        // Ten rows above the first visible one, stopping at 0: from 25 to 15, from 8 to 0. Without
        // an open editor only the view moves and the selection stays.
        const int target = first <= 10 ? 0 : first - 10;
        scrollRowToVisible(table, target);
        if (e != -1) {
            const int r = editedRow <= 10 ? 0 : editedRow - 10;
            prv_selectRowByIndex(table, r);
            editAtRow(table, r, e);
        }
        return true;
    }
    case KTPageDownFunctionKey: {
        const auto [first, count] = prv_getVisibleRowRange(table);
        // The last visible row is first + count - 1, so this is ten rows below it. With first 5
        // and count 20, row 24 is last and the target is 34, or 29 if the table has 30 rows.
        int target = first + count + 9;
        if (target >= n)
            target = n - 1;
        scrollRowToVisible(table, target);
        if (e != -1) {
            // The editor moves ten rows from its own row, not from the visible range, so it may
            // land on a different row than the scroll target.
            int r = editedRow + 10;
            if (r >= n)
                r = n - 1;
            prv_selectRowByIndex(table, r);
            editAtRow(table, r, e);
        }
        return true;
    }
    default:
        // Up and down arrows: the table moves the selection itself.
        return false;
    }
}

void editAtRow(QTableView *table, int row, int column)
{
    if (!table || !table->model())
        return;
    const QModelIndex index = table->model()->index(row, column, table->rootIndex());
    if (!index.isValid())
        return;
    // Moving the current cell commits and closes an editor open elsewhere.
    table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // NoUpdate above leaves the selection as it was; callers that want the row selected do that
    // first.
    table->edit(index);
    // edit() does not return the editor, so it is looked up among the viewport's visible line
    // edits. Editors of other kinds keep their own initial selection.
    for (QLineEdit *le : table->viewport()->findChildren<QLineEdit *>())
        if (le->isVisible())
            le->selectAll();
}

// A right-clicked row outside the selection stands alone; one inside it stands for the whole
// selection. With rows 2, 5 and 7 selected, a click on 4 gives {4} and a click on 5 gives {2, 5,
// 7}.
QList<int> userSelectionIndexes(const QTableView *table)
{
    QList<int> out;
    if (!table || !table->selectionModel())
        return out;
    const QVariant clicked = table->property("ktClickedRow");
    const int clickedRow = clicked.isValid() ? clicked.toInt() : -1;
    if (clickedRow >= 0 && !isRowSelected(table, clickedRow))
        return {clickedRow};
    for (const QModelIndex &i : table->selectionModel()->selectedRows())
        out.append(i.row());
    // The selection model promises no row order, and userSelectionIndex relies on the smallest row
    // coming first.
    std::sort(out.begin(), out.end());
    return out;
}

int userSelectionIndex(const QTableView *table)
{
    const QList<int> rows = userSelectionIndexes(table);
    return rows.isEmpty() ? -1 : rows.first();
}

int rowAtEvent(const QTableView *table, const QPointF &windowPosition)
{
    if (!table)
        return -1;
    const QPoint p = table->viewport()->mapFrom(table->window(), windowPosition.toPoint());
    // rowAt looks only at the height, so without this test a point beside the viewport, over a
    // header or scroll bar, could still name a row.
    if (!table->viewport()->rect().contains(p))
        return -1;
    return table->rowAt(p.y());
}

int rowAtEvent(const QTableView *table, const QMouseEvent *event)
{
    return event ? rowAtEvent(table, event->scenePosition()) : -1;
}

bool shouldEditComboBoxCell(int hitTestResult)
{
    // The whole value is compared, not single bits: 1 or 7 still allows editing.
    return hitTestResult != (KTCellHitContentArea | KTCellHitTrackableArea);
}

bool shouldBlockEditingCellWithEvent(bool leftMouseUp, int clickCount, bool defaultRunLoopMode)
{
    // A double click has a count of 2 and so is not blocked.
    return leftMouseUp && clickCount == 1 && defaultRunLoopMode;
}

double minimumHeight(QTableView *table, KTTableViewDelegate *delegate)
{
    if (!table)
        return 0;
    // isHidden reports an explicit hide, so the header is counted even while the table itself is
    // not yet on screen.
    double height = table->horizontalHeader() && !table->horizontalHeader()->isHidden()
        ? table->horizontalHeader()->height()
        : 0.0;
    const double spacing = table->property("ktIntercellSpacingHeight").toDouble();
    const int n = rowCount(table);
    KTTableViewDelegate *d = delegateOf(table, delegate);
    // Row 0 serves as the probe: an answer, even 0.0, means the delegate sizes the rows, and a
    // later row without one adds only the spacing. Otherwise all rows get the default height: a
    // 24-point header and three rows of 20 with spacing 2 make 24 + 66 = 90.
    if (d && n > 0 && d->tableViewHeightOfRow(table, 0)) {
        for (int r = 0; r < n; ++r)
            height += d->tableViewHeightOfRow(table, r).value_or(0.0) + spacing;
    } else {
        height += (table->verticalHeader()->defaultSectionSize() + spacing) * n;
    }
    return height;
}

void sizeHeightToFit(QTableView *table, KTTableViewDelegate *delegate)
{
    // Rounded up so that a fractional height does not cut into the last row.
    if (table)
        table->resize(table->width(), int(std::ceil(minimumHeight(table, delegate))));
}

std::pair<int, int> prv_getVisibleRowRange(const QTableView *table)
{
    if (!table || rowCount(table) == 0)
        return {0, 0};
    const int first = table->rowAt(0);
    if (first < 0)
        return {0, 0};
    int last = table->rowAt(table->viewport()->height() - 1);
    // No row lies at the bottom edge when the rows end above it; the last row of the table then
    // closes the range. Partly visible rows count too.
    if (last < 0)
        last = rowCount(table) - 1;
    return {first, last - first + 1};
}

void prv_selectRowByIndex(QTableView *table, int row)
{
    if (!table || !table->model() || !table->selectionModel())
        return;
    const QModelIndex index = table->model()->index(row, 0, table->rootIndex());
    // The Rows flag widens column 0 to the full row, which isRowSelected requires. The current
    // column becomes 0, so an editor has to be reopened with its saved column afterwards.
    table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void prv_scrollByScreenSize(QTableView *table, bool down)
{
    if (!table)
        return;
    QScrollBar *bar = table->verticalScrollBar();
    // The scroll bar clamps the value to its range, so no end check is needed.
    bar->setValue(bar->value() + (down ? bar->pageStep() : -bar->pageStep()));
}

// Scans downwards for the first row the delegate does not refuse. With top 0, bottom 4 and rows 0
// and 1 refused it gives 2; if rows 0 to 3 are all refused it gives 4 without asking about it. No
// answer for the top row means no rule, and top is returned.
int prv_selectableTopRowIndex(QTableView *table, int top, int bottom, KTTableViewDelegate *delegate)
{
    KTTableViewDelegate *d = delegateOf(table, delegate);
    if (!d || !d->tableViewShouldSelectRow(table, top).has_value())
        return top;
    const int end = std::max(top, bottom);
    for (int r = top; r < end; ++r)
        if (d->tableViewShouldSelectRow(table, r).value_or(true))
            return r;
    return end;
}

// The same scan upwards: with rows 9 and 8 refused it gives 7, and top is the unasked last resort.
int prv_selectableBottomRowIndex(QTableView *table, int bottom, int top, KTTableViewDelegate *delegate)
{
    KTTableViewDelegate *d = delegateOf(table, delegate);
    if (!d || !d->tableViewShouldSelectRow(table, bottom).has_value())
        return bottom;
    if (bottom <= top)
        return bottom;
    for (int r = bottom; r > top; --r)
        if (d->tableViewShouldSelectRow(table, r).value_or(true))
            return r;
    return top;
}

} // namespace KTCMDefaultScroll

KTTableView::KTTableView(QWidget *parent) : QTableView(parent)
{
    setProperty("ktClickedRow", -1);
}

void KTTableView::keyPressEvent(QKeyEvent *event)
{
    if (m_ignoreArrows && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        // Accepting the event keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void KTTableView::mousePressEvent(QMouseEvent *event)
{
    // Any press other than the right button resets the property, so an old context-menu row does
    // not override the selection in later commands.
    setProperty("ktClickedRow", event->button() == Qt::RightButton ? rowAt(event->position().toPoint().y()) : -1);
    QTableView::mousePressEvent(event);
}

void KTTableView::contextMenuEvent(QContextMenuEvent *event)
{
    QTableView::contextMenuEvent(event);
}

vp::SortDescriptor KTTableViewUtil::standardSortDescriptorWithKey(const QString &key)
{
    return vp::SortDescriptor(key, true, vp::SortComparison::LocalizedCompare);
}

QList<vp::SortDescriptor> KTTableViewUtil::standardSortDescriptorsWithKey(const QString &key)
{
    return {standardSortDescriptorWithKey(key)};
}
