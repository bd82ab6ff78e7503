// The address inspector of mixed recipient addresses and sender blocks.
#include "Classes/DesignEditor/Inspector/KTDEAddressInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorTextAttributeSettingsController.h"

#include <QVBoxLayout>

using namespace KTDEAddressOptions;

KTDEAddressInspectorController::KTDEAddressInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDETabbedInspector(host, QStringLiteral("住所"), parent)
{
    setObjectName(QStringLiteral("KTDEAddressInspector"));
    QWidget *optionsPage = newPage();
    // An edit arrives as a plain option number, and the casts here and in updateView rely on the
    // same Option numbering.
    m_options = newAddressOptionControls(
        optionsPage, [this](int option, qint64 value) { setOptionForItems(Option(option), value); });
    // The cast needs newPage() to lay its page out with a QVBoxLayout.
    static_cast<QVBoxLayout *>(optionsPage->layout())->addStretch(1);
    addTab(QStringLiteral("住所"), optionsPage);
    m_fontSettings = addFontSettingsTab(KTDEMultipleTextTypesInspectorFontSettingsController::SizeRatioSlider,
                                        QStringLiteral("フォント"));
    m_textAttributes = addTextAttributeTab(QStringLiteral("文字"));
}

KTDEAddressInspectorController::~KTDEAddressInspectorController() = default;

bool KTDEAddressInspectorController::acceptsList(const Items &items)
{
    return KTDEItemKinds::onlyAndAll(items, {"KTDEAutoAddress", "KTDESender"});
}

qint64 KTDEAddressInspectorController::optionValue(Option option) const
{
    return commonValue(option, items());
}

void KTDEAddressInspectorController::setOptionForItems(Option option, qint64 value)
{
    // The mixed marker stands for items that differ and is no value of its own; without this
    // return it would be written to the items. Leaving before changeItems also means no undo step
    // is started.
    if (value == KTDEInspectorMultipleValues::kMixed)
        return;
    changeItems(QStringLiteral("Set Property"), [&] {
        KTDEInspectorMultipleValues::writeEachItem(items(), [this](bool on) { setIsUpdatingItemsAttributes(on); },
                                                   [&](KTDEObject *o) { setValueForItem(option, o, value); });
    });
}

void KTDEAddressInspectorController::updateView()
{
    // setOptionForItems hands writeEachItem the setter of this flag, so a change notice that
    // arrives while the flag is up does not refresh the controls from half-written items.
    if (isAnyItemRotating() || isUpdatingItemsAttributes())
        return;
    const Items list = items();
    refreshSettings(m_fontSettings, m_textAttributes);
    // The loop needs the Option values to run from 0 to OptionCount - 1 without gaps. One list
    // fetched beforehand serves them all, so every control describes the same items.
    for (int o = 0; o < OptionCount; ++o)
        m_options->show(o, commonValue(Option(o), list));
    updatePlacement();
}
