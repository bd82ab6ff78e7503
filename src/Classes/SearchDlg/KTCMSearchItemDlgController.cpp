#include "KTCMSearchItemDlgController.h"

#include "Platform/Foundation/Bundle.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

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
    m_tableView = new QTableWidget(0, 2, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setHorizontalHeaderLabels({vp::localizedString(QStringLiteral("SearchItemDialog_Item")),
                                            vp::localizedString(QStringLiteral("SearchItemDialog_Check"))});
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
    connect(m_tableView, &QTableWidget::cellDoubleClicked, this, [this] { okDlg(); });
    connect(m_tableView, &QTableWidget::cellChanged, this, &KTCMSearchItemDlgController::checkChanged);
    resize(360, 420);
}

void KTCMSearchItemDlgController::fillTable()
{
    m_filling = true;
    const QList<KTCMSearchItem> &items = KTCMSearchItems::itemList();
    m_tableView->setRowCount(int(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        const KTCMSearchItem &item = items[row];
        auto *title = new QTableWidgetItem(item.displayName(m_DocYear));
        if (item.isFixed() || m_RefPopupList.contains(item))
            title->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        m_tableView->setItem(row, 0, title);
        auto *check = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (!item.isFixed())
            flags |= Qt::ItemIsEnabled;
        check->setFlags(flags);
        check->setCheckState(item.isFixed() || KTCMSearchItems::isFrequentlyUsed(item) ? Qt::Checked : Qt::Unchecked);
        m_tableView->setItem(row, 1, check);
    }
    m_filling = false;
}

void KTCMSearchItemDlgController::checkChanged(int row, int column)
{
    const QList<KTCMSearchItem> &items = KTCMSearchItems::itemList();
    if (m_filling || column != 1 || row < 0 || row >= items.size() || items[row].isFixed())
        return;
    KTCMSearchItems::setFrequentlyUsed(items[row], m_tableView->item(row, 1)->checkState() == Qt::Checked);
}

int KTCMSearchItemDlgController::runModal(const QList<KTCMSearchItem> &popupItems)
{
    m_RefPopupList = popupItems;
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
    KTCMSearchItems::updateFUSItemList();
    return code;
}

void KTCMSearchItemDlgController::okDlg()
{
    const QList<QTableWidgetItem *> chosen = m_tableView->selectedItems();
    m_SelIndex = chosen.isEmpty() ? -1 : chosen.first()->row();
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
    if (row == -1) {
        const QList<QTableWidgetItem *> chosen = m_tableView->selectedItems();
        if (chosen.isEmpty())
            return false;
        row = chosen.first()->row();
    }
    const QList<KTCMSearchItem> &items = KTCMSearchItems::itemList();
    return row >= 0 && row < items.size() && !m_RefPopupList.contains(items[row]);
}
