// Alert builder over QMessageBox.
#include "KTCommon/KTAlert.h"

#include "KTCommon/KTCommonBundle.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {

// Builds message boxes that are returned without being shown, and later tells which button closed
// them. The other builders all end up in the one that takes an icon and a list of titles, so icon,
// text and button rules live there. That builder tags its buttons with a number, which returnCode
// reads back from the clicked button. The two network alerts take their text from the string table
// of KTCommonBundle.
QMessageBox::Icon iconFor(KTAlertStyle style)
{
    switch (style) {
    case KTAlertStyleCritical: return QMessageBox::Critical;
    case KTAlertStyleInformational: return QMessageBox::Information;
    default: return QMessageBox::Warning;
    }
}

} // namespace

std::unique_ptr<QMessageBox> KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
    const QPixmap &icon, const QString &messageText, const QString &informationText,
    const QStringList &buttonTitles, KTAlertStyle style)
{
    auto alert = std::make_unique<QMessageBox>();
    alert->setIcon(iconFor(style));
    // Must follow setIcon: the standard icon and the pixmap replace each other, so the call made
    // last decides what is shown.
    if (!icon.isNull())
        alert->setIconPixmap(icon);
    if (!messageText.isNull())
        alert->setText(messageText);
    if (!informationText.isNull())
        alert->setInformativeText(informationText);
    for (int i = 0; i < buttonTitles.size(); ++i) {
        QPushButton *button = alert->addButton(buttonTitles.at(i), QMessageBox::AcceptRole);
        // QMessageBox gives custom buttons no meaningful result of their own, so the property
        // identifies them; a third title gets 1002.
        button->setProperty(ReturnCodeProperty, 1000 + i);
        if (i == 0)
            alert->setDefaultButton(button);
        // Escape presses a cancel button, as on the platform.
        const QString title = buttonTitles.at(i);
        // Every button has the accept role, so with several buttons QMessageBox finds no escape
        // button by itself. The title must match exactly, case included.
        if (title == QLatin1String("Cancel") || title == QStringLiteral("キャンセル"))
            alert->setEscapeButton(button);
    }
    return alert;
}

std::unique_ptr<QMessageBox> KTAlert::createAlertInformationTextStyleButtonTitleIcon(
    const QString &messageText, const QString &informationText, KTAlertStyle style,
    const QString &buttonTitle, const QPixmap &icon)
{
    QStringList titles;
    // Only a null title is left out; an empty, non-null one still adds a button. With no titles
    // QMessageBox supplies its own button, which carries no code, so returnCode gives 0.
    if (!buttonTitle.isNull())
        titles << buttonTitle;
    return createAlertWithIconMessageTextInformationTextButtonTitleStyle(icon, messageText, informationText,
                                                                        titles, style);
}

std::unique_ptr<QMessageBox> KTAlert::createAlertWithErrorMessageStyle(const QString &message, KTAlertStyle style)
{
    return createAlertWithIconMessageTextInformationTextButtonTitleStyle(QPixmap(), message, QString(),
                                                                        {QStringLiteral("OK")}, style);
}

std::unique_ptr<QMessageBox> KTAlert::offLineAlert()
{
    return createAlertWithErrorMessageStyle(KTCommonBundle::localizedString(QStringLiteral("KTOfflineError")),
                                            KTAlertStyleWarning);
}

std::unique_ptr<QMessageBox> KTAlert::downloadErrorAlert()
{
    return createAlertWithErrorMessageStyle(KTCommonBundle::localizedString(QStringLiteral("KTDownloadError")),
                                            KTAlertStyleWarning);
}

int KTAlert::returnCode(const QMessageBox &alert)
{
    const QAbstractButton *button = alert.clickedButton();
    // No button is recorded before the alert has been answered.
    if (!button)
        return 0;
    const QVariant code = button->property(ReturnCodeProperty);
    return code.isValid() ? code.toInt() : 0;
}
