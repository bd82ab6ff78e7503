// The collage's filter kinds.
#include "KTCollage/Common/Filter/KTCollageFilterRegistry.h"

#include "KTImageFilter/KTImageFilterCore.h"

#include <QPainter>
#include <QVector4D>

#include <algorithm>
#include <cmath>

namespace KTCollageFilterRegistry {
namespace {

// A step of the shared picture filter runner, with the parameters the table
// gave (already checked).
std::function<QImage(const QImage &, const QVariantMap &)> viaRunner(const QString &type)
{
    // The type is captured by value because the returned function lives on in the static table,
    // long after the string passed in is gone.
    return [type](const QImage &in, const QVariantMap &params) {
        QVariantMap raw;
        for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
            const QVariant &v = it.value();
            // The converted values are Qt types, while the runner is given plain lists and
            // numbers, so vectors and colours are unpacked again here.
            if (v.typeId() == QMetaType::QVector4D) {
                const QVector4D q = v.value<QVector4D>();
                raw.insert(it.key(), QVariantList{q.x(), q.y(), q.z(), q.w()});
            } else if (v.typeId() == QMetaType::QColor) {
                // Colours were scaled down to 0...1 when the table was read and go back to 0...255
                // here: a red of 51 was stored as 0.2 and leaves as about 51. Alpha is not passed
                // on.
                const QColor c = v.value<QColor>();
                // Pictures are left out of the parameters altogether; numbers pass through
                // unchanged.
                raw.insert(it.key(), QVariantList{c.redF() * 255, c.greenF() * 255, c.blueF() * 255});
            } else if (v.typeId() != QMetaType::QImage) {
                raw.insert(it.key(), v);
            }
        }
        // The runner takes a list of steps, so the single filter is wrapped as a list of one
        // dictionary with its type and params.
        const QVariantList steps{QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("params"), raw}}};
        const std::optional<QImage> out = KTImageFilterCore::applyFilters(steps, in, QStringLiteral("collage"));
        // A step the runner cannot carry out leaves the picture as it was, so the rest of the
        // chain still has something to work on.
        return out ? *out : in;
    };
}

