// Resizing an item by one of its knobs: the free and the fixed-ratio resize
// with the opposite knob kept in place on screen, and the snapping of the
// dragged edge or centre line onto other items and ruler markers.
#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class KTDEObject;

namespace KTDEObjectResizing {
// The base resize of every kind: moves the knob to point (view coordinates)
// and answers the knob now dragged (it changes when the drag crosses over).
qint64 resizeByMovingKnob(KTDEObject &item, qint64 knob, QPointF point, bool fixedRatio);
// B resized by a knob dragged to P with B's ratio kept (O's where B has no
// extent), never below minSize.
QRectF resizeFixedRatioTrueOfBounds(const QRectF &B, const QRectF &O, qint64 knob, QSizeF minSize, QPointF P);
// Whether resizing snaps: the user's setting is on, the item stands upright,
// is no mask, and Control is not held.
bool isSnapToObject(KTDEObject &item);
QRectF snapResizeBounds(KTDEObject &item, const QRectF &bounds, const QRectF &originalBounds, qint64 knob,
                        QPointF moveBy, bool fixedRatio);
}
