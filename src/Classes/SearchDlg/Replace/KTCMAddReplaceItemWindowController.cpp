// The field-entry chooser of find-and-replace.
#include "KTCMAddReplaceItemWindowController.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>

QColor KTCMAddReplaceItemColorValueTransformer::transformedValue(const QVariant &value)
{
    if (!value.isValid() || !value.canConvert<bool>())
        return {};
    return value.toBool() ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::gray);
}

KTCMAddReplaceItemWindowController::KTCMAddReplaceItemWindowController(const QList<KTCMReplaceItem> &items,
                                                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_items(items)
{
    setObjectName(QStringLiteral("KTCMAddReplaceItemWindowController"));
    setWindowTitle(QStringLiteral("その他の項目"));
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(int(m_items.size()), 2, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("よく使う"), QStringLiteral("項目")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < m_items.size(); ++row) {
        const KTCMReplaceItem &item = m_items[row];
        auto *often = new QTableWidgetItem;
        often->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        often->setCheckState(item.isUsedOffen() ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, 0, often);
        auto *name = new QTableWidgetItem(item.displayName());
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setForeground(KTCMAddReplaceItemColorValueTransformer::transformedValue(item.isEnabledInAddReplaceItemView()));
        m_table->setItem(row, 1, name);
    }
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *cell) {
        if (cell->column() == 0 && cell->row() < m_items.size())
            m_items[cell->row()].setIsUsedOffen(cell->checkState() == Qt::Checked);
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { selectedOKButton(); });
    layout->addWidget(m_table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &KTCMAddReplaceItemWindowController::selectedOKButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &KTCMAddReplaceItemWindowController::doCancel);
    layout->addWidget(buttons);
    resize(360, 420);
}

int KTCMAddReplaceItemWindowController::runModalForAddReplaceItemWindow()
{
    return exec() == QDialog::Accepted ? 1 : 0;
}

void KTCMAddReplaceItemWindowController::selectedOKButton()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_items.size() || !m_items[row].isEnabledInAddReplaceItemView())
        return;
    updateReplaceItem(row);
}

void KTCMAddReplaceItemWindowController::updateReplaceItem(int index)
{
    m_selected = index;
    done(QDialog::Accepted);
}

void KTCMAddReplaceItemWindowController::doCancel()
{
    done(QDialog::Rejected);
}
