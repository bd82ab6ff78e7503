// The display-item editor.
#include "KTCMDispItemSettingViewController.h"

#include "KTCMContactListPrintSetting.h"
#include "KTCMDispItemCellDelegate.h"
#include "KTCMDispItemPresetBar.h"
#include "KTCMDispItemSetting.h"
#include "KTCMDispItemTableModels.h"
#include "KTCMDispItemTableView.h"
#include "KTCMListPrintSetup.h"

#include "Platform/UI/SegmentedControl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The history type (2 gifts .. 5 communication logs) of a preset type, 0 for none.
int historyTypeOfPreset(qint32 type)
{
    // Both ranges are brought to the same numbers 2 to 5: a built-in type 6 and a user type 11
    // both give 2, and types 9 and 14 both give 5. fillCategory() and userTypeFrom() rely on this
    // numbering.
    if (KTCMContactListPrintSettingPreset::isHistoryEventPresetType(type))
        return type - 4;
    if (KTCMContactListPrintSettingPreset::isUserHistoryEventPresetType(type))
        return type - 9;
    return 0;
}

int historyTypeOfViewMode(const QString &mode)
{
    const QStringList modes = {u"gift"_qs, u"appointment"_qs, u"invitation"_qs, u"communicationlog"_qs};
    const qsizetype i = modes.indexOf(mode);
    // The position in the list plus 2 gives the same numbers as historyTypeOfPreset(): "gift" at 0
    // gives 2 and "communicationlog" at 3 gives 5. A view mode that is not listed gives 0, meaning
    // no event items.
    return i < 0 ? 0 : int(i) + 2;
}

// The user preset type a new preset takes from the preset it was made from.
qint32 userTypeFrom(const KTCMContactListPrintSettingPreset *from)
{
    using P = KTCMContactListPrintSettingPreset;
    if (!from)
        return P::UserSetting;
    const qint32 t = from->presetType();
    if (t == P::HistoryGreeting || t == P::UserHistoryGreeting)
        return P::UserHistoryGreeting;
    // Adding 9 reverses the subtraction for user types, so a built-in type 7 becomes 3 and then
    // 12, while a user type 12 also gives 3 and stays 12. A preset made from a user preset thus
    // keeps its kind.
    if (const int h = historyTypeOfPreset(t))
        return qint32(h + 9);
    return P::UserSetting;
}

} // namespace

