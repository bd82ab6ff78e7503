// The filter definitions shipped with the program and the step runner: each
// definition changes a test picture where it should, unknown kinds and
// broken files give no picture or are left out (and are logged), and the
// parameter conversions, nesting, swapping and cropping.
#include "KTImageFilter/KTFilteringImage.h"
#include "KTImageFilter/KTImageFilterCore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QVector4D>

#include <gtest/gtest.h>

namespace {

// Four colour bands over a grey ramp: every filter has something to change.
QImage testPicture(int w = 80, int h = 60)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division gives four equal bands: at width 80, columns 0 to 19 are red, 20 to
            // 39 green, 40 to 59 blue and 60 to 79 grey.
            const int band = x * 4 / w;
            // Multiplying before dividing keeps the ramp smooth. At height 60 it runs from 40 in
            // row 0 through 120 in row 30 to 197 in row 59, which leaves room to brighten and to
            // darken.
            const int v = 40 + 160 * y / h;
            const QColor c = band == 0 ? QColor(v, 30, 30) : band == 1 ? QColor(30, v, 30)
                           : band == 2 ? QColor(30, 30, v) : QColor(v, v, v);
            image.setPixelColor(x, y, c);
        }
    return image;
}

// The largest difference in any channel, alpha included, so 0 means identical pixels. The loops
// follow the size of the first picture, so the second must be at least as large; callers compare
// pictures of the same size.
int maxDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

// Creates the folders on the way, as "sub/05 Nested.json" needs. A failed assertion leaves this
// helper but not the calling test. The file is closed on return, so it can be read at once.
void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// JSON that does not parse turns into an empty list, which is the same as no steps. A typing slip
// in a literal therefore shows up as an unchanged picture and not as a parse error.
QVariantList steps(const QByteArray &json) { return QJsonDocument::fromJson(json).toVariant().toList(); }

} // namespace

TEST(ImageFilterDefinitions, ShippedDefinitionsLoadSortedWithNoneFirst)
{
    const QList<KTImageFilterDefinition> &list = KTImageFilterCore::loadFilters();
    // Eight is "none" plus the seven ids looked up below; further definitions may be added without
    // touching the test.
    ASSERT_GE(list.size(), 8);
    EXPECT_EQ(list.first().id, QStringLiteral("none"));
    EXPECT_EQ(list.first().name, QStringLiteral("なし"));
    QStringList ids;
    for (int i = 0; i < list.size(); ++i) {
        ids << list[i].id;
        EXPECT_FALSE(list[i].name.isEmpty()) << list[i].sortname.toStdString();
        // Strictly less, so two definitions with the same sort name fail here as well as a wrong
        // order.
        if (i > 0) {
            EXPECT_LT(list[i - 1].sortname, list[i].sortname);
        }
    }
    for (const char *id : {"autocorrection", "sepia", "mono", "soft", "vivid", "warm", "cool"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
    // The same address on a second call: the list is kept, not built anew, so the reference taken
    // above still refers to the current one.
    EXPECT_EQ(&KTImageFilterCore::loadFilters(), &list);
    EXPECT_EQ(KTImageFilterCore::findFilterItemByID(QStringLiteral("sepia"))->name, QStringLiteral("セピア"));
    // Looking up an unknown id gives a null pointer, whereas applying one gives the picture back
    // unchanged.
    EXPECT_EQ(KTImageFilterCore::findFilterItemByID(QStringLiteral("nosuch")), nullptr);
}

// Every shipped definition runs, keeps the size and changes the picture
// (except "none", which must leave it as it is).
TEST(ImageFilterDefinitions, EachDefinitionChangesTheTestPicture)
{
    const QImage input = testPicture();
    for (const KTImageFilterDefinition &d : KTImageFilterCore::loadFilters()) {
        SCOPED_TRACE(d.id.toStdString());
        const std::optional<QImage> out = KTImageFilterCore::applyFilter(d.id, input);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), input.size());
        // "none" has to be exact, while the others must move some channel by more than 8 levels,
        // so that rounding alone cannot pass for an effect.
        if (d.id == QLatin1String("none"))
            EXPECT_EQ(maxDifference(*out, input), 0);
        else
            EXPECT_GT(maxDifference(*out, input), 8);
    }
}

