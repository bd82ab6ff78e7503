// The contact list controller: its widgets, their signals, and the parts.
#include "KTCMListTableView.h"

#include "KTCMContactListColumns.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListDrops.h"
#include "KTCMContactListPostalLookUp.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMContactListRowTree.h"
#include "KTCMContactListRowCommands.h"
#include "KTCMContactListColumnLayout.h"
#include "KTCMContactListCellEditing.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContactDragData.h"
#include "KTCMIndexStrip.h"
#include "KTCMListCellDelegate.h"
#include "KTCMTableView.h"

#include "KTCMAutoRubyTextView.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/Util/KTFontUtil.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QWindow>

#include <functional>

// Builds the list's pane and wires the table, its model and its delegate to the part objects that
// do the work. The parts are made in the initializer list, before any widget exists, and each is
// given this controller. User actions arrive as table and header signals or as model callbacks,
// and are passed to the part in charge; most public methods forward in the same way. Settings are
// read once everything is wired, and again at each settings notification.
KTCMListTableView::KTCMListTableView(KTCMContactListHost *host, KTCMContactListSectionManager *sectionManager,
                                     QWidget *parent)
    : QObject(parent), m_host(host), m_sections(sectionManager), m_dragData(std::make_unique<KTCMContactDragData>(this)),
      m_columns(std::make_unique<KTCMContactListColumnLayout>(*this)),
      m_rows(std::make_unique<KTCMContactListRowTree>(*this)),
      m_selection(std::make_unique<KTCMContactListSelectionSync>(*this)),
      m_editing(std::make_unique<KTCMContactListCellEditing>(*this)),
      m_commands(std::make_unique<KTCMContactListRowCommands>(*this)),
      m_drops(std::make_unique<KTCMContactListDrops>(*this)),
      m_postal(std::make_unique<KTCMContactListPostalLookUp>(*this))
{
    // The pane and the widgets in it belong to the parent widget, while the model and delegate are
    // children of this controller.
    m_pane = new QWidget(parent);
    m_pane->setObjectName(u"ContactListPane"_qs);
    auto *layout = new QHBoxLayout(m_pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_index = new KTCMIndexStrip(m_pane);
    m_outline = new KTCMTableView(m_pane);
    layout->addWidget(m_index);
    layout->addWidget(m_outline, 1);
    m_model = new KTCMContactListModel(this);
    m_delegate = new KTCMListCellDelegate(this);
    m_outline->setModel(m_model);
    // Must follow setModel(), because Qt gives a view a new selection model there. The
    // selectionChanged connection below is tied to that same object, so setting another model
    // later would leave both behind.
    m_model->setSelectionToCarry(m_outline->selectionModel());
    m_outline->setItemDelegate(m_delegate);
    m_history = std::make_unique<KTCMContactListHistoryDataSource>(host->managedObjectContext());
    // The model gets a bare pointer; the history source itself is owned by m_history here.
    m_model->setHistoryDataSource(m_history.get());
    m_model->setHistoryEditor([this](ContactXMLItem *c, vp::ManagedObject *row, const QString &id, const QVariant &v) {
        return m_editing->writeHistory(c, row, id, v);
    });

    m_model->setTitleProvider([this](const QString &id) { return m_host->itemNameFromIdentifier(id); });
    m_model->setEditor([this](ContactXMLItem *c, const QString &id, const QVariant &v, bool typed) {
        return m_editing->writeBack(c, id, v, typed);
    });
    m_model->setMimeProvider([this](const QModelIndexList &indexes) {
        QList<ContactXMLItem *> contacts;
        QSet<ContactXMLItem *> seen;
        // The index list may name a row once per column, so a contact shown in five columns can
        // come five times. The set keeps its first appearance and the order of the rows. Section,
        // organization and history rows add nothing, even though a history row also points to a
        // contact.
        for (const QModelIndex &i : indexes) {
            KTCMListNode *n = m_model->nodeForIndex(i);
            if (n && n->kind == KTCMListNode::Contact && !seen.contains(n->contact)) {
                seen.insert(n->contact);
                contacts << n->contact;
            }
        }
        // A null result means there is nothing to carry, for example when only section rows are
        // selected.
        return contacts.isEmpty() ? nullptr : m_commands->mimeDataForContacts(contacts);
    });
    m_model->setDropValidator([this](const QMimeData *data, int row, const QModelIndex &parent) {
        return m_drops->validateDrop(data, row, parent);
    });
    m_model->setDropHandler([this](const QMimeData *data, Qt::DropAction, int row, const QModelIndex &parent) {
        // The row is a position among the top-level rows only if the parent is invalid. A drop at
        // row 3 under a section is passed on as -1, a drop at top-level row 3 as 3.
        return m_drops->acceptDrop(data, parent.isValid() ? -1 : row);
    });
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_selection->pushSelectionToHost(); });
    connect(m_outline->header(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        m_columns->sortByColumn(m_model->columns().value(section), order == Qt::AscendingOrder);
    });
    connect(m_outline->header(), &QHeaderView::sectionResized, this, [this] {
        // Qt also emits sectionResized for widths set by code. Without this check, changes made
        // while the columns are being adjusted would be saved as if the user had dragged them.
        if (!m_columns->isAdjustingColumns())
            m_columns->saveSettings();
    });
    // from and to are visual positions; the logical index, the first argument, is not used.
    connect(m_outline->header(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!m_columns->isAdjustingColumns())
            m_columns->columnDidMove(from, to);
    });
    connect(m_outline->header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint &p) { m_columns->showHeaderMenu(p); });
    // Qt emits customContextMenuRequested only under this policy.
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outline, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_commands->showRowMenu(p); });
    connect(m_outline, &KTCMTableView::deleteRequested, this, [this] { m_commands->deleteCommand(); });
    // A new contact named in the list takes its place once no cell is in
    // editing (a Tab to the next cell opens the next editor from the event loop).
    connect(m_outline, &KTCMTableView::editorClosed, this, [this] {
        // With this as the timer's context object, the call is dropped if the controller is
        // destroyed before the event loop gets to it.
        QTimer::singleShot(0, this, [this] {
            if (!m_outline->isEditingCell())
                m_rows->placeNamedContacts();
        });
    });
    connect(m_outline, &KTCMTableView::doubleClickedOutsideRows, this, [this] { m_commands->addContact(); });
    // Tab, Shift+Tab and Return write the edit into its own record and go on
    // from there; Tab out of a postal-code cell may look the address up.
    m_outline->setEditMoveHandler([this](const QModelIndex &cell, QWidget *editor, KTCMTableView::EditMove move) {
        m_editing->editEnded(cell, editor, move);
    });
    // Postal-code and address cells look up beside a shown partner column;
    // slot cells open their label menu.
    m_delegate->setCellButton(
        [this](const QModelIndex &cell) {
            // Only contact rows have a button. This test comes first, so the cell kind and partner
            // column are not asked for on sections, organizations or history rows.
            if (m_model->nodeForIndex(cell)->kind != KTCMListNode::Contact)
                return false;
            const auto kind = KTCMCellKind(cell.data(KTCMContactListModel::CellKindRole).toInt());
            return kind == KTCMCellKind::Combo || m_postal->hasLookUpPartnerColumn(m_model->columns().value(cell.column()));
        },
        [this](const QModelIndex &cell) {
            // Separates the two uses in the same way as the test above: a Combo cell opens its
            // label menu, and any other cell with a button looks up its postal code.
            if (KTCMCellKind(cell.data(KTCMContactListModel::CellKindRole).toInt()) != KTCMCellKind::Combo) {
                m_postal->lookUpPostalCode(cell, false);
                return;
            }
            QMenu menu;
            menu.setTitle(u"ContactItemDeviceMenu"_qs);
            // If no menu could be set up for the cell, nothing is shown.
            if (!m_editing->setupLabelMenu(&menu, cell))
                return;
            // visualRect() answers in viewport coordinates, so the corner is mapped through the
            // viewport and not the table, whose header and frame would shift the menu.
            const QRect at = KTCMListCellDelegate::cellButtonRect(m_outline->visualRect(cell));
            menu.exec(m_outline->viewport()->mapToGlobal(at.bottomLeft()));
        });
    m_editing->attachAutoRuby(this);
    // The window giving up the keyboard gives the user's input source back.
    connect(qApp, &QApplication::focusWindowChanged, this, [this](QWindow *now) {
        QWidget *window = m_outline->window();
        // The signal comes for every focus change in the application, including a null window when
        // the application loses focus, which counts as giving up the keyboard. windowHandle() is
        // null until the native window exists, so it is tested before the comparison.
        if (window && window->windowHandle() && now != window->windowHandle() && m_outline->isVisible())
            m_delegate->listWindowDidResignKey();
    });
    // Reads into the postal and editing parts, the delegate, the table and the model, so it has to
    // come after all of them are set up.
    readSettings();
    m_settingObserver =
        vp::ScopedObserver(u"KTCMSettingDidChange"_qs, nullptr, [this](const vp::Notification &) { readSettings(); });
    connect(m_index, &KTCMIndexStrip::indexChosen, this, [this](const QString &l) { m_rows->scrollToIndexLetter(l); });
    m_columns->addAllTypeColumn();
}

