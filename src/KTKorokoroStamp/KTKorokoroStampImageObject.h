// One stamp laid on the overlay: its picture, centre and size.
#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

class KTKorokoroStampImageObject {
public:
    KTKorokoroStampImageObject(const QImage &image, QPointF stampCenterPoint, double baseSize);

    // The picture's longer side becomes the base size, the other keeps the
    // picture's proportion.
    static QSizeF calcStampSize(const QImage &image, double baseSize);

    const QImage &stampImage() const { return m_stampImage; }
    QPointF stampCenterPoint() const { return m_stampCenterPoint; }
    double baseSize() const { return m_baseSize; }
    QSizeF stampSize() const { return m_stampSize; }
    // The rectangle of stampSize() centred on the centre point.
    QRectF stampRect() const;

    void drawStampInRect(QPainter &painter) const;

private:
    QImage m_stampImage;
    QPointF m_stampCenterPoint;
    double m_baseSize;
    QSizeF m_stampSize;
};
