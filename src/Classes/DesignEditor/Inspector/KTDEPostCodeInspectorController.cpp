// The postcode inspector of mixed recipient and sender postal codes.
#include "Classes/DesignEditor/Inspector/KTDEPostCodeInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEPostCodePrintTypeControls.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"

#include <QVBoxLayout>

// Shows and edits the print type that a mixed selection of recipient and sender postal codes has
// in common. updateView reads the items into the radio group; a click goes the other way, through
// setPostCodePrintTypeForItems, which writes the type to the items inside one undo step. The
// updating flag raised during that write keeps updateView from running on half-changed items.
KTDEPostCodeInspectorController::KTDEPostCodeInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDETabbedInspector(host, QStringLiteral("郵便番号"), parent)
{
    setObjectName(QStringLiteral("KTDEPostCodeInspector"));
    QWidget *page = newPage();
    static const char *const names[3] = {"printOnlyNumberRadioButton", "printRedFrameRadioButton",
                                         "printHyphenRadioButton"};
    m_printType = KTDEPostCodePrintTypeControls::newPrintTypeGroup(
        page, names, [this](qint64 type) { setPostCodePrintTypeForItems(type); });
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(QStringLiteral("印刷"), page);
    m_fontSettings = addFontSettingsTab(KTDEMultipleTextTypesInspectorFontSettingsController::SizeRatioSlider,
                                        QStringLiteral("フォント"));
}

KTDEPostCodeInspectorController::~KTDEPostCodeInspectorController() = default;

bool KTDEPostCodeInspectorController::acceptsList(const Items &items)
{
    return KTDEItemKinds::onlyAndAll(items, {"KTDEAutoPostalCode", "KTDEAutoSenderPostalCode"});
}

qint64 KTDEPostCodeInspectorController::postCodePrintTypeFromItems() const
{
    // Items with types 0 and 2 have no common value and give -1, which matches none of the three
    // buttons.
    return KTDEInspectorMultipleValues::commonValue<qint64>(items(), KTDEPostCodePrintTypeControls::printTypeFromItem,
                                                           KTDEPostCodePrintTypeControls::KTDEPostCodePrintTypeMix);
}

void KTDEPostCodeInspectorController::setPostCodePrintTypeForItems(qint64 type)
{
    // The mixed value -1 is refused here, so it can be shown but is not written to an item.
    if (type < 0 || type > 2)
        return;
    // The items' own steps make one group without an action name.
    KTDEInspectorUndo::changeAsOneStep(undoManager(), QString(), [&] {
        KTDEInspectorMultipleValues::writeEachItem(
            items(), [this](bool on) { setIsUpdatingItemsAttributes(on); }, [type](KTDEObject *o) {
                // Both kinds share this base class; an item that is not a postal code is passed
                // over.
                if (auto *code = dynamic_cast<KTDEPostalCodeItemBase *>(o))
                    code->setPostCodePrintType(type);
            });
    });
}

void KTDEPostCodeInspectorController::updateView()
{
    // While an item rotates nothing is refreshed, the placement included.
    if (isAnyItemRotating() || isUpdatingItemsAttributes())
        return;
    refreshSettings(m_fontSettings, nullptr);
    m_printType->show(postCodePrintTypeFromItems());
    updatePlacement();
}
