// The display-item sheet.
#include "KTCMDispItemSettingSheet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user edit a copy of one view's column list, held in m_setting, through two lists: the
// items of a category on the left and the displayed items on the right. Adding, removing and
// moving change the setting first and then refill the right list from it, so a row number there is
// also an index into displayItems(). Rows carry their item's identifier in UserRole, which leads
// addSelected() from a row back to its item. The setting must be loaded before the lists are
// filled at the end. Nothing reaches the book until accept() saves.
KTCMDispItemSettingSheet::KTCMDispItemSettingSheet(KTCMAddressBook *book, int viewType, QWidget *parent)
    : QDialog(parent), m_setting(book)
{
    setObjectName(QStringLiteral("KTCMDispItemSettingSheet"));
    setWindowTitle(QStringLiteral("表示項目の設定"));
    setWindowModality(Qt::WindowModal);
    m_setting.loadForViewType(KTCMDispItemSetting::viewTypeIdentifierForViewType(viewType));

    auto *grid = new QGridLayout(this);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("categoryPopUp"));
    for (const char *title : {"名前", "住所", "連絡先", "その他の情報", "挨拶状の履歴", "履歴"})
        m_category->addItem(QString::fromUtf8(title));
    // View types 2 to 5 are the event views, which have event items of their own. The entry
    // removed is the last one, so indexes 0 to 4 still match the cases in availableItems(): view
    // type 1 gets five categories, view type 3 gets six.
    if (viewType < 2 || viewType > 5)
        m_category->removeItem(5);
    grid->addWidget(new QLabel(QStringLiteral("表示できる項目:"), this), 0, 0);
    grid->addWidget(m_category, 1, 0);
    m_available = new QListWidget(this);
    m_available->setObjectName(QStringLiteral("availableItems"));
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_available, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("表示する項目（ダブルクリックで名前を変更）:"), this), 0, 2);
    m_displayed = new QListWidget(this);
    m_displayed->setObjectName(QStringLiteral("displayedItems"));
    m_displayed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_displayed->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid->addWidget(m_displayed, 1, 2, 2, 1);

    auto *moves = new QVBoxLayout;
    const auto button = [this, moves](const char *name, const char *title) {
        auto *b = new QPushButton(QString::fromUtf8(title), this);
        b->setObjectName(QString::fromLatin1(name));
        moves->addWidget(b);
        return b;
    };
    moves->addStretch(1);
    QPushButton *add = button("addButton", "追加 →");
    QPushButton *remove = button("removeButton", "← 削除");
    QPushButton *up = button("upButton", "上へ");
    QPushButton *down = button("downButton", "下へ");
    moves->addStretch(1);
    grid->addLayout(moves, 2, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    grid->addWidget(buttons, 3, 0, 1, 3);

    // Connected after the entries are in place. The first addItem() moves the current index from
    // -1 to 0, and a handler connected earlier would have filled m_available before it was
    // created.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] { fillAvailable(); });
    connect(add, &QPushButton::clicked, this, &KTCMDispItemSettingSheet::addSelected);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &KTCMDispItemSettingSheet::addSelected);
    connect(remove, &QPushButton::clicked, this, &KTCMDispItemSettingSheet::removeSelected);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &KTCMDispItemSettingSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_displayed, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // An edit in the list arrives here with its row, which is the item's index in the setting.
        // The rows already show the new text, so the list is not refilled.
        const int row = m_displayed->row(item);
        QList<KTCMDispItem> items = m_setting.displayItems();
        if (row < 0 || row >= items.size())
            return;
        // Renaming back to the default name drops the custom name.
        KTCMDispItem renamed = items.at(row);
        // An emptied name falls back to the default one, so no column is left without a title.
        renamed.setName(item->text().isEmpty() ? renamed.originalName() : item->text());
        items[row] = renamed;
        m_setting.KTCMBaseDispItemSetting::setDisplayItems(items);
    });
    fillAvailable();
    fillDisplayed();
}

