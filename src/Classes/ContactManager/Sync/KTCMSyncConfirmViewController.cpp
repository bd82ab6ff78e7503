// The confirmation step and its record list (see KTCMSyncConfirmViewController.h).
#include "KTCMSyncConfirmViewController.h"

#include "KTCMSyncAddressBookWindowController.h"
#include "KTCMSyncFormat.h"

#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Classes/KTSync/KTSyncItemConfirmation.h"
#include "Classes/KTSync/KTSyncUtil.h"
#include "KTSyncUtilAlerts.h"
#include "Classes/Util/KTPanel.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the changes a sync run plans, and lets the user adjust them before they are applied. The
// driver's item lists are the source: refreshSyncRecords points the groups at them, reload turns
// the groups into tree rows, and a custom delegate paints those rows. A row carries just its
// item's address, which selectedItem looks up again in the groups to fill the detail side. The
// check boxes change the item itself, after which the affected views are rebuilt. Rows, groups and
// driver lists must therefore stay in step, so reload has to follow any move between lists.
const QColor kHeadingBlue = QColor::fromRgbF(66 / 255.0, 131 / 255.0, 225 / 255.0, 1.0);
const QColor kReadingGrey = QColor::fromRgbF(127 / 255.0, 127 / 255.0, 127 / 255.0, 1.0);

// Data roles of a record row. Headings set IsGroupRole and CountRole, items set ItemRole and
// ReadingRole; a missing IsGroupRole reads as false, which is how paint and sizeHint recognise an
// item.
enum Role { ItemRole = Qt::UserRole + 1, CountRole, ReadingRole, IsGroupRole };

// Draws the record list's rows: headings in blue with the count badge,
// items with picture, name and reading.
class RecordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // An item row holds the 33 pixel picture with 4 pixels above and below, 4 + 33 + 4 = 41.
        // Changing the picture size in paint means changing this height too.
        return {option.rect.width(), index.data(IsGroupRole).toBool() ? 24 : 41};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Everything is drawn here without calling the base class, so a new visual state such as
        // hover or focus has to be painted by hand.
        QRect row = option.rect;
        // The first column fills the whole row, whatever the indentation.
        if (const auto *view = qobject_cast<const QTreeView *>(option.widget))
            row.setLeft(0), row.setRight(view->viewport()->width() - 1);
        // The painter is shared by the rows of the view, so pen and antialiasing changes must not
        // leak into the next row.
        painter->save();
        if (index.data(IsGroupRole).toBool()) {
            painter->setPen(kHeadingBlue);
            painter->drawText(row.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
            const qint64 count = index.data(CountRole).toLongLong();
            // The badge is placed from the widened row, so the badges of all headings line up at
            // the right edge of the viewport.
            const QRect badge = KTCMSyncRecordOutlineView::countBadgeRect(row, count);
            QPainterPath path;
            path.addRoundedRect(badge, 9, 9);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(path, kHeadingBlue);
            painter->setPen(Qt::white);
            painter->drawText(badge, Qt::AlignCenter, QString::number(count));
        } else {
            const bool selected = option.state & QStyle::State_Selected;
            if (selected)
                painter->fillRect(row, option.palette.highlight());
            // The value is empty when the row has no pixmap; the picture area then stays blank and
            // the text keeps its position.
            const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
            const QRect pic(row.left() + 8, row.top() + 4, 33, 33);
            if (!picture.isNull())
                painter->drawPixmap(pic, picture);
            // QRect::right() is the last pixel inside the rectangle, so with row.left() at 0 the
            // picture ends at 40 and the text starts at 48. In a 41 pixel row the text area is 37
            // high.
            const QRect text = row.adjusted(pic.right() + 8 - row.left(), 2, -4, -2);
            painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::WindowText));
            // Name and reading share the text area: 37 / 2 gives 18, so the name loses 18 pixels
            // at the bottom and the reading starts 18 pixels down, each 19 high.
            painter->drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignVCenter | Qt::AlignLeft,
                              index.data().toString());
            painter->setPen(selected ? QColor(Qt::white) : kReadingGrey);
            painter->drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              index.data(ReadingRole).toString());
        }
        painter->restore();
    }
};

} // namespace

