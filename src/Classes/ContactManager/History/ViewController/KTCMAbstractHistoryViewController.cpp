/*
 * Shows one kind of history entry of the selected contacts as an outline of sections and handles
 * adding, deleting, cutting, copying, pasting, sorting and the column layout. The base class does
 * this work over a data source it owns; the subclasses pick the kind by number and add what is
 * special to it. Edits go to the data source, after which the tree is rebuilt or refreshed, the
 * sections are opened and a selection is set. Notifications trigger the same path. The window
 * controller must be set before the book, because addObservers() registers for the window's
 * history changes while the book is being set.
 */
#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"

#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryGreetingCategoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryOutlineView.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryCellDelegate.h"

#include "Classes/JapaneseText/KTKeyScriptChanger.h"
#include "Classes/Util/ImageAndTextCell.h"
#include "KTCMAddressBook.h"
#include "Platform/Foundation/UserDefaults.h"
#include "KTCMUndoManager.h"
#include "Platform/Store/ArchivedValues.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These keys are stored with the book's column settings; under a changed identifier key,
// restoreColumnSetting() would no longer recognize any saved column.
const QString ColumnIdentifierKey = QStringLiteral("kAbstractHistoryColumnIdentifierKey");
const QString ColumnWidthKey = QStringLiteral("kAbstractHistoryColumnWidthKey");

// Finds the record that keeps sort order and column layout for this kind: the first one not
// deleted. Null without a data source, a context or such a record, which callers must allow for.
vp::ManagedObject *settingRoot(const KTCMAbstractHistoryDataSource *ds)
{
    if (!ds || !ds->context())
        return nullptr;
    for (vp::ManagedObject *o : ds->context()->fetch(ds->settingEntity()))
        if (!o->isDeleted())
            return o;
    return nullptr;
}

} // namespace

// The numbers are those of KTCMHistoryItemUtil::entityForHistoryType(). Any other number gives
// null, so the result has to be checked.
std::unique_ptr<KTCMAbstractHistoryViewController> KTCMAbstractHistoryViewController::create(int viewType)
{
    switch (viewType) {
    case 1:
        return std::make_unique<KTCMHistoryGreetingViewController>();
    case 2:
        return std::make_unique<KTCMHistoryGiftViewController>();
    case 3:
        return std::make_unique<KTCMHistoryAppointmentViewController>();
    case 4:
        return std::make_unique<KTCMHistoryInvitationViewController>();
    case 5:
        return std::make_unique<KTCMHistoryCommunicationLogViewController>();
    default:
        return nullptr;
    }
}

