// Where a photo sits in its frame: drawn large enough to cover the frame's
// photo-space bounds, with the faces it shows (or its centre) on the frame's
// centre, following zoom, turn and frame changes, moved by drags, and never
// uncovering part of the frame. Rectangles are relative to the bounds' origin.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class KTCollageCollageFrame;

namespace KTCollageImageAdjustment {

inline constexpr double kEpsilon = static_cast<double>(0.0001f);

QSizeF imageSizeWithFrameBoundsImageSize(const QRectF &bounds, QSizeF imageSize, double zoom);
QRectF imageRectFitToGravityCenterFrameBoundsImageSize(QPointF centre, const QRectF &bounds, const QImage &image,
                                                       double zoom);
QRectF imageRectWithImageSizeBasePointFrameBondsImageOldImageRect(double zoom, QPointF basePoint,
                                                                  const QRectF &bounds, QSizeF imageSize,
                                                                  const QRectF &oldRect);
QRectF imageRectForDidChangeAngle(double zoom, QPointF centre, const QRectF &bounds, const QRectF &oldBounds,
                                  QSizeF imageSize, const QRectF &oldRect);
QRectF imageRectWithSizeGravityCenterOldGravityCenter(double zoom, QPointF centre, QPointF oldCentre,
                                                      const QRectF &bounds, const QRectF &oldBounds,
                                                      QSizeF imageSize, const QRectF &oldRect);
QRectF defaultImageRectFitToGravityCenterFrameBoundsDefaultImage(QPointF centre, const QRectF &bounds,
                                                                 QSizeF imageSize);
QRectF adjustProtrudingFrameImageRectWithFrameBoundsImageRect(const QRectF &bounds, const QRectF &rect);
void adjustProtrudingFrameImageFromCollageFrame(KTCollageCollageFrame &frame);
void changeCollageImageOriginByMouseDragged(KTCollageCollageFrame &frame, QPointF before, QPointF dragged);
// The union of the faces found, in picture pixels; none without faces.
std::optional<QRectF> faceUnionRectValueWithImage(const QImage &image);

} // namespace KTCollageImageAdjustment