KTCMSyncRecordOutlineView::KTCMSyncRecordOutlineView(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("syncRecordListView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    // The user cannot collapse a group, and there is no arrow to do it with; reload opens the
    // groups with expandAll, which still works with this setting.
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of a delegate, so the parent passed here is what deletes
    // it.
    setItemDelegate(new RecordDelegate(this));
    // Headings and items have different heights (24 and 41), and uniform heights would apply one
    // row's height to the rest.
    setUniformRowHeights(false);
}

QRect KTCMSyncRecordOutlineView::countBadgeRect(const QRect &heading, qint64 count)
{
    // For a count of 12 the width is 7 * 2 + 13 = 27. In a heading 200 wide starting at 0, the
    // left edge is 200 - 27 - 15 = 158.
    const int width = 7 * int(QString::number(count).size()) + 13;
    // At most 18 high and centred: a 24 pixel heading leaves 3 pixels above and below, while a
    // heading lower than 18 limits the badge to its own height.
    const int height = std::min(18, heading.height());
    return {heading.left() + heading.width() - width - 15, heading.top() + (heading.height() - height) / 2, width, height};
}

// Builds the widgets as children of this step, then connects them and shows the empty state. The
// window is kept because the update and cancel buttons act on it.
KTCMSyncConfirmViewController::KTCMSyncConfirmViewController(KTCMSyncAddressBookWindowController *window)
    : QWidget(window), m_window(window)
{
    setObjectName(QStringLiteral("confirm"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(vp::localizedString(QStringLiteral("sync confirm msg")), this));
    auto *lists = new QHBoxLayout;
    m_syncRecordListView = new KTCMSyncRecordOutlineView(this);
    lists->addWidget(m_syncRecordListView, 2);
    auto *right = new QVBoxLayout;
    auto *dates = new QGridLayout;
    // One row per fact of the selected item's sides: its caption and a value label.
    int rows = 0;
    // Each call takes the next grid row through the captured counter, so the order of the calls
    // below is the order on screen. The label starts as "--", the same text selectionDidChange
    // uses for a missing fact.
    auto addRow = [&](const char *captionKey, const char *name) {
        auto *value = new QLabel(QStringLiteral("--"), this);
        value->setObjectName(QString::fromLatin1(name));
        const int row = rows++;
        dates->addWidget(new QLabel(vp::localizedString(QString::fromLatin1(captionKey)), this), row, 0);
        dates->addWidget(value, row, 1);
        return value;
    };
    m_vrUpdateDateLabel = addRow("sync varno update date", "vrUpdateDateLabel");
    m_abUpdateDateLabel = addRow("sync addressbook update date", "abUpdateDateLabel");
    // What the sync writes to each side of the selected pair, counted.
    m_vrGainsLabel = addRow("sync varno gains", "vrGainsLabel");
    m_abGainsLabel = addRow("sync addressbook gains", "abGainsLabel");
    right->addLayout(dates);
    m_updateInfoView = new QTreeWidget(this);
    m_updateInfoView->setObjectName(QStringLiteral("updateInfoView"));
    m_updateInfoView->setColumnCount(2);
    m_updateInfoView->setHeaderLabels({vp::localizedString(QStringLiteral("sync item")),
                                       vp::localizedString(QStringLiteral("sync content"))});
    m_updateInfoView->setRootIsDecorated(false);
    m_updateInfoView->setItemsExpandable(false);
    m_updateInfoView->setSelectionMode(QAbstractItemView::NoSelection);
    right->addWidget(m_updateInfoView, 1);
    m_retainDataButton = new QCheckBox(vp::localizedString(QStringLiteral("sync retain data")), this);
    m_retainDataButton->setObjectName(QStringLiteral("retainDataButton"));
    m_mergeContactsButton = new QCheckBox(vp::localizedString(QStringLiteral("sync merge contacts")), this);
    m_mergeContactsButton->setObjectName(QStringLiteral("mergeContactsButton"));
    right->addWidget(m_retainDataButton);
    right->addWidget(m_mergeContactsButton);
    lists->addLayout(right, 3);
    layout->addLayout(lists, 1);
    auto *buttons = new QHBoxLayout;
    m_cancelButton = new QPushButton(vp::localizedString(QStringLiteral("Cancel")), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_updateButton = new QPushButton(vp::localizedString(QStringLiteral("sync update")), this);
    m_updateButton->setObjectName(QStringLiteral("updateButton"));
    m_updateButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_updateButton);
    layout->addLayout(buttons);

    connect(m_updateButton, &QPushButton::clicked, this, &KTCMSyncConfirmViewController::clickUpdateButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTCMSyncConfirmViewController::clickCancelButton);
    // The signal is clicked and not toggled, because selectionDidChange calls setChecked on both
    // boxes; toggled would then run the handlers and alter the item merely because it was
    // selected.
    connect(m_retainDataButton, &QCheckBox::clicked, this, &KTCMSyncConfirmViewController::clickRetainDataButton);
    connect(m_mergeContactsButton, &QCheckBox::clicked, this, &KTCMSyncConfirmViewController::clickMergeContactsButton);
    connect(m_syncRecordListView, &QTreeWidget::itemSelectionChanged, this,
            &KTCMSyncConfirmViewController::selectionDidChange);
    // No driver is set yet, so this takes the path without an item: labels at "--" and both check
    // boxes unchecked and disabled.
    selectionDidChange();
}

// Only the groups are refreshed here; the visible list keeps its rows until reload is called. The
// driver is not owned and must outlive its use by this step, since the groups point into its
// lists.
void KTCMSyncConfirmViewController::setSyncAddressBook(KTSyncAddressBook *driver)
{
    m_syncAddressBook = driver;
    refreshSyncRecords();
}

// Rebuilds the groups from the driver's current lists, leaving out empty ones. Without a driver
// both the groups and the remembered removals end up empty.
void KTCMSyncConfirmViewController::refreshSyncRecords()
{
    m_syncRecords.clear();
    m_orgRemoveItems.clear();
    if (!m_syncAddressBook)
        return;
    const KTSyncItemList &list = m_syncAddressBook->syncItemList();
    // A copy, taken anew on each refresh. Once an item has moved from removal to addition, the
    // next refresh no longer finds it here, and selectionDidChange then recognises it by its type
    // and retain flag.
    m_orgRemoveItems = list.removeItems();
    // The array fixes the display order. It stores the addresses of the driver's lists, not
    // copies, so a later sort shows through; the counts taken below are snapshots.
    const std::pair<const char *, const QList<KTSyncItemPtr> *> groups[] = {
        {"更新する", &list.updateItems()},
        {"更新しない", &list.withoutChangeItems()},
        {"データを追加", &list.addItems()},
        {"データを削除", &list.removeItems()},
    };
    for (const auto &[label, items] : groups)
        if (!items->isEmpty())
            m_syncRecords << Group{QString::fromUtf8(label), items->size(), items};
}

// Rebuilds the whole record list. The previous selection is lost, so a caller that wants to keep
// it must call selectItem afterwards, as clickRetainDataButton does.
void KTCMSyncConfirmViewController::reload()
{
    refreshSyncRecords();
    // Sorting after the refresh is enough, because the groups point at the sorted lists and read
    // them only when the rows are created.
    if (m_syncAddressBook)
        m_syncAddressBook->syncItemList().sortAllItems();
    // Blocks selectionDidChange while rows are cleared and added, so it never looks up an item in
    // a half-built list.
    m_reloading = true;
    m_syncRecordListView->clear();
    for (const Group &g : std::as_const(m_syncRecords)) {
        auto *heading = new QTreeWidgetItem(m_syncRecordListView, {g.label});
        heading->setData(0, IsGroupRole, true);
        heading->setData(0, CountRole, g.count);
        // Without ItemIsSelectable a heading cannot be selected, so the selection is an item row
        // or nothing.
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setForeground(0, kHeadingBlue);
        // The second bound protects the access if the list has become shorter than the count taken
        // at the refresh.
        for (qint64 i = 0; i < g.count && i < g.items->size(); ++i) {
            const KTSyncItemPtr &item = g.items->at(i);
            auto *row = new QTreeWidgetItem(heading, {item->confirmation().confirmName()});
            // The address serves as a key and is never dereferenced. It does not keep the item
            // alive; that is left to the pointers in the lists.
            row->setData(0, ItemRole, QVariant::fromValue(quintptr(item.get())));
            row->setData(0, ReadingRole, item->confirmPronunciation());
            row->setData(0, Qt::DecorationRole, KTSyncFormat::picture(item->confirmation().confirmImage(), false));
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
    m_syncRecordListView->expandAll();
    // The flag must be cleared before the call below, which would otherwise return at once and
    // leave the details of the old selection on show.
    m_reloading = false;
    selectionDidChange();
}

// Turns the selected row's stored address back into an owning pointer by searching the groups. The
// result is empty without a selection or driver, or when no group holds the item any more.
KTSyncItemPtr KTCMSyncConfirmViewController::selectedItem() const
{
    const QList<QTreeWidgetItem *> rows = m_syncRecordListView->selectedItems();
    if (rows.isEmpty() || !m_syncAddressBook)
        return {};
    const quintptr raw = rows.first()->data(0, ItemRole).value<quintptr>();
    for (const Group &g : m_syncRecords)
        for (const KTSyncItemPtr &item : *g.items)
            if (quintptr(item.get()) == raw)
                return item;
    return {};
}

bool KTCMSyncConfirmViewController::selectItem(const KTSyncItemPtr &item)
{
    for (int g = 0; g < m_syncRecordListView->topLevelItemCount(); ++g) {
        QTreeWidgetItem *heading = m_syncRecordListView->topLevelItem(g);
        for (int i = 0; i < heading->childCount(); ++i)
            if (heading->child(i)->data(0, ItemRole).value<quintptr>() == quintptr(item.get())) {
                // Clearing and selecting each change the selection, so selectionDidChange may run
                // for the empty state first and then for the item.
                m_syncRecordListView->clearSelection();
                heading->child(i)->setSelected(true);
                // Also moves the current row, so keyboard navigation continues from this item.
                m_syncRecordListView->setCurrentItem(heading->child(i));
                return true;
            }
    }
    return false;
}

// Fills the detail side from the selected item. An item can lack the contact or the person; each
// missing side shows "--" and an empty selection resets everything.
void KTCMSyncConfirmViewController::selectionDidChange()
{
    if (m_reloading)
        return;
    const KTSyncItemPtr item = selectedItem();
    m_syncUpdateInfo = item ? item->syncListForDataSource() : QVariantList();
    ContactXMLItem *contact = item ? item->contactXMLItem() : nullptr;
    // decltype names the person pointer's type without evaluating the call, so the null item is
    // not dereferenced and an empty value of the same type results.
    const auto person = item ? item->abPerson() : decltype(item->abPerson())();
    m_vrUpdateDateLabel->setText(contact ? KTSyncFormat::dateText(contact->lastUpdate()) : QStringLiteral("--"));
    m_abUpdateDateLabel->setText(person ? KTSyncFormat::dateText(person->modificationDate) : QStringLiteral("--"));
    auto gains = [&](KTSyncResultChanges::Side side) {
        // A count is shown for a complete pair only; this check also ensures that item is set
        // before it is used below.
        if (!contact || !person)
            return QStringLiteral("--");
        return vp::localizedString(QStringLiteral("sync gains count"))
            .replace(QStringLiteral("%@"), QString::number(item->syncResult()->changes().receivedCount(side)));
    };
    m_vrGainsLabel->setText(gains(KTSyncResultChanges::Side::Own));
    m_abGainsLabel->setText(gains(KTSyncResultChanges::Side::Contacts));
    reloadUpdateInfo();
    m_mergeContactsButton->setChecked(item && item->isMergeContacts());
    m_mergeContactsButton->setEnabled(bool(item));
    m_retainDataButton->setChecked(item && item->isRetainData());
    // Keeping data makes sense for a planned removal, or for an addition that came from one. The
    // second case keeps the box enabled after ticking, so the choice can be undone; an ordinary
    // addition has no retain flag and stays disabled.
    const bool retainable = item && ((item->syncType() == KTSyncItem::Remove && m_orgRemoveItems.contains(item)) ||
                                     (item->syncType() == KTSyncItem::Add && item->isRetainData()));
    m_retainDataButton->setEnabled(retainable);
}

// Rebuilds the detail list from m_syncUpdateInfo, which the caller must have refreshed first.
void KTCMSyncConfirmViewController::reloadUpdateInfo()
{
    m_updateInfoView->clear();
    auto addRow = [](QTreeWidgetItem *row, const QStringList &texts) {
        // Fills two columns at most: a third text is ignored, and a single text leaves the second
        // column empty.
        for (int c = 0; c < 2 && c < texts.size(); ++c)
            row->setText(c, texts.at(c));
    };
    for (const QVariant &entry : std::as_const(m_syncUpdateInfo)) {
        // An entry takes one of two forms: a map with a "label" and a list of rows under "item",
        // which becomes a heading with children, or a plain list of texts, which becomes a
        // top-level row.
        if (entry.typeId() == QMetaType::QVariantMap) {
            const QVariantMap group = entry.toMap();
            auto *heading = new QTreeWidgetItem(m_updateInfoView, {group.value(QStringLiteral("label")).toString()});
            heading->setForeground(0, kHeadingBlue);
            heading->setFirstColumnSpanned(true);
            heading->setFlags(Qt::ItemIsEnabled);
            for (const QVariant &row : group.value(QStringLiteral("item")).toList())
                addRow(new QTreeWidgetItem(heading), row.toStringList());
        } else {
            addRow(new QTreeWidgetItem(m_updateInfoView), entry.toStringList());
        }
    }
    m_updateInfoView->expandAll();
}

// Moves the selected item between the removal and addition lists. With two removals and one
// addition, ticking the box should leave one and two; unticking moves it back.
void KTCMSyncConfirmViewController::clickRetainDataButton()
{
    // This local pointer keeps the item alive while it is taken out of one list and put into the
    // other.
    const KTSyncItemPtr item = selectedItem();
    if (!item || !m_syncAddressBook)
        return;
    KTSyncItemList &list = m_syncAddressBook->syncItemList();
    if (m_retainDataButton->isChecked()) {
        item->setIsRetainData(true);
        // The item's type, its list and its confirmation texts have to change together, since the
        // heading comes from the list and the enabling of the check box from the type.
        list.addAddItem(item);
        item->setSyncType(KTSyncItem::Add);
        list.removeRemoveItem(item);
        item->confirmation().setForAddItem();
        item->buildSyncListForDataSource();
    } else {
        item->setIsRetainData(false);
        item->setSyncType(KTSyncItem::Remove);
        list.addRemoveItem(item);
        list.removeAddItem(item);
        item->confirmation().setForRemoveItem();
    }
    // The item now belongs under another heading, so the rows are rebuilt, and the item is
    // selected again because reload drops the selection.
    reload();
    selectItem(item);
    selectionDidChange();
}

// Merging leaves the item in its group, so only its change list is rebuilt and shown again; the
// record list and its selection stay as they are.
void KTCMSyncConfirmViewController::clickMergeContactsButton()
{
    const KTSyncItemPtr item = selectedItem();
    if (!item)
        return;
    item->setIsMergeContacts(m_mergeContactsButton->isChecked());
    item->buildSyncListForDataSource();
    m_syncUpdateInfo = item->syncListForDataSource();
    reloadUpdateInfo();
}

// Runs the checks in order and closes the wizard only when they pass; each early return leaves
// this step open with its choices intact.
void KTCMSyncConfirmViewController::clickUpdateButton()
{
    if (KTSyncUtil::isSierraAndJapaneseCalendar()) {
        KTSyncUtilAlerts::createSyncInterruptedByJapaneseCalendarAlert()->exec();
        return;
    }
    if (!m_syncAddressBook)
        return;
    // The current list is asked, not the remembered removals, so items the user chose to retain no
    // longer trigger the warning.
    if (!m_syncAddressBook->syncItemList().removeItems().isEmpty()) {
        const long answer = KTPanel::showAlert(
            KTPanelAlertStyleWarning, vp::localizedString(QStringLiteral("Sync Alert remove data")),
            vp::localizedString(QStringLiteral("Sync Alert remove data msg")), vp::localizedString(QStringLiteral("OK")),
            vp::localizedString(QStringLiteral("Cancel")), QString());
        // OK is the first button; any other answer counts as a refusal.
        if (answer != KTPanelFirstButtonReturn)
            return;
    }
    // The 1 is the wizard's result code, which KTCMSyncUI::runWizard returns from exec.
    m_window->done(1);
}

void KTCMSyncConfirmViewController::clickCancelButton()
{
    // Answering no leaves the step unchanged.
    if (KTSyncFormat::confirmStopSync())
        m_window->cancelSynchro();
}
