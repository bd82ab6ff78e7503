// Font menu items with fitted titles.
#include "KTCommon/KTMenuUtil.h"

#include "KTLog/KTLogLevel.h"

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

// Measures in points: a device of 72 dots per inch.
QPaintDevice *pointDevice()
{
    // Built once on first use and kept for the life of the process, so layouts can hold the
    // pointer without owning it. 72 / 0.0254 is about 2834.6, rounded to 2835 dots per metre,
    // which makes one layout unit practically one point whatever the screen's density.
    static QImage *device = [] {
        auto *image = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(72 / 0.0254);
        image->setDotsPerMeterX(dotsPerMeter);
        image->setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont sized(const QFont &font, double size)
{
    // Works on a copy, so the caller's font keeps its size through the many trial sizes of the
    // fitting loop.
    QFont f = font;
    f.setPointSizeF(size);
    return f;
}

// The family of the font that draws the first character (after fallback).
QString familyAtFirstCharacter(const QString &text, const QFont &font)
{
    // An empty text has no glyph whose font could be asked for, so the requested family is the
    // answer.
    if (text.isEmpty())
        return font.family();
    QTextLayout layout(text, font, pointDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is far beyond a menu title's, so the line does not wrap; a line needs a width
    // before its glyphs are positioned.
    if (line.isValid())
        line.setLineWidth(1000000);
    layout.endLayout();
    // Asks for the glyphs of the first text position only. Their raw font is the one picked by
    // font fallback, which can differ from the requested font when that one lacks the character.
    const QList<QGlyphRun> runs = layout.glyphRuns(0, 1);
    if (!runs.isEmpty()) {
        const QString family = runs.first().rawFont().familyName();
        if (!family.isEmpty())
            return family;
    }
    return font.family();
}

} // namespace

double KTMenuUtil::layoutHeight(const QString &text, const QFont &font)
{
    QString laidOut = text;
    // QTextLayout starts a new line at the Unicode line separator, not at a newline character, so
    // without this a two-line title would be measured as one line.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font, pointDevice());
    QTextOption option;
    // With wrapping off, only the separators put in above start new lines.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    // Each pass takes the next line until the text is used up. The width must be set before the
    // height is read; y gathers the heights, so three lines of 14 points give 42.
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(1000000);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // A layout makes one line even for an empty text, so y would be a full line height here;
    // returning 0 tells the fitting that there is nothing to fit.
    return laidOut.isEmpty() ? 0 : y;
}

double KTMenuUtil::fontSizeWithAttributedStrFixHeight(const QString &text, const QFont &font, long fixHeight)
{
    KTLogDebug(QStringLiteral("START %1 attributedStr = %2 fixHeight = %3").arg(QLatin1String(__func__), text).arg(fixHeight));
    // The float 0.01 widened to double, a hair below 0.01; going from 12 to about 11.5 points
    // takes some 50 steps.
    const double step = double(0.01f);
    // pointSizeF() is -1 for a font whose size was set in pixels; the search then starts at 12
    // points.
    double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    const double target = double(fixHeight);
    double height = layoutHeight(text, sized(font, size));
    // A height of 0 would stay 0 at any size, so the growing loop would run through all its steps
    // for nothing.
    if (height > 0) {
        // Bounded so that a font that never reaches the height cannot hang the caller.
        const int maxSteps = 1000000;
        int steps = 0;
        // The starting height fixes the direction, and the search stops at the first size on the
        // other side. Shrinking therefore ends at or below the target, growing at or above it; an
        // exact match keeps the size. Every step lays the text out again, so a start far from the
        // target costs more.
        if (height > target) {
            // The size must stay above one step, so that it never reaches zero or less, which is
            // no valid point size.
            while (height > target && size > step && steps++ < maxSteps) {
                size -= step;
                height = layoutHeight(text, sized(font, size));
            }
        } else if (height < target) {
            while (height < target && steps++ < maxSteps) {
                size += step;
                height = layoutHeight(text, sized(font, size));
            }
        }
    }
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
    return size;
}

QAction *KTMenuUtil::createAttributeTitleMenuItemFontNameAttributedTitleHeight(const QString &menuTitle,
                                                                              const QString &fontName, int height,
                                                                              QObject *parent)
{
    KTLogDebug(QStringLiteral("START %1 menuTitle = %2 fontName = %3").arg(QLatin1String(__func__), menuTitle, fontName));
    const QFont base(fontName, 12);
    const double size = fontSizeWithAttributedStrFixHeight(menuTitle, base, height);
    // The title font names the fallback family directly, while the size was measured with the
    // requested font, whose layout goes through the same fallback.
    QFont titleFont(familyAtFirstCharacter(menuTitle, base));
    titleFont.setPointSizeF(size);
    auto *item = new QAction(menuTitle, parent);
    item->setFont(titleFont);
    // Stores the requested font, not titleFont, so the data still names fontName when the title is
    // drawn in a fallback family.
    item->setData(QVariant::fromValue(base));
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
    return item;
}

QAction *KTMenuUtil::createAttributeTitleMenuItemDisplayFontNameDisplayFontSizeFontName(const QString &menuTitle,
                                                                                       const QString &displayFontName,
                                                                                       double displayFontSize,
                                                                                       const QString &fontName,
                                                                                       QObject *parent)
{
    KTLogDebug(QStringLiteral("START %1 menuTitle = %2 displayFontName = %3 displayFontSize = %4 fontName = %5")
                   .arg(QLatin1String(__func__), menuTitle, displayFontName)
                   .arg(displayFontSize, 0, 'f', 6)
                   .arg(fontName));
    QFont display(displayFontName);
    // Qt refuses a point size of zero or less, so such a value leaves the display font at its
    // default size.
    if (displayFontSize > 0)
        display.setPointSizeF(displayFontSize);
    auto *item = new QAction(menuTitle, parent);
    item->setFont(display);
    item->setData(QVariant::fromValue(QFont(fontName, 12)));
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
    return item;
}
