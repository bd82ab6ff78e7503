// Images of the detail list's rows.
#include "KTCMDetailListImages.h"

#include "ContactXMLItem.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Graphics/Image.h"

#include <QImage>
#include <QPixmapCache>

namespace {

// A shipped image at a size; a transparent square when it is missing, so a
// row still draws its text where the image would be.
QPixmap resourceImage(const QString &name, int side)
{
    const QString key = QStringLiteral("KTCMDetailList/%1/%2").arg(name).arg(side);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QImage image(vp::Paths::findResource(QStringLiteral("images/%1.png").arg(name)));
    if (image.isNull()) {
        pixmap = QPixmap(side, side);
        pixmap.fill(Qt::transparent);
    } else {
        pixmap = QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap KTCMDetailListImages::userImage(int side)
{
    return resourceImage(QStringLiteral("User"), side);
}

QPixmap KTCMDetailListImages::officeImage(int side)
{
    return resourceImage(QStringLiteral("Office"), side);
}

QPixmap KTCMDetailListImages::imageForContact(const ContactXMLItem *contact, int side)
{
    const QByteArray data = contact ? contact->picture() : QByteArray();
    if (data.isEmpty())
        return userImage(side);
    const QString key = QStringLiteral("KTCMDetailList/Picture/%1/%2/%3").arg(qHash(data)).arg(data.size()).arg(side);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Decoded at the size shown, within the drawing layer's memory limit;
    // unreadable or empty pictures show the stand-in.
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(side, side);
    const vp::Result<QImage> image = vp::ImageIO::readData(data, options);
    if (!image || image.value().width() == 0 || image.value().height() == 0)
        return userImage(side);
    pixmap = QPixmap::fromImage(image.value().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