TEST(ImageFilterDefinitions, ColourCharacterOfNamedFilters)
{
    const QImage input = testPicture();
    // The result is dereferenced without a check, so the ids passed in must belong to definitions
    // that run.
    auto at = [&](const char *id, int x, int y) {
        return KTImageFilterCore::applyFilter(QString::fromLatin1(id), input)->pixelColor(x, y);
    };
    // Mono: the green band becomes grey.
    const QColor mono = at("mono", 30, 50);
    // The input at column 30, row 50 is (30, 173, 30), far from grey, so equal channels can only
    // come from the filter.
    EXPECT_EQ(mono.red(), mono.green());
    EXPECT_EQ(mono.green(), mono.blue());
    // Sepia: the grey band turns red over blue.
    const QColor sepia = at("sepia", 70, 30);
    // Column 70, row 30 is the grey (120, 120, 120), so any gap between red and blue is the
    // filter's doing; the same point serves warm and cool.
    EXPECT_GT(sepia.red(), sepia.blue() + 20);
    // Warm raises red against blue, cool the other way round.
    const QColor warm = at("warm", 70, 30), cool = at("cool", 70, 30);
    EXPECT_GT(warm.red(), warm.blue());
    EXPECT_GT(cool.blue(), cool.red());
}

TEST(ImageFilterDefinitions, UnknownKindGivesNoPictureAndStopsTheList)
{
    const QImage input = testPicture();
    EXPECT_FALSE(KTImageFilterCore::applyFilters(steps(R"([{"type": "CINoSuchFilter"}])"), input, "x"));
    // The steps around the unknown one are valid. The result is still empty: neither the sepia
    // picture made so far nor a mono one made by skipping the gap is returned.
    EXPECT_FALSE(KTImageFilterCore::applyFilters(
        steps(R"([{"type": "CISepiaTone"}, {"type": "CINoSuchFilter"}, {"type": "CIPhotoEffectMono"}])"), input,
        "x"));
    // Not a step object, or a nested list that fails, is no picture either.
    EXPECT_FALSE(KTImageFilterCore::applyFilters(steps(R"([42])"), input, "x"));
    // The outer step is a known kind and fails only through its nested list, whose result was to
    // become the parameter named by "setParamName".
    EXPECT_FALSE(KTImageFilterCore::applyFilters(
        steps(R"([{"type": "CISourceOverCompositing", "params": {"_KTFilteringImage":
              {"filters": [{"type": "Bogus"}], "setParamName": "inputBackgroundImage"}}}])"),
        input, "x"));
    // An id with no definition runs no step: the picture unchanged.
    const std::optional<QImage> same = KTImageFilterCore::applyFilter(QStringLiteral("nosuch"), input);
    ASSERT_TRUE(same);
    EXPECT_EQ(maxDifference(*same, input), 0);
}

TEST(ImageFilterDefinitions, FolderLoadingSkipsHiddenOtherAndBrokenFiles)
{
    QTemporaryDir dir;
    write(dir.filePath("10 Good.json"), R"({"id": "good", "filters": []})");
    write(dir.filePath("sub/05 Nested.json"), R"({"id": "nested", "filters": []})");
    // The hidden file and the text file both hold valid definitions, so it is the leading dot and
    // the suffix that keep them out, not their content.
    write(dir.filePath(".20 Hidden.json"), R"({"id": "hidden", "filters": []})");
    write(dir.filePath("30 Text.txt"), R"({"id": "text", "filters": []})");
    write(dir.filePath("40 Broken.json"), R"({"id": "broken", "filters": [)");
    write(dir.filePath("50 NoId.json"), R"({"filters": []})");
    // Lacking a blank in the file name costs the definition its display name but not its place in
    // the list.
    write(dir.filePath("60NoBlank.json"), R"({"id": "noblank", "filters": {"type": "CISepiaTone"}})");
    const QList<KTImageFilterDefinition> list = KTImageFilterCore::loadFiltersFromFolder(dir.path());
    QStringList ids, names;
    for (const KTImageFilterDefinition &d : list)
        ids << d.id, names << d.name;
    // Sorting goes by path within the folder, not by number alone: "10 Good" and "60NoBlank" start
    // with digits and come before "sub/05 Nested", despite its 05.
    EXPECT_EQ(ids, (QStringList{"good", "noblank", "nested"}));
    EXPECT_EQ(names, (QStringList{"Good", "", "Nested"}));
    // The sort name keeps the subfolder and drops the suffix, while the display name comes from
    // the file name alone.
    EXPECT_EQ(list[2].sortname, QStringLiteral("sub/05 Nested"));
    // A "filters" that is no list runs as no step.
    EXPECT_TRUE(list[1].filters.isEmpty());
    EXPECT_TRUE(KTImageFilterCore::loadFiltersFromFolder(dir.filePath("missing")).isEmpty());
}

