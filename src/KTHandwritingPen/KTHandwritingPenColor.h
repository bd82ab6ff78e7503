// The pen's named colours (from the framework's "Colors.plist"), its two
// palettes, and the colour comparison the palette frames its swatch by.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace KTHandwritingPenColor {
QColor downImageViewBorderColor();
QColor colorWellActiveColor();
QColor colorWellDeactiveColor();
// A named colour of the framework; invalid when missing.
QColor fetchAssetColor(const QString &name);
// Equal red, green, blue and alpha once both are plain RGB.
bool compareCalibratedRGB(const QColor &first, const QColor &second);
} // namespace KTHandwritingPenColor

namespace KTHandwritingPenColorPopoverViewModel {
// Red, green and blue on a 0-255 scale, alpha on 0-1.
QColor color255WithCalibratedRedGreenBlueAlpha(double red, double green, double blue, double alpha);
// The top row: red, orange, yellow, green, cyan, blue, magenta, purple,
// brown, white, gray, black.
const QList<QColor> &regularColors();
// Twelve families of twelve shades, one column each.
const QList<QList<QColor>> &selectColors();
} // namespace KTHandwritingPenColorPopoverViewModel