// Needs a data source that is not null: viewType() asks it for the kind, and most choices below
// hang on that.
KTCMAbstractHistoryViewController::KTCMAbstractHistoryViewController(
    std::unique_ptr<KTCMAbstractHistoryDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    static const char *names[] = {"", "KTCMHistoryGreetingView", "KTCMHistoryGiftView", "KTCMHistoryAppointmentView",
                                  "KTCMHistoryInvitationView", "KTCMHistoryCommunicationLogView"};
    // The view type is the index into the names, so a new kind needs its name added at the
    // matching place.
    setObjectName(QString::fromLatin1(names[viewType()]));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_outline = new KTCMHistoryOutlineView(this);
    m_outline->setObjectName(QStringLiteral("historyOutlineView"));
    // The outline borrows the model while m_dataSource keeps owning it; the destructor therefore
    // takes it away from the outline first.
    m_outline->setModel(m_dataSource.get());
    m_outline->setItemDelegate(new KTCMHistoryCellDelegate(m_outline));
    // The greeting marks step to the next mark with each click; "複数" stands
    // for contacts whose marks differ.
    if (viewType() == 1)
        for (const QString &id : {QStringLiteral("sent"), QStringLiteral("recieved")}) {
            const int column = int(m_dataSource->columnIdentifiers().indexOf(id));
            if (column < 0)
                continue;
            auto *marks = new KTMultipleStateCell(m_outline);
            marks->setTitleArray(KTCMHistoryColumns::choicesForColumn(id, nullptr));
            marks->setExceptionalTitle(QStringLiteral("複数"));
            // The delegate is tied to the logical column, so it stays with its marks when the user
            // moves columns.
            m_outline->setItemDelegateForColumn(column, marks);
        }
    m_outline->setDragEnabled(m_dataSource->isDraggable());
    m_outline->setAcceptDrops(m_dataSource->isDraggable());
    layout->addWidget(m_outline, 1);
    m_bottomBar = new QWidget(this);
    auto *bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(4, 2, 4, 2);
    m_addButton = new QPushButton(QStringLiteral("＋"), m_bottomBar);
    m_addButton->setObjectName(QStringLiteral("addItemButton"));
    m_addButton->setToolTip(QStringLiteral("選択中の連絡先に履歴を追加"));
    m_deleteButton = new QPushButton(QStringLiteral("－"), m_bottomBar);
    m_deleteButton->setObjectName(QStringLiteral("deleteItemButton"));
    m_deleteButton->setToolTip(QStringLiteral("選択した履歴を削除"));
    bar->addWidget(m_addButton);
    bar->addWidget(m_deleteButton);
    bar->addStretch();
    layout->addWidget(m_bottomBar);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addItem(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteItems(); });

    // The header sorts the dated views; the greeting view keeps its order.
    QHeaderView *header = m_outline->header();
    header->setSectionsClickable(viewType() != 1);
    header->setSortIndicatorShown(viewType() != 1);
    // Sorting changes the rows behind the model indexes, so the selected entries themselves are
    // collected first and looked up again afterwards.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        if (!m_dataSource->context())
            return;
        const QModelIndexList chosen = entriesOfSelection();
        QList<vp::ManagedObject *> entries;
        for (const QModelIndex &i : chosen)
            if (KTCMHistoryItemProxy *p = m_dataSource->proxyAt(i))
                entries << p->lastTarget();
        m_dataSource->sort(column, order);
        selectEntries(entries);
    });
    // A column move can be undone.
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        // Registers the opposite move: a column dragged from position 1 to 3 is undone by moving 3
        // to 1. That move raises this signal again, and the check for a running undo or redo keeps
        // it from registering another step.
        vp::UndoManager *undo = m_book ? m_book->undoManager() : nullptr;
        if (!undo || undo->isUndoing() || undo->isRedoing())
            return;
        // The undo step can outlive this view, so it holds a guarded pointer and does nothing once
        // the header is gone.
        QPointer<QHeaderView> h = m_outline->header();
        undo->registerUndo(this, [h, from, to] {
            if (h)
                h->moveSection(to, from);
        });
    });
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        updateButtons();
        emit selectionDidChange();
    });
    // Passed on under the window controller as sender, the one addObservers() listens for, so the
    // history views of the same window rebuild and those of other windows do not.
    connect(m_dataSource.get(), &KTCMAbstractHistoryDataSource::historyDataDidChange, this, [this] {
        vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMHistoryDataDidChanged"),
                                                                m_windowController);
    });
    connect(m_dataSource.get(), &KTCMAbstractHistoryDataSource::entryMovedToSection, this,
            [this](vp::ManagedObject *entry) {
                // The rebuilt tree kept the selection; the entry's new month
                // opens and the entry comes into view.
                m_outline->expandSections();
                selectEntries({entry});
            });
    connect(m_outline, &KTCMHistoryOutlineView::endOfTableReached, this, [this] {
        if (viewType() != 1)
            m_outline->setFocus(Qt::OtherFocusReason);
    });
    m_outline->setReturnContinuesAsTab(viewType() == 1);
    connect(m_outline, &KTCMHistoryOutlineView::deleteKeyPressed, this, [this] { deleteItems(); });
    // The menu's enabled states are worked out anew each time it is requested, from the selection
    // and clipboard of that moment.
    connect(m_outline, &KTCMHistoryOutlineView::entryMenuRequested, this, [this](QMenu *menu) {
        if (viewType() == 1)
            return; // greeting rows are neither cut, copied nor deleted
        menu->addAction(QStringLiteral("カット"), this, [this] { cut(); })->setEnabled(canDelete());
        menu->addAction(QStringLiteral("コピー"), this, [this] { copy(); })->setEnabled(canCopy());
        menu->addAction(QStringLiteral("ペースト"), this, [this] { paste(); })->setEnabled(canPaste());
        menu->addSeparator();
        menu->addAction(QStringLiteral("削除"), this, [this] { deleteItems(); })->setEnabled(canDelete());
    });
    connect(m_outline, &KTCMHistoryOutlineView::enteredEditColumn, this,
            [this](int column, int) { enteredEditColumn(m_dataSource->columnAt(column)); });

    // Each command has an action and a test of whether it is enabled. The tests repeat the rules
    // of the buttons and the menu and add that no modal window may be open.
    m_commands.add(u"copy:"_qs, [this] { copy(); }, [this] { return !isBlockedBySheet() && canCopy(); });
    m_commands.add(u"cut:"_qs, [this] { cut(); }, [this] { return !isBlockedBySheet() && canDelete(); });
    m_commands.add(u"paste:"_qs, [this] { paste(); }, [this] { return !isBlockedBySheet() && canPaste(); });
    m_commands.add(u"delete:"_qs, [this] { deleteItems(); }, [this] { return !isBlockedBySheet() && canDelete(); });
    vp::CommandRouter::setCommandTarget(this, &m_commands);
    updateButtons();
}

