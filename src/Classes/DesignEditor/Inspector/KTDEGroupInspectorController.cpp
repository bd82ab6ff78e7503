// The inspector of groups.
#include "Classes/DesignEditor/Inspector/KTDEGroupInspectorController.h"

#include "Classes/DesignEditor/Items/KTDEGroup.h"

#include <QCheckBox>
#include <QVBoxLayout>

KTDEGroupInspectorController::KTDEGroupInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEPlacementHostingInspector(host, parent)
{
    setObjectName(QStringLiteral("KTDEGroupInspector"));
    m_lockCheckBox = new QCheckBox(QStringLiteral("ロック"), this);
    m_lockCheckBox->setObjectName(QStringLiteral("lockCheckBox"));
    contentLayout()->addWidget(m_lockCheckBox);
    // clicked, not toggled: only the user's click changes the groups.
    connect(m_lockCheckBox, &QCheckBox::clicked, this, [this] { lockStatusChange(); });
}

bool KTDEGroupInspectorController::acceptsItem(KTDEObject *item)
{
    return dynamic_cast<KTDEGroup *>(item) != nullptr;
}

// While an item rotates, neither the lock box nor the placement pane is touched.
void KTDEGroupInspectorController::updateView()
{
    if (isAnyItemRotating())
        return;
    prv_updateLockState();
    updatePlacement();
}

// Compares each group with the first. An empty list counts as agreeing, since the loop body, and
// with it first(), is not reached.
bool KTDEGroupInspectorController::isAllSameLockState() const
{
    const Items list = items();
    for (KTDEObject *item : list)
        if (item->state().isLocked() != list.first()->state().isLocked())
            return false;
    return true;
}

// The tristate setting is more than display: lockStatusChange reads it to learn that the groups
// differed when the user clicked. It must therefore be switched off whenever they agree. With no
// groups the box is disabled and unchecked.
void KTDEGroupInspectorController::prv_updateLockState()
{
    const Items list = items();
    m_lockCheckBox->setEnabled(!list.isEmpty());
    if (list.isEmpty() || isAllSameLockState()) {
        m_lockCheckBox->setTristate(false);
        const bool locked = !list.isEmpty() && list.first()->state().isLocked();
        m_lockCheckBox->setCheckState(locked ? Qt::Checked : Qt::Unchecked);
    } else {
        m_lockCheckBox->setTristate(true);
        m_lockCheckBox->setCheckState(Qt::PartiallyChecked);
    }
}

void KTDEGroupInspectorController::lockStatusChange()
{
    // A click on the mixed state locks: the box leaves its mixed state for on.
    if (m_lockCheckBox->isTristate()) {
        m_lockCheckBox->setTristate(false);
        m_lockCheckBox->setCheckState(Qt::Checked);
    }
    // In the two-state case the click has already flipped the box, so its state is the one the
    // user wants.
    const bool wanted = m_lockCheckBox->checkState() == Qt::Checked;
    const Items list = items();
    changeItems(wanted ? QStringLiteral("Lock") : QStringLiteral("Unlock"), [&] {
        // Groups already in the wanted state are skipped: with one locked and one unlocked group,
        // a click on the mixed box calls setLocked on the second only.
        for (KTDEObject *item : list)
            if (item->state().isLocked() != wanted)
                item->setLocked(wanted);
    });
}
