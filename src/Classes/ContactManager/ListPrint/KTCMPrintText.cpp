// Print text in points.
#include "KTCMPrintText.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace {

// A device of 72 dots per inch: a font of n points measures n units.
const QPaintDevice &pointDevice()
{
    // Each thread gets its own image, so text can be measured on several threads at once without
    // sharing a paint device. 72 / 0.0254 rounds to 2835 dots per metre, which comes back as 72
    // dpi.
    thread_local QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(72 / 0.0254));
        i.setDotsPerMeterY(qRound(72 / 0.0254));
        return i;
    }();
    return image;
}

} // namespace

namespace KTCMPrintText {

// The font needs a size in points, which is scaled by the device resolution. At 600 dpi a 10 point
// font becomes 1.2 points, and 1.2 * 600 / 72 is again 10 units of the painter. A device that
// reports no resolution leaves the size as it is.
QFont fontForPainter(const QFont &font, const QPainter &painter)
{
    QFont f = font;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    if (dpi > 0)
        f.setPointSizeF(font.pointSizeF() * 72.0 / dpi);
    return f;
}

double width(const QString &text, const QFont &font)
{
    return QFontMetricsF(font, &pointDevice()).horizontalAdvance(text);
}

// The ends must ascend, as each piece starts where the one before it stopped. Ends 2 and 5 of
// "abcdef" measure "ab" and "cde"; text after the last end is not measured.
QList<double> advances(const QString &text, const QList<qsizetype> &ends, const QFont &font)
{
    const QFontMetricsF metrics(font, &pointDevice());
    QList<double> out;
    out.reserve(ends.size());
    qsizetype from = 0;
    for (qsizetype end : ends) {
        out << metrics.horizontalAdvance(text.mid(from, end - from));
        from = end;
    }
    return out;
}

// A letter with a combining accent counts as one character and is not cut apart. A text with fewer
// than n characters is returned whole.
QString firstCharacters(const QString &text, int n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        if (++count == n)
            return text.left(p);
    return text;
}

double height(const QFont &font)
{
    return QFontMetricsF(font, &pointDevice()).height();
}

void drawLine(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &color,
              Qt::Alignment alignment, Qt::TextElideMode elide)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    // The text is elided with the unscaled font, because the point device and the rect both count
    // in points. Only the drawing below takes the font scaled for the painter; using that one here
    // would measure the text too narrow on a finer device.
    const QString shown = QFontMetricsF(font, &pointDevice()).elidedText(text, elide, rect.width());
    painter.save();
    painter.setFont(fontForPainter(font, painter));
    painter.setPen(color);
    painter.drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace KTCMPrintText
