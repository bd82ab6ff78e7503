// The platform's text forms of points, sizes and rectangles, as property
// lists store them: "{x, y}", "{w, h}" and "{{x, y}, {w, h}}". Numbers are
// written in plain decimal with the fewest digits that read back to the same
// double; readers take the numbers in order and count missing ones as 0.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vp {

QString stringFromPoint(const QPointF &point);
QString stringFromSize(const QSizeF &size);
QString stringFromRect(const QRectF &rect);
QPointF pointFromString(const QString &text);
QSizeF sizeFromString(const QString &text);
QRectF rectFromString(const QString &text);

// A decimal number in the fewest digits that read back exactly (no exponent).
QString decimalString(double value);

} // namespace vp