QList<KTCMDispItem> KTCMDispItemSettingSheet::availableItems() const
{
    auto &s = const_cast<KTCMDispItemSetting &>(m_setting);
    // The cases follow the order of the entries in the category pop-up, so the two must be changed
    // together. With no current entry the index is -1 and the result is empty.
    switch (m_category->currentIndex()) {
    case 0: return s.itemsFromTable(s.nameItemIdentifiers(), 0);
    case 1: return s.itemsFromTable(s.addressItemIdentifiers(), 0);
    case 2: return s.itemsFromTable(s.contactsItemIdentifiers(), 0);
    case 3: return s.itemsFromTable(s.infoItemIdentifiers(), 0);
    case 4: return s.historyGreetingItems(0, s.historyGreetingNumberOfYearsToShow());
    case 5: {
        // The event items depend on the view the setting was loaded for. Any mode other than these
        // four gives an empty list.
        const QString mode = s.selectedViewMode();
        if (mode == QLatin1String("gift"))
            return s.itemsFromTable(s.historyGiftSpecificIdentifiers(), 0);
        if (mode == QLatin1String("appointment"))
            return s.itemsFromTable(s.historyAppointmentSpecificIdentifiers(), 0);
        if (mode == QLatin1String("invitation"))
            return s.itemsFromTable(s.historyInvitationSpecificIdentifiers(), 0);
        if (mode == QLatin1String("communicationlog"))
            return s.itemsFromTable(s.historyCommunicationLogSpecificIdentifiers(), 0);
        return {};
    }
    default: return {};
    }
}

void KTCMDispItemSettingSheet::fillAvailable()
{
    m_available->clear();
    for (const KTCMDispItem &item : availableItems()) {
        // The left list shows default names, while the right list shows the custom ones.
        auto *row = new QListWidgetItem(item.originalName(), m_available);
        row->setData(Qt::UserRole, item.identifier());
    }
}

void KTCMDispItemSettingSheet::fillDisplayed()
{
    // setData() and setFlags() on a row make the list send itemChanged, which would run the rename
    // handler while the rows are still incomplete. The blocker silences the widget's own signals;
    // the view still follows its model.
    const QSignalBlocker block(m_displayed);
    m_displayed->clear();
    for (const KTCMDispItem &item : m_setting.displayItems()) {
        auto *row = new QListWidgetItem(item.name(), m_displayed);
        row->setData(Qt::UserRole, item.identifier());
        if (item.editable())
            row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
}

void KTCMDispItemSettingSheet::addSelected()
{
    const QList<KTCMDispItem> all = availableItems();
    QList<KTCMDispItem> chosen;
    for (QListWidgetItem *row : m_available->selectedItems()) {
        const QString id = row->data(Qt::UserRole).toString();
        // Items already displayed are skipped, so a column cannot be added twice by selecting it
        // again.
        for (const KTCMDispItem &item : all)
            if (item.identifier() == id && !m_setting.displayItems().contains(item)) {
                KTCMDispItem named = item;
                // The item is rebuilt so that a custom name given earlier comes back with it.
                // Without one in the map, the default name is used.
                named = KTCMDispItem(item.identifier(), item.originalName(),
                                     m_setting.customName().value(item.identifier(), item.originalName()), &m_setting);
                chosen << named;
            }
    }
    if (chosen.isEmpty())
        return;
    m_setting.addToDisplayItems(chosen);
    fillDisplayed();
}

void KTCMDispItemSettingSheet::removeSelected()
{
    QList<KTCMDispItem> gone;
    // The items are collected from one copy of the list before anything is removed, so the row
    // numbers stay valid throughout the loop.
    const QList<KTCMDispItem> items = m_setting.displayItems();
    for (QListWidgetItem *row : m_displayed->selectedItems()) {
        const int r = m_displayed->row(row);
        if (r >= 0 && r < items.size())
            gone << items.at(r);
    }
    if (gone.isEmpty())
        return;
    m_setting.removeFromDisplayItems(gone);
    fillDisplayed();
}

void KTCMDispItemSettingSheet::moveSelected(int step)
{
    // Moves the current row, not the whole selection. The first row stays where it is on a step
    // up, and the last on a step down.
    const int row = m_displayed->currentRow();
    const QList<KTCMDispItem> items = m_setting.displayItems();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= items.size())
        return;
    // The target is a gap between rows, counted before the item is taken out. With A, B, C, D and
    // B current, a step down gives row 2 and passes 3, the gap after C. A step up from C gives row
    // 1 and passes 1, the gap before B.
    m_setting.moveDisplayItems({items.at(row)}, step > 0 ? to + 1 : to);
    fillDisplayed();
    // The refill cleared the current row. Setting it to the new place lets repeated clicks carry
    // the same item further.
    m_displayed->setCurrentRow(to);
}

void KTCMDispItemSettingSheet::accept()
{
    m_setting.save();
    QDialog::accept();
}
