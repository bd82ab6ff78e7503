// Font and text attribute tabs over mixed text items.
#include "Classes/DesignEditor/Inspector/KTDETextAdjustmentInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorTextAttributeSettingsController.h"
#include "Platform/Foundation/UndoManager.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// Serves selections that mix several text classes, with the kind number deciding which classes are
// accepted and which size controls the font tab offers. The constructor builds both tabs once for
// its kind; updateView later refills them with the current items and then updates the placement
// pane. Any kind other than 1 or 2 is treated as the union of both class lists.
const QStringList &classesOfKind(int kind)
{
    static const QStringList texts = {"KTDETextArea", "KTDESubitem", "KTDEDate"};
    static const QStringList automatic = {"KTDEAutoPostalCode", "KTDEAutoAddress", "KTDEAutoName",
                                          "KTDEAutoSenderPostalCode", "KTDESender"};
    static const QStringList both = texts + automatic;
    return kind == 1 ? texts : kind == 2 ? automatic : both;
}

// The point-size fields fit text items, the ratio slider automatic items.
int sizeControlsOfKind(int kind)
{
    using F = KTDEMultipleTextTypesInspectorFontSettingsController;
    return kind == 1 ? F::SizePointFields : kind == 2 ? F::SizeRatioSlider : (F::SizePointFields | F::SizeRatioSlider);
}

} // namespace

KTDETextAdjustmentInspectorController::KTDETextAdjustmentInspectorController(int kind, KTDESettingViewHost *host,
                                                                             QWidget *parent)
    : KTDETabbedInspector(host, QStringLiteral("文字の調整"), parent), m_kind(kind)
{
    setObjectName(QStringLiteral("KTDETextAdjustment%1Inspector").arg(kind));
    m_fontSettings = addFontSettingsTab(sizeControlsOfKind(kind), QStringLiteral("フォント"));
    m_textAttributes = addTextAttributeTab(QStringLiteral("文字"));
}

bool KTDETextAdjustmentInspectorController::acceptsList(int kind, const Items &items)
{
    // Items are matched by exact class name, and a null item or a foreign class rejects the whole
    // list.
    const QStringList &classes = classesOfKind(kind);
    QSet<QString> present;
    for (KTDEObject *o : items) {
        if (!o || !classes.contains(o->className()))
            return false;
        present.insert(o->className());
    }
    // The set counts distinct classes, not items: three KTDETextArea give 1 and are refused, a
    // KTDETextArea with a KTDEDate gives 2 and passes. An empty list gives 0 and is refused too.
    return present.size() >= 2;
}

void KTDETextAdjustmentInspectorController::updateView()
{
    // Only kind 1 also skips the refresh while item attributes are being updated; the other kinds
    // refresh then.
    if (isAnyItemRotating() || (m_kind == 1 && isUpdatingItemsAttributes()))
        return;
    if (deferWhileUndoing())
        return;
    refreshSettings(m_fontSettings, m_textAttributes);
    updatePlacement();
}
