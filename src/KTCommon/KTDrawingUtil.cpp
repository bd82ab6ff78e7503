// Drawing helpers.
#include "KTCommon/KTDrawingUtil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

std::optional<QPainterPath> KTBezierPathUtil::cgPath(const QList<KTPathElement> &elements)
{
    if (elements.isEmpty())
        return std::nullopt;
    QPainterPath path;
    bool drawnSinceClose = false;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const KTPathElement &e = elements.at(i);
        switch (e.kind) {
        case KTPathElement::MoveTo:
            path.moveTo(e.points[0]);
            break;
        case KTPathElement::LineTo:
            path.lineTo(e.points[0]);
            drawnSinceClose = true;
            break;
        case KTPathElement::CurveTo:
            path.cubicTo(e.points[0], e.points[1], e.points[2]);
            drawnSinceClose = true;
            break;
        case KTPathElement::ClosePath:
            path.closeSubpath();
            drawnSinceClose = false;
            if (i == elements.size() - 1)
                return path;
            break;
        }
    }
    if (drawnSinceClose)
        path.closeSubpath();
    return path;
}

void KTViewUtil::removeAllSubviews(QWidget *view)
{
    if (!view)
        return;
    const QList<QWidget *> children = view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        delete children.at(i);
}

QImage KTViewUtil::screenshotWithInsideRect(QWidget *view, const QRect &rect)
{
    if (!view || rect.isEmpty())
        return QImage();
    QWidget *window = view->window();
    const QRect inWindow(view->mapTo(window, rect.topLeft()), rect.size());
    const QRect visible = inWindow.intersected(window->rect());
    if (visible.isEmpty())
        return QImage();
    QImage image = window->grab(visible).toImage();
    if (image.devicePixelRatio() != 1.0) {
        image = image.scaled(visible.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(1.0);
    }
    return image;
}

bool KTImageUtil::writeAsJpegToError(const QImage &image, const QString &path, vp::Error *error)
{
    const QVariantMap info{{QString::fromLatin1(vp::FilePathErrorKey), path}};
    if (image.isNull())
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                             QStringLiteral("画像がありません。"), info));
    // Opaque: the alpha channel is dropped, not blended.
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        if (!writer.write(opaque))
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                                 writer.errorString(), info));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        long code = vp::FileWriteUnknownError;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            code = 516; // the platform's "file exists" error
        else if (file.error() == QFileDevice::PermissionsError)
            code = vp::FileWriteNoPermissionError;
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), code, file.errorString(), info));
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const long code = file.error() == QFileDevice::ResourceError ? vp::FileWriteOutOfSpaceError : vp::FileWriteUnknownError;
        const QString why = file.errorString();
        file.close();
        file.remove();
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), code, why, info));
    }
    return true;
}
