// The adjustable image: neutral values give the source itself, unchanged
// values the same cached result, each adjustment its effect, and a filter
// that yields no picture (an unknown step kind) the unfiltered picture.
#include "KTImageFilter/KTFilteringImage.h"
#include "KTImageFilter/KTImageFilterProcessor.h"

#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Opaque ramps that stay clear of both ends of the range: red runs from 60 to 216 across, blue
// from 40 to 185 down, green is 90 throughout. An adjustment can therefore move a channel either
// way before it clips.
QImage picture()
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, QColor(60 + 4 * x, 90, 40 + 5 * y));
    return image;
}

// The default point reads red 140, green 90, blue 115. Red lies above the mid value 127.5 and
// green below it, which the contrast check relies on. QColor holds straight values, so a half
// transparent pixel still reads its full colour.
QColor at(const QImage &image, int x = 20, int y = 15) { return image.pixelColor(x, y); }

// A picture of many colours and every opacity, in runs of three like pixels
// and a lone one, of a size that no band of rows divides evenly.
QImage mixedPicture()
{
    QImage image(333, 197, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Columns 0 to 2 give 0, column 3 gives 3, columns 4 to 6 give 1 and column 7 gives 7,
            // so a run of equal pixels is broken by one that differs.
            const int run = x % 4 == 3 ? x : x / 4;
            image.setPixel(x, y, qRgba((run * 7 + y) % 256, (y * 5) % 256, (run * y) % 256, (run + 3 * y) % 256));
        }
    // The conversion rounds the colours of faint pixels. It is done here, so that the tested class
    // and the reference start from the same rounded values.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The colour controls and the opacity worked out pixel by pixel on straight
// colour values, as the adjustment defines them.
QImage reference(const QImage &source, double saturation, double brightness, double contrast, double alpha)
{
    auto unit = [](int v) { return v / 255.0; };
    // Clamping comes before rounding, so 1.2 gives 255 and -0.1 gives 0 instead of spilling into a
    // neighbouring channel when packed by qRgba.
    auto channel = [](double v) { return qRound(std::clamp(v, 0.0, 1.0) * 255); };
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            const double r = unit(qRed(c)), g = unit(qGreen(c)), b = unit(qBlue(c)), a = unit(qAlpha(c));
            // The three weights add up to 1, so a grey pixel has its own value as luminance and no
            // saturation changes it.
            const double l = 0.2125 * r + 0.7154 * g + 0.0721 * b;
            // Saturation, then brightness, then contrast about 0.5, with no clamping in between.
            // With brightness -0.3 and contrast 2, a grey of 0.2 goes to -0.1 and then to -0.7,
            // and is cut to 0 only by channel().
            auto one = [&](double v) { return ((l + (v - l) * saturation + brightness) - 0.5) * contrast + 0.5; };
            out.setPixel(x, y, qRgba(channel(one(r)), channel(one(g)), channel(one(b)), channel(a)));
        }
    // Going through 8-bit premultiplied values between the two passes is part of the expected
    // result: opacity works on the rounded picture, and skipping this step could shift pixels by a
    // level.
    out = out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (alpha == 1)
        return out;
    out = out.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            // Opacity scales the alpha already there: 128 at 0.5 becomes 64, while the straight
            // colours stay as they are.
            out.setPixel(x, y, qRgba(channel(unit(qRed(c))), channel(unit(qGreen(c))), channel(unit(qBlue(c))),
                                     channel(unit(qAlpha(c)) * alpha)));
        }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(FilteringImage, ColourControlsAndOpacityArePixelExact)
{
    const QImage source = mixedPicture();
    // Alpha is a float here and is widened for the reference, so both sides work with the same
    // value, 0.9f and not 0.9. The 255.0 matters too: 10 / 255 in integers would be 0 and leave
    // that case neutral.
    const struct {
        double saturation, brightness, contrast;
        float alpha;
    } cases[] = {
        {1.6, 0.1, 1.15, 1.0f}, {0, -0.3, 2, 0.5f}, {1, 10 / 255.0, 1, 1.0f}, {1.2, 0, 0.8, 0.25f}, {1, 0, 1, 0.9f}};
    for (const auto &c : cases) {
        // A new object per case, so no setting or cached result carries over from the case before.
        KTFilteringImage image(source);
        image.setSaturation(c.saturation);
        image.setBrightness(c.brightness);
        image.setContrast(c.contrast);
        image.setAlpha(c.alpha);
        const QImage out = image.generateImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = reference(source, c.saturation, c.brightness, c.contrast, c.alpha);
        // Counting first gives one message per case with the number of wrong pixels, where a check
        // per pixel could print 65601 of them.
        int differing = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                differing += out.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(out.size(), expected.size());
        EXPECT_EQ(differing, 0) << "saturation " << c.saturation << " brightness " << c.brightness << " contrast "
                                << c.contrast << " alpha " << c.alpha;
    }
}