// Builds and connects the widgets; the lists get their content later, when setDispItemSetting()
// runs setup(). Add button, double click and drop all lead to addToDisplayItems(),
// insertIntoDisplayItems() or moveDisplayItems(), and deletions to removeFromDisplayItems(). These
// tell the delegate, change the setting, reload the models and set the selection, in that order,
// so new commands should go through them and not change the setting directly.
KTCMDispItemSettingViewController::KTCMDispItemSettingViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTCMDispItemSettingViewController"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    m_category = new vp::SegmentedControl(this);
    m_category->setObjectName(QStringLiteral("categorySegmentedControl"));
    m_category->setSegmentCount(6);
    const char *titles[] = {"名前", "住所", "連絡先", "その他", "挨拶状", "履歴"};
    for (int i = 0; i < 6; ++i) {
        m_category->setLabel(QString::fromUtf8(titles[i]), i);
        m_category->setTag(i, i);
    }
    grid->addWidget(new QLabel(QStringLiteral("表示できる項目:"), this), 0, 0);
    grid->addWidget(m_category, 1, 0);

    m_tabs = new QStackedWidget(this);
    m_tabs->setObjectName(QStringLiteral("displayItemsTabView"));
    const char *tableNames[] = {"namesTableView", "addressTableView", "contactsTableView",
                                "infoTableView",  "historyTableView", "historyEventTableView"};
    // One index ties together the segment, the tab page, the table and the model of a category.
    // The order here must match the titles above and the cases in fillCategory().
    for (int i = 0; i < 6; ++i) {
        auto *table = new QListView(m_tabs);
        table->setObjectName(QString::fromLatin1(tableNames[i]));
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->setDragEnabled(true);
        // The tables of available items are drag sources and take no drops. What is dragged from
        // them lands in acceptDrop() through the displayed table.
        table->setDragDropMode(QAbstractItemView::DragOnly);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_models[i] = new KTCMAvailableDispItemModel(table);
        table->setModel(m_models[i]);
        m_tables[i] = table;
        m_tabs->addWidget(table);
        // A double click and the add button drawn in a row end in the same method, which receives
        // the category captured here.
        connect(table, &QListView::doubleClicked, this,
                [this, i](const QModelIndex &index) { availableItemDoubleClicked(i, index.row()); });
        (new KTCMDispItemCellDelegate(KTCMDispItemCellDelegate::AddButton,
                                      [this, i](int row) { availableItemDoubleClicked(i, row); }, table))
            ->install(table);
    }
    grid->addWidget(m_tabs, 2, 0);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    m_add = new QPushButton(QStringLiteral("追加 →"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_remove = new QPushButton(QStringLiteral("← 削除"), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);

    grid->addWidget(new QLabel(QStringLiteral("表示する項目（ドラッグで並べ替え、ダブルクリックで名前を変更）:"), this), 0, 2);
    m_displayed = new KTCMDispItemTableView(this);
    m_displayed->setObjectName(QStringLiteral("displayItemsTableView"));
    m_displayedModel = new KTCMDispItemListModel(m_displayed);
    m_displayed->setModel(m_displayedModel);
    (new KTCMDispItemCellDelegate(KTCMDispItemCellDelegate::RemoveButton, [this](int row) {
        // The row comes from the cell and is checked against the setting's current list before it
        // is used as an index.
        if (m_setting && row >= 0 && row < m_setting->displayItems().size())
            removeFromDisplayItems({m_setting->displayItems().at(row)});
    }, m_displayed))->install(m_displayed);
    grid->addWidget(m_displayed, 1, 2, 2, 1);

    m_presetBar = std::make_unique<KTCMDispItemPresetBar>(this);
    grid->addLayout(m_presetBar->row(), 3, 0, 1, 3);

    connect(m_category, &vp::SegmentedControl::segmentClicked, this, [this] {
        // The chosen category is kept in the setting, so setup() can show it again and observers
        // of the setting can react to it.
        if (m_setting && m_category->selectedSegment() >= 0)
            m_setting->setSelectedAvailableItemIndex(m_category->selectedSegment());
        // While a history preset holds the whole control disabled, tab 5 has to stay in front, so
        // the tab does not follow the segment. A missing selection of -1 becomes tab 0.
        if (m_category->isEnabled())
            m_tabs->setCurrentIndex(std::max(0, m_category->selectedSegment()));
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        QListView *table = currentCategoryTableView();
        if (!table || !table->selectionModel())
            return;
        // The category is found from the table and not from the selected segment, because with the
        // control disabled the current table is the event table whatever segment is selected.
        const int category = int(std::find(m_tables.begin(), m_tables.end(), table) - m_tables.begin());
        QList<KTCMDispItem> items;
        // Rows whose item is already displayed are passed over. The rest are made afresh by
        // itemForIdentifier(), which works through the setting and not from the model's copy.
        for (const QModelIndex &i : table->selectionModel()->selectedIndexes())
            if (!m_models[category]->isDisplayed(i.row()))
                items << itemForIdentifier(m_models[category]->items().at(i.row()).identifier());
        if (!items.isEmpty())
            addToDisplayItems(items);
    });
    // onDeleteRows is assigned just below and looked up at the click, so the button and the
    // table's own deletion share one path.
    connect(m_remove, &QPushButton::clicked, this, [this] { m_displayed->onDeleteRows(m_displayed->selectedRows()); });
    // Rows are turned into items before anything is removed, since each removal would shift the
    // rows after it. Rows outside the list are ignored.
    m_displayed->onDeleteRows = [this](const QList<int> &rows) {
        QList<KTCMDispItem> items;
        if (m_setting)
            for (int r : rows)
                if (r >= 0 && r < m_setting->displayItems().size())
                    items << m_setting->displayItems().at(r);
        if (!items.isEmpty())
            removeFromDisplayItems(items);
    };
    m_displayed->onDrop = [this](const QMimeData *mime, int row) { return acceptDrop(mime, row); };
    // activated is sent for a choice by the user and not when code changes the pop-up, so
    // choosePreset() and rebuild() do not come back into presetSelected().
    connect(m_presetBar->popUp(), &QComboBox::activated, this, &KTCMDispItemSettingViewController::presetSelected);
    connect(m_presetBar->removeButton(), &QPushButton::clicked, this,
            &KTCMDispItemSettingViewController::removePresetButtonClicked);
    // Changes to the displayed rows made through the model, such as a new name, do not pass
    // through reloadData(), so the controls are refreshed from here.
    connect(m_displayedModel, &QAbstractItemModel::dataChanged, this, [this] { updateControls(); });
}

KTCMDispItemSettingViewController::~KTCMDispItemSettingViewController() = default;

KTCMContactListPrintSetting *KTCMDispItemSettingViewController::printSetting() const
{
    // Null for the plain list setting and when no setting is given. The preset methods test for
    // this, which lets one editor serve both the list and the print sheet.
    return dynamic_cast<KTCMContactListPrintSetting *>(m_setting);
}

void KTCMDispItemSettingViewController::setDispItemSetting(KTCMBaseDispItemSetting *setting)
{
    // The editor keeps a bare pointer and its models get the same one, so the setting has to stay
    // alive as long as it is set here.
    m_setting = setting;
    setup();
}

QListView *KTCMDispItemSettingViewController::availableTableView(int category) const
{
    return category >= 0 && category < 6 ? m_tables[category] : nullptr;
}

KTCMAvailableDispItemModel *KTCMDispItemSettingViewController::availableModel(int category) const
{
    return category >= 0 && category < 6 ? m_models[category] : nullptr;
}

QListView *KTCMDispItemSettingViewController::currentCategoryTableView() const
{
    // A disabled control means that a history preset has forced the event tab, so the selected
    // segment does not tell which table is on screen.
    if (!m_category->isEnabled())
        return m_tables[5];
    return availableTableView(m_category->selectedSegment());
}

void KTCMDispItemSettingViewController::fillCategory(int category)
{
    if (!m_setting)
        return;
    KTCMBaseDispItemSetting &s = *m_setting;
    QList<KTCMDispItem> items;
    switch (category) {
    case 0: items = s.itemsFromTable(s.nameItemIdentifiers(), 0); break;
    case 1: items = s.itemsFromTable(s.addressItemIdentifiers(), 0); break;
    case 2: items = s.itemsFromTable(s.contactsItemIdentifiers(), 0); break;
    case 3: items = s.itemsFromTable(s.infoItemIdentifiers(), 0); break;
    case 4: items = s.historyGreetingItems(0, s.historyGreetingNumberOfYearsToShow()); break;
    case 5: {
        // The event items of the preset's kind, or of the list's event view.
        if (const KTCMContactListPrintSetting *print = printSetting()) {
            // Without a selected preset, or with one that is not of a history event kind, the list
            // stays empty. updateControls() takes that as the sign to disable the event segment.
            const KTCMContactListPrintSettingPreset *p = print->selectedPreset();
            switch (p ? historyTypeOfPreset(p->presetType()) : 0) {
            case 2: items = s.itemsFromTable(s.historyGiftIdentifiers(), 0); break;
            case 3: items = s.itemsFromTable(s.historyAppointmentIdentifiers(), 0); break;
            case 4: items = s.itemsFromTable(s.historyInvitationIdentifiers(), 0); break;
            case 5: items = s.itemsFromTable(s.historyCommunicationLogIdentifiers(), 0); break;
            default: break;
            }
        } else if (const auto *list = dynamic_cast<const KTCMDispItemSetting *>(m_setting)) {
            // The list setting goes by its view mode and uses the "Specific" identifier lists,
            // while print presets use the general ones. Views without events leave the category
            // empty.
            switch (historyTypeOfViewMode(list->selectedViewMode())) {
            case 2: items = s.itemsFromTable(s.historyGiftSpecificIdentifiers(), 0); break;
            case 3: items = s.itemsFromTable(s.historyAppointmentSpecificIdentifiers(), 0); break;
            case 4: items = s.itemsFromTable(s.historyInvitationSpecificIdentifiers(), 0); break;
            case 5: items = s.itemsFromTable(s.historyCommunicationLogSpecificIdentifiers(), 0); break;
            default: break;
            }
        }
        break;
    }
    default: return;
    }
    m_models[category]->setDispItemSetting(m_setting);
    m_models[category]->setItems(items);
    // The rows may now stand for other items, so an old selection would make the add button add
    // something the user did not choose.
    m_tables[category]->clearSelection();
}

void KTCMDispItemSettingViewController::setup()
{
    // The observer of the previous setting goes first, so that a preset change there cannot reach
    // this editor once it shows another one.
    m_presetObserver.reset();
    for (int c = 0; c < 6; ++c)
        fillCategory(c);
    m_displayedModel->setDispItemSetting(m_setting);
    // The stored index is brought into 0 to 5 before it is used for the segment and the tab: -1
    // becomes 0 and 9 becomes 5.
    const int selected = m_setting ? int(std::clamp<qint64>(m_setting->selectedAvailableItemIndex(), 0, 5)) : 0;
    m_category->setSelectedSegment(selected);
    m_tabs->setCurrentIndex(selected);
    m_presetBar->rebuild(printSetting());
    if (KTCMContactListPrintSetting *print = printSetting()) {
        m_presetObserver = vp::ScopedObserver(QStringLiteral("KTCMDisplayItemPresetSelectionDidChange"), print,
                                              [this](const vp::Notification &) { presetSelectionDidChange(); });
        // The observer reports later changes only, so the preset already selected is applied by
        // hand. This also sets m_lastSelectedPresetIndex, which addPresetClicked() needs.
        presetSelectionDidChange();
    }
    updateControls();
}

void KTCMDispItemSettingViewController::reloadData()
{
    m_displayedModel->reload();
    // The available lists mark what is already displayed, so they have to be refreshed whenever
    // the displayed list changes, even though their own items stay the same.
    for (KTCMAvailableDispItemModel *m : m_models)
        m->refresh();
    updateControls();
}

void KTCMDispItemSettingViewController::updateControls()
{
    // The event list belongs to event views and history presets.
    m_category->setEnabled(true, 5);
    // Segment 5 is enabled first and disabled again when its model is empty, so the state is right
    // after each kind of change. If it was selected while the control as a whole is enabled, the
    // selection goes to the first category.
    if (m_models[5]->items().isEmpty()) {
        m_category->setEnabled(false, 5);
        if (m_category->selectedSegment() == 5 && m_category->isEnabled())
            m_category->setSelectedSegment(0);
    }
    m_presetBar->setRemovable(canRemovePreset());
}

bool KTCMDispItemSettingViewController::canRemovePreset() const
{
    const KTCMContactListPrintSetting *print = printSetting();
    const KTCMContactListPrintSettingPreset *p = print ? print->selectedPreset() : nullptr;
    // Built-in presets and separators cannot be removed. With the list setting there is no preset,
    // so the answer is false.
    return p && p->isUserPresetType();
}

KTCMDispItem KTCMDispItemSettingViewController::itemForIdentifier(const QString &identifier)
{
    // Greeting items are built by the setting's user-preset lookup, which is tried first. If it
    // gives nothing, the general lookup below follows. m_setting must be set before this method is
    // called.
    if (KTCMBaseDispItemSetting::isHistoryGreetingIdentifier(identifier)) {
        const QList<KTCMDispItem> items = m_setting->dispItemsFromIdentifiersForUserPreset({identifier});
        if (!items.isEmpty())
            return items.first();
    }
    if (auto item = m_setting->dispItemFromIdentifier(identifier, 1))
        return *item;
    // An identifier that neither lookup knows still gives an item, with the identifier as its
    // name, so callers need not handle a missing result.
    return KTCMDispItem(identifier, identifier, identifier, m_setting);
}

void KTCMDispItemSettingViewController::selectRowsOf(const QList<KTCMDispItem> &items)
{
    if (!m_setting || !m_displayed->selectionModel())
        return;
    QItemSelection selection;
    const QList<KTCMDispItem> shown = m_setting->displayItems();
    int last = -1;
    for (qsizetype r = 0; r < shown.size(); ++r)
        if (items.contains(shown.at(r))) {
            selection.select(m_displayedModel->index(int(r), 0), m_displayedModel->index(int(r), 0));
            last = int(r);
        }
    // The new selection replaces the old one in a single step. The current index is then moved
    // with NoUpdate, because an ordinary move would reduce a selection of several rows to one.
    m_displayed->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (last >= 0) {
        m_displayed->selectionModel()->setCurrentIndex(m_displayedModel->index(last, 0), QItemSelectionModel::NoUpdate);
        m_displayed->scrollTo(m_displayedModel->index(last, 0));
    }
}

// The common frame for adding, inserting and moving; `will` and `did` are the delegate methods
// called around `change`. Removal has a frame of its own, because the removed items cannot be
// selected afterwards.
void KTCMDispItemSettingViewController::changeDisplayItems(const QList<KTCMDispItem> &items, ItemsCallback will,
                                                           const std::function<void()> &change, ItemsCallback did)
{
    // With nothing to change, the delegate hears nothing at all, so it never gets a "will" without
    // its "did".
    if (!m_setting || items.isEmpty())
        return;
    if (m_delegate)
        (m_delegate->*will)(*m_setting, items);
    change();
    // The models must be reloaded before the selection, because selectRowsOf() looks for the rows
    // of the changed list.
    reloadData();
    selectRowsOf(items);
    if (m_delegate)
        (m_delegate->*did)(*m_setting, items);
}

void KTCMDispItemSettingViewController::addToDisplayItems(const QList<KTCMDispItem> &items)
{
    changeDisplayItems(items, &KTCMDispItemSettingViewDelegate::dispItemSettingWillAddItems,
                       [&] { m_setting->addToDisplayItems(items); },
                       &KTCMDispItemSettingViewDelegate::dispItemSettingDidAddItems);
}

void KTCMDispItemSettingViewController::insertIntoDisplayItems(const QList<KTCMDispItem> &items, qsizetype index)
{
    changeDisplayItems(items, &KTCMDispItemSettingViewDelegate::dispItemSettingWillInsertItems, [&] {
        // The index is a gap between rows, so the size of the list is allowed and means the end.
        // In a list of four, -1 becomes 0 and 9 becomes 4.
        m_setting->insertIntoDisplayItems(items, std::clamp<qsizetype>(index, 0, m_setting->displayItems().size()));
    }, &KTCMDispItemSettingViewDelegate::dispItemSettingDidInsertItems);
}

void KTCMDispItemSettingViewController::removeFromDisplayItems(const QList<KTCMDispItem> &items)
{
    if (!m_setting || items.isEmpty())
        return;
    if (m_delegate)
        m_delegate->dispItemSettingWillRemoveItems(*m_setting, items);
    // The row that follows the last removed one is selected afterwards, or
    // at the end of the list the nearest one above that stays.
    const QList<KTCMDispItem> shown = m_setting->displayItems();
    QList<int> removed;
    for (qsizetype r = 0; r < shown.size(); ++r)
        if (items.contains(shown.at(r)))
            removed << int(r);
    int next = -1;
    if (!removed.isEmpty()) {
        const int last = removed.last();
        // The next row is first given in old positions. If the last removed row is not the last of
        // the list, the row after it stays by definition; otherwise the search goes upwards past
        // other removed rows. When all rows go, it stays -1 and nothing is selected.
        if (last != shown.size() - 1) {
            next = last + 1;
        } else {
            for (int r = last - 1; r >= 0; --r)
                if (!removed.contains(r)) {
                    next = r;
                    break;
                }
        }
        // Turns the old position into the new one by subtracting the removed rows above it.
        // Removing B and C from A, B, C, D gives old row 3, less 2, so D is selected at row 1.
        // Removing B and D gives old row 2, less 1, so C is selected at row 1.
        if (next >= 0)
            next -= int(std::count_if(removed.begin(), removed.end(), [next](int r) { return r < next; }));
    }
    m_setting->removeFromDisplayItems(items);
    reloadData();
    if (next >= 0 && next < m_displayedModel->rowCount()) {
        m_displayed->selectionModel()->select(m_displayedModel->index(next, 0), QItemSelectionModel::ClearAndSelect);
        m_displayed->selectionModel()->setCurrentIndex(m_displayedModel->index(next, 0), QItemSelectionModel::NoUpdate);
    }
    if (m_delegate)
        m_delegate->dispItemSettingDidRemoveItems(*m_setting, items);
}

void KTCMDispItemSettingViewController::moveDisplayItems(const QList<KTCMDispItem> &items, qsizetype index)
{
    changeDisplayItems(items, &KTCMDispItemSettingViewDelegate::dispItemSettingWillMoveItems, [&] {
        // The limit is the size of the list before the move, because the index counts the gaps
        // while the moved items are still in their old places.
        m_setting->moveDisplayItems(items, std::clamp<qsizetype>(index, 0, m_setting->displayItems().size()));
    }, &KTCMDispItemSettingViewDelegate::dispItemSettingDidMoveItems);
}

bool KTCMDispItemSettingViewController::acceptDrop(const QMimeData *mime, int row)
{
    if (!m_setting)
        return false;
    const QStringList ids = KTCMDispItemPasteboard::identifiers(mime);
    // A drag that carries no display items is refused, so the table does not accept unrelated
    // data.
    if (ids.isEmpty())
        return false;
    // A drag that began in this editor's displayed list reorders it. Walking through
    // displayItems() and not through the identifiers keeps the moved items in their order on
    // screen.
    if (KTCMDispItemPasteboard::isFrom(mime, m_displayedModel)) {
        QList<KTCMDispItem> moved;
        for (const KTCMDispItem &item : m_setting->displayItems())
            if (ids.contains(item.identifier()))
                moved << item;
        moveDisplayItems(moved, row);
        return true;
    }
    // From an available list: the items made afresh, with the custom names.
    QList<KTCMDispItem> items;
    for (const QString &id : ids) {
        // Items already displayed and identifiers that come twice in the drag are left out. If
        // none remains, the insertion does nothing, but the drop still counts as accepted.
        const KTCMDispItem item = itemForIdentifier(id);
        if (!m_setting->displayItems().contains(item) && !items.contains(item))
            items << item;
    }
    insertIntoDisplayItems(items, row);
    return true;
}

void KTCMDispItemSettingViewController::availableItemDoubleClicked(int category, int row)
{
    KTCMAvailableDispItemModel *model = availableModel(category);
    // Both the double click and the add button of a cell arrive here, so the row is checked again,
    // and an item that is already displayed is not added a second time.
    if (!m_setting || !model || row < 0 || row >= model->items().size() || model->isDisplayed(row))
        return;
    addToDisplayItems({itemForIdentifier(model->items().at(row).identifier())});
}

void KTCMDispItemSettingViewController::presetSelected(int popUpIndex)
{
    // An entry's data is either the special "save to preset" tag or an index into the presets. The
    // position in the pop-up is not used as the index.
    const int tag = m_presetBar->popUp()->itemData(popUpIndex).toInt();
    if (tag == KTCMDispItemPresetBar::SaveToPresetTag)
        addPresetClicked();
    else
        selectPreset(tag);
}

void KTCMDispItemSettingViewController::selectPreset(qsizetype presetIndex)
{
    KTCMContactListPrintSetting *print = printSetting();
    // A separator takes a place among the presets, so its index is valid but must not be selected.
    if (!print || presetIndex < 0 || presetIndex >= print->presets().size() ||
        print->presets().at(presetIndex).isSeparatorPresetType())
        return;
    // A copy and not a pointer, because the delegate is handed the previous preset at the end,
    // after the selection and the columns have changed.
    std::optional<KTCMContactListPrintSettingPreset> previous;
    if (const KTCMContactListPrintSettingPreset *p = print->selectedPreset())
        previous = *p;
    if (m_delegate)
        m_delegate->dispItemSettingWillPresetChange(*print, print->presets().at(presetIndex));
    print->setSelectedPresetIndex(presetIndex);
    const KTCMContactListPrintSettingPreset &chosen = print->presets().at(presetIndex);
    // User presets and built-in ones turn their stored identifiers into items by different
    // lookups, so the kind of the chosen preset decides.
    print->setDisplayItems(chosen.isUserPresetType() ? print->dispItemsFromIdentifiersForUserPreset(chosen.displayItems())
                                                     : print->dispItemsFromIdentifiers(chosen.displayItems()));
    reloadData();
    if (m_delegate)
        m_delegate->dispItemSettingDidPresetChange(*print, previous ? &*previous : nullptr);
}

void KTCMDispItemSettingViewController::presetSelectionDidChange()
{
    KTCMContactListPrintSetting *print = printSetting();
    const KTCMContactListPrintSettingPreset *p = print ? print->selectedPreset() : nullptr;
    if (!p)
        return;
    m_presetBar->choosePreset(print->selectedPresetIndex());
    // What the event category offers depends on the kind of the preset, so it is filled again
    // before the tab is chosen.
    fillCategory(5);
    if (historyTypeOfPreset(p->presetType())) {
        // The qualified call sets the enabled state of the whole control, not of one segment as
        // the two-argument setEnabled() does. A history preset offers its event items alone, so
        // the user cannot switch to another category until another kind of preset is selected.
        m_category->QWidget::setEnabled(false);
        m_tabs->setCurrentIndex(5);
    } else {
        fillCategory(4);
        m_category->QWidget::setEnabled(true);
        m_tabs->setCurrentIndex(std::max(0, m_category->selectedSegment()));
    }
    // Choosing "save to preset" changes the pop-up but not the selected preset. This index is what
    // addPresetClicked() goes back to when no name is given, and the source of the new preset's
    // type.
    m_lastSelectedPresetIndex = print->selectedPresetIndex();
    reloadData();
}

void KTCMDispItemSettingViewController::post(const char *name)
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), this);
}

