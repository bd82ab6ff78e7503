// Application-modal alerts of the main program.
#include "Classes/Util/KTPanel.h"

#include "Classes/Util/KTUtilStrings.h"
#include "KTLog/KTLogLevel.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

KTPanel::ModalRunner &runner()
{
    static KTPanel::ModalRunner r;
    return r;
}

QMessageBox::Icon iconForStyle(unsigned long style)
{
    switch (style) {
    case KTPanelAlertStyleCritical:
        return QMessageBox::Critical;
    case KTPanelAlertStyleInformational:
        return QMessageBox::Information;
    default:
        return QMessageBox::Warning;
    }
}

} // namespace

QAbstractButton *KTPanel::runModal(QMessageBox &box)
{
    if (runner())
        return runner()(box);
    box.exec();
    return box.clickedButton();
}

void KTPanel::setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

long KTPanel::showAlert(unsigned long style, const QString &title, const QString &message,
                        const QString &firstButton, const QString &secondButton, const QString &thirdButton)
{
    KTAppLogInfo(QStringLiteral("Start showAlert:alertStyle=%1").arg(style));
    const QString defaultTitle = KTUtilLocalizedString(QStringLiteral("KTRunAlertPanelDefaultTitle"));

    QMessageBox box;
    box.setIcon(iconForStyle(style));
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(title.isEmpty() ? defaultTitle : title);
    box.setInformativeText(message);

    const QString titles[3] = {firstButton, secondButton, thirdButton};
    QPushButton *last = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (titles[i].isNull())
            continue;
        // The first button is the default and stands rightmost; each further
        // button stands to its left.
        QPushButton *b = box.addButton(titles[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
        b->setProperty(ResponseProperty, QVariant::fromValue<long>(KTPanelFirstButtonReturn + i));
        if (i == 0)
            box.setDefaultButton(b);
        last = b;
    }
    if (!last) {
        // Nothing to press otherwise: one usable button that answers 1000.
        last = box.addButton(KTUtilLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
        last->setProperty(ResponseProperty, QVariant::fromValue<long>(KTPanelFirstButtonReturn));
        box.setDefaultButton(last);
    }
    box.setEscapeButton(last);

    QAbstractButton *pressed = runModal(box);
    if (!pressed)
        pressed = last;
    const long response = pressed->property(ResponseProperty).value<long>();
    KTAppLogInfo(QStringLiteral("End showAlert:NSModalResponse=%1").arg(response));
    return response;
}

long KTRunAlertPanel(const QString &title, const QString &message, const QString &firstButton,
                     const QString &thirdButton, const QString &secondButton)
{
    KTAppLogInfo(QStringLiteral("Start KTRunAlertPanel"));
    return KTPanel::showAlert(KTPanelAlertStyleInformational, title, message, firstButton, secondButton, thirdButton);
}

long KTRunCriticalAlertPanel(const QString &title, const QString &message, const QString &firstButton,
                             const QString &thirdButton, const QString &secondButton)
{
    KTAppLogInfo(QStringLiteral("Start KTRunCriticalAlertPanel"));
    return KTPanel::showAlert(KTPanelAlertStyleCritical, title, message, firstButton, secondButton, thirdButton);
}
