/*
 * Builds a modal dialog from the given items and settings, runs it, and reads the choice back from
 * its widgets when it is accepted. While the dialog is open, the list rows alone hold the order,
 * the visibility and the identifiers; the caller's items are not touched. The dialog lives on the
 * stack and owns its widgets, so the result must be copied out before the function returns.
 */
#include "KTToolbarCustomizationPalette.h"

#include "Platform/Foundation/Bundle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }
} // namespace

std::optional<KTToolbarPaletteChoice> KTToolbarCustomizationPalette::run(QWidget *parent, const QString &objectName,
                                                                        const QList<KTToolbarPaletteItem> &items,
                                                                        int displayMode, bool smallSize,
                                                                        bool offerSmallSize)
{
    QDialog palette(parent);
    palette.setObjectName(objectName);
    palette.setWindowTitle(text("KTDEToolbarCustomizeTitle"));
    auto *list = new QListWidget(&palette);
    list->setObjectName(QStringLiteral("items"));
    list->setDragDropMode(QAbstractItemView::InternalMove);
    for (const KTToolbarPaletteItem &item : items) {
        // An item without a label shows its identifier. The identifier is also kept as row data,
        // so the result does not depend on the displayed text. Passing the list to the constructor
        // appends the row.
        auto *row = new QListWidgetItem(item.label.isEmpty() ? item.identifier : item.label, list);
        row->setData(Qt::UserRole, item.identifier);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        row->setCheckState(item.visible ? Qt::Checked : Qt::Unchecked);
    }
    auto *up = new QPushButton(text("KTDEToolbarCustomizeUp"), &palette);
    auto *down = new QPushButton(text("KTDEToolbarCustomizeDown"), &palette);
    // Moves the current row by one place and does nothing without a current row or past either
    // end: with three rows, row 2 moved by 1 would be 3 and stays. The same row object is taken
    // out and put back, so its check mark and identifier travel with it, and selecting it again
    // lets repeated clicks carry it further.
    auto move = [list](int by) {
        const int row = list->currentRow();
        if (row < 0 || row + by < 0 || row + by >= list->count())
            return;
        QListWidgetItem *item = list->takeItem(row);
        list->insertItem(row + by, item);
        list->setCurrentRow(row + by);
    };
    QObject::connect(up, &QPushButton::clicked, &palette, [move] { move(-1); });
    QObject::connect(down, &QPushButton::clicked, &palette, [move] { move(1); });
    auto *show = new QComboBox(&palette);
    show->setObjectName(QStringLiteral("displayMode"));
    show->addItem(text("KTDEToolbarIconAndText"), 1);
    show->addItem(text("KTDEToolbarIconOnly"), 2);
    show->addItem(text("KTDEToolbarTextOnly"), 3);
    // Mode 0 counts as 1. A mode not in the box makes findData return -1, which is raised to the
    // first entry: 3 selects index 2, 7 selects index 0.
    show->setCurrentIndex(std::max(0, show->findData(displayMode == 0 ? 1 : displayMode)));
    auto *small = new QCheckBox(text("KTDEToolbarUseSmallSize"), &palette);
    small->setObjectName(QStringLiteral("smallSize"));
    small->setChecked(smallSize);
    // When hidden, the box still holds smallSize, so the value passes through unchanged.
    small->setVisible(offerSmallSize);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &palette);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &palette, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &palette, &QDialog::reject);
    auto *order = new QVBoxLayout;
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(list, 1);
    top->addLayout(order);
    auto *layout = new QVBoxLayout(&palette);
    layout->addLayout(top);
    layout->addWidget(show);
    layout->addWidget(small);
    layout->addWidget(buttons);
    if (palette.exec() != QDialog::Accepted)
        return std::nullopt;
    KTToolbarPaletteChoice choice;
    // Rows are read in their present order, after drags and button moves; with nothing checked the
    // list is empty, which still counts as a choice.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            choice.visibleIdentifiers.append(list->item(i)->data(Qt::UserRole).toString());
    choice.displayMode = show->currentData().toInt();
    choice.smallSize = small->isChecked();
    return choice;
}
