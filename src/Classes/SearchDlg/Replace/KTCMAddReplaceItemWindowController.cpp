// The field-entry chooser of find-and-replace.
#include "KTCMAddReplaceItemWindowController.h"

#include "KTCMCheckItemTableModel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>

// Backs a modal dialog that lists the replaceable fields and reports which one was picked. The
// constructor turns the dialog's own copy of the items into table rows, so that row n stands for
// m_items[n], and check box changes are written back into that copy. OK and a double click both
// end in selectedOKButton, which accepts a row that can be chosen and closes the dialog through
// updateReplaceItem. After runModalForAddReplaceItemWindow returns 1, the caller reads
// selectedItem and replaceItems; after 0 it should ignore both.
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
    m_model = new KTCMCheckItemTableModel(1, {QStringLiteral("よく使う"), QStringLiteral("項目")}, this);
    QList<KTCMCheckItemTableModel::Row> rows;
    // Rows are appended in item order and none is skipped, because the check box handler and
    // selectedOKButton use the row number directly as an index into m_items. Sorting or filtering
    // the table would need a mapping between the two.
    for (const KTCMReplaceItem &item : std::as_const(m_items))
        rows.append({item.displayName(),
                     KTCMAddReplaceItemColorValueTransformer::transformedValue(item.isEnabledInAddReplaceItemView()),
                     item.isUsedOffen(), true});
    m_model->setRows(rows);
    m_model->setCheckChanged([this](int row, bool checked) {
        if (row < m_items.size())
            m_items[row].setIsUsedOffen(checked);
    });
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_table, &QTableView::doubleClicked, this, [this] { selectedOKButton(); });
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
    // The row is -1 while no cell is current. In that case, and for an entry that cannot be
    // chosen, the dialog stays open and m_selected keeps its value.
    const int row = m_table->currentIndex().row();
    if (row < 0 || row >= m_items.size() || !m_items[row].isEnabledInAddReplaceItemView())
        return;
    updateReplaceItem(row);
}

void KTCMAddReplaceItemWindowController::updateReplaceItem(int index)
{
    // The index is stored before done() ends the exec() loop, so the caller finds it as soon as
    // the modal call returns.
    m_selected = index;
    done(QDialog::Accepted);
}

void KTCMAddReplaceItemWindowController::doCancel()
{
    done(QDialog::Rejected);
}
