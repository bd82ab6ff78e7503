// Placement rules of a photo inside a collage frame.
#include "KTCollage/Common/KTCollageImageAdjustment.h"

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageFaceDetector.h"

#include <algorithm>

namespace KTCollageImageAdjustment {

// Computes photo rectangles relative to the origin of the frame's bounds. The functions share one
// pattern: get the covering size for the zoom, choose an origin that holds some point still or
// centred, then clamp so that no edge of the photo comes inside the bounds. The default image is
// the exception, being drawn small and unclamped. The last two functions apply the clamp to a
// frame's stored rectangle, directly or after a drag.
QSizeF imageSizeWithFrameBoundsImageSize(const QRectF &b, QSizeF i, double zoom)
{
    if (i.width() <= 0 || i.height() <= 0)
        return {0, 0};
    // The larger ratio covers both sides: bounds 200 x 100 and a 400 x 400 photo give max(0.5,
    // 0.25) = 0.5, so 200 x 200 at zoom 100. The epsilon keeps rounding from leaving the photo a
    // hair too small.
    const double ratio = std::max(b.width() / i.width(), b.height() / i.height()) + kEpsilon;
    return {i.width() * ratio * zoom / 100, i.height() * ratio * zoom / 100};
}

QRectF adjustProtrudingFrameImageRectWithFrameBoundsImageRect(const QRectF &b, const QRectF &r)
{
    // For a photo at least as long as the extent, the result lies between extent - w and 0. With
    // extent 100, w 150 and x -80 the far edge would be at 70, so x becomes -50.
    auto axis = [](double x, double w, double extent) {
        if (extent > x + w)
            return extent - w;
        if (x > 0)
            return 0.0;
        return x;
    };
    return {axis(r.x(), r.width(), b.width()), axis(r.y(), r.height(), b.height()), r.width(), r.height()};
}

std::optional<QRectF> faceUnionRectValueWithImage(const QImage &image)
{
    const QList<QRectF> faces = KTCollageFaceDetector::current().detectFaces(image);
    if (faces.isEmpty())
        return std::nullopt;
    QRectF u = faces.first();
    for (const QRectF &f : faces)
        u = u.united(f);
    return u;
}

QRectF imageRectFitToGravityCenterFrameBoundsImageSize(QPointF g, const QRectF &b, const QImage &image, double zoom)
{
    const QSizeF i = image.size();
    const QSizeF s = imageSizeWithFrameBoundsImageSize(b, i, zoom);
    // The photo's middle is the point to centre unless faces are found.
    QPointF f(s.width() / 2, s.height() / 2);
    if (i.width() > 0) {
        if (const std::optional<QRectF> u = faceUnionRectValueWithImage(image)) {
            // One factor serves both axes, since the size keeps the photo's proportions.
            const double k = s.width() / i.width();
            f = QPointF(k * u->center().x(), k * u->center().y());
        }
    }
    // The second argument is the shift that puts f on the centre; the first caps it where the far
    // edge would come inside. With photo width 300, bounds 0 to 200, centre 100 and a face at 250,
    // the wanted shift 150 is cut to about 100. Too small a shift is left to the clamp below.
    const double ox = -std::min(s.width() - b.width() - kEpsilon, f.x() + b.x() - g.x());
    const double oy = -std::min(s.height() - b.height() - kEpsilon, f.y() + b.y() - g.y());
    return adjustProtrudingFrameImageRectWithFrameBoundsImageRect(b, QRectF(QPointF(ox, oy), s));
}

QRectF imageRectWithImageSizeBasePointFrameBondsImageOldImageRect(double zoom, QPointF base, const QRectF &b,
                                                                  QSizeF i, const QRectF &r0)
{
    const QSizeF s = imageSizeWithFrameBoundsImageSize(b, i, zoom);
    const double k = r0.height() > 0 ? s.height() / r0.height() : 1;
    const QPointF p = base - b.topLeft();
    // Scaling about p keeps the same photo point under the base point. With p = 100, old left -50
    // and k = 2 the new left is -200: the point 150 into the old photo is now 300 in, still at
    // 100.
    const QPointF o = p - k * (p - r0.topLeft());
    return adjustProtrudingFrameImageRectWithFrameBoundsImageRect(b, QRectF(o, s));
}

QRectF imageRectForDidChangeAngle(double zoom, QPointF g, const QRectF &b1, const QRectF &b0, QSizeF i,
                                  const QRectF &r0)
{
    const QSizeF s = imageSizeWithFrameBoundsImageSize(b1, i, zoom);
    const double k = r0.height() > 0 ? s.height() / r0.height() : 1;
    const QPointF p = g - b0.topLeft();
    // The scaling is done in the old bounds' coordinates; the last term then re-expresses the
    // origin relative to the new bounds.
    const QPointF o = p - k * (p - r0.topLeft()) - (b1.topLeft() - b0.topLeft());
    return adjustProtrudingFrameImageRectWithFrameBoundsImageRect(b1, QRectF(o, s));
}

QRectF imageRectWithSizeGravityCenterOldGravityCenter(double zoom, QPointF g1, QPointF g0, const QRectF &b1,
                                                      const QRectF &b0, QSizeF i, const QRectF &r0)
{
    const QSizeF s = imageSizeWithFrameBoundsImageSize(b1, i, zoom);
    const double kx = r0.width() > 0 ? s.width() / r0.width() : 1;
    const double ky = r0.height() > 0 ? s.height() / r0.height() : 1;
    // Where the old centre lay inside the old photo. Scaled by kx and ky, the same photo point
    // lands on the new centre.
    const QPointF d = g0 - b0.topLeft() - r0.topLeft();
    const QPointF o(g1.x() - b1.x() - kx * d.x(), g1.y() - b1.y() - ky * d.y());
    return adjustProtrudingFrameImageRectWithFrameBoundsImageRect(b1, QRectF(o, s));
}

QRectF defaultImageRectFitToGravityCenterFrameBoundsDefaultImage(QPointF g, const QRectF &b, QSizeF i)
{
    if (i.width() <= 0 || i.height() <= 0)
        return {};
    // A third of the largest size that fits inside: bounds 300 x 300 and an image of 200 x 100
    // give 1.5 / 3 = 0.5, so 100 x 50.
    const double k = std::min(b.width() / i.width(), b.height() / i.height()) / 3;
    const QSizeF size(i.width() * k, i.height() * k);
    return QRectF(g - b.topLeft() - QPointF(size.width() / 2, size.height() / 2), size);
}

void adjustProtrudingFrameImageFromCollageFrame(KTCollageCollageFrame &frame)
{
    KTCollageCollageFrameImage &slot = frame.collageFrameImage();
    const QRectF b = slot.photoSpaceBounds(slot.angle());
    slot.setImageRectNoUndo(adjustProtrudingFrameImageRectWithFrameBoundsImageRect(b, slot.imageRect()));
}

void changeCollageImageOriginByMouseDragged(KTCollageCollageFrame &frame, QPointF before, QPointF dragged)
{
    const QTransform t = KTCollageEditAreaCollageFrameGeometry::rotateAtCenterAffineTransformAngle(
        frame.centerOfGravity(), -frame.imageAngle());
    // Both points are turned back by the image angle, so the drag follows the photo's own axes.
    // The rotation centre cancels out in the difference.
    const QPointF d = t.map(dragged) - t.map(before);
    KTCollageCollageFrameImage &slot = frame.collageFrameImage();
    // The moved rectangle must be stored first, because the clamp reads it back from the slot.
    slot.setImageRectNoUndo(slot.imageRect().translated(d));
    adjustProtrudingFrameImageFromCollageFrame(frame);
}

} // namespace KTCollageImageAdjustment
