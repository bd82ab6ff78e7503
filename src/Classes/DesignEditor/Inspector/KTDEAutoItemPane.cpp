// Panes of one automatic item.
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"

#include <QLayout>
#include <QVBoxLayout>

// Gives the panes of a single item their common cycle: updateView finds the first item, refreshes
// the font settings, lets the subclass fill its controls and then updates the placement, while
// writeFirstItem carries changes the other way.
KTDEAutoItemPane::KTDEAutoItemPane(KTDESettingViewHost *host, const QString &caption, QWidget *parent)
    : KTDETabbedInspector(host, caption, parent)
{
}

void KTDEAutoItemPane::addFontTab(int sizeControls)
{
    m_fontSettings = addFontSettingsTab(sizeControls, QStringLiteral("フォント"));
}

KTDEObject *KTDEAutoItemPane::firstItem() const
{
    // The item is looked up again on each call instead of being kept, so a write goes to the
    // present first item.
    const Items list = items();
    return list.isEmpty() ? nullptr : list.first();
}

void KTDEAutoItemPane::updateView()
{
    KTDEObject *item = firstItem();
    // While the item is being rotated the whole refresh is skipped, placement included.
    if (!item || item->state().isRotating())
        return;
    refreshSettings(m_fontSettings, nullptr);
    updateControls(item);
    updatePlacement();
}

void KTDEAutoItemPane::writeFirstItem(const QString &undoKey, const std::function<void(KTDEObject *)> &write)
{
    KTDEObject *item = firstItem();
    if (!item)
        return;
    if (undoKey.isEmpty()) {
        write(item);
        return;
    }
    KTDEInspectorUndo::changeAsOneStepWithRefresh(
        undoManager(), undoKey, this, [this] { updateView(); }, [&] { write(item); });
}