KTCMListTableView::~KTCMListTableView()
{
    // Actions registered with this controller as target would otherwise call a destroyed object on
    // the next undo. The host is asked here, so it must outlive the controller.
    if (vp::UndoManager *undo = m_host->undoManager())
        undo->removeAllActionsWithTarget(this);
}

KTCMAutoRubyTextView *KTCMListTableView::autoRubyTextView() const
{
    return m_editing->autoRubyTextView();
}

void KTCMListTableView::setAutoRubyEnabled(bool on)
{
    m_editing->setAutoRubyEnabled(on);
}

void KTCMListTableView::enableRebuildDataTree()
{
    m_rows->setRebuildEnabled(true);
}

void KTCMListTableView::reload()
{
    m_rows->reload();
}

void KTCMListTableView::reloadForShownContacts()
{
    m_rows->reloadForShownContacts();
}

bool KTCMListTableView::isBuilding() const
{
    return m_rows->isBuilding();
}

void KTCMListTableView::finishBuild()
{
    m_rows->finishBuild();
}

void KTCMListTableView::contactDataDidUpdate(const QVariantMap &change)
{
    m_rows->contactDataDidUpdate(change);
}

QList<ContactXMLItem *> KTCMListTableView::displayedContacts() const
{
    return m_rows->displayedContacts();
}