TEST(ImageFilterDefinitions, FileNameGivesDisplayName)
{
    EXPECT_EQ(KTImageFilterCore::extractFilterNameFromFileName("02 セピア"), QStringLiteral("セピア"));
    // The cut is at the first blank, so later blanks stay in the name.
    EXPECT_EQ(KTImageFilterCore::extractFilterNameFromFileName("02 a b"), QStringLiteral("a b"));
    const QString none = KTImageFilterCore::extractFilterNameFromFileName("noblank");
    EXPECT_TRUE(none.isEmpty());
    // Without a blank the name is empty but not null, and the two are told apart here because
    // isEmpty() is true for both.
    EXPECT_FALSE(none.isNull());
}

TEST(ImageFilterSteps, BlurKeepsTheSizeAndSoftensEdges)
{
    // At width 400 a band is 100 pixels wide, so the red band ends at column 99 and the green one
    // begins at column 100.
    const QImage input = testPicture(400, 300);
    const std::optional<QImage> out = KTImageFilterCore::applyFilters(
        steps(R"([{"type": "CIGaussianBlur", "params": {"inputRadius": 10}}])"), input, "b");
    ASSERT_TRUE(out);
    // A blur spreads colour beyond the borders, so the result has to be cut back to the input's
    // size.
    EXPECT_EQ(out->size(), QSize(400, 300));
    // Across the red/green band edge the colours now mix.
    const QColor edge = out->pixelColor(100, 150);
    // Unblurred, this pixel is (30, 120, 30). Red above 40 shows colour drawn in from the red
    // side, and green above 40 shows that the pixel was not simply replaced by a red one, whose
    // green is 30.
    EXPECT_GT(edge.green(), 40);
    EXPECT_GT(edge.red(), 40);
}

TEST(ImageFilterSteps, ParameterConversionByDeclaredClass)
{
    const QImage src = testPicture();
    // The value is wrapped in brackets and taken out again because a JSON document holds an array
    // or an object at the top, not a bare number or string.
    auto convert = [&](const char *type, const char *key, const QByteArray &json) {
        return KTImageFilterCore::adjustValueTypeWithFilter(QString::fromLatin1(type),
                                                            QJsonDocument::fromJson("[" + json + "]").toVariant().toList().first(),
                                                            QString::fromLatin1(key), src);
    };
    // Missing components are filled with 0, so [1, 2] becomes (1, 2, 0, 0); two to four numbers
    // make a vector.
    EXPECT_EQ(convert("CIColorMatrix", "inputRVector", "[1, 2]").value<QVector4D>(), QVector4D(1, 2, 0, 0));
    EXPECT_EQ(convert("CIColorMatrix", "inputRVector", "[1, 2, 3]").value<QVector4D>(), QVector4D(1, 2, 3, 0));
    EXPECT_EQ(convert("CIColorMatrix", "inputRVector", "[1, 2, 3, 4]").value<QVector4D>(), QVector4D(1, 2, 3, 4));
    // Five numbers fit no vector, and the list comes back unconverted instead of being cut short.
    EXPECT_EQ(convert("CIColorMatrix", "inputRVector", "[1, 2, 3, 4, 5]").typeId(), QMetaType::QVariantList);
    const QColor c = convert("CIColorMonochrome", "inputColor", "[255, 128, 0]").value<QColor>();
    EXPECT_FLOAT_EQ(c.redF(), 1.0f);
    // Colour parameters are written from 0 to 255, so 128 becomes about 0.502. The tolerance
    // covers QColor's 16-bit channels.
    EXPECT_NEAR(c.greenF(), 128 / 255.0, 1e-4);
    EXPECT_FLOAT_EQ(c.blueF(), 0.0f);
    // Two numbers are too few for a colour, so the list is left as it is.
    EXPECT_EQ(convert("CIColorMonochrome", "inputColor", "[1, 2]").typeId(), QMetaType::QVariantList);
    EXPECT_EQ(convert("CISepiaTone", "inputIntensity", "0.5").toDouble(), 0.5);
    // A texture name that leaves the folder is refused.
    EXPECT_FALSE(convert("CISourceOverCompositing", "inputBackgroundImage", R"("../../etc/passwd")").isValid());
}