// Data members are destroyed before the child widgets, so the outline would still be there after
// its model. Taking the model away here, together with the command target and the observers,
// leaves nothing pointing at destroyed members.
KTCMAbstractHistoryViewController::~KTCMAbstractHistoryViewController()
{
    vp::CommandRouter::setCommandTarget(this, nullptr);
    removeObservers();
    m_outline->setModel(nullptr);
}

int KTCMAbstractHistoryViewController::viewType() const
{
    return m_dataSource->viewType();
}

void KTCMAbstractHistoryViewController::setMainWindowController(const void *windowController)
{
    if (windowController == m_windowController)
        return;
    m_windowController = windowController;
    // The observer for the former window is dropped before a new one is made, so with a null
    // controller none remains.
    m_windowClose = {};
    if (windowController)
        m_windowClose = vp::ScopedObserver(QStringLiteral("KTCMDocumentWillClose"), windowController,
                                           [this](const vp::Notification &) {
                                               // On closing, the observers go first, then the book
                                               // pointer, then the data source's selection
                                               // function, which has captured the book.
                                               // m_windowClose is kept apart from m_observers, so
                                               // clearing those does not destroy the observer that
                                               // is running here.
                                               removeObservers();
                                               m_book = nullptr;
                                               m_dataSource->setContactXMLItemController(nullptr, {});
                                           });
}

// Switches to another book, or to none with null. The old observers are removed first because they
// are bound to the former book.
void KTCMAbstractHistoryViewController::setContactXMLItemsController(KTCMAddressBook *book)
{
    removeObservers();
    m_book = book;
    // The data source gets a function and not a list, so it can ask for the selection as it is at
    // each rebuild. The function holds the bare book pointer, hence the reset when the document
    // closes.
    if (book)
        m_dataSource->setContactXMLItemController(book->managedObjectContext(),
                                                 [book] { return book->selectedContacts(); });
    else
        m_dataSource->setContactXMLItemController(nullptr, {});
    if (book) {
        // The settings are found through the context just handed over. The greeting view is left
        // out because its order is fixed.
        if (vp::ManagedObject *root = settingRoot(m_dataSource.get()); root && viewType() != 1) {
            const QString key = root->valueForKey(u"sortKey"_qs).toString();
            for (int c = 0; c < m_dataSource->columnCount(); ++c)
                if (KTCMHistoryColumns::propertyForColumn(m_dataSource->columnAt(c)) == key) {
                    // Without the block, showing the stored sort indicator would run the sort
                    // handler as if the user had clicked the header.
                    const QSignalBlocker block(m_outline->header());
                    m_outline->header()->setSortIndicator(
                        c, root->valueForKey(u"sortAscending"_qs).toBool() ? Qt::AscendingOrder : Qt::DescendingOrder);
                }
        }
        restoreColumnSetting();
        addObservers();
    }
    // Runs for a null book too, so that the add button is disabled when there is nothing to add
    // to.
    updateViews();
}

