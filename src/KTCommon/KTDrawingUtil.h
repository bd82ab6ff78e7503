// Drawing helpers: path conversion, view helpers, window snapshots and the
// JPEG writer.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRect>

#include <optional>

class QWidget;

// One element of a path as the design items describe it.
struct KTPathElement {
    enum Kind { MoveTo, LineTo, CurveTo, ClosePath };
    Kind kind = MoveTo;
    // MoveTo, LineTo: points[0]; CurveTo: two control points and the end point.
    QPointF points[3];

    static KTPathElement moveTo(QPointF p) { return {MoveTo, {p, {}, {}}}; }
    static KTPathElement lineTo(QPointF p) { return {LineTo, {p, {}, {}}}; }
    static KTPathElement curveTo(QPointF c1, QPointF c2, QPointF end) { return {CurveTo, {c1, c2, end}}; }
    static KTPathElement closePath() { return {ClosePath, {{}, {}, {}}}; }
};

class KTBezierPathUtil {
public:
    // The elements as a drawing path in which every subpath that drew
    // something is closed (a closing element that is last ends the walk);
    // nothing for a path without elements.
    static std::optional<QPainterPath> cgPath(const QList<KTPathElement> &elements);
};

class KTViewUtil {
public:
    // Removes (and deletes) every child widget, last first.
    static void removeAllSubviews(QWidget *view);
    // What the view's window shows inside the rectangle (the view's
    // coordinates), without the window frame, one pixel per point.
    static QImage screenshotWithInsideRect(QWidget *view, const QRect &rect);
};
