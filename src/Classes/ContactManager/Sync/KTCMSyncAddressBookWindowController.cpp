// The sync wizard's window and its start step (see
// KTCMSyncAddressBookWindowController.h).
#include "KTCMSyncAddressBookWindowController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMSyncConfirmViewController.h"
#include "KTCMSyncProgress.h"
#include "KTCMSyncTargetSearchViewController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Classes/KTSync/KTSyncUtil.h"
#include "KTSyncUtilAlerts.h"
#include "Classes/Util/KTPanel.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/WindowPlacement.h"

#include <QCheckBox>
#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returns a reference so that the getter and the setter work on the same flag, which outlives each
// wizard window.
bool &rememberedClearSyncPair()
{
    static bool on = false;
    return on;
}

// Column 0 holds the check mark and column 1 the group's name. Rows are chosen by check marks
// alone, so selection is off; reloadTables() makes the rows.
QTableWidget *makeGroupTable(QWidget *parent, const QString &name, const QString &title)
{
    auto *t = new QTableWidget(0, 2, parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels({QString(), title});
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setColumnWidth(0, 28);
    return t;
}

} // namespace

// ---- Start step ----------------------------------------------------------------

KTCMSyncAddressBookViewController::KTCMSyncAddressBookViewController(KTCMSyncAddressBookWindowController *window)
    : QWidget(window), m_window(window)
{
    // currentStep() returns this object name, so it must stay in line with the step names given in
    // the header.
    setObjectName(QStringLiteral("start"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(vp::localizedString(QStringLiteral("sync start msg")), this));
    m_disclosure = new QToolButton(this);
    m_disclosure->setObjectName(QStringLiteral("disclosure"));
    m_disclosure->setCheckable(true);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setText(vp::localizedString(QStringLiteral("sync start detail")));
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_disclosure);

    // Everything below the disclosure button sits in this one widget, so clickDisclosure() opens
    // or closes it with a single call.
    m_detail = new QWidget(this);
    auto *detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    m_detailText = new QLabel(vp::localizedString(QStringLiteral("sync start detail msg")), m_detail);
    m_detailText->setWordWrap(true);
    detail->addWidget(m_detailText);
    m_clearSyncPair = new QCheckBox(vp::localizedString(QStringLiteral("sync clear pair")), m_detail);
    m_clearSyncPair->setObjectName(QStringLiteral("clearSyncPair"));
    detail->addWidget(m_clearSyncPair);
    m_specifyGroup = new QCheckBox(vp::localizedString(QStringLiteral("sync specify group")), m_detail);
    m_specifyGroup->setObjectName(QStringLiteral("specifyGroup"));
    detail->addWidget(m_specifyGroup);
    auto *tables = new QHBoxLayout;
    m_addressBookTable = makeGroupTable(m_detail, QStringLiteral("addressBookGroupTableView"),
                                        vp::localizedString(QStringLiteral("sync addressbook groups")));
    m_varnoTable = makeGroupTable(m_detail, QStringLiteral("varnoGroupTableView"),
                                  vp::localizedString(QStringLiteral("sync varno groups")));
    tables->addWidget(m_addressBookTable);
    tables->addWidget(m_varnoTable);
    detail->addLayout(tables, 1);
    layout->addWidget(m_detail, 1);

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(vp::localizedString(QStringLiteral("Cancel")), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_goNext = new QPushButton(vp::localizedString(QStringLiteral("sync next")), this);
    m_goNext->setObjectName(QStringLiteral("goNextButton"));
    m_goNext->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_goNext);
    layout->addLayout(buttons);

    // clicked() is sent for clicks and not for setChecked(), so code that sets a box or the
    // disclosure button must call the matching slot itself, as initView() does.
    connect(m_goNext, &QPushButton::clicked, this, &KTCMSyncAddressBookViewController::clickGoNextButton);
    connect(m_cancel, &QPushButton::clicked, this, &KTCMSyncAddressBookViewController::clickCancelButton);
    connect(m_disclosure, &QToolButton::clicked, this, &KTCMSyncAddressBookViewController::clickDisclosure);
    connect(m_specifyGroup, &QCheckBox::clicked, this, &KTCMSyncAddressBookViewController::clickSpecifyGroup);
    // itemChanged also fires when the code itself fills a table; tableItemChanged() filters those
    // signals out through m_reloading.
    for (QTableWidget *t : {m_addressBookTable, m_varnoTable})
        connect(t, &QTableWidget::itemChanged, this, &KTCMSyncAddressBookViewController::tableItemChanged);
    m_clearSyncPair->setChecked(KTCMSyncAddressBookWindowController::isClearSyncPair());
}

