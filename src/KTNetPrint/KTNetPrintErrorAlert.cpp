// The print order's alerts over KTAlert.
#include "KTNetPrint/KTNetPrintErrorAlert.h"

#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTCommon/KTAlert.h"

namespace {

std::unique_ptr<QMessageBox> twoButtons(const QString &message, const QString &information, const char *first,
                                        const char *second, int style)
{
    return KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        QPixmap(), message, information, {KTNetPrintText(first), KTNetPrintText(second)}, KTAlertStyle(style));
}

} // namespace

std::unique_ptr<QMessageBox> KTNetPrintErrorAlert::createDescriptionViewBackDesignPrintAlert()
{
    return twoButtons(KTNetPrintText("KTDescriptionViewBackDesignPrintAlertMessageText"),
                      KTNetPrintText("KTDescriptionViewBackDesignPrintAlertInformationText"),
                      "KTDescriptionViewBackDesignPrintAlertDefaultButtonTitle", "KTNetPrintCancelButtonName",
                      KTAlertStyleInformational);
}

std::unique_ptr<QMessageBox> KTNetPrintErrorAlert::createOpenPostCardSizeDesignAlert()
{
    return KTAlert::createAlertWithErrorMessageStyle(KTNetPrintText("KTSelectNotPostCardSize"), KTAlertStyleWarning);
}

std::unique_ptr<QMessageBox> KTNetPrintErrorAlert::createSelectFrontDesignAlert()
{
    return KTAlert::createAlertWithErrorMessageStyle(KTNetPrintText("KTSelectBackDesign"), KTAlertStyleWarning);
}

std::unique_ptr<QMessageBox> KTNetPrintErrorAlert::createSelectLabelDesignAlert()
{
    return KTAlert::createAlertWithErrorMessageStyle(KTNetPrintText("KTSelectLabelDesign"), KTAlertStyleWarning);
}

std::unique_ptr<QMessageBox> KTNetPrintErrorAlert::createRetryErrorAlertStyle(const QString &message, int style)
{
    return twoButtons(message, QString(), "KTNetPrintRetryButtonName", "KTNetPrintCancelButtonName", style);
}

std::unique_ptr<QMessageBox> KTNetPrintErrorAlert::createInterruptionAlertStyle(const QString &message, int style)
{
    return twoButtons(message, QString(), "KTNPInterruptionButton", "KTNPNotInterruptionButton", style);
}