// Gives the format that QPainter's composition modes work on here. An image already in it is
// returned as a cheap shared copy, without a pixel conversion.
QImage premultiplied(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The background picture of a blend, or the input itself.
std::function<QImage(const QImage &, const QVariantMap &)> blend(QPainter::CompositionMode mode)
{
    return [mode](const QImage &in, const QVariantMap &params) {
        // A missing or wrongly typed parameter yields a null image, which the check below turns
        // into a plain pass-through of the input.
        const QImage background = params.value(QStringLiteral("inputBackgroundImage")).value<QImage>();
        const QImage front = premultiplied(in);
        if (background.isNull())
            return front;
        // The background is stretched to the input's size without keeping its proportions, so the
        // result always has the size of the input: a 100 x 100 background under a 400 x 300 input
        // becomes 400 x 300.
        QImage out = premultiplied(background.scaled(front.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter p(&out);
        p.setCompositionMode(mode);
        // The input is the source and the background the destination. The order matters for modes
        // that are not symmetric, such as source-over, overlay and soft light.
        p.drawImage(0, 0, front);
        return out;
    };
}

// A curve through five points (x, y in 0...1), interpolated piecewise
// linearly, applied to each colour channel.
QImage toneCurve(const QImage &in, const QVariantMap &params)
{
    // The default points lie on the diagonal, so a curve with no points given leaves the colours
    // unchanged. Only x and y are used; z and w are padding from the vector type.
    static const QVector4D defaults[5] = {{0, 0, 0, 0}, {0.25f, 0.25f, 0, 0}, {0.5f, 0.5f, 0, 0},
                                          {0.75f, 0.75f, 0, 0}, {1, 1, 0, 0}};
    QVector4D pts[5];
    for (int i = 0; i < 5; ++i) {
        const QVariant v = params.value(QStringLiteral("inputPoint%1").arg(i));
        // Each point falls back on its own, so a table may move a single point and keep the other
        // four.
        pts[i] = v.typeId() == QMetaType::QVector4D ? v.value<QVector4D>() : defaults[i];
    }
    // The segment search below needs ascending x, whatever order the points were given in.
    std::sort(std::begin(pts), std::end(pts), [](const QVector4D &a, const QVector4D &b) { return a.x() < b.x(); });
    uchar table[256];
    // There are just 256 possible channel values, so the curve is worked out once for each and the
    // pixel loop only looks values up.
    for (int c = 0; c < 256; ++c) {
        const float x = c / 255.f;
        // Outside the points the curve is flat: below the first x it takes the first y, and beyond
        // the last x it keeps this last y.
        float y = pts[4].y();
        if (x <= pts[0].x()) {
            y = pts[0].y();
        } else {
            for (int i = 0; i < 4; ++i) {
                if (x <= pts[i + 1].x()) {
                    const float span = pts[i + 1].x() - pts[i].x();
                    // With point 2 moved to (0.5, 0.6) and the rest at their defaults, c = 96
                    // gives x = 0.376, in the segment from 0.25 to 0.5. There t = 0.506 and y =
                    // 0.25 + 0.506 * 0.35 = 0.427, so the table holds 109.
                    const float t = span > 0 ? (x - pts[i].x()) / span : 0;
                    y = pts[i].y() + t * (pts[i + 1].y() - pts[i].y());
                    break;
                }
            }
        }
        // Points may have a y outside 0...1, so the result is clamped before it is narrowed to a
        // byte.
        table[c] = static_cast<uchar>(std::clamp(std::lround(y * 255.f), 0L, 255L));
    }
    // The curve has to see the plain colour values, not ones already multiplied by alpha, or
    // translucent pixels would be shifted differently from opaque ones. Alpha itself is kept.
    QImage out = in.convertToFormat(QImage::Format_ARGB32);
    for (int yy = 0; yy < out.height(); ++yy) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(yy));
        for (int xx = 0; xx < out.width(); ++xx) {
            const QRgb p = line[xx];
            line[xx] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
        }
    }
    return premultiplied(out);
}

// Built once on first use and never changed afterwards, which is why kind() can hand out pointers
// into it. A new filter needs its inputs listed here, since the table reader refuses any input
// that is not declared.
const QHash<QString, FilterKind> &kinds()
{
    using I = InputClass;
    // The same name serves as the key in this table and as the step type sent to the shared
    // runner.
    auto runner = [](const QString &name, QHash<QString, InputClass> inputs) {
        return FilterKind{std::move(inputs), viaRunner(name)};
    };
    // The blend modes declare only this input; the picture drawn on top is the filter's ordinary
    // input.
    const QHash<QString, InputClass> background{{QStringLiteral("inputBackgroundImage"), I::Image}};
    static const QHash<QString, FilterKind> table = {
        {QStringLiteral("CIGaussianBlur"), runner(QStringLiteral("CIGaussianBlur"), {{QStringLiteral("inputRadius"), I::Number}})},
        {QStringLiteral("CIColorMatrix"),
         runner(QStringLiteral("CIColorMatrix"),
                {{QStringLiteral("inputRVector"), I::Vector}, {QStringLiteral("inputGVector"), I::Vector},
                 {QStringLiteral("inputBVector"), I::Vector}, {QStringLiteral("inputAVector"), I::Vector},
                 {QStringLiteral("inputBiasVector"), I::Vector}})},
        {QStringLiteral("CIColorControls"),
         runner(QStringLiteral("CIColorControls"),
                {{QStringLiteral("inputSaturation"), I::Number}, {QStringLiteral("inputBrightness"), I::Number},
                 {QStringLiteral("inputContrast"), I::Number}})},
        {QStringLiteral("CISepiaTone"), runner(QStringLiteral("CISepiaTone"), {{QStringLiteral("inputIntensity"), I::Number}})},
        {QStringLiteral("CIColorMonochrome"),
         runner(QStringLiteral("CIColorMonochrome"),
                {{QStringLiteral("inputColor"), I::Color}, {QStringLiteral("inputIntensity"), I::Number}})},
        {QStringLiteral("CIPhotoEffectMono"), runner(QStringLiteral("CIPhotoEffectMono"), {})},
        {QStringLiteral("CIExposureAdjust"), runner(QStringLiteral("CIExposureAdjust"), {{QStringLiteral("inputEV"), I::Number}})},
        {QStringLiteral("CIVignette"),
         runner(QStringLiteral("CIVignette"),
                {{QStringLiteral("inputRadius"), I::Number}, {QStringLiteral("inputIntensity"), I::Number}})},
        {QStringLiteral("CIToneCurve"),
         {{{QStringLiteral("inputPoint0"), I::Vector}, {QStringLiteral("inputPoint1"), I::Vector},
           {QStringLiteral("inputPoint2"), I::Vector}, {QStringLiteral("inputPoint3"), I::Vector},
           {QStringLiteral("inputPoint4"), I::Vector}},
          toneCurve}},
        {QStringLiteral("CISourceOverCompositing"), {background, blend(QPainter::CompositionMode_SourceOver)}},
        {QStringLiteral("CIMultiplyBlendMode"), {background, blend(QPainter::CompositionMode_Multiply)}},
        {QStringLiteral("CIScreenBlendMode"), {background, blend(QPainter::CompositionMode_Screen)}},
        {QStringLiteral("CIOverlayBlendMode"), {background, blend(QPainter::CompositionMode_Overlay)}},
        {QStringLiteral("CISoftLightBlendMode"), {background, blend(QPainter::CompositionMode_SoftLight)}},
        {QStringLiteral("CILightenBlendMode"), {background, blend(QPainter::CompositionMode_Lighten)}},
        {QStringLiteral("CIDarkenBlendMode"), {background, blend(QPainter::CompositionMode_Darken)}},
    };
    return table;
}

} // namespace

// The pointer stays valid for the rest of the program and is not owned by the caller. Names are
// matched exactly, including case.
const FilterKind *kind(const QString &name)
{
    const auto it = kinds().constFind(name);
    return it == kinds().constEnd() ? nullptr : &it.value();
}

} // namespace KTCollageFilterRegistry
