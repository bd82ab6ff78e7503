// Drawing helpers.
#include "KTCommon/KTDrawingUtil.h"

#include <QFile>
#include <QFileInfo>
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

