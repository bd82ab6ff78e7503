/*
 * Adds a check box row to a file dialog's grid and ties it to a flag of the design. The static
 * prepareSavePanel does all the work through a short-lived owner object: it inserts the row,
 * copies the design's state into the box, then lets later toggles write back. If the row cannot be
 * inserted, neither the connection nor the file filter is set.
 */
#include "Classes/DesignEditor/Window/KTDESaveAccessoryOwner.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/UI/FileDialogSetUp.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLoggingCategory>

bool KTDESaveAccessoryOwner::loadInto(QFileDialog &panel)
{
    // The cast also gives null when the dialog has no layout at all.
    auto *grid = qobject_cast<QGridLayout *>(panel.layout());
    if (!grid)
        return false;
    m_accessoryView = new QWidget(&panel);
    m_accessoryView->setObjectName(QStringLiteral("KTDESaveAccessoryView"));
    auto *row = new QHBoxLayout(m_accessoryView);
    row->setContentsMargins(0, 0, 0, 0);
    m_usuallyUsedDesignFile = new QCheckBox(QStringLiteral("このデザインをいつも使うデザインにする"), m_accessoryView);
    m_usuallyUsedDesignFile->setObjectName(QStringLiteral("usuallyUsedDesignFile"));
    row->addWidget(m_usuallyUsedDesignFile);
    row->addStretch(1);
    // Rows count from 0, so rowCount() is the first free one: with rows 0 to 3 the box goes into
    // row 4, across all columns.
    grid->addWidget(m_accessoryView, grid->rowCount(), 0, 1, grid->columnCount());
    return true;
}

bool KTDESaveAccessoryOwner::prepareSavePanel(QFileDialog &panel, KTDEDocument &design)
{
    vp::prepareFileDialog(panel);
    // The owner dies on return, but the widgets are children of the panel and live on with it.
    KTDESaveAccessoryOwner owner;
    if (!owner.loadInto(panel)) {
        qWarning("Failed to load KTDESaveAccessoryView.nib");
        return false;
    }
    QCheckBox *box = owner.usuallyUsedDesignFile();
    // Set before the connection is made, so showing the initial state does not write to the flag.
    box->setChecked(design.flags().isUsuallyUsedDesignFile());
    box->setEnabled(design.store().isExistEnableAccessoryViewItem());
    // The box holds the design weakly: a panel is never the design's owner.
    std::weak_ptr<KTDEDocument *> alive = design.lifetimeToken();
    QObject::connect(box, &QCheckBox::toggled, box, [alive](bool on) {
        if (auto d = alive.lock())
            (*d)->flags().setIsUsuallyUsedDesignFile(on);
    });
    // Only design files of the current release.
    panel.setNameFilter(QStringLiteral("*.vrd29"));
    panel.setDefaultSuffix(QStringLiteral("vrd29"));
    return true;
}
