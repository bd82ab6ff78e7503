// Snapping of a dragged line end onto other items' edges and centre lines or
// ruler markers, and the knob and angle bookkeeping of a line that turns
// through the quadrants. One instance per resize step; the state lives on
// the canvas.
#pragma once
#include <QPointF>
#include <QRectF>

class KTDEObject;

class KTDELineSnap {
public:
    // The new centre of the line.
    QPointF lineSnapping(QPointF P, QPointF F, bool fixedRatio, qint64 knob, const QRectF &bounds,
                         const QRectF &oldBounds, QPointF oldCenter, QPointF newCenter, const QRectF &O,
                         const QRectF &N, double currentAngle, KTDEObject *graphic);

    QPointF lineSnappingLeft(QPointF Q, const QRectF &O, const QRectF &N, double angle, bool fixedRatio,
                             KTDEObject *g);
    QPointF lineSnappingRight(QPointF Q, const QRectF &O, const QRectF &N, double angle, bool fixedRatio,
                              KTDEObject *g);
    QPointF lineSnappingTop(QPointF Q, const QRectF &O, const QRectF &N, double angle, bool fixedRatio,
                            KTDEObject *g);
    QPointF lineSnappingBottom(QPointF Q, const QRectF &O, const QRectF &N, double angle, bool fixedRatio,
                               KTDEObject *g);
    QPointF lineSnappingHorizontalCenter(QPointF Q, const QRectF &O, const QRectF &N, double angle, bool fixedRatio,
                                         KTDEObject *g);
    QPointF lineSnappingVerticalCenter(QPointF Q, const QRectF &O, const QRectF &N, double angle, bool fixedRatio,
                                       KTDEObject *g);
    static bool isSnappingLeft(double angle, const KTDEObject *g);
    static bool isSnappingRight(double angle, const KTDEObject *g);
    static bool isSnappingTop(double angle, const KTDEObject *g);
    static bool isSnappingBottom(double angle, const KTDEObject *g);

    static bool isLineSnapToObject(KTDEObject *graphic);
    static double angleAndKnobCalc(double angle, double currentAngle, QPointF point, QPointF fixedPoint,
                                   KTDEObject *graphic);
    static bool isSnapChangeRect(KTDEObject *graphic, QPointF newCenter, const QRectF &oldBounds);
    static QRectF boundsRoundFloat(const QRectF &r, unsigned precision);
};
