// Each step works on straight (not premultiplied) colour values 0..1 and
// hands back a premultiplied picture of the same size.
#include "KTImageFilterSteps.h"
#include "KTImageRowBands.h"

#include <QHash>
#include <QPainter>
#include <QVector4D>

#include <algorithm>
#include <array>
#include <cmath>

namespace KTImageFilterSteps {
namespace {

// Step functions may return values outside 0..1; mapPixels clamps them when it writes the pixel.
struct Pixel {
    double r, g, b, a;
};

// The weights add up to 1, so the luma of a grey is that grey's own value.
constexpr double kLumaR = 0.2125, kLumaG = 0.7154, kLumaB = 0.0721;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The channel values 0..255 as 0..1, each exactly value / 255.0.
const std::array<double, 256> &unitValues()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = i / 255.0;
        return t;
    }();
    return table;
}

// How a step's pixel function depends on its pixel.
enum PixelRule {
    // Alpha and position both count.
    Everything = 0,
    // fn's alpha is not used: each pixel keeps its own, which is what writing
    // back an unchanged alpha gives (qRound(a / 255.0 * 255) is a).
    KeepsAlpha = 1,
    // The result depends on the colour alone, not on where the pixel is: a
    // pixel like the one before it gets the same result without asking fn.
    ByColour = 2,
};

// Runs fn over every pixel of a straight-alpha copy of the picture, in row
// bands on several threads (fn is called concurrently for different rows).
template <int Rule = Everything, typename Fn>
QImage mapPixels(const QImage &image, Fn fn)
{
    // A picture already in this format is shared here, not copied; the detach at bits() is what
    // keeps the caller's picture unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull())
        return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Fetched before the bands start, so that the threads only read a finished table.
    const std::array<double, 256> &unit = unitValues();
    uchar *bits = out.bits(); // detached here, once, before the bands share it
    const qsizetype stride = out.bytesPerLine();
    const int width = out.width();
    forEachRowBand(out.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
            // Local to the row, so the bands share no state through them.
            QRgb before = 0, after = 0;
            for (int x = 0; x < width; ++x) {
                const QRgb c = line[x];
                // The test of x is needed because before starts as 0, which is also a real pixel,
                // transparent black. Without it such a pixel at the start of a row would get 0
                // without fn being asked, though a colour matrix with a bias may turn it into
                // something else. The comparison covers alpha too, so a step that changes alpha
                // can still use ByColour.
                if ((Rule & ByColour) && x > 0 && c == before) {
                    line[x] = after;
                    continue;
                }
                Pixel p{unit[qRed(c)], unit[qGreen(c)], unit[qBlue(c)], unit[qAlpha(c)]};
                p = fn(p, x, y);
                before = c;
                // Clamped before scaling, so that 1.2 is written as 255 and does not spill into
                // the neighbouring channel's bits.
                after = qRgba(qRound(clamp01(p.r) * 255), qRound(clamp01(p.g) * 255), qRound(clamp01(p.b) * 255),
                              (Rule & KeepsAlpha) ? qAlpha(c) : qRound(clamp01(p.a) * 255));
                line[x] = after;
            }
        }
    });
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A missing key or text that is no number gives the fallback; a numeric string such as "0.5" is
// accepted.
double number(const QVariantMap &params, const char *key, double fallback)
{
    bool ok = false;
    const double v = params.value(QString::fromLatin1(key)).toDouble(&ok);
    return ok ? v : fallback;
}