void KTCMDispItemSettingViewController::addPresetClicked()
{
    KTCMContactListPrintSetting *print = printSetting();
    // The second test keeps a new request from opening another name prompt while one is still
    // waiting.
    if (!print || m_presetBar->isAskingName())
        return;
    post("KTCMDispItemSettingViewAddPresetSheetWillBegin");
    QStringList names;
    for (const auto &p : print->presets())
        names << p.settingName();
    const std::optional<QString> typed = m_presetBar->askName(names);
    // The check for an empty or used name is made on the result of presetName(), not on the text
    // as typed, because the result is what will be stored.
    const QString name = typed ? KTCMListPrintSetup::presetName(*typed) : QString();
    // Covers a cancelled prompt, an empty name and a name in use; a cancelled one gets no message.
    // This way out posts DidEnd as well, so observers that prepared for the sheet at WillBegin get
    // their end on either path.
    if (!typed || name.isEmpty() || names.contains(name)) {
        // Back to the preset chosen before "save to preset".
        if (typed && !KTCMDispItemPresetBar::hasNameRunner())
            QMessageBox::information(this, QStringLiteral("VarnoPellik"),
                                     name.isEmpty() ? QStringLiteral("プリセットの名前を入力してください。")
                                                    : QStringLiteral("同じ名前のプリセットがあります。"));
        m_presetBar->choosePreset(m_lastSelectedPresetIndex);
        post("KTCMDispItemSettingViewAddPresetSheetDidEnd");
        return;
    }
    post("KTCMDispItemSettingViewWillAddPreset");
    const KTCMContactListPrintSettingPreset *from =
        m_lastSelectedPresetIndex >= 0 && m_lastSelectedPresetIndex < print->presets().size()
            ? &print->presets().at(m_lastSelectedPresetIndex)
            : nullptr;
    KTCMContactListPrintSettingPreset preset(name);
    // The type is taken while `from` still points into the preset list. The addPreset() calls
    // below can move the presets in memory, so the pointer must not be used after them.
    const qint32 type = userTypeFrom(from);
    // The new preset stores the columns and custom names now in the editor, including changes made
    // since the source preset was selected. The source supplies just the type.
    preset.setDisplayItems(print->displayItemIdentifiers());
    preset.setCustomName(print->customName());
    // The new preset keeps the new filter it was made with (of its own type):
    // a copy of the source preset's filter belonged to another kind of list.
    preset.setPresetType(type);
    // The separator divides built-in presets from user presets and is added with the first user
    // preset. With three built-in presets, the separator gets index 3 and the new preset index 4;
    // the next one gets 5 without another separator.
    if (!print->hasUserDefinedPreset()) {
        KTCMContactListPrintSettingPreset separator;
        separator.setPresetType(KTCMContactListPrintSettingPreset::Separator);
        print->addPreset(separator);
    }
    print->addPreset(preset);
    m_presetBar->rebuild(print);
    post("KTCMDispItemSettingViewDidAddPreset");
    // The pop-up was rebuilt before this so that it already has an entry for the new preset when
    // the selection moves there. The new preset was added last, so its index is the size less one.
    print->setSelectedPresetIndex(print->presets().size() - 1);
    m_presetBar->rebuild(print);
    updateControls();
    post("KTCMDispItemSettingViewAddPresetSheetDidEnd");
}

void KTCMDispItemSettingViewController::removePresetButtonClicked()
{
    KTCMContactListPrintSetting *print = printSetting();
    if (!print || !canRemovePreset())
        return;
    post("KTCMDispItemSettingViewWillRemovePreset");
    // Read before the removal, so that the test below can tell whether this preset was the last
    // one of the user.
    const bool hadUser = print->hasUserDefinedPreset();
    print->removePresetAt(print->selectedPresetIndex());
    // The separator goes with the last user preset.
    if (hadUser && !print->hasUserDefinedPreset() && !print->presets().isEmpty() &&
        print->presets().last().isSeparatorPresetType())
        print->removePresetAt(print->presets().size() - 1);
    // The pop-up is rebuilt before the notification and before the selection, because its entries
    // hold preset indexes that the removal has shifted.
    m_presetBar->rebuild(print);
    post("KTCMDispItemSettingViewDidRemovePreset");
    // The selected preset is gone, so the first one takes its place and loads its own columns into
    // the list, replacing those of the removed preset.
    selectPreset(0);
    m_presetBar->rebuild(print);
    updateControls();
}
