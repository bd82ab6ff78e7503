// Alerts of the frameworks: built here and handed back unshown; the caller
// runs them modally (exec) or window-modally (open) on the main thread.
//
// Every button added from a title carries the property "KTAlertReturnCode":
// 1000 for the first title, 1001 for the second, and so on, so callers can
// tell which one was pressed (clickedButton()).
#pragma once

#include <QMessageBox>
#include <QPixmap>
#include <QStringList>

#include <memory>

enum KTAlertStyle : int {
    KTAlertStyleWarning = 0,
    KTAlertStyleInformational = 1,
    KTAlertStyleCritical = 2,
};

class KTAlert {
public:
    // The name of the button property holding 1000 + the title's index.
    static constexpr const char *ReturnCodeProperty = "KTAlertReturnCode";

    // Icon, message and informative text are set only when given; one button
    // per title in order, the first being the default button.
    static std::unique_ptr<QMessageBox> createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        const QPixmap &icon, const QString &messageText, const QString &informationText,
        const QStringList &buttonTitles, KTAlertStyle style);
    // The same with at most one title; without one the alert shows the
    // platform's single default button.
    static std::unique_ptr<QMessageBox> createAlertInformationTextStyleButtonTitleIcon(
        const QString &messageText, const QString &informationText, KTAlertStyle style,
        const QString &buttonTitle, const QPixmap &icon);
    // Message only, one button "OK".
    static std::unique_ptr<QMessageBox> createAlertWithErrorMessageStyle(const QString &message, KTAlertStyle style);
    // The network alerts shown after a failed download: offline, or the
    // download itself failed. Warning style, one button "OK".
    static std::unique_ptr<QMessageBox> offLineAlert();
    static std::unique_ptr<QMessageBox> downloadErrorAlert();

    // 1000 + the index of the title of the pressed button; 0 when none was
    // pressed or the button was not added from a title.
    static int returnCode(const QMessageBox &alert);
};