TEST(ImageFilterSteps, SwapPutsTextureOverTheChainAndNestedListsChain)
{
    QTemporaryDir dir;
    QImage texture(10, 10, QImage::Format_ARGB32);
    texture.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the texture is finished before
    // it is saved below.
    QPainter(&texture).fillRect(0, 0, 5, 10, QColor(255, 0, 0));
    ASSERT_TRUE(texture.save(dir.filePath("half.png")));
    const QImage input = testPicture();
    // Texture as the foreground: its left half red, the right half the chain.
    const std::optional<QImage> out = KTImageFilterCore::applyFilters(
        steps(R"([{"type": "CISourceOverCompositing",
                   "params": {"inputBackgroundImage": "half.png", "_KTSwapImage": "inputBackgroundImage"}}])"),
        input, "t", dir.path());
    ASSERT_TRUE(out);
    // Column 10 lies outside a 10 pixel wide texture, so red here also shows that the texture is
    // stretched to the picture: its left half covers columns 0 to 39. At column 70 it is
    // transparent and the chain shows through exactly.
    EXPECT_EQ(out->pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(out->pixelColor(70, 10), input.pixelColor(70, 10));

    // The second nested list starts from the first one's result. Each step
    // hands on its side picture (swapped in as its input): two halving fades
    // leave a quarter of the opacity, not a half.
    const char *fade = R"({"type": "CIColorMatrix", "params": {"_KTFilteringImage":
        {"filters": [{"type": "CIColorMatrix", "params": {"inputAVector": [0, 0, 0, 0.5]}}],
         "setParamName": "inputBackgroundImage"}, "_KTSwapImage": "inputBackgroundImage"}})";
    // Opaque white makes the alpha readable as the product of the fades: 255, then about 128, then
    // about 64, with one level allowed for rounding.
    QImage white(4, 4, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    const std::optional<QImage> once = KTImageFilterCore::applyFilters(steps(QByteArray("[") + fade + "]"), white, "n");
    const std::optional<QImage> twice =
        KTImageFilterCore::applyFilters(steps(QByteArray("[") + fade + "," + fade + "]"), white, "n");
    ASSERT_TRUE(once && twice);
    EXPECT_NEAR(once->pixelColor(1, 1).alpha(), 128, 1);
    EXPECT_NEAR(twice->pixelColor(1, 1).alpha(), 64, 1);
}

TEST(ImageFilterSteps, FitAndCrop)
{
    // The smaller of the two ratios decides: 320/640 is 0.5 and 240/240 is 1, so the picture is
    // halved to 320 by 120. The next case shows that smaller pictures are enlarged, here by 2.
    EXPECT_EQ(KTImageFilterCore::resizeAspectFitImage(testPicture(640, 240), QSize(320, 240)).size(), QSize(320, 120));
    EXPECT_EQ(KTImageFilterCore::resizeAspectFitImage(testPicture(160, 120), QSize(320, 240)).size(), QSize(320, 240));
    const QImage exact = testPicture(320, 240);
    // A picture that already fits is handed back with its pixel data shared, not resampled.
    EXPECT_EQ(KTImageFilterCore::resizeAspectFitImage(exact, QSize(320, 240)).cacheKey(), exact.cacheKey());
    // The sides are limited separately: the width is cut to 40, and the height stays 50 because
    // the picture has no 60 rows to give.
    EXPECT_EQ(KTImageFilterCore::croppingImage(testPicture(50, 50), QSize(40, 60)).size(), QSize(40, 50));
    EXPECT_EQ(KTImageFilterCore::croppingImage(testPicture(50, 50), QSize(40, 30)).size(), QSize(40, 30));
    const QImage small = testPicture(30, 30);
    // When neither side exceeds the target, the picture itself comes back without padding.
    EXPECT_EQ(KTImageFilterCore::croppingImage(small, QSize(40, 40)).cacheKey(), small.cacheKey());
}

TEST(ImageFilterThumbnails, OnePreviewPerDefinitionAtMostThePickerSize)
{
    // The width decides here: 320/1600 is 0.2 against 240/600, which is 0.4, so the previews
    // measure 320 by 120.
    const QList<KTImageFilterThumbnail> list = KTImageFilterCore::createThumbnailByImage(testPicture(1600, 600));
    ASSERT_EQ(list.size(), KTImageFilterCore::loadFilters().size());
    for (int i = 0; i < list.size(); ++i) {
        // Previews come in the order of the definitions, so an index in one list is valid for the
        // other.
        EXPECT_EQ(list[i].id, KTImageFilterCore::loadFilters()[i].id);
        EXPECT_EQ(list[i].image.size(), QSize(320, 120));
    }
    // A null picture gives an empty list, not a list of entries with null previews.
    EXPECT_TRUE(KTImageFilterCore::createThumbnailByImage(QImage()).isEmpty());
}
