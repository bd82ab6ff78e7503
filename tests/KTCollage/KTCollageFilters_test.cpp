// The collage filter names, the table reader's conversions and what it
// leaves out, and the shipped looks.
#include "KTCollage/Common/Filter/KTCollageImageFilterCore.h"
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QTemporaryDir>
#include <QVector4D>

#include <cmath>

namespace {

// Follows a collage look from its kind number to changed pixels. The kind gives a name, the name
// is the key of a look in a property-list table, and the look's entries become a chain of filters
// with converted parameters that applyLook runs over a picture. Input that does not fit is dropped
// at the level where it occurs: a parameter, a filter or a whole look. The table's path is
// process-wide, so the test that redirects it ends the redirect before the shipped looks are read.
TEST(CollageFilterNames, KindsOutsideTheListHaveNoName)
{
    // With 11 names counted from 0 the last kind is 10, so 11 and -1 probe just past both ends.
    EXPECT_EQ(KTCollageFrameImageFilterStringValue(7), QStringLiteral("KTCollageFrameImageFilterGrayScale"));
    EXPECT_TRUE(KTCollageFrameImageFilterStringValue(11).isEmpty());
    EXPECT_TRUE(KTCollageFrameImageFilterStringValue(-1).isEmpty());
    EXPECT_EQ(collageImageFilterStringValues().size(), 11);
}

TEST(CollageFilterTable, ParametersAreConvertedByTheirDeclaredClass)
{
    // Colour lists count from 0 to 255 and become a QColor, so 128 turns into 128 / 255, about
    // 0.502.
    auto colour = KTCollageImageFilterCore::createCIFilterWithTypeParams(
        QStringLiteral("CIColorMonochrome"), {{QStringLiteral("inputColor"), QVariantList{255, 128, 0}}});
    ASSERT_TRUE(colour);
    const QColor c = colour->params.value(QStringLiteral("inputColor")).value<QColor>();
    EXPECT_NEAR(c.redF(), 1.0, 1e-6);
    EXPECT_NEAR(c.greenF(), 128 / 255.0, 1e-3);
    EXPECT_NEAR(c.blueF(), 0, 1e-6);
    // The filter type and key together decide what a value must be: 0.5 is kept as inputIntensity
    // and dropped as inputUnknown. Vectors of one or five numbers, or with text among them, are
    // dropped, while two numbers are enough. Numbers written as text and NaN are dropped too, and
    // a background image may be a bare file name but not a path leading out of its folder.
    struct Case {
        const char *type, *key;
        QVariant value;
        bool kept;
    } cases[] = {
        {"CIColorMatrix", "inputRVector", QVariantList{1, 0, 0, 0, 0}, false}, // five numbers
        {"CIColorMatrix", "inputRVector", QVariantList{1}, false},
        {"CIColorMatrix", "inputRVector", QVariantList{1, 0}, true},
        {"CIColorMatrix", "inputRVector", QVariantList{1, QStringLiteral("x"), 0}, false},
        {"CIColorMatrix", "inputRVector", QStringLiteral("1 0 0 0"), false},
        {"CIColorMonochrome", "inputColor", QVariantList{255, 0}, false},
        {"CISepiaTone", "inputIntensity", std::nan(""), false},
        {"CISepiaTone", "inputIntensity", QStringLiteral("0.5"), false},
        {"CISepiaTone", "inputIntensity", 0.5, true},
        {"CISepiaTone", "inputUnknown", 0.5, false},
        {"CIMultiplyBlendMode", "inputBackgroundImage", QStringLiteral("CollageFilterPaper.png"), true},
        {"CIMultiplyBlendMode", "inputBackgroundImage", QStringLiteral("../../etc/passwd"), false},
    };
    for (const Case &k : cases) {
        auto f = KTCollageImageFilterCore::createCIFilterWithTypeParams(QString::fromLatin1(k.type),
                                                                        {{QString::fromLatin1(k.key), k.value}});
        // A dropped parameter does not cost the filter itself; the unknown type after the loop
        // gives no filter at all.
        ASSERT_TRUE(f) << k.type;
        EXPECT_EQ(f->params.contains(QString::fromLatin1(k.key)), k.kept) << k.type << " " << k.key;
    }
    EXPECT_FALSE(KTCollageImageFilterCore::createCIFilterWithTypeParams(QStringLiteral("CINoSuchFilter"), {}));
}

TEST(CollageFilterTable, BadEntriesAreLeftOutAndTheRestOfTheChainRuns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CollageFilter.plist"));
    // Of the four sepia entries, one has an unknown type, one is text and one lacks a type, so
    // only the last can survive. The other two looks are wrong one level higher each: a list that
    // is text, and a look that is text.
    const QVariantMap table{
        {QStringLiteral("KTCollageFrameImageFilterSepia"),
         QVariantMap{{QStringLiteral("filters"),
                      QVariantList{QVariantMap{{QStringLiteral("type"), QStringLiteral("CIUnknown")}},
                                   QStringLiteral("not a dictionary"),
                                   QVariantMap{{QStringLiteral("params"), QVariantMap{}}},
                                   QVariantMap{{QStringLiteral("type"), QStringLiteral("CISepiaTone")},
                                               {QStringLiteral("params"),
                                                QVariantMap{{QStringLiteral("inputIntensity"), 1.0}}}}}}}},
        {QStringLiteral("KTCollageFrameImageFilterWarm"), QStringLiteral("not a look")},
        {QStringLiteral("KTCollageFrameImageFilterCool"),
         QVariantMap{{QStringLiteral("filters"), QStringLiteral("not a list")}}},
    };
    ASSERT_TRUE(vp::PropertyList::writeFile(path, table));
    KTCollageImageFilterCore::setCollageFilterPlistPath(path);
    const auto sepia = KTCollageImageFilterCore::collageImageFilters(KTCollageFrameImageFilterSepia);
    ASSERT_TRUE(sepia);
    ASSERT_EQ(sepia->size(), 1);
    EXPECT_EQ(sepia->at(0).type, QStringLiteral("CISepiaTone"));
    // A look that is no dictionary counts as absent, while a look whose list is unusable exists
    // with an empty chain. Callers must tell the two apart.
    EXPECT_FALSE(KTCollageImageFilterCore::collageImageFilters(KTCollageFrameImageFilterWarm));
    EXPECT_TRUE(KTCollageImageFilterCore::collageImageFilters(KTCollageFrameImageFilterCool)->isEmpty());
    EXPECT_FALSE(KTCollageImageFilterCore::collageImageFilters(42));
    EXPECT_FALSE(KTCollageImageFilterCore::compositingFilter(KTCollageFrameImageFilterSepia));
    // Blue starts far above red, 220 against 40, so red can end up higher only if the surviving
    // sepia filter really ran.
    QImage blue(8, 8, QImage::Format_ARGB32_Premultiplied);
    blue.fill(QColor(40, 60, 220));
    const QColor out = KTCollageImageFilterCore::applyLook(KTCollageFrameImageFilterSepia, blue).pixelColor(4, 4);
    EXPECT_GT(out.red(), out.blue()) << "sepia warms a blue picture";
    KTCollageImageFilterCore::setCollageFilterPlistPath({});
}

TEST(CollageFilterTable, EveryShippedLookChangesAPicture)
{
    // Red and green run from 0 to 240 across the picture, so a filter that leaves some colours
    // alone still has others to change.
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixelColor(x, y, QColor(x * 16, y * 16, 128));
    // Relies on the kinds from Beauty to Paper being consecutive numbers; a new kind outside that
    // range is not covered.
    for (int kind = KTCollageFrameImageFilterBeauty; kind <= KTCollageFrameImageFilterPaper; ++kind) {
        const auto chain = KTCollageImageFilterCore::collageImageFilters(kind);
        ASSERT_TRUE(chain) << kind;
        EXPECT_FALSE(chain->isEmpty()) << kind;
        const QImage out = KTCollageImageFilterCore::applyLook(kind, picture);
        EXPECT_EQ(out.size(), picture.size());
        // Both sides are brought to one format first, because QImage treats pictures of different
        // formats as unequal even when they look the same.
        EXPECT_NE(out.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32))
            << KTCollageFrameImageFilterStringValue(kind).toStdString();
    }
    // Paper blends with a picture of its own, unlike sepia above, so both the blend filter and its
    // image must be found.
    EXPECT_TRUE(KTCollageImageFilterCore::compositingFilter(KTCollageFrameImageFilterPaper));
    EXPECT_FALSE(KTCollageImageFilterCore::compositingFilterImage(KTCollageFrameImageFilterPaper).isNull());
}

} // namespace