void KTCMAbstractHistoryViewController::addObservers()
{
    auto &center = vp::NotificationCenter::defaultCenter();
    // A hidden view skips the rebuild and keeps its old tree until something calls reload() for
    // it.
    auto rebuild = [this](const vp::Notification &) {
        if (isVisible())
            reload();
    };
    m_observers.push_back(
        center.observe(QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), m_book, rebuild));
    // A change of settings refreshes the view without rebuilding the tree.
    m_observers.push_back(center.observe(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                         [this](const vp::Notification &) { updateViews(); }));
    // Without a window controller this observer is left out, and setting one later does not add
    // it.
    if (m_windowController)
        m_observers.push_back(center.observe(QStringLiteral("KTCMHistoryDataDidChanged"), m_windowController, rebuild));
}

void KTCMAbstractHistoryViewController::removeObservers()
{
    m_observers.clear();
}

// Switches the keyboard input when the edited column changes between text and roman input,
// provided the user's "AutoIME" setting is on.
void KTCMAbstractHistoryViewController::enteredEditColumn(const QString &identifier)
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    const bool automatic = input.value(QStringLiteral("CardWindowSettings")).toMap().value(QStringLiteral("AutoIME")).toBool();
    if (automatic) {
        // Dates and numbers are typed in roman input; the input source of
        // the text columns comes back when one of them is edited again.
        if (KTCMHistoryColumns::isRomanInputColumn(identifier)) {
            // The input source is remembered on the way from a text column to a roman one. Between
            // two roman columns it is not, or the roman source would replace the remembered one.
            if (!m_lastEditedColumnIdentifier.isEmpty() &&
                !KTCMHistoryColumns::isRomanInputColumn(m_lastEditedColumnIdentifier))
                KTKeyScriptChanger::storeCurrentKeyScript();
            // The switch waits 100 ms after editing begins; with this view as the timer's context
            // it is dropped if the view is destroyed meanwhile.
            QTimer::singleShot(100, this, [] { KTKeyScriptChanger::changeKeyScriptToRoman(); });
        } else {
            QTimer::singleShot(100, this, [] { KTKeyScriptChanger::restoreKeyScript(); });
        }
    }
    // Recorded with the setting off as well, so the last column is right when it is turned on.
    m_lastEditedColumnIdentifier = identifier;
}

void KTCMAbstractHistoryViewController::initScroll()
{
    m_outline->verticalScrollBar()->setValue(0);
}

// The tree comes first, since updateViews() opens and selects rows of the new one.
void KTCMAbstractHistoryViewController::reload()
{
    m_dataSource->rebuildDataTree();
    updateViews();
}

