// Text in points for print drawing: fonts sized so that one unit of a
// painter set up in points is one point on any device, widths and heights
// measured the same way (on any thread), and one line drawn into a cell
// with its alignment and elision.
#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class QColor;

namespace KTCMPrintText {

// The font to set on a painter whose units are points.
QFont fontForPainter(const QFont &font, const QPainter &painter);
double width(const QString &text, const QFont &font);
// The advance of each piece of a text split at the given ends, in points.
QList<double> advances(const QString &text, const QList<qsizetype> &ends, const QFont &font);
double height(const QFont &font);
// The first n user-visible characters (graphemes) of a text.
QString firstCharacters(const QString &text, int n);
// Draws one line in rect: elided at the tail (or in the middle), aligned,
// vertically centred.
void drawLine(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &color,
              Qt::Alignment alignment, Qt::TextElideMode elide = Qt::ElideRight);

} // namespace KTCMPrintText