// A vector parameter; anything but a converted vector keeps the default.
QVector4D vector(const QVariantMap &params, const char *key, QVector4D fallback)
{
    const QVariant v = params.value(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QVector4D ? v.value<QVector4D>() : fallback;
}

// Anything but a picture, such as the invalid value left by a texture that could not be loaded,
// reads as a null picture.
QImage image(const QVariantMap &params, const char *key)
{
    const QVariant v = params.value(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage();
}

double luma(const Pixel &p) { return kLumaR * p.r + kLumaG * p.g + kLumaB * p.b; }

QImage colorMatrix(const QImage &in, const QVariantMap &params)
{
    // The defaults form the identity, so a vector left out keeps its channel as it is. Each output
    // channel is the dot product of its vector with (r, g, b, a) plus its bias: inputRVector (0,
    // 1, 0, 0) with a bias x of 0.1 turns green 0.5 into red 0.6.
    const QVector4D r = vector(params, "inputRVector", {1, 0, 0, 0});
    const QVector4D g = vector(params, "inputGVector", {0, 1, 0, 0});
    const QVector4D b = vector(params, "inputBVector", {0, 0, 1, 0});
    const QVector4D a = vector(params, "inputAVector", {0, 0, 0, 1});
    const QVector4D bias = vector(params, "inputBiasVector", {0, 0, 0, 0});
    // KeepsAlpha would be wrong here, since inputAVector and the bias can change alpha.
    return mapPixels<ByColour>(in, [&](Pixel p, int, int) {
        const QVector4D v(float(p.r), float(p.g), float(p.b), float(p.a));
        return Pixel{QVector4D::dotProduct(r, v) + bias.x(), QVector4D::dotProduct(g, v) + bias.y(),
                     QVector4D::dotProduct(b, v) + bias.z(), QVector4D::dotProduct(a, v) + bias.w()};
    });
}

QImage sepia(const QImage &in, const QVariantMap &params)
{
    // The share of the toned colour in the result: 0 keeps the pixel, 1 replaces it. The clamp
    // keeps the blend between the two.
    const double k = clamp01(number(params, "inputIntensity", 1));
    return mapPixels<KeepsAlpha | ByColour>(in, [k](Pixel p, int, int) {
        // The red and green weights add up to more than 1, so bright pixels rely on the clamp in
        // mapPixels: at full intensity white gives 1.351, 1.203 and 0.937, written as 255, 255 and
        // 239.
        const double r = 0.393 * p.r + 0.769 * p.g + 0.189 * p.b;
        const double g = 0.349 * p.r + 0.686 * p.g + 0.168 * p.b;
        const double b = 0.272 * p.r + 0.534 * p.g + 0.131 * p.b;
        return Pixel{p.r + (r - p.r) * k, p.g + (g - p.g) * k, p.b + (b - p.b) * k, p.a};
    });
}

QImage monochrome(const QImage &in, const QVariantMap &params)
{
    // A colour that was not converted, for example a list without exactly three numbers, falls
    // back to the default tint.
    const QColor tint = params.value(QStringLiteral("inputColor")).typeId() == QMetaType::QColor
                            ? params.value(QStringLiteral("inputColor")).value<QColor>()
                            : QColor::fromRgbF(0.6f, 0.45f, 0.3f);
    const double k = clamp01(number(params, "inputIntensity", 1));
    return mapPixels<KeepsAlpha | ByColour>(in, [&](Pixel p, int, int) {
        // The tint is scaled by the pixel's luma: at full intensity white becomes the tint itself
        // and black stays black.
        const double l = luma(p);
        return Pixel{p.r + (l * tint.redF() - p.r) * k, p.g + (l * tint.greenF() - p.g) * k,
                     p.b + (l * tint.blueF() - p.b) * k, p.a};
    });
}

// Gives what monochrome would with a white tint at full intensity.
QImage mono(const QImage &in, const QVariantMap &)
{
    return mapPixels<KeepsAlpha | ByColour>(in, [](Pixel p, int, int) {
        const double l = luma(p);
        return Pixel{l, l, l, p.a};
    });
}

QImage exposure(const QImage &in, const QVariantMap &params)
{
    // Each whole unit doubles or halves the colour: at 1, 0.3 becomes 0.6 and 0.75 becomes 1.5,
    // written as 1. The default 0 gives the factor 1.
    const double f = std::pow(2.0, number(params, "inputEV", 0));
    return mapPixels<KeepsAlpha | ByColour>(in,
                                            [f](Pixel p, int, int) { return Pixel{p.r * f, p.g * f, p.b * f, p.a}; });
}

QImage gamma(const QImage &in, const QVariantMap &params)
{
    // A negative power would make black infinite, so it is raised to 0. Powers above 1 darken (0.5
    // at power 2 gives 0.25), powers below 1 brighten, and 0 turns every colour white.
    const double e = std::max(0.0, number(params, "inputPower", 1));
    return mapPixels<KeepsAlpha | ByColour>(in, [e](Pixel p, int, int) {
        return Pixel{std::pow(p.r, e), std::pow(p.g, e), std::pow(p.b, e), p.a};
    });
}

QImage vignette(const QImage &in, const QVariantMap &params)
{
    // The lower bound keeps the division by radius further down finite.
    const double radius = std::max(0.01, number(params, "inputRadius", 1));
    const double k = number(params, "inputIntensity", 0);
    const double cx = in.width() / 2.0, cy = in.height() / 2.0;
    const double far = std::hypot(cx, cy);
    // ByColour must not be set: equal neighbours lie at different distances from the centre.
    return mapPixels<KeepsAlpha>(in, [&](Pixel p, int x, int y) {
        // Distance of the pixel's middle from the picture's centre, as a share of the half
        // diagonal: 0 at the centre, close to 1 in the corners.
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / (far > 0 ? far : 1);
        // Darkening starts at distance 0.5 / radius and is full half a unit further out. With
        // radius 1 and intensity 0.8, distance 0.75 gives (0.75 - 0.5) * 2 = 0.5 and so a factor
        // of 0.6. A larger radius moves the start inwards.
        const double f = 1.0 - k * std::clamp((d - 0.5 / radius) * 2.0, 0.0, 1.0);
        return Pixel{p.r * f, p.g * f, p.b * f, p.a};
    });
}

// One box pass along rows (horizontal) or columns, edges clamped, on
// premultiplied pixels so that transparent parts do not bleed dark.
QImage boxPass(const QImage &in, int r, bool horizontal)
{
    QImage out(in.size(), QImage::Format_ARGB32_Premultiplied);
    const int w = in.width(), h = in.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    // Running sums: entry i holds the channel sums of the first i pixels of the line. A window's
    // sum is then one subtraction, and the cost does not grow with the radius. The extra entry is
    // for the whole line.
    std::vector<std::array<int, 4>> prefix(size_t(length) + 1);
    auto at = [&](const QImage &img, int line, int i) -> QRgb {
        return horizontal ? reinterpret_cast<const QRgb *>(img.constScanLine(line))[i]
                          : reinterpret_cast<const QRgb *>(img.constScanLine(i))[line];
    };
    for (int line = 0; line < lines; ++line) {
        prefix[0] = {0, 0, 0, 0};
        for (int i = 0; i < length; ++i) {
            const QRgb c = at(in, line, i);
            prefix[i + 1] = {prefix[i][0] + qRed(c), prefix[i][1] + qGreen(c), prefix[i][2] + qBlue(c),
                             prefix[i][3] + qAlpha(c)};
        }
        for (int i = 0; i < length; ++i) {
            // The window is cut off at the ends of the line and divided by the pixels it really
            // holds: with r = 2, pixel 0 averages pixels 0 to 2, so n is 3 and the sum is
            // prefix[3] - prefix[0].
            const int lo = std::max(0, i - r), hi = std::min(length - 1, i + r);
            const int n = hi - lo + 1;
            const auto &a = prefix[hi + 1], &b = prefix[lo];
            // All four channels are divided by the same n and rounded down, so no colour can
            // exceed its alpha and the pixel stays validly premultiplied.
            const QRgb c = qRgba((a[0] - b[0]) / n, (a[1] - b[1]) / n, (a[2] - b[2]) / n, (a[3] - b[3]) / n);
            if (horizontal)
                reinterpret_cast<QRgb *>(out.scanLine(line))[i] = c;
            else
                reinterpret_cast<QRgb *>(out.scanLine(i))[line] = c;
        }
    }
    return out;
}

// Three box passes each way come close to a gaussian of that radius.
QImage gaussianBlur(const QImage &in, const QVariantMap &params)
{
    // Half the radius is used for each box: the default 10 gives r = 5, a window of 11 pixels, and
    // the cap of 200 gives r = 100. A radius below 1 rounds to 0 and leaves the picture unblurred.
    const int r = qRound(std::clamp(number(params, "inputRadius", 10), 0.0, 200.0) / 2.0);
    QImage img = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (r <= 0 || img.isNull())
        return img;
    for (int pass = 0; pass < 3; ++pass)
        img = boxPass(boxPass(img, r, true), r, false);
    return img;
}

QImage sourceOverStep(const QImage &in, const QVariantMap &params)
{
    const QImage back = image(params, "inputBackgroundImage");
    // The result takes the background's size. Without a usable background the input passes through
    // with its colours untouched.
    return back.isNull() ? in.convertToFormat(QImage::Format_ARGB32_Premultiplied) : sourceOver(back, in);
}

const QHash<QString, Kind> &kinds()
{
    using P = ParamClass;
    // The parameter classes listed here decide what adjustValueTypeWithFilter converts. A vector,
    // colour or picture parameter that is not listed reaches the step as a plain list or string,
    // and the readers above then ignore it.
    static const QHash<QString, Kind> table = {
        {QStringLiteral("CIColorControls"),
         {{{QStringLiteral("inputSaturation"), P::Number},
           {QStringLiteral("inputBrightness"), P::Number},
           {QStringLiteral("inputContrast"), P::Number}},
          [](const QImage &in, const QVariantMap &p) {
              // The fallbacks are the neutral values: with all three the formula gives back the
              // colour it was given.
              return colorControls(in, number(p, "inputSaturation", 1), number(p, "inputBrightness", 0),
                                   number(p, "inputContrast", 1));
          }}},
        {QStringLiteral("CIColorMatrix"),
         {{{QStringLiteral("inputRVector"), P::Vector},
           {QStringLiteral("inputGVector"), P::Vector},
           {QStringLiteral("inputBVector"), P::Vector},
           {QStringLiteral("inputAVector"), P::Vector},
           {QStringLiteral("inputBiasVector"), P::Vector}},
          colorMatrix}},
        {QStringLiteral("CISepiaTone"), {{{QStringLiteral("inputIntensity"), P::Number}}, sepia}},
        {QStringLiteral("CIColorMonochrome"),
         {{{QStringLiteral("inputColor"), P::Color}, {QStringLiteral("inputIntensity"), P::Number}}, monochrome}},
        {QStringLiteral("CIPhotoEffectMono"), {{}, mono}},
        {QStringLiteral("CIExposureAdjust"), {{{QStringLiteral("inputEV"), P::Number}}, exposure}},
        {QStringLiteral("CIGammaAdjust"), {{{QStringLiteral("inputPower"), P::Number}}, gamma}},
        {QStringLiteral("CIVignette"),
         {{{QStringLiteral("inputRadius"), P::Number}, {QStringLiteral("inputIntensity"), P::Number}}, vignette}},
        {QStringLiteral("CIGaussianBlur"), {{{QStringLiteral("inputRadius"), P::Number}}, gaussianBlur}},
        {QStringLiteral("CISourceOverCompositing"),
         {{{QStringLiteral("inputImage"), P::Image}, {QStringLiteral("inputBackgroundImage"), P::Image}},
          sourceOverStep}},
    };
    return table;
}

} // namespace

// The pointer leads into the static table, which is not changed once made, so it stays valid after
// the call.
const Kind *kind(const QString &name)
{
    const auto it = kinds().constFind(name);
    return it == kinds().constEnd() ? nullptr : &it.value();
}

QImage colorControls(const QImage &image, double saturation, double brightness, double contrast)
{
    return mapPixels<KeepsAlpha | ByColour>(image, [=](Pixel p, int, int) {
        const double l = luma(p);
        // Saturation moves the channel away from the luma, brightness shifts it, and contrast
        // spreads it around 0.5. With c 0.6, l 0.5, saturation 2, brightness 0.1 and contrast 0.5
        // it goes to 0.7, 0.8 and then 0.65. Nothing is clamped between the stages, so a low
        // contrast can bring back a value that brightness pushed above 1.
        auto one = [&](double c) { return ((l + (c - l) * saturation + brightness) - 0.5) * contrast + 0.5; };
        return Pixel{one(p.r), one(p.g), one(p.b), p.a};
    });
}

QImage fade(const QImage &image, double alpha)
{
    // Only alpha is scaled, because the colour is straight here; the conversion at the end of
    // mapPixels multiplies it in. Alpha factors that lead outside 0..1 are clamped there.
    return mapPixels<ByColour>(image, [alpha](Pixel p, int, int) { return Pixel{p.r, p.g, p.b, p.a * alpha}; });
}

QImage sourceOver(const QImage &back, const QImage &front)
{
    // Painting detaches this copy, so the caller's back keeps its pixels even when the format
    // already matches.
    QImage out = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The target rectangle is the whole background, so a front of another size is stretched to it.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(out.size())), front);
    return out;
}