// Opens the sections and selects the first entry of the first section, replacing the selection
// there was. A caller that wants other rows selected has to do so afterwards, as addItem() does.
void KTCMAbstractHistoryViewController::updateViews()
{
    m_outline->expandSections();
    const auto &sections = m_dataSource->sectionCache();
    if (!sections.isEmpty() && sections.first().hasChildren() &&
        m_outline->selectionMode() != QAbstractItemView::NoSelection) {
        const QModelIndex first = m_dataSource->index(0, 0, m_dataSource->index(0, 0));
        m_outline->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection just made.
        m_outline->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    m_outline->viewport()->update();
    updateButtons();
}

void KTCMAbstractHistoryViewController::updateButtons()
{
    m_deleteButton->setEnabled(canDelete());
    m_addButton->setEnabled(canAddItem());
    m_addButton->setVisible(viewType() != 1);
    m_deleteButton->setVisible(viewType() != 1);
}

QModelIndexList KTCMAbstractHistoryViewController::entriesOfSelection() const
{
    return m_outline->selectedObjects();
}

// Selects the rows of the given entries in the present tree. Entries without a row are passed
// over; if none has one, the selection ends up empty.
void KTCMAbstractHistoryViewController::selectEntries(const QList<vp::ManagedObject *> &entries)
{
    QItemSelection selection;
    QModelIndex first;
    for (const vp::ManagedObject *e : entries) {
        const QModelIndex i = m_dataSource->equivantItem(e);
        if (!i.isValid())
            continue;
        selection.select(i, i.siblingAtColumn(m_dataSource->columnCount() - 1));
        // The first entry found, in the order of the list, becomes the current row and is scrolled
        // into view.
        if (!first.isValid())
            first = i;
    }
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (first.isValid()) {
        m_outline->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        m_outline->scrollTo(first);
    }
    updateButtons();
}

void KTCMAbstractHistoryViewController::saveViewSettings()
{
    vp::ManagedObject *root = settingRoot(m_dataSource.get());
    if (!root)
        return;
    QVariantList columns;
    const QHeaderView *header = m_outline->header();
    // Walks the columns as displayed, so the position in the saved list is the column order and
    // needs no field of its own.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        columns << QVariantMap {{ColumnIdentifierKey, m_dataSource->columnAt(logical)},
                                {ColumnWidthKey, float(header->sectionSize(logical))}};
    }
    const auto stored = vp::ArchivedValues::valueForKey(*root, u"columnSettings"_qs);
    // An unchanged layout is not written again, which spares the book a needless change.
    if (stored.ok() && stored.value() == QVariant(columns))
        return;
    auto write = [&] {
        vp::Error error;
        if (!vp::ArchivedValues::setValueForKey(*root, columns, u"columnSettings"_qs, &error))
            qWarning("Error Occurs During Archiving code=%ld description=%s ", error.code(),
                     qPrintable(error.localizedDescription()));
    };
    // Saved outside undo, so that the user's next undo takes back an edit and not a column width.
    if (m_book && m_book->undoManager())
        m_book->undoManager()->performWithoutUndoRegistration(write);
    else
        write();
}

void KTCMAbstractHistoryViewController::restoreColumnSetting()
{
    // The layout is applied once per view. The flag is set after a list was read, so a book
    // without a root or a stored layout leaves the next book its chance, while after a success
    // later books no longer move the columns.
    if (m_settingLoaded)
        return;
    vp::ManagedObject *root = settingRoot(m_dataSource.get());
    if (!root)
        return;
    const auto stored = vp::ArchivedValues::valueForKey(*root, u"columnSettings"_qs);
    if (!stored.ok()) {
        qWarning("Error Occurs During Initializing Unarchiver code=%ld description=%s ", stored.error().code(),
                 qPrintable(stored.error().localizedDescription()));
        return;
    }
    if (stored.value().typeId() != QMetaType::QVariantList)
        return;
    QHeaderView *header = m_outline->header();
    // The moves below would otherwise reach the sectionMoved handler and be registered as undoable
    // steps.
    const QSignalBlocker block(header);
    int position = 0;
    for (const QVariant &v : stored.value().toList()) {
        const QVariantMap d = v.toMap();
        const int logical = int(m_dataSource->columnIdentifiers().indexOf(d.value(ColumnIdentifierKey).toString()));
        if (logical < 0)
            continue; // a column this view does not have
        // The position advances for known columns and not for skipped ones: a stored order of
        // memo, an unknown column and date puts memo at 0 and date at 1. Columns missing from the
        // list end up behind these.
        header->moveSection(header->visualIndex(logical), position++);
        const int width = int(d.value(ColumnWidthKey).toFloat());
        // A width of 0, as a hidden or missing one gives, keeps the column's present width.
        if (width > 0)
            header->resizeSection(logical, width);
    }
    m_settingLoaded = true;
}

bool KTCMAbstractHistoryViewController::isBlockedBySheet() const
{
    // Any modal window of the application counts, not just one over this view.
    return QApplication::activeModalWidget() != nullptr;
}

bool KTCMAbstractHistoryViewController::canAddItem() const
{
    return viewType() != 1 && m_book && !m_book->selectedContacts().isEmpty();
}

bool KTCMAbstractHistoryViewController::canDelete() const
{
    return m_dataSource->hasDeletableItemIn(entriesOfSelection());
}

