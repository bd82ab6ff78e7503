/*
 * Shows the listed search items in a table and reports which one was picked. A table row and an
 * index into KTCMSearchItems::itemList() are the same number, and the tick handler, the selection
 * and the enable test all rely on that. A run goes from runModal through fillTable to okDlg or
 * cancelDlg, which set m_SelIndex; selectedItem turns that index into an item afterwards. Ticks
 * take their own path straight to the user defaults, so Cancel does not undo them.
 */
#include "KTCMSearchItemDlgController.h"

#include "KTCMCheckItemTableModel.h"
#include "Platform/Foundation/Bundle.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Kept in a function-local static, so it is constructed on first use. While it is empty, runModal
// runs the real event loop.
std::function<void(KTCMSearchItemDlgController *)> &responder()
{
    static std::function<void(KTCMSearchItemDlgController *)> r;
    return r;
}

} // namespace

void KTCMSearchItemDlgController::setModalResponder(std::function<void(KTCMSearchItemDlgController *)> r)
{
    responder() = std::move(r);
}

KTCMSearchItemDlgController::KTCMSearchItemDlgController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMSearchItemDlg"));
    setWindowTitle(vp::localizedString(QStringLiteral("SearchItemDialog_Title")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(vp::localizedString(QStringLiteral("SearchItemDialog_Explanation")), this));
    m_model = new KTCMCheckItemTableModel(0, {vp::localizedString(QStringLiteral("SearchItemDialog_Item")),
                                              vp::localizedString(QStringLiteral("SearchItemDialog_Check"))}, this);
    // A tick is stored at once; fixed items keep theirs locked on.
    m_model->setCheckChanged([](int row, bool checked) {
        const QList<KTCMSearchItem> &items = KTCMSearchItems::itemList();
        if (row >= 0 && row < items.size() && !items[row].isFixed())
            KTCMSearchItems::setFrequentlyUsed(items[row], checked);
    });
    m_tableView = new QTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setModel(m_model);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tableView->verticalHeader()->hide();
    layout->addWidget(m_tableView);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &KTCMSearchItemDlgController::okDlg);
    connect(buttons, &QDialogButtonBox::rejected, this, &KTCMSearchItemDlgController::cancelDlg);
    // The first click of the double click has already selected the row, so okDlg finds it as the
    // selection.
    connect(m_tableView, &QTableView::doubleClicked, this, [this] { okDlg(); });
    resize(360, 420);
}

void KTCMSearchItemDlgController::fillTable()
{
    const QList<KTCMSearchItem> &items = KTCMSearchItems::itemList();
    QList<KTCMCheckItemTableModel::Row> rows;
    for (const KTCMSearchItem &item : items) {
        // Dimming covers fixed items and those the pop-up already has, but only fixed items lose
        // their editable tick. An item in the pop-up can therefore still be unticked.
        const bool dimmed = item.isFixed() || m_RefPopupList.contains(item);
        rows.append({item.displayName(m_DocYear), dimmed ? palette().color(QPalette::Disabled, QPalette::Text) : QColor(),
                     item.isFixed() || KTCMSearchItems::isFrequentlyUsed(item), !item.isFixed()});
    }
    m_model->setRows(rows);
}

int KTCMSearchItemDlgController::selectedRow() const
{
    const QModelIndexList chosen = m_tableView->selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

int KTCMSearchItemDlgController::runModal(const QList<KTCMSearchItem> &popupItems)
{
    // Has to be set before fillTable, which reads it to choose the dimmed rows.
    m_RefPopupList = popupItems;
    // Esc reaches QDialog::reject and not cancelDlg, so this reset is what keeps an earlier pick
    // from showing up after such a close.
    m_SelIndex = -1;
    fillTable();
    m_tableView->clearSelection();
    int code = 0;
    if (responder()) {
        responder()(this);
        code = result() == QDialog::Accepted ? 1 : 0;
    } else {
        code = exec() == QDialog::Accepted ? 1 : 0;
    }
    // Runs after a cancel as well, since ticks may have changed by then.
    KTCMSearchItems::updateFUSItemList();
    return code;
}

void KTCMSearchItemDlgController::okDlg()
{
    // With no row selected this is -1 and the dialog still ends as accepted, so a caller that gets
    // 1 from runModal must still test selectedItem for a value.
    m_SelIndex = selectedRow();
    m_RefPopupList.clear();
    done(QDialog::Accepted);
}

void KTCMSearchItemDlgController::cancelDlg()
{
    m_SelIndex = -1;
    m_RefPopupList.clear();
    done(QDialog::Rejected);
}

std::optional<KTCMSearchItem> KTCMSearchItemDlgController::selectedItem() const
{
    const QList<KTCMSearchItem> &items = KTCMSearchItems::itemList();
    if (m_SelIndex < 0 || m_SelIndex >= items.size())
        return std::nullopt;
    return items[m_SelIndex];
}

QString KTCMSearchItemDlgController::stringSelectedItemKey() const
{
    const auto item = selectedItem();
    return item ? item->name() : QString();
}

bool KTCMSearchItemDlgController::isEnableItemAtIndex(int row) const
{
    // Here -1 stands for the row selected in the table now, not for m_SelIndex, which is set only
    // when the dialog ends.
    if (row == -1) {
        row = selectedRow();
        if (row < 0)
            return false;
    }
    const QList<KTCMSearchItem> &items = KTCMSearchItems::itemList();
    return row >= 0 && row < items.size() && !m_RefPopupList.contains(items[row]);
}