TEST(FilteringImage, NeutralValuesReturnTheSourceAndWriteNoCache)
{
    const QImage source = picture();
    KTFilteringImage image(source);
    EXPECT_TRUE(image.isOriginal());
    // Equal cache keys mean shared pixel data, which is stricter than an equal-looking copy.
    EXPECT_EQ(image.generateImage().cacheKey(), source.cacheKey());
    // Still true after generating, because the neutral path returns before any result is stored.
    EXPECT_TRUE(image.isCacheModified());

    image.setBrightness(0.2);
    const QImage bright = image.generateImage();
    EXPECT_NE(bright.cacheKey(), source.cacheKey());
    EXPECT_FALSE(image.isCacheModified());
    EXPECT_EQ(image.generateImage().cacheKey(), bright.cacheKey());

    // Back to neutral: the source again, not the last result.
    image.setBrightness(0);
    EXPECT_EQ(image.generateImage().cacheKey(), source.cacheKey());
}

TEST(FilteringImage, EachAdjustmentHasItsEffect)
{
    const QImage source = picture();
    const QColor base = at(source);
    struct Case {
        const char *name;
        void (*set)(KTFilteringImage &);
        bool (*check)(QColor base, QColor out);
    };
    // Expected values at the sampled point: brightness 0.2 adds 51 levels, so red goes from 140 to
    // 191, and contrast 1.5 takes red to about 146 and green from 90 to about 71.
    const Case cases[] = {
        {"brightness", [](KTFilteringImage &i) { i.setBrightness(0.2); },
         [](QColor b, QColor o) { return o.red() > b.red() + 40 && o.blue() > b.blue() + 40; }},
        {"contrast", [](KTFilteringImage &i) { i.setContrast(1.5); },
         [](QColor b, QColor o) { return o.red() > b.red() && o.green() < b.green(); }},
        {"saturation 0", [](KTFilteringImage &i) { i.setSaturation(0); },
         [](QColor, QColor o) { return o.red() == o.green() && o.green() == o.blue(); }},
        {"alpha", [](KTFilteringImage &i) { i.setAlpha(0.5f); },
         [](QColor b, QColor o) { return std::abs(o.alpha() - 128) <= 1 && std::abs(o.red() - b.red()) <= 2; }},
        {"filter", [](KTFilteringImage &i) { i.setFilterID(QStringLiteral("mono")); },
         [](QColor, QColor o) { return o.red() == o.green() && o.green() == o.blue(); }},
        {"filter at half strength",
         [](KTFilteringImage &i) {
             i.setFilterID(QStringLiteral("mono"));
             i.setFilterRate(0.5);
         },
         [](QColor, QColor o) { return o.red() != o.green() || o.green() != o.blue(); }},
        {"rate without filter", [](KTFilteringImage &i) { i.setFilterRate(0.3); },
         [](QColor b, QColor o) { return std::abs(o.red() - b.red()) <= 1 && std::abs(o.blue() - b.blue()) <= 1; }},
        {"automatic adjustment", [](KTFilteringImage &i) { i.setAutoAdjust(true); },
         [](QColor b, QColor o) { return o != b; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KTFilteringImage image(source);
        c.set(image);
        // This holds for a rate without a filter as well: it counts as an adjustment although the
        // picture stays within one level of the source.
        EXPECT_FALSE(image.isOriginal());
        const QImage out = image.generateImage();
        EXPECT_EQ(out.size(), source.size());
        EXPECT_TRUE(c.check(base, at(out))) << at(out).name(QColor::HexArgb).toStdString();
    }
}

TEST(FilteringImage, UnknownFilterLeavesThePictureUnfiltered)
{
    const QImage source = picture();
    // Both images carry the same brightness, so the comparison also shows that the failed filter
    // does not discard the other adjustments.
    KTFilteringImage plain(source);
    plain.setBrightness(0.1);
    KTFilteringImage unknown(source);
    unknown.setBrightness(0.1);
    unknown.setFilterID(QStringLiteral("no-such-filter"));
    const QImage a = plain.generateImage(), b = unknown.generateImage();
    // Two null pictures would compare equal below, so a missing result has to be ruled out first.
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(a.convertToFormat(QImage::Format_ARGB32), b.convertToFormat(QImage::Format_ARGB32));
}

TEST(FilteringImage, FilterIdChangesAreSeenByTheCache)
{
    KTFilteringImage image(picture());
    image.setFilterID(QStringLiteral("sepia"));
    const QImage sepia = image.generateImage();
    image.setFilterID(QStringLiteral("mono"));
    EXPECT_TRUE(image.isCacheModified());
    const QImage mono = image.generateImage();
    EXPECT_NE(mono, sepia);
    image.setFilterID(QString());
    image.setBrightness(0.1);
    EXPECT_TRUE(image.isCacheModified());
    // Automatic adjustment off and on again reuses its result.
    image.setAutoAdjust(true);
    const QImage on = image.generateImage();
    image.setAutoAdjust(false);
    image.generateImage();
    image.setAutoAdjust(true);
    EXPECT_EQ(image.generateImage(), on);
}

TEST(FilteringImage, ProcessorKeepsOneAdjustableImagePerSource)
{
    const QImage source = picture();
    KTImageFilterProcessor::Values values;
    values.filterID = QStringLiteral("sepia");
    const QImage first = KTImageFilterProcessor::process(source, values);
    // The calls share no object, so an equal key shows that process() keeps its result between
    // calls for the same source.
    EXPECT_EQ(KTImageFilterProcessor::process(source, values).cacheKey(), first.cacheKey());
    values.filterID.clear();
    values.filterID = QString();
    EXPECT_EQ(KTImageFilterProcessor::process(source, values).cacheKey(), source.cacheKey());
}