bool KTCMAbstractHistoryViewController::canCopy() const
{
    return m_dataSource->hasCopyableItemIn(entriesOfSelection());
}

// Needs both an entry of this kind on the clipboard and a selected contact to receive it.
bool KTCMAbstractHistoryViewController::canPaste() const
{
    return m_dataSource->hasPasteBoardItem(QApplication::clipboard()->mimeData()) &&
           !m_dataSource->selectedContacts().isEmpty();
}

void KTCMAbstractHistoryViewController::addItem()
{
    const QList<vp::ManagedObject *> made = m_dataSource->addHisotoryItem();
    // Selects the first row for the moment; selectEntries() below then moves the selection to the
    // new entries.
    updateViews();
    if (made.isEmpty())
        return;
    selectEntries(made);
    // The first text column (in display order) of the first new row.
    const QHeaderView *header = m_outline->header();
    // Choice, date, roman input and year columns are passed over, which leaves the first free text
    // column as the user sees them. If there is none, the new rows are just selected.
    for (int v = 0; v < header->count(); ++v) {
        const QString id = m_dataSource->columnAt(header->logicalIndex(v));
        const QString property = KTCMHistoryColumns::propertyForColumn(id);
        if (KTCMHistoryColumns::choicesForColumn(id).isEmpty() &&
            !KTCMHistoryColumns::isDateColumn(id) && !KTCMHistoryColumns::isRomanInputColumn(id) &&
            property != QLatin1String("year")) {
            deferredEditColumn(id, made.first());
            break;
        }
    }
}

// Works on the outline as a flat list in which section headings count as rows, and gives the
// number, in the list after the deletion, of the entry to select. Null means nothing was deleted;
// an empty vector means there is no entry to select.
std::optional<std::vector<int>>
KTCMAbstractHistoryViewController::selectedIndexSetAfterDeletion(const std::vector<bool> &isSection,
                                                                 const std::vector<int> &deleted)
{
    const int rows = int(isSection.size());
    if (rows == 0)
        return std::vector<int>();
    if (deleted.empty())
        return std::nullopt;
    std::vector<bool> gone(size_t(rows), false);
    // Row numbers outside the list are ignored.
    for (int d : deleted)
        if (d >= 0 && d < rows)
            gone[size_t(d)] = true;
    // A section whose entries all go goes as well.
    std::vector<bool> sectionGone(size_t(rows), false);
    for (int r = 0; r < rows; ++r) {
        if (!isSection[size_t(r)])
            continue;
        bool all = true, any = false;
        for (int c = r + 1; c < rows && !isSection[size_t(c)]; ++c) {
            any = true;
            all = all && gone[size_t(c)];
        }
        // A section that had no entries to begin with is not counted as going.
        sectionGone[size_t(r)] = any && all;
    }
    const int first = *std::min_element(deleted.begin(), deleted.end());
    // Prefers the first surviving entry below the first deleted one, less the rows that vanish
    // above it. With section, a, b, section, c and a and b deleted, c is row 4; three rows above
    // it go, the first section among them, so the result is 1.
    for (int r = first; r < rows; ++r) {
        if (gone[size_t(r)] || isSection[size_t(r)])
            continue;
        int n = r;
        for (int k = 0; k < r; ++k)
            if ((k >= first && gone[size_t(k)]) || sectionGone[size_t(k)])
                --n;
        if (n >= 0)
            return std::vector<int> {n};
        if (n < -1)
            return std::vector<int>();
        break;
    }
    const int last = *std::max_element(deleted.begin(), deleted.end());
    // Nothing survives below, so the search goes upwards from the last deleted row. Deleting c
    // from section, a, b, section, c gives 2, the row of b.
    for (int r = last; r >= 0; --r)
        if (!gone[size_t(r)] && !isSection[size_t(r)]) {
            int n = r;
            for (int k = 0; k < r; ++k)
                if (gone[size_t(k)] || sectionGone[size_t(k)])
                    --n;
            return std::vector<int> {n};
        }
    return std::vector<int>();
}

