// Images of the detail list's rows.
#include "KTCMDetailListImages.h"

#include "ContactXMLItem.h"

#include "Platform/Graphics/Image.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <functional>

namespace {

QPixmap cached(const QString &key, int side, const std::function<void(QPainter &, qreal)> &draw)
{
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, qreal(side));
    p.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap KTCMDetailListImages::userImage(int side)
{
    // A grey head and shoulders in a light circle.
    return cached(QStringLiteral("KTCMDetailList/User/%1").arg(side), side, [](QPainter &p, qreal s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 218, 224));
        p.drawEllipse(QRectF(0, 0, s, s));
        p.setBrush(QColor(150, 158, 170));
        p.drawEllipse(QRectF(s * 0.34, s * 0.18, s * 0.32, s * 0.32));
        QPainterPath shoulders;
        shoulders.addEllipse(QRectF(s * 0.18, s * 0.56, s * 0.64, s * 0.6));
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, s, s));
        p.drawPath(shoulders.intersected(circle));
    });
}

QPixmap KTCMDetailListImages::officeImage(int side)
{
    // A grey building with rows of windows.
    return cached(QStringLiteral("KTCMDetailList/Office/%1").arg(side), side, [](QPainter &p, qreal s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 158, 170));
        const QRectF body(s * 0.22, s * 0.08, s * 0.56, s * 0.88);
        p.drawRect(body);
        p.setBrush(QColor(236, 238, 242));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(body.left() + s * (0.1 + col * 0.22), body.top() + s * (0.08 + row * 0.18), s * 0.13,
                                  s * 0.1));
    });
}

QPixmap KTCMDetailListImages::imageForContact(const ContactXMLItem *contact, int side)
{
    const QByteArray data = contact ? contact->valueForKey(QStringLiteral("picture")).toByteArray() : QByteArray();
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
