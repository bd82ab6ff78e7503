/*
 * Shows a popup in which the greeting categories are added, renamed, reordered and deleted and the
 * number of displayed years is set. The table and buttons work on one
 * KTCMHistoryGreetingCategoryDataSource, and updateViews brings the buttons and the year field
 * back in line with it after changes of rows or selection. setBook supplies the contact data
 * before popUp shows the window. clickOK ends a pending name edit, has the data source commit, and
 * then notifies the book's observers.
 */
#include "Classes/ContactManager/History/ViewController/KTCMHistoryGreetingCategoryViewController.h"

#include "Classes/ContactManager/History/DataSource/KTCMHistoryGreetingCategoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"

#include "ContactXML.h"
#include "KTCMAddressBook.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The name column: 15 characters at most; a refused name beeps and the
// editor opens again on the cell.
class CategoryNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *line = new QLineEdit(parent);
        line->setMaxLength(KTCMHistoryGreetingCategoryDataSource::MaxNameLength);
        return line;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The cast relies on createEditor above making nothing but line edits.
        auto *line = static_cast<QLineEdit *>(editor);
        if (model->setData(index, line->text(), Qt::EditRole))
            return;
        QApplication::beep();
        auto *view = qobject_cast<QTableView *>(parent());
        // The view is still closing this editor, so reopening waits for the event loop. By then
        // the row may have moved or gone, which a persistent index follows and a plain one would
        // not.
        QPersistentModelIndex at(index);
        if (view)
            QTimer::singleShot(0, view, [view, at] {
                if (at.isValid())
                    view->edit(at);
            });
    }
};

} // namespace

// As a Qt::Popup the window also closes on a click outside it, and that way does not run clickOK.
KTCMHistoryGreetingCategoryViewController::KTCMHistoryGreetingCategoryViewController(QWidget *owner)
    : QWidget(owner, Qt::Popup), m_dataSource(std::make_unique<KTCMHistoryGreetingCategoryDataSource>())
{
    setObjectName(QStringLiteral("KTCMHistoryGreetingCategoryView"));
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("categoryTable"));
    m_table->setModel(m_dataSource.get());
    // The table must be the delegate's parent: setModelData casts parent() to reach the view in
    // which it reopens a refused name.
    m_table->setItemDelegateForColumn(1, new CategoryNameDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    m_table->setDragDropMode(QAbstractItemView::InternalMove);
    // Drops land between rows and do not overwrite the cell under the pointer.
    m_table->setDragDropOverwriteMode(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(240, 220);
    layout->addWidget(m_table, 1);
    auto *rowButtons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("＋"), this);
    m_add->setObjectName(QStringLiteral("addItemButton"));
    m_remove = new QPushButton(QStringLiteral("－"), this);
    m_remove->setObjectName(QStringLiteral("removeItemButton"));
    m_up = new QPushButton(QStringLiteral("▲"), this);
    m_up->setObjectName(QStringLiteral("upItemButton"));
    m_down = new QPushButton(QStringLiteral("▼"), this);
    m_down->setObjectName(QStringLiteral("downItemButton"));
    for (QPushButton *b : {m_add, m_remove, m_up, m_down})
        rowButtons->addWidget(b);
    rowButtons->addStretch();
    layout->addLayout(rowButtons);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("表示する年数:"), this));
    m_years = new QSpinBox(this);
    m_years->setObjectName(QStringLiteral("displayYearsField"));
    m_years->setRange(1, 36);
    bottom->addWidget(m_years);
    bottom->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    bottom->addWidget(m_ok);
    layout->addLayout(bottom);

    connect(m_add, &QPushButton::clicked, this, [this] { addItem(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { deleteSelected(); });
    // The buttons report their click, then move the rows.
    const auto reportMove = [](bool up) {
        // Without a shared caller the report is skipped and the move still takes place.
        if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
            caller->callOperationAPIWithFunctionIDActionIDOption1Option2(up ? kUpItemFunctionNo : kDownItemFunctionNo,
                                                                         kClickActionID);
    };
    connect(m_up, &QPushButton::clicked, this, [this, reportMove] {
        reportMove(true);
        moveUp();
    });
    connect(m_down, &QPushButton::clicked, this, [this, reportMove] {
        reportMove(false);
        moveDown();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { clickOK(); });
    // Connected only after setRange, which lifts the field from 0 to 1 and would otherwise send
    // that 1 to the data source.
    connect(m_years, &QSpinBox::valueChanged, this, [this](int years) { m_dataSource->setDisplayYears(years); });
    // setModel gives the table a new selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateViews(); });
    // The new selection is set from the event loop, once the move and the updateViews call
    // following it are done.
    connect(m_dataSource.get(), &KTCMHistoryGreetingCategoryDataSource::rowsMovedTo, this,
            [this](int first, int count) { QTimer::singleShot(0, this, [this, first, count] { selectRows(first, count); }); });
}

// Members are destroyed before child widgets, so the data source goes before the table and is
// detached from it first.
KTCMHistoryGreetingCategoryViewController::~KTCMHistoryGreetingCategoryViewController()
{
    m_table->setModel(nullptr);
}

// A null book clears the contact data, and clickOK then posts no notification.
void KTCMHistoryGreetingCategoryViewController::setBook(KTCMAddressBook *book)
{
    m_book = book;
    m_dataSource->setContactXML(book ? book->root() : nullptr);
    updateViews();
}

void KTCMHistoryGreetingCategoryViewController::popUp(QWidget *anchor)
{
    updateViews();
    adjustSize();
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    m_years->setFocus(Qt::PopupFocusReason);
}

// Null unless the focus is on a line edit inside the table, so typing in the year field does not
// count as editing a name.
QLineEdit *KTCMHistoryGreetingCategoryViewController::nameEditor() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && m_table->isAncestorOf(focus) ? qobject_cast<QLineEdit *>(focus) : nullptr;
}

std::vector<int> KTCMHistoryGreetingCategoryViewController::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // The selection model promises no order; canMove, the moves and deleteSelected take front() as
    // the lowest row and back() as the highest.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A negative first row only clears the selection. The range is cut at the last row: first 3 and
// count 4 in a table of 5 rows selects rows 3 and 4.
void KTCMHistoryGreetingCategoryViewController::selectRows(int first, int count)
{
    m_table->clearSelection();
    if (first < 0)
        return;
    QItemSelection selection;
    for (int r = first; r < first + count && r < m_dataSource->rowCount(); ++r)
        selection.select(m_dataSource->index(r, 0), m_dataSource->index(r, 1));
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    updateViews();
}

void KTCMHistoryGreetingCategoryViewController::updateViews()
{
    {
        // Without the blocker, setValue would send the number straight back to the data source
        // through valueChanged.
        const QSignalBlocker block(m_years);
        m_years->setValue(m_dataSource->displayYears());
    }
    m_add->setEnabled(m_dataSource->canAdd());
    const std::vector<int> rows = selectedRows();
    // One deletable row in the selection is enough; deleteSelected expects the others to stay.
    m_remove->setEnabled(std::any_of(rows.begin(), rows.end(), [this](int r) { return m_dataSource->isDeletable(r); }));
    m_up->setEnabled(canMove(-1));
    m_down->setEnabled(canMove(1));
}

void KTCMHistoryGreetingCategoryViewController::addItem()
{
    const int row = m_dataSource->addItem();
    updateViews();
    // A negative row means that nothing was added.
    if (row < 0)
        return;
    const QModelIndex name = m_dataSource->index(row, 1);
    m_table->scrollTo(name);
    selectRows(row, 1);
    // The new cell must also be current, since clickOK takes the row of the name it validates from
    // currentIndex.
    m_table->setCurrentIndex(name);
    m_table->edit(name);
}

void KTCMHistoryGreetingCategoryViewController::deleteSelected()
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // The row taking the place of the first deleted one, else the one above.
    int next = -1;
    int removed = 0;
    // Runs before the deletion, on the old row numbers. With rows 1 and 2 of 5 going, row 3 is the
    // first to stay and becomes 3 - 2 = 1. With rows 3 and 4 going none is found, and the last
    // remaining row, 2, is taken below.
    for (int r = rows.front(); r < m_dataSource->rowCount(); ++r) {
        const bool goes = std::find(rows.begin(), rows.end(), r) != rows.end() && m_dataSource->isDeletable(r);
        if (!goes) {
            next = r - removed;
            break;
        }
        ++removed;
    }
    // Moving the focus to the table ends an open name edit while the row numbers still hold.
    m_table->setFocus(Qt::OtherFocusReason);
    m_dataSource->deleteRows(rows);
    if (next < 0)
        next = m_dataSource->rowCount() - 1;
    // If no row is left, next is -1 and the selection is just cleared.
    selectRows(next, 1);
}

