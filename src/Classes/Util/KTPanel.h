// Application-modal alerts of the main program. KTRunAlertPanel takes five
// texts by position (title, message, first, third and second button title)
// and answers 1000, 1001 or 1002 for the first, second and third button.
#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QMessageBox;

// Alert styles (platform values).
enum KTPanelAlertStyle : unsigned long {
    KTPanelAlertStyleWarning = 0,
    KTPanelAlertStyleInformational = 1,
    KTPanelAlertStyleCritical = 2,
};

// Responses (platform values).
enum KTPanelResponse : long {
    KTPanelFirstButtonReturn = 1000,
    KTPanelSecondButtonReturn = 1001,
    KTPanelThirdButtonReturn = 1002,
};

class KTPanel {
public:
    // Runs the built alert and answers the pressed button (null when the alert
    // was closed without one). The default runs the box's own modal loop; tests
    // set a runner that answers for the user.
    using ModalRunner = std::function<QAbstractButton *(QMessageBox &)>;
    static void setModalRunner(ModalRunner runner);
    // Runs a box built elsewhere the same way (through the runner when set).
    static QAbstractButton *runModal(QMessageBox &box);

    // Shows the alert modally and answers the response. The title is the big
    // line (the text of "KTRunAlertPanelDefaultTitle" when it is null or
    // empty), the message the smaller text below, shown as it stands. Buttons
    // are added first, second, third; a null title adds no button, but each
    // button keeps its positional answer. The first button is the default;
    // the last one added answers Escape and the closing of the window.
    static long showAlert(unsigned long style, const QString &title, const QString &message,
                          const QString &firstButton, const QString &secondButton, const QString &thirdButton);

    // The property of each button that holds its response.
    static constexpr const char *ResponseProperty = "KTPanelResponse";
};

// Informational style. Answers 1000 for firstButton, 1001 for secondButton
// (argument 5) and 1002 for thirdButton (argument 4).
long KTRunAlertPanel(const QString &title, const QString &message, const QString &firstButton = QString(),
                     const QString &thirdButton = QString(), const QString &secondButton = QString());
// The same in the critical style.
long KTRunCriticalAlertPanel(const QString &title, const QString &message, const QString &firstButton = QString(),
                             const QString &thirdButton = QString(), const QString &secondButton = QString());

// Further arguments are accepted and ignored.
template <typename Extra, typename... More>
long KTRunAlertPanel(const QString &title, const QString &message, const QString &firstButton,
                     const QString &thirdButton, const QString &secondButton, Extra &&, More &&...)
{
    return KTRunAlertPanel(title, message, firstButton, thirdButton, secondButton);
}
template <typename Extra, typename... More>
long KTRunCriticalAlertPanel(const QString &title, const QString &message, const QString &firstButton,
                             const QString &thirdButton, const QString &secondButton, Extra &&, More &&...)
{
    return KTRunCriticalAlertPanel(title, message, firstButton, thirdButton, secondButton);
}
