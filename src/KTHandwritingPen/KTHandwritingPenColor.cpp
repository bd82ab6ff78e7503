/*
 * Supplies the pen's colours from two sources: named ones looked up in the pen's resource bundle,
 * with fixed greys and blue as fallbacks, and palettes computed in code. The palettes are built on
 * first use and then shared by reference for the life of the program. An exact comparison of
 * colours completes the set.
 */
#include "KTHandwritingPen/KTHandwritingPenColor.h"

#include "KTHandwritingPenBundle.h"

#include "KTCommon/KTAssetColor.h"

#include <array>

QColor KTHandwritingPenColor::fetchAssetColor(const QString &name)
{
    return KTAssetColor::fetchAssetColorBundle(name, KTHandwritingPenBundle::bundle());
}

QColor KTHandwritingPenColor::downImageViewBorderColor()
{
    const QColor c = fetchAssetColor(QStringLiteral("DownImageViewBorderColor"));
    // A missing asset comes back as an invalid colour, so this grey keeps the border visible.
    return c.isValid() ? c : QColor(0xB4, 0xB4, 0xB4);
}

QColor KTHandwritingPenColor::colorWellActiveColor()
{
    const QColor c = fetchAssetColor(QStringLiteral("ColorWellActiveColor"));
    return c.isValid() ? c : QColor(0xC8, 0xDC, 0xF5);
}

QColor KTHandwritingPenColor::colorWellDeactiveColor()
{
    const QColor c = fetchAssetColor(QStringLiteral("ColorWellDeactiveColor"));
    return c.isValid() ? c : QColor(0xF5, 0xF5, 0xF5);
}

bool KTHandwritingPenColor::compareCalibratedRGB(const QColor &first, const QColor &second)
{
    // Two invalid colours do not count as equal either.
    if (!first.isValid() || !second.isValid())
        return false;
    // Converting first lets colours stored in different models, such as HSV and RGB, be compared
    // by channel. The comparison is exact, with no tolerance for rounding.
    const QColor a = first.toRgb(), b = second.toRgb();
    return a.redF() == b.redF() && a.greenF() == b.greenF() && a.blueF() == b.blueF() && a.alphaF() == b.alphaF();
}

QColor KTHandwritingPenColorPopoverViewModel::color255WithCalibratedRedGreenBlueAlpha(double red, double green,
                                                                                        double blue, double alpha)
{
    // Only the three colour channels are divided: 51 becomes 0.2, while alpha is passed on as it
    // is.
    return QColor::fromRgbF(float(red / 255), float(green / 255), float(blue / 255), float(alpha));
}

const QList<QColor> &KTHandwritingPenColorPopoverViewModel::regularColors()
{
    static const QList<QColor> colors = {
        QColor::fromRgbF(1, 0, 0),       QColor::fromRgbF(1, 0.5f, 0),    QColor::fromRgbF(1, 1, 0),
        QColor::fromRgbF(0, 1, 0),       QColor::fromRgbF(0, 1, 1),       QColor::fromRgbF(0, 0, 1),
        QColor::fromRgbF(1, 0, 1),       QColor::fromRgbF(0.5f, 0, 0.5f), QColor::fromRgbF(0.6f, 0.4f, 0.2f),
        QColor::fromRgbF(1, 1, 1),       QColor::fromRgbF(0.5f, 0.5f, 0.5f), QColor::fromRgbF(0, 0, 0),
    };
    return colors;
}

const QList<QList<QColor>> &KTHandwritingPenColorPopoverViewModel::selectColors()
{
    static const QList<QList<QColor>> families = [] {
        // Each ramp runs from the strongest shade to the palest. L2 differs from L only at index 4
        // (50, not 51), and SpringM from M only in the last two entries, so the ramps cannot be
        // merged without changing colours.
        constexpr std::array<int, 12> L = {10, 20, 30, 40, 51, 61, 71, 81, 91, 102, 112, 122};
        constexpr std::array<int, 12> L2 = {10, 20, 30, 40, 50, 61, 71, 81, 91, 102, 112, 122};
        constexpr std::array<int, 12> M = {132, 137, 142, 147, 152, 158, 163, 168, 173, 178, 183, 188};
        constexpr std::array<int, 12> SpringM = {132, 137, 142, 147, 152, 158, 163, 168, 173, 178, 182, 187};
        enum Channel { Full, Low, LowPrime, Mid, SpringMid };
        // Gives the 0-255 value of a channel for shade k; k must be 0 to 11, the length of the
        // ramps.
        auto value = [&](Channel c, int k) {
            switch (c) {
            case Full: return 255;
            case Low: return L[k];
            case LowPrime: return L2[k];
            case Mid: return M[k];
            case SpringMid: return SpringM[k];
            }
            return 0;
        };
        // red, pink, dark pink, purple, blue, deep sky blue, cyan, spring
        // green, green, chartreuse, yellow, orange.
        const std::array<std::array<Channel, 3>, 12> recipe = {{
            {Full, Low, Low},
            {Full, Low, Mid},
            {Full, Low, Full},
            {Mid, Low, Full},
            {Low, Low, Full},
            {Low, Mid, Full},
            {Low, Full, Full},
            {Low, Full, SpringMid},
            {Low, Full, LowPrime},
            {Mid, Full, LowPrime},
            {Full, Full, LowPrime},
            {Full, Mid, LowPrime},
        }};
        QList<QList<QColor>> out;
        // Each recipe row names the ramp for red, green and blue. The first family runs from 255,
        // 10, 10 to 255, 122, 122; the sixth has 51, 152, 255 at k = 4.
        for (const auto &r : recipe) {
            QList<QColor> shades;
            for (int k = 0; k < 12; ++k)
                shades.append(color255WithCalibratedRedGreenBlueAlpha(value(r[0], k), value(r[1], k), value(r[2], k), 1));
            out.append(shades);
        }
        return out;
    }();
    return families;
}