// Deletes the selected entries and moves the selection to a neighbour. The neighbour is found as a
// flat row number because the model indexes do not survive the rebuild.
void KTCMAbstractHistoryViewController::deleteItems()
{
    const QModelIndexList chosen = entriesOfSelection();
    if (!m_dataSource->hasDeletableItemIn(chosen))
        return;
    // The rows as shown, to find the row that takes the place of the first deleted one.
    std::vector<bool> isSection;
    std::vector<int> deleted;
    QList<QModelIndex> flat;
    // Each section is followed by its entries, the same order in which the new tree is walked
    // below; the two walks must agree for the number to hit the right row.
    for (int s = 0; s < m_dataSource->rowCount(); ++s) {
        const QModelIndex section = m_dataSource->index(s, 0);
        flat << section;
        isSection.push_back(true);
        for (int r = 0; r < m_dataSource->rowCount(section); ++r) {
            const QModelIndex row = m_dataSource->index(r, 0, section);
            // The size before appending is the row's own number. Indexes compare by column too, so
            // the selection has to consist of first-column indexes to match.
            if (chosen.contains(row))
                deleted.push_back(int(flat.size()));
            flat << row;
            isSection.push_back(false);
        }
    }
    // Worked out before the deletion, while the old rows can still be counted.
    const auto after = selectedIndexSetAfterDeletion(isSection, deleted);
    m_dataSource->deleteItems(chosen);
    m_dataSource->rebuildDataTree();
    m_outline->expandSections();
    m_outline->selectionModel()->clearSelection();
    if (after && !after->empty()) {
        // Flat row n of the new tree.
        int n = after->front();
        for (int s = 0; s < m_dataSource->rowCount(); ++s) {
            const QModelIndex section = m_dataSource->index(s, 0);
            // Counts off the section heading; a number falling on the heading itself selects
            // nothing. With sections of 2 and 3 entries, 4 becomes 3 after the first heading, 1
            // after its two entries and 0 after the second heading: the first entry of the second
            // section.
            if (n-- == 0)
                break;
            const int children = m_dataSource->rowCount(section);
            if (n < children) {
                const QModelIndex row = m_dataSource->index(n, 0, section);
                m_outline->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                m_outline->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
                break;
            }
            n -= children;
        }
    }
    updateButtons();
    // Sent explicitly, so listeners hear of the deletion even when no row was selected again.
    emit selectionDidChange();
}

void KTCMAbstractHistoryViewController::copy()
{
    // With nothing to copy the clipboard keeps its content; otherwise it takes ownership of the
    // data.
    if (QMimeData *mime = m_dataSource->copyItems(entriesOfSelection()))
        QApplication::clipboard()->setMimeData(mime);
}

void KTCMAbstractHistoryViewController::cut()
{
    const QModelIndexList chosen = entriesOfSelection();
    // Checked before the data source is asked, so a selection without deletable entries leaves
    // both clipboard and tree untouched.
    if (!m_dataSource->hasDeletableItemIn(chosen))
        return;
    if (QMimeData *mime = m_dataSource->cutItems(chosen))
        QApplication::clipboard()->setMimeData(mime);
    reload();
}

void KTCMAbstractHistoryViewController::paste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!m_dataSource->hasPasteBoardItem(mime))
        return;
    m_dataSource->pasteFromPasteboard(mime);
    // The rebuild shows the pasted entries, and the selection goes to the first entry of the tree,
    // not to the pasted ones.
    reload();
}

void KTCMAbstractHistoryViewController::editColumn(const QString &identifier, const vp::ManagedObject *entry)
{
    const int column = int(m_dataSource->columnIdentifiers().indexOf(identifier));
    if (column < 0)
        return;
    // The entry is looked up in the tree as it is now; it may have no row, for instance after
    // another selection of contacts.
    const QModelIndex row = m_dataSource->equivantItem(entry);
    if (!row.isValid()) {
        qWarning("%s rowIndex was not found.", Q_FUNC_INFO);
        return;
    }
    const QModelIndex cell = row.siblingAtColumn(column);
    // Focus and current index are set before the editor opens, so that editing goes on from this
    // cell.
    m_outline->setFocus(Qt::OtherFocusReason);
    m_outline->setCurrentIndex(cell);
    m_outline->edit(cell);
}