void KTCMListTableView::addAllTypeColumn()
{
    m_columns->addAllTypeColumn();
}

void KTCMListTableView::setColumnSetType(int type)
{
    m_columns->setColumnSetType(type);
}

QList<ContactXMLItem *> KTCMListTableView::selectedContacts() const
{
    return m_selection->selectedContacts();
}

void KTCMListTableView::selectContacts(const QList<ContactXMLItem *> &contacts)
{
    m_selection->selectContacts(contacts);
}

void KTCMListTableView::syncSelectionFromHost()
{
    m_selection->syncSelectionFromHost();
}

QList<vp::ManagedObject *> KTCMListTableView::selectedHistoryItems() const
{
    return m_selection->selectedHistoryItems();
}

qint64 KTCMListTableView::sumOfAmount() const
{
    return m_selection->sumOfAmount();
}

qint64 KTCMListTableView::sumOfInvitationQuantitiy() const
{
    return m_selection->sumOfInvitationQuantitiy();
}

void KTCMListTableView::copy()
{
    m_commands->copy();
}

void KTCMListTableView::cut()
{
    m_commands->cut();
}

bool KTCMListTableView::paste()
{
    return m_commands->paste();
}

bool KTCMListTableView::canPaste() const
{
    return m_commands->canPaste();
}

void KTCMListTableView::deleteCommand()
{
    m_commands->deleteCommand();
}

ContactXMLItem *KTCMListTableView::addContact()
{
    return m_commands->addContact();
}

ContactXMLItem *KTCMListTableView::addContactWithoutEditing()
{
    return m_commands->addContactWithoutEditing();
}

QList<vp::ManagedObject *> KTCMListTableView::addHistoryItemsToSelection()
{
    return m_commands->addHistoryItemsToSelection();
}

void KTCMListTableView::undo()
{
    m_editing->undo();
}

void KTCMListTableView::redo()
{
    m_editing->redo();
}

// Passes the row on unchanged, unlike the model's drop handler, which turns a row under a parent
// into -1. A caller here has to do that itself.
bool KTCMListTableView::acceptDrop(const QMimeData *data, int row)
{
    return m_drops->acceptDrop(data, row);
}

bool KTCMListTableView::validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const
{
    return m_drops->validateDrop(data, row, parent);
}

void KTCMListTableView::readSettings()
{
    // Missing dictionaries and keys read as empty, so on a fresh profile automatic postal codes
    // and input-source control are off.
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(u"KTInputSettings"_qs);
    const QVariantMap list = input.value(u"ListWindowSettings"_qs).toMap();
    m_postal->setAutoPostCode(list.value(u"AutoPostCode"_qs).toBool());
    m_delegate->setAutoControlIME(list.value(u"AutoIME"_qs).toBool());
    m_editing->setAutoRubyEnabled(KTCMAutoRubyTextView::needsAutoRubyOnListByUserDefaults());
    // Starts from the table's current font and comes before settingUpdate(), so the size applied
    // there has the last word.
    m_outline->setFont(KTFontUtil::qtFontWithListFontSetting(m_outline->font()));
    const int size = input.value(u"ListFontSize"_qs).toInt();
    // Sizes 1 to 99 are used as stored. A missing or non-numeric entry reads as 0 and gives 13,
    // and so does an entry of 100 or more.
    settingUpdate(size > 0 && size < 100 ? size : 13);
}

// The table and the delegate each keep the size for themselves, so both must be told; changing one
// alone would let row height and drawn text disagree.
void KTCMListTableView::settingUpdate(int fontSize)
{
    m_outline->applyFontSize(fontSize);
    m_delegate->setFontSize(fontSize);
    m_model->refreshValues();
    // The layout comes last, when the table, the delegate and the model's values are all up to
    // date; done earlier, it would place the rows by the old size.
    m_outline->doItemsLayout();
}