// Used both to list the rows and to turn ticked rows back into groups, so both uses must sort
// alike. A missing driver, a missing store or a failed read gives an empty list.
QList<vp::contacts::Group> KTCMSyncAddressBookViewController::sortedAddressBookGroups() const
{
    QList<vp::contacts::Group> groups;
    if (KTSyncAddressBook *driver = m_window->syncAddressBook())
        if (auto store = driver->addressbook())
            if (auto read = store->groups())
                groups = *read;
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so "Team 2" comes before "Team 10".
    collator.setNumericMode(true);
    std::stable_sort(groups.begin(), groups.end(), [&](const vp::contacts::Group &a, const vp::contacts::Group &b) {
        const int c = collator.compare(a.name, b.name);
        // Names the collator holds equal, such as "Work" and "work", fall back to a plain
        // comparison, which puts "Work" first. Identical names keep the store's order through the
        // stable sort.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return groups;
}

QList<GroupInfItem *> KTCMSyncAddressBookViewController::syncableVarnoGroups() const
{
    QList<GroupInfItem *> out;
    KTCMAddressBook *doc = m_window->doc();
    if (!doc)
        return out;
    // Of the system groups only the one for all contacts is kept, next to tags and folders. The
    // order is kept as read, and it matters: setSelection() treats row 0 as the row that stands
    // for all.
    for (GroupInfItem *g : KTCMGroupListUtil::groups(doc->managedObjectContext())) {
        const int type = g->groupTypeIDValue();
        if ((type == GroupInfItem::System && KTCMGroupListUtil::divisionOfSystemGroup(g) == KTCMGroupListUtil::AllContacts) ||
            type == GroupInfItem::Tag || type == GroupInfItem::Folder)
            out << g;
    }
    return out;
}

void KTCMSyncAddressBookViewController::initView()
{
    // Row 0 is a fixed entry for all contacts with no group behind it, which is why table rows run
    // one ahead of the sorted groups.
    m_addressbookGroups = {QStringLiteral("すべての連絡先")};
    for (const vp::contacts::Group &g : sortedAddressBookGroups())
        m_addressbookGroups << g.name;
    // One tick per row, row 0 included: three groups give four entries, all 1.
    m_addressBookSelections = QList<int>(m_addressbookGroups.size(), 1);
    m_varnoGroupItems = syncableVarnoGroups();
    m_varnoSelections = QList<int>(m_varnoGroupItems.size(), 1);
    m_specifyGroup->setChecked(false);
    m_disclosure->setChecked(false);
    reloadTables();
    // Unchecking the button above sends no clicked(), so the slot is called here to hide the
    // detail area and set the closed height.
    clickDisclosure();
    updateGoNextButton();
}

void KTCMSyncAddressBookViewController::reloadTables()
{
    // Filling the tables changes items and so sends itemChanged; while this flag is set,
    // tableItemChanged() ignores it. Without it each change would call setSelection() and come
    // back here.
    m_reloading = true;
    const bool on = m_specifyGroup->isChecked();
    auto fill = [on](QTableWidget *t, const QStringList &names, const QList<int> &ticks) {
        t->setRowCount(int(names.size()));
        // A one-row table cannot be edited: its only row is all there is.
        const bool editable = on && names.size() != 1;
        // Rows are updated in place: a check mark's own change signal may be running.
        for (int r = 0; r < names.size(); ++r) {
            QTableWidgetItem *check = t->item(r, 0);
            if (!check)
                t->setItem(r, 0, check = new QTableWidgetItem);
            // Without ItemIsEnabled the check mark is still drawn but can't be clicked.
            check->setFlags(editable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
            check->setCheckState(ticks.value(r) ? Qt::Checked : Qt::Unchecked);
            QTableWidgetItem *name = t->item(r, 1);
            if (!name)
                t->setItem(r, 1, name = new QTableWidgetItem);
            name->setText(names.at(r));
            name->setFlags(editable ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        }
        // The whole table follows the group choice box, while the ticks are kept, so switching the
        // choice off and on again loses nothing.
        t->setEnabled(on);
    };
    QStringList varnoNames;
    for (GroupInfItem *g : std::as_const(m_varnoGroupItems))
        varnoNames << KTCMGroupListUtil::shownGroupName(g);
    fill(m_addressBookTable, m_addressbookGroups, m_addressBookSelections);
    fill(m_varnoTable, varnoNames, m_varnoSelections);
    m_reloading = false;
}

void KTCMSyncAddressBookViewController::tableItemChanged(QTableWidgetItem *item)
{
    // Name cells in column 1 send the same signal and carry no tick.
    if (m_reloading || !item || item->column() != 0)
        return;
    setSelection(item->tableWidget() == m_addressBookTable, item->row(), item->checkState() == Qt::Checked);
}

void KTCMSyncAddressBookViewController::setSelection(bool addressBookTable, int row, bool ticked)
{
    // Works on the tick list, not on the table; the cells are brought in line afterwards by
    // reloadTables().
    QList<int> &selections = addressBookTable ? m_addressBookSelections : m_varnoSelections;
    if (row < 0 || row >= selections.size())
        return;
    selections[row] = ticked ? 1 : 0;
    // With ticks 1,1,1,1, unticking row 2 gives 0,1,0,1. Ticking it again gives 0,1,1,1: row 0
    // doesn't come back by itself. Ticking row 0 sets all four, while unticking row 0 clears just
    // that row.
    if (row == 0 && ticked)
        std::fill(selections.begin(), selections.end(), 1);
    else if (row != 0 && !ticked && selections.value(0))
        selections[0] = 0;
    reloadTables();
    updateGoNextButton();
}

void KTCMSyncAddressBookViewController::updateGoNextButton()
{
    const bool on = m_specifyGroup->isChecked();
    // With the group choice on, both tables need at least one tick; with it off the ticks don't
    // count and next is enabled.
    const bool ok = !on || (m_addressBookSelections.contains(1) && m_varnoSelections.contains(1));
    m_goNext->setEnabled(ok);
}

bool KTCMSyncAddressBookViewController::clearSyncPair() const
{
    return m_clearSyncPair->isChecked();
}

void KTCMSyncAddressBookViewController::setClearSyncPair(bool on)
{
    m_clearSyncPair->setChecked(on);
}

QList<vp::contacts::Group> KTCMSyncAddressBookViewController::selectedAddressBookGroups() const
{
    // With the group choice off the list is empty, whatever the ticks say.
    if (!m_specifyGroup->isChecked() || m_addressBookSelections.isEmpty())
        return {};
    const QList<vp::contacts::Group> sorted = sortedAddressBookGroups();
    // Row 0 stands for all groups, so the other ticks needn't be looked at.
    if (m_addressBookSelections.value(0))
        return sorted;
    QList<vp::contacts::Group> out;
    // Row r stands for element r - 1, so a tick in row 2 picks sorted.at(1). The list was read
    // anew above, and the bounds check skips rows beyond its end.
    for (int r = 1; r < m_addressBookSelections.size(); ++r)
        if (m_addressBookSelections.at(r) && r - 1 < sorted.size())
            out << sorted.at(r - 1);
    return out;
}

bool KTCMSyncAddressBookViewController::isAllAddressBookSelected() const
{
    // value() gives 0 for an empty list, so before initView() has run the answer is false.
    return m_addressBookSelections.value(0) != 0;
}

QList<GroupInfItem *> KTCMSyncAddressBookViewController::selectedVarnoGroups() const
{
    QList<GroupInfItem *> out;
    if (!m_specifyGroup->isChecked())
        return out;
    // Unlike the desktop groups, row 0 here is a real group, so rows and items share the same
    // index and row 0 is handed over too.
    for (int r = 0; r < m_varnoSelections.size(); ++r)
        if (m_varnoSelections.at(r))
            out << m_varnoGroupItems.value(r);
    return out;
}

bool KTCMSyncAddressBookViewController::isAllVarnoSelected() const
{
    return m_varnoSelections.value(0) != 0;
}

void KTCMSyncAddressBookViewController::clickGoNextButton()
{
    // Only the alert is shown in this case; the wizard stays on the start step and the driver is
    // not touched.
    if (KTSyncUtil::isSierraAndJapaneseCalendar()) {
        KTSyncUtilAlerts::createSyncInterruptedByJapaneseCalendarAlert()->exec();
        return;
    }
    m_window->prepareSynchro();
}

void KTCMSyncAddressBookViewController::clickCancelButton()
{
    m_window->cancelSynchro();
}

void KTCMSyncAddressBookViewController::clickDisclosure()
{
    // A clicked checkable button has already changed its state, so this reads the new one.
    const bool open = m_disclosure->isChecked();
    m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_detail->setVisible(open);
    // The window keeps its top edge: 583 points open, 207 closed. Before it
    // shows it only takes its height, so that it still opens centred.
    QWidget *w = window();
    if (w->isVisible())
        w->setGeometry(QRect(w->geometry().topLeft(), QSize(w->width(), open ? 583 : 207)));
    else
        w->resize(w->width(), open ? 583 : 207);
}

void KTCMSyncAddressBookViewController::clickSpecifyGroup()
{
    // The ticks stay as they are; only whether the tables can be edited, and whether next is
    // enabled, depends on the box.
    reloadTables();
    updateGoNextButton();
}

// ---- Window ------------------------------------------------------------------

KTCMSyncAddressBookWindowController::KTCMSyncAddressBookWindowController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMSyncAddressBookWindow"));
    setWindowTitle(vp::localizedString(QStringLiteral("sync window title")));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_tabView = new QStackedWidget(this);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    m_start = new KTCMSyncAddressBookViewController(this);
    m_progress = new KTCMSyncProgressViewController(this);
    m_targetSearch = new KTCMSyncTargetSearchViewController(this);
    m_confirm = new KTCMSyncConfirmViewController(this);
    // Adding a page makes the stack its parent, so the start step reaches the wizard through its
    // m_window pointer and not through parent(). All four pages are built once and live as long as
    // the window.
    for (QWidget *w : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_progress),
                       static_cast<QWidget *>(m_targetSearch), static_cast<QWidget *>(m_confirm)})
        m_tabView->addWidget(w);
    layout->addWidget(m_tabView);
    resize(720, 207);
}

KTCMSyncAddressBookWindowController::~KTCMSyncAddressBookWindowController() = default;

bool KTCMSyncAddressBookWindowController::isClearSyncPair()
{
    return rememberedClearSyncPair();
}

void KTCMSyncAddressBookWindowController::setClearSyncPair(bool on)
{
    rememberedClearSyncPair() = on;
}

QString KTCMSyncAddressBookWindowController::currentStep() const
{
    // An empty stack has no current widget and gives an empty string.
    return m_tabView->currentWidget() ? m_tabView->currentWidget()->objectName() : QString();
}

void KTCMSyncAddressBookWindowController::showStartView()
{
    // The groups of the desktop's address book are listed when it can be
    // reached; otherwise next says why.
    if (m_syncAddressBook && !m_syncAddressBook->addressbook()) {
        vp::Error error;
        // A failure is not shown here; prepareSynchro() tries to open the store again and then
        // raises the alert.
        if (auto store = KTSyncRunEnvironment::openStore(&error))
            m_syncAddressBook->setAddressbook(store);
    }
    m_start->setClearSyncPair(isClearSyncPair());
    // Has to come after the store is opened, because the group list is read from the driver's
    // store.
    m_start->initView();
    resize(width(), 207);
    // Centring depends on the window's size, so the height is set first.
    vp::centreOnScreen(this);
    m_tabView->setCurrentWidget(m_start);
}

void KTCMSyncAddressBookWindowController::showProgressView()
{
    m_tabView->setCurrentWidget(m_progress);
    resize(width(), 583);
    // Paints at once: prepareSynchro() goes straight on into the driver's work, before control
    // returns to the event loop that would otherwise draw the page.
    m_progress->repaint();
}

void KTCMSyncAddressBookWindowController::showTargetSearchView()
{
    resize(width(), 583);
    m_targetSearch->startTargetSearch();
    m_tabView->setCurrentWidget(m_targetSearch);
}

void KTCMSyncAddressBookWindowController::showConfirmView()
{
    resize(width(), 583);
    m_tabView->setCurrentWidget(m_confirm);
    m_confirm->setSyncAddressBook(m_syncAddressBook);
    m_confirm->reload();
}

void KTCMSyncAddressBookWindowController::prepareSynchro()
{
    KTSyncAddressBook *driver = m_syncAddressBook;
    // m_preparing turns away a second call that arrives while the driver is still inside its
    // preparation.
    if (!driver || m_preparing)
        return;
    // The start step may have failed to open the store, so it is tried once more before giving up.
    if (!driver->addressbook()) {
        vp::Error error;
        if (auto store = KTSyncRunEnvironment::openStore(&error))
            driver->setAddressbook(store);
    }
    if (!driver->addressbook()) {
        KTRunAlertPanel(vp::localizedString(QStringLiteral("can't access addressbook")),
                        vp::localizedString(QStringLiteral("can't access addressbook msg")),
                        vp::localizedString(QStringLiteral("OK")));
        cancelSynchro();
        return;
    }
    const bool clear = m_start->clearSyncPair();
    // True when a run begins, false when a preparation already under way goes on, as after the
    // manual pairing step.
    const bool first = driver->syncState() == KTSyncAddressBook::FirstPreparation ||
                       driver->syncState() == KTSyncAddressBook::Made;
    if (first) {
        m_progress->initView();
        m_progress->observe(driver);
        // Taken from the start step only when a run begins. The box state is remembered for the
        // next wizard, and the chosen groups stay in the members, so that a continued preparation
        // works with the same lists.
        setClearSyncPair(clear);
        m_addressBookGroups = m_start->selectedAddressBookGroups();
        m_varnoGroups = m_start->selectedVarnoGroups();
    }
    showProgressView();
    // Set just around the driver's call and cleared before either outcome is handled, so that a
    // later call can continue the run.
    m_preparing = true;
    vp::Error error;
    const bool read = driver->prepareSynchronizeAddressBook(clear, m_addressBookGroups, m_varnoGroups,
                                                            m_start->isAllAddressBookSelected(),
                                                            m_start->isAllVarnoSelected(), &error);
    m_preparing = false;
    // A failed preparation ends the whole wizard: the progress step lets go of the driver, the
    // driver's error is shown, and the dialog closes with 0.
    if (!read) {
        m_progress->observe(nullptr);
        KTRunAlertPanel(vp::localizedString(QStringLiteral("can't access addressbook")),
                        vp::presentableDescription(error), vp::localizedString(QStringLiteral("OK")));
        cancelSynchro();
        return;
    }
    // In these two states the preparation is complete and the confirmation step follows. In any
    // other state the progress step keeps observing the driver, and the wizard waits for the next
    // prepareSynchro() call.
    if (driver->syncState() == KTSyncAddressBook::FirstPreparation ||
        driver->syncState() == KTSyncAddressBook::Resumed) {
        m_progress->observe(nullptr);
        showConfirmView();
    }
}

void KTCMSyncAddressBookWindowController::cancelSynchro()
{
    // Closes the dialog and makes 0 the result that exec() returns, which equals
    // QDialog::Rejected.
    done(0);
}
