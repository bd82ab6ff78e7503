// Geometry helpers of the main program's views.
#pragma once

#include <QPointF>
#include <QRectF>

// The rectangle spanned by two points, whichever corner each one is
// (the rubber-band selection of the design canvas).
QRectF KTRectFromTwoPoints(const QPointF &a, const QPointF &b);
