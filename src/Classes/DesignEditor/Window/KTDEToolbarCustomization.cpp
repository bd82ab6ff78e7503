// The toolbar's customisation: the palette, and the configuration kept in
// the user defaults.
#include "Classes/DesignEditor/Window/KTDEToolbar.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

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

// Separators and unnamed actions are not items of their own.
bool isItem(const QAction *a) { return !a->isSeparator() && !a->objectName().isEmpty(); }
} // namespace

QString KTDEToolbar::configurationKey() const { return QStringLiteral("KTDEToolbar Configuration ") + identifier(); }

QStringList KTDEToolbar::itemIdentifiers() const
{
    QStringList out;
    for (const QAction *a : actions())
        if (isItem(a))
            out.append(a->objectName());
    return out;
}

QStringList KTDEToolbar::visibleItemIdentifiers() const
{
    QStringList out;
    for (const QAction *a : actions())
        if (isItem(a) && a->isVisible())
            out.append(a->objectName());
    return out;
}

void KTDEToolbar::setVisibleItemIdentifiers(const QStringList &identifiers)
{
    QList<QAction *> shown, hidden;
    QList<QAction *> all = actions();
    for (const QString &id : identifiers)
        for (QAction *a : std::as_const(all))
            if (isItem(a) && a->objectName() == id && !shown.contains(a))
                shown.append(a);
    for (QAction *a : std::as_const(all))
        if (isItem(a) && !shown.contains(a))
            hidden.append(a);
    // Re-adding the actions puts them in the new order; separators go.
    for (QAction *a : std::as_const(all))
        removeAction(a);
    for (QAction *a : std::as_const(shown)) {
        addAction(a);
        a->setVisible(true);
    }
    for (QAction *a : std::as_const(hidden)) {
        addAction(a);
        a->setVisible(false);
    }
    setSizeMode(m_sizeMode); // the new widgets take their sizes again
}

void KTDEToolbar::saveConfiguration() const
{
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("TB Item Identifiers"), visibleItemIdentifiers()},
                                                       {QStringLiteral("TB Size Mode"), m_sizeMode},
                                                       {QStringLiteral("TB Display Mode"), m_displayMode}},
                                           configurationKey());
}

void KTDEToolbar::restoreConfiguration()
{
    const QVariantMap c = vp::UserDefaults::standard().dictionaryForKey(configurationKey());
    if (c.isEmpty())
        return;
    if (c.contains(QStringLiteral("TB Item Identifiers")))
        setVisibleItemIdentifiers(c.value(QStringLiteral("TB Item Identifiers")).toStringList());
    const int size = c.value(QStringLiteral("TB Size Mode")).toInt();
    const int display = c.value(QStringLiteral("TB Display Mode")).toInt();
    if (size >= SizeModeDefault && size <= SizeModeSmall)
        setSizeMode(size);
    if (display >= DisplayModeDefault && display <= DisplayModeLabelOnly)
        setDisplayMode(display);
}

bool KTDEToolbar::runCustomizationPalette()
{
    if (!m_allowsUserCustomization)
        return false;
    QDialog palette(window());
    palette.setObjectName(QStringLiteral("KTDEToolbarCustomizationPalette"));
    palette.setWindowTitle(text("KTDEToolbarCustomizeTitle"));
    auto *list = new QListWidget(&palette);
    list->setObjectName(QStringLiteral("items"));
    list->setDragDropMode(QAbstractItemView::InternalMove);
    for (QAction *a : actions()) {
        if (!isItem(a))
            continue;
        auto *row = new QListWidgetItem(a->iconText().isEmpty() ? a->objectName() : a->iconText(), list);
        row->setData(Qt::UserRole, a->objectName());
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        row->setCheckState(a->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
    auto *up = new QPushButton(text("KTDEToolbarCustomizeUp"), &palette);
    auto *down = new QPushButton(text("KTDEToolbarCustomizeDown"), &palette);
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
    show->addItem(text("KTDEToolbarIconAndText"), DisplayModeIconAndLabel);
    show->addItem(text("KTDEToolbarIconOnly"), DisplayModeIconOnly);
    show->addItem(text("KTDEToolbarTextOnly"), DisplayModeLabelOnly);
    show->setCurrentIndex(std::max(0, show->findData(m_displayMode == DisplayModeDefault ? int(DisplayModeIconAndLabel)
                                                                                         : m_displayMode)));
    auto *small = new QCheckBox(text("KTDEToolbarUseSmallSize"), &palette);
    small->setObjectName(QStringLiteral("smallSize"));
    small->setChecked(m_sizeMode == SizeModeSmall);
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
        return false;
    QStringList visible;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            visible.append(list->item(i)->data(Qt::UserRole).toString());
    setVisibleItemIdentifiers(visible);
    setSizeMode(small->isChecked() ? SizeModeSmall : SizeModeRegular);
    setDisplayMode(show->currentData().toInt());
    saveConfiguration();
    return true;
}
