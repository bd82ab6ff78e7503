// Soft masks and shadows of frame outlines: the outline filled into an
// 8-bit mask and blurred with a Gaussian (OpenCV), cached per geometry so a
// redraw with unchanged frames blurs nothing.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

struct KTCollageSoftMask {
    QImage mask;   // black with alpha, possibly reduced: draw it scaled to bounds
    QRect bounds;  // where it lies, in device pixels
};

namespace KTCollageSoftMaskCache {
// The outline (in the painter's coordinates, mapped by toDevice) filled and
// blurred with the radius (in device pixels); radius 0 gives a hard mask.
KTCollageSoftMask softMask(const QPainterPath &path, const QTransform &toDevice, double radius);
// The same with the outline itself cut out: what a shadow shows around it.
KTCollageSoftMask outsideSoftMask(const QPainterPath &path, const QTransform &toDevice, double radius);
void clear();
} // namespace KTCollageSoftMaskCache
