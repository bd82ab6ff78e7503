// The adjustable image: neutral values give the source itself, unchanged
// values the same cached result, each adjustment its effect, and a filter
// that yields no picture (an unknown step kind) the unfiltered picture.
#include "KTImageFilter/KTFilteringImage.h"
#include "KTImageFilter/KTImageFilterProcessor.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage picture()
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, QColor(60 + 4 * x, 90, 40 + 5 * y));
    return image;
}

QColor at(const QImage &image, int x = 20, int y = 15) { return image.pixelColor(x, y); }

} // namespace

TEST(FilteringImage, NeutralValuesReturnTheSourceAndWriteNoCache)
{
    const QImage source = picture();
    KTFilteringImage image(source);
    EXPECT_TRUE(image.isOriginal());
    EXPECT_EQ(image.generateImage().cacheKey(), source.cacheKey());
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
        EXPECT_FALSE(image.isOriginal());
        const QImage out = image.generateImage();
        EXPECT_EQ(out.size(), source.size());
        EXPECT_TRUE(c.check(base, at(out))) << at(out).name(QColor::HexArgb).toStdString();
    }
}

TEST(FilteringImage, UnknownFilterLeavesThePictureUnfiltered)
{
    const QImage source = picture();
    KTFilteringImage plain(source);
    plain.setBrightness(0.1);
    KTFilteringImage unknown(source);
    unknown.setBrightness(0.1);
    unknown.setFilterID(QStringLiteral("no-such-filter"));
    const QImage a = plain.generateImage(), b = unknown.generateImage();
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
    EXPECT_EQ(KTImageFilterProcessor::process(source, values).cacheKey(), first.cacheKey());
    values.filterID.clear();
    values.filterID = QString();
    EXPECT_EQ(KTImageFilterProcessor::process(source, values).cacheKey(), source.cacheKey());
}
