/*
 * Works out a stamp's size once, from its picture's proportions and the base size, and places and
 * paints the stamp from that size and its centre.
 */
#include "KTKorokoroStamp/KTKorokoroStampImageObject.h"

#include <QPainter>

KTKorokoroStampImageObject::KTKorokoroStampImageObject(const QImage &image, QPointF stampCenterPoint, double baseSize)
    : m_stampImage(image), m_stampCenterPoint(stampCenterPoint), m_baseSize(baseSize),
      m_stampSize(calcStampSize(image, baseSize))
{
}

QSizeF KTKorokoroStampImageObject::calcStampSize(const QImage &image, double baseSize)
{
    const double w = image.width(), h = image.height();
    // An empty picture has no proportion to keep and gets a square.
    if (w <= 0 || h <= 0)
        return QSizeF(baseSize, baseSize);
    // A 200 × 100 picture with base size 50 becomes 50 × 25.
    if (w > h)
        return QSizeF(baseSize, baseSize * h / w);
    if (h > w)
        return QSizeF(baseSize * w / h, baseSize);
    return QSizeF(baseSize, baseSize);
}

QRectF KTKorokoroStampImageObject::stampRect() const
{
    return QRectF(m_stampCenterPoint.x() - m_stampSize.width() / 2, m_stampCenterPoint.y() - m_stampSize.height() / 2,
                  m_stampSize.width(), m_stampSize.height());
}

void KTKorokoroStampImageObject::drawStampInRect(QPainter &painter) const
{
    // The painter's transform stays in force, so the rectangle is in the caller's coordinates;
    // restoring keeps these settings from the next drawing.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(stampRect(), m_stampImage);
    painter.restore();
}
