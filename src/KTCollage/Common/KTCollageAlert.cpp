// Alerts of the collage window, with the texts of its string table.
#include "KTCollage/Common/KTCollageAlert.h"

#include "KTCollage/Common/KTCollageStrings.h"
#include "KTCommon/KTAlert.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace KTCollageAlert {

namespace {
// Builds warning boxes from string-table texts and one style icon; showSheet then takes such a box
// over and opens it without waiting, so the caller runs on while it is visible.
QPixmap cautionIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64);
}
} // namespace

std::unique_ptr<QMessageBox> unreadableImageAlert(const QUrl &url)
{
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    // Both places are filled in one call, so a "%2" within the file name is not taken for a
    // placeholder.
    const QString message = QStringLiteral("ファイル”%1”%2").arg(name, KTCollageLocalizedString("KTCollageUnreadableImageAlertMessageText"));
    return KTAlert::createAlertInformationTextStyleButtonTitleIcon(
        message, KTCollageLocalizedString("KTCollageUnreadableImageAlertInfomationText"), KTAlertStyleWarning,
        QStringLiteral("OK"), cautionIcon());
}

std::unique_ptr<QMessageBox> notFoundImageAlert()
{
    return KTAlert::createAlertInformationTextStyleButtonTitleIcon(
        KTCollageLocalizedString("KTCollageNotFoundImageAlertMessageText"),
        KTCollageLocalizedString("KTCollageNotFoundImageAlertInfomationText"), KTAlertStyleWarning, QStringLiteral("OK"),
        cautionIcon());
}

void showSheet(std::unique_ptr<QMessageBox> alert, QWidget *window)
{
    if (!alert)
        return;
    // From here the box is freed by WA_DeleteOnClose; a unique_ptr still holding it would delete
    // it a second time.
    QMessageBox *box = alert.release();
    // Passing the flags keeps it a window of its own; setParent without them would embed it in the
    // parent.
    box->setParent(window, box->windowFlags());
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace KTCollageAlert
