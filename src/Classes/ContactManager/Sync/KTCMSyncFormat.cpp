// Shared texts and pictures of the sync wizard (see KTCMSyncFormat.h).
#include "KTCMSyncFormat.h"

#include "Classes/Util/KTDateUtil.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/Image.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace KTSyncFormat {

// Supplies the sync wizard's shared display helpers: date texts, pictures with a fallback, and the
// question before stopping. They keep no state, but use the application's style, pixmaps and
// alerts, so they belong on the GUI thread of a running QApplication.
QString dateText(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("--");
    // With a UTC+9 local zone, 2024-01-31 16:05:09 UTC becomes 2024年02月01日 01:05:09.
    return date.toLocalTime().toString(QStringLiteral("yyyy年MM月dd日 HH:mm:ss"));
}

QPixmap picture(const QByteArray &data, bool company)
{
    // Empty bytes, a failed read and a null image all fall through to the placeholder, so bad data
    // is not reported.
    if (!data.isEmpty())
        if (const vp::Result<QImage> image = vp::ImageIO::readData(data); image && !image.value().isNull())
            return QPixmap::fromImage(image.value());
    // The style's standard icon is used when the icon theme lacks the named one.
    const QIcon icon = QIcon::fromTheme(company ? QStringLiteral("x-office-address-book") : QStringLiteral("avatar-default"),
                                        QApplication::style()->standardIcon(company ? QStyle::SP_DirHomeIcon
                                                                                    : QStyle::SP_FileIcon));
    return icon.pixmap(64, 64);
}

QPixmap picture(const QImage &image, bool company)
{
    // Empty bytes skip decoding and lead straight to the placeholder.
    return image.isNull() ? picture(QByteArray(), company) : QPixmap::fromImage(image);
}

int omitYear()
{
    return int(KTDateUtil::omitYearValue());
}

bool confirmStopSync()
{
    return KTPanel::showAlert(KTPanelAlertStyleWarning, vp::localizedString(QStringLiteral("Stop sync Alert msg")),
                              QString(), vp::localizedString(QStringLiteral("Yes")),
                              vp::localizedString(QStringLiteral("No")), QString()) == KTPanelFirstButtonReturn;
}

} // namespace KTSyncFormat