// Stretches each channel on its own between its darkest and brightest common levels, which can
// also shift the balance between the colours. A first pass counts the levels, a second rewrites
// the pixels.
QImage autoEnhance(const QImage &image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    std::array<std::array<qint64, 256>, 3> histogram{};
    qint64 count = 0;
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // A wholly transparent pixel shows no colour, and its stored value would distort the
            // counts.
            if (qAlpha(line[x]) == 0)
                continue;
            ++histogram[0][qRed(line[x])];
            ++histogram[1][qGreen(line[x])];
            ++histogram[2][qBlue(line[x])];
            ++count;
        }
    }
    std::array<double, 3> low{}, scale{};
    for (int c = 0; c < 3; ++c) {
        // Half a percent of the counted pixels is disregarded at each end, so that a few stray
        // pixels do not set the range: 50 of 10,000. Below 200 pixels the tail is 0 and only empty
        // levels are skipped.
        const qint64 tail = count / 200;
        int lo = 0, hi = 255;
        // Stops at the first level where the running count exceeds the tail. With a tail of 50 and
        // exactly 50 pixels on levels 0 to 9, lo ends at the next level in use. The bound is
        // tested first, which keeps the index inside the table.
        for (qint64 seen = 0; lo < 255 && (seen += histogram[c][lo]) <= tail;)
            ++lo;
        for (qint64 seen = 0; hi > 0 && (seen += histogram[c][hi]) <= tail;)
            --hi;
        low[c] = lo / 255.0;
        // With lo 20 and hi 220 the factor is 255 / 200 = 1.275, so level 120 ends up at 0.5;
        // levels beyond the two ends are clamped to 0 or 1 by mapPixels.
        scale[c] = hi > lo ? 255.0 / (hi - lo) : 1.0;
    }
    return mapPixels<KeepsAlpha | ByColour>(src, [&](Pixel p, int, int) {
        return Pixel{(p.r - low[0]) * scale[0], (p.g - low[1]) * scale[1], (p.b - low[2]) * scale[2], p.a};
    });
}

} // namespace KTImageFilterSteps
