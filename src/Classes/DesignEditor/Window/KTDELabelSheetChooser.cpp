/*
 * Offers label-sheet picking to the label settings pane: attach hands it chooseLabelSheet as a
 * callback, and each call prepares the one shared selector, runs it modally and passes back a
 * path. Category and flag must be set before runModal.
 */
#include "Classes/DesignEditor/Window/KTDELabelSheetChooser.h"

#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"

namespace KTDELabelSheetChooser {

std::optional<QString> chooseLabelSheet()
{
    KTTemplateSelectorWindowController *selector =
        KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    selector->setCategoryType(QStringLiteral("ラベル"));
    // The flag lasts this one run; the selector clears it when it closes.
    selector->setIsOpenFromDesignView(true);
    if (selector->runModal() != KTTemplateSelectorWindowController::ResultDesign)
        return std::nullopt;
    return selector->labelFilePath();
}

void attach(KTDEAbstractSettingViewController *pane)
{
    // A pane of another class, or null, fails this cast and is skipped.
    if (auto *label = qobject_cast<KTDEMultiLayoutViewController *>(pane))
        label->setTemplateChooser(&chooseLabelSheet);
}

} // namespace KTDELabelSheetChooser