// Only the sign of the argument counts. A selection with gaps may move too, as long as its leading
// row is not already at the edge.
bool KTCMHistoryGreetingCategoryViewController::canMove(int by) const
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return false;
    return by < 0 ? rows.front() > 0 : rows.back() < m_dataSource->rowCount() - 1;
}

// The target is the row above the first selected one: rows 2 and 3 go to 1. canMove keeps it from
// falling below 0.
void KTCMHistoryGreetingCategoryViewController::moveUp()
{
    if (!canMove(-1))
        return;
    const std::vector<int> rows = selectedRows();
    // The rows are reported as moved: the selection goes with them.
    m_dataSource->moveItemsTo(rows, rows.front() - 1);
    updateViews();
}

// The target is a gap counted before the rows leave their places: rows 2 and 3 go to 5, just past
// row 4. canMove keeps it within the row count.
void KTCMHistoryGreetingCategoryViewController::moveDown()
{
    if (!canMove(1))
        return;
    const std::vector<int> rows = selectedRows();
    // The rows are reported as moved: the selection goes with them.
    m_dataSource->moveItemsTo(rows, rows.back() + 2);
    updateViews();
}

// Returns false, with the popup left open, when a name is refused or the year field is empty.
bool KTCMHistoryGreetingCategoryViewController::clickOK()
{
    // A name being typed is ended first; a refused one keeps the editor open.
    if (QLineEdit *line = nameEditor()) {
        if (!m_dataSource->validateCategoryName(line->text(), m_table->currentIndex().row())) {
            QApplication::beep();
            return false;
        }
        // Taking the focus away makes the delegate write the name to the model, which has to
        // happen before commitChanges.
        m_table->setFocus(Qt::OtherFocusReason);
    }
    // The text is tested because value() still gives a number when the field is empty.
    if (m_years->text().trimmed().isEmpty())
        return false;
    m_dataSource->setDisplayYears(m_years->value());
    m_dataSource->commitChanges(vp::Clock::now().toLocalTime().date().year());
    // Posted after the commit, so that observers find the changes already made.
    if (m_book)
        vp::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("KTCMHistoryGreetingCategoryChangedNotification"), m_book);
    close();
    return true;
}

void KTCMHistoryGreetingCategoryViewController::keyPressEvent(QKeyEvent *event)
{
    // While a name is being edited these keys belong to its text and must not delete the row.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !nameEditor()) {
        deleteSelected();
        return;
    }
    // Return that no field took (a name being edited ends its edit first)
    // presses the default button, as in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !nameEditor() && m_ok->isEnabled()) {
        m_ok->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
