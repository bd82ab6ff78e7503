// The pane of one recipient postal code.
#include "Classes/DesignEditor/Inspector/KTDEAutoPostalCodeInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEPostCodePrintTypeControls.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"

#include <QVBoxLayout>

// Builds the pane of one recipient postal code from a print type group and the font tab. A click
// is written through the base's writeFirstItem as one named undo step, and updateControls shows
// the item's print type when the base refreshes the pane.
KTDEAutoPostalCodeInspectorController::KTDEAutoPostalCodeInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEAutoItemPane(host, QStringLiteral("宛名郵便番号"), parent)
{
    setObjectName(QStringLiteral("KTDEAutoPostalInspector"));
    QWidget *page = newPage();
    // The object names stand in the order of the print types 0 to 2, so moving one would give a
    // button another type's name.
    static const char *const names[3] = {"displayModeOnlyNumber", "displayModeRedFrame", "displayModeHyphen"};
    m_displayMode = KTDEPostCodePrintTypeControls::newPrintTypeGroup(page, names, [this](qint64 type) {
        auto *code = dynamic_cast<KTDEAutoPostalCode *>(firstItem());
        // The type the item already has is dropped here, so clicking the selected button adds no
        // undo step.
        if (!code || code->postCodePrintType() == type)
            return;
        writeFirstItem(QStringLiteral("Set Property"),
                       [type](KTDEObject *o) { static_cast<KTDEAutoPostalCode *>(o)->setPostCodePrintType(type); });
    });
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(QStringLiteral("印刷"), page);
    addFontTab();
}

KTDEAutoPostalCodeInspectorController::~KTDEAutoPostalCodeInspectorController() = default;

bool KTDEAutoPostalCodeInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEAutoPostalCode>(item);
}

void KTDEAutoPostalCodeInspectorController::updateControls(KTDEObject *item)
{
    // The item is passed on without a cast; the shared helper reads the print type, so this pane
    // does not need to know how.
    m_displayMode->show(KTDEPostCodePrintTypeControls::printTypeFromItem(item));
}
