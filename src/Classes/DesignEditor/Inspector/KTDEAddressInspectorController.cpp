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
    m_options = newAddressOptionControls(
        optionsPage, [this](int option, qint64 value) { setOptionForItems(Option(option), value); });
    static_cast<QVBoxLayout *>(optionsPage->layout())->addStretch(1);
    addTab(QStringLiteral("住所"), optionsPage);
    QWidget *fontPage = newPage();
    m_fontSettings = new KTDEMultipleTextTypesInspectorFontSettingsController(
        KTDEMultipleTextTypesInspectorFontSettingsController::SizeRatioSlider, fontPage);
    fontPage->layout()->addWidget(m_fontSettings);
    static_cast<QVBoxLayout *>(fontPage->layout())->addStretch(1);
    addTab(QStringLiteral("フォント"), fontPage);
    QWidget *attributePage = newPage();
    m_textAttributes = new KTDEMultipleTextTypesInspectorTextAttributeSettingsController(attributePage);
    attributePage->layout()->addWidget(m_textAttributes);
    static_cast<QVBoxLayout *>(attributePage->layout())->addStretch(1);
    addTab(QStringLiteral("文字"), attributePage);
}

KTDEAddressInspectorController::~KTDEAddressInspectorController() = default;

bool KTDEAddressInspectorController::acceptsList(const Items &items)
{
    return KTDEItemKinds::onlyAndAll(items, {"KTDEAutoAddress", "KTDESender"});
}

void KTDEAddressInspectorController::setDocument(KTDEDocument *document)
{
    KTDETabbedInspector::setDocument(document);
    m_fontSettings->setUndoManager(undoManager());
    m_textAttributes->setUndoManager(undoManager());
}

qint64 KTDEAddressInspectorController::optionValue(Option option) const
{
    return commonValue(option, items());
}

void KTDEAddressInspectorController::setOptionForItems(Option option, qint64 value)
{
    if (value == KTDEInspectorMultipleValues::kMixed)
        return;
    changeItems(QStringLiteral("Set Property"), [&] {
        KTDEInspectorMultipleValues::writeEachItem(items(), [this](bool on) { setIsUpdatingItemsAttributes(on); },
                                                   [&](KTDEObject *o) { setValueForItem(option, o, value); });
    });
}

void KTDEAddressInspectorController::updateView()
{
    if (isAnyItemRotating() || isUpdatingItemsAttributes())
        return;
    const Items list = items();
    m_fontSettings->setItems(list);
    m_fontSettings->updateControls();
    m_textAttributes->setItems(list);
    m_textAttributes->updateControls();
    for (int o = 0; o < OptionCount; ++o)
        m_options->show(o, commonValue(Option(o), list));
    updatePlacement();
}