void KTCMAbstractHistoryViewController::deferredEditColumn(const QString &identifier, const vp::ManagedObject *entry)
{
    // Runs once control is back in the event loop, after the selection and view updates of the
    // calling action, and not at all if the view is destroyed first.
    QTimer::singleShot(0, this, [this, identifier, entry] { editColumn(identifier, entry); });
}

// The five kinds

KTCMHistoryGreetingViewController::KTCMHistoryGreetingViewController()
    : KTCMAbstractHistoryViewController(KTCMAbstractHistoryDataSource::create(1))
{
    m_displayItems = new QPushButton(QStringLiteral("表示項目…"), m_bottomBar);
    m_displayItems->setObjectName(QStringLiteral("historyDisplayItems"));
    m_displayItems->setToolTip(QStringLiteral("表示する挨拶状の分類と年数を設定"));
    // The base constructor has already built the bar with a horizontal layout, on which this cast
    // relies; the button lands behind the stretch, at the far end.
    static_cast<QHBoxLayout *>(m_bottomBar->layout())->addWidget(m_displayItems);
    connect(m_displayItems, &QPushButton::clicked, this, [this] { clickHistoryDisplayItems(); });
}

// The unique_ptr to the category controller needs the complete type where it is destroyed, which
// the include above provides.
KTCMHistoryGreetingViewController::~KTCMHistoryGreetingViewController() = default;

// Adds to the base observers and shares their list, so removeObservers() ends this one too. Unlike
// the selection observer, it reloads while the view is hidden as well.
void KTCMHistoryGreetingViewController::addObservers()
{
    KTCMAbstractHistoryViewController::addObservers();
    if (m_book)
        m_observers.push_back(vp::NotificationCenter::defaultCenter().observe(
            QStringLiteral("KTCMHistoryGreetingCategoryChangedNotification"), m_book,
            [this](const vp::Notification &) { reload(); }));
}

void KTCMHistoryGreetingViewController::clickHistoryDisplayItems()
{
    if (!m_book)
        return;
    if (!m_categoryController)
        m_categoryController = std::make_unique<KTCMHistoryGreetingCategoryViewController>(this);
    // The controller is made at the first click and kept, so the book is handed over on each click
    // in case it has changed since.
    m_categoryController->setBook(m_book);
    m_categoryController->popUp(m_displayItems);
}

KTCMHistoryGiftViewController::KTCMHistoryGiftViewController()
    : KTCMAbstractHistoryViewController(KTCMAbstractHistoryDataSource::create(2))
{
}

// Adds up the selected rows, not the whole list; a value that is no number counts as 0, and no
// selection gives 0.
qint64 KTCMHistoryGiftViewController::sumOfAmount() const
{
    qint64 sum = 0;
    for (const QModelIndex &i : m_outline->selectedObjects())
        if (const KTCMHistoryItemProxy *p = m_dataSource->proxyAt(i))
            sum += p->value(u"amount"_qs).toLongLong();
    return sum;
}

KTCMHistoryAppointmentViewController::KTCMHistoryAppointmentViewController()
    : KTCMAbstractHistoryViewController(KTCMAbstractHistoryDataSource::create(3))
{
}

KTCMHistoryInvitationViewController::KTCMHistoryInvitationViewController()
    : KTCMAbstractHistoryViewController(KTCMAbstractHistoryDataSource::create(4))
{
}

// Counts like sumOfAmount(), over the quantities of the selected invitations.
qint64 KTCMHistoryInvitationViewController::sumOfInvitationQuantitiy() const
{
    qint64 sum = 0;
    for (const QModelIndex &i : m_outline->selectedObjects())
        if (const KTCMHistoryItemProxy *p = m_dataSource->proxyAt(i))
            sum += p->value(u"quantity"_qs).toLongLong();
    return sum;
}

KTCMHistoryCommunicationLogViewController::KTCMHistoryCommunicationLogViewController()
    : KTCMAbstractHistoryViewController(KTCMAbstractHistoryDataSource::create(5))
{
}
