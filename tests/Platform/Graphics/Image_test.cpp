// Image reading with the memory limit, TIFF/JPEG/PNG output and error cases.
#include "Platform/Graphics/Image.h"

#include "GraphicsTestSupport.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

using vp::ImageIO;

namespace {

QImage checkerboard(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgba(200, 30, 30, 255) : qRgba(255, 255, 255, 128));
    return img;
}

} // namespace

TEST(Image, TiffRoundTripKeepsPixels)
{
    ASSERT_TRUE(ImageIO::tiffSupported()) << "Qt's TIFF image plugin is missing";
    const QImage img = checkerboard(32, 24);
    auto data = ImageIO::tiffData(img);
    ASSERT_TRUE(data.ok()) << data.error().localizedDescription().toStdString();
    EXPECT_TRUE(data.value().startsWith("II*") || data.value().startsWith("MM"));
    auto back = ImageIO::readData(data.value());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().size(), img.size());
    EXPECT_EQ(back.value().pixel(9, 1), img.pixel(9, 1));
    EXPECT_EQ(qAlpha(back.value().pixel(0, 0)), 128);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.tiff"));
    ASSERT_TRUE(ImageIO::writeTiff(img, path));
    auto info = ImageIO::info(path);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info.value().format, QByteArray("tiff"));
    EXPECT_EQ(info.value().pixelSize, QSize(32, 24));
}

// Over the memory limit a JPEG is decoded at a reduced scale (it never
// needs its whole size in memory); a PNG, which is decoded whole whatever
// size is asked for, is refused with its own error instead.
TEST(Image, ImagesOverTheLimitAreReadScaledDownOrRefused)
{
    const QImage big = checkerboard(1200, 800);
    vp::ImageReadOptions options;
    options.maxDecodedBytes = 1024 * 1024; // 1 MB: 262,144 pixels
    auto jpeg = ImageIO::jpegData(big);
    ASSERT_TRUE(jpeg.ok());
    auto read = ImageIO::readData(jpeg.value(), options);
    ASSERT_TRUE(read.ok()) << read.error().localizedDescription().toStdString();
    const QSize s = read.value().size();
    EXPECT_LE(qint64(s.width()) * s.height() * 4, options.maxDecodedBytes);
    EXPECT_GT(s.width(), 300);
    EXPECT_NEAR(double(s.width()) / s.height(), 1.5, 0.01); // the aspect ratio is kept

    auto png = ImageIO::pngData(big);
    ASSERT_TRUE(png.ok());
    auto refused = ImageIO::readData(png.value(), options);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), ImageIO::FileReadTooLargeError);
    EXPECT_TRUE(refused.error().localizedDescription().contains(QStringLiteral("1200 × 800")));
    // Within the limit the image is read whole.
    auto whole = ImageIO::readData(png.value());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole.value().size(), QSize(1200, 800));
}

// Pictures are decoded at the size they are needed at, and reading leaves
// Qt's process-wide allocation limit as it was.
TEST(Image, PicturesAreDecodedAtTheSizeAskedFor)
{
    const int qtLimit = QImageReader::allocationLimit();
    const QImage photo = checkerboard(1600, 1200);
    struct Case {
        const char *format;
        QSize box;
        QSize expected;
    } cases[] = {
        {"jpeg", QSize(400, 400), QSize(400, 300)},   // 1/4 straight from the file
        {"jpeg", QSize(500, 500), QSize(500, 375)},   // 1/2, then the rest of the way
        {"png", QSize(160, 1000), QSize(160, 120)},
        {"png", QSize(4000, 4000), QSize(1600, 1200)}, // never enlarged
        {"jpeg", QSize(), QSize(1600, 1200)},
    };
    for (const Case &c : cases) {
        auto data = QByteArray(c.format) == "png" ? ImageIO::pngData(photo) : ImageIO::jpegData(photo);
        ASSERT_TRUE(data.ok());
        vp::ImageReadOptions options;
        options.maxPixelSize = c.box;
        // Small enough that the whole JPEG would not fit: only the reduced decoding does.
        if (QByteArray(c.format) == "jpeg" && c.box.isValid())
            options.maxDecodedBytes = 1600 * 1200 * 4 / 2;
        auto read = ImageIO::readData(data.value(), options);
        ASSERT_TRUE(read.ok()) << c.format << " " << read.error().localizedDescription().toStdString();
        EXPECT_EQ(read.value().size(), c.expected) << c.format << " " << c.box.width();
        EXPECT_EQ(QImageReader::allocationLimit(), qtLimit);
    }
}

TEST(Image, BrokenAndMissingInputGiveErrors)
{
    struct Case {
        QByteArray data;
    } cases[] = {{QByteArray()}, {QByteArray("not a picture at all")}, {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                 {QByteArray("II*\0\x08\0\0\0\xff\xff", 10)}};
    for (const Case &c : cases) {
        auto r = ImageIO::readData(c.data);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code(), vp::FileReadCorruptFileError);
    }
    QTemporaryDir dir;
    auto missing = ImageIO::read(dir.filePath(QStringLiteral("none.png")));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), 260);
    EXPECT_FALSE(ImageIO::tiffData(QImage()).ok());
}

TEST(Image, JpegOutputCompositesTransparencyOnWhite)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(qRgba(0, 0, 0, 0));
    auto jpeg = ImageIO::jpegData(img, 95);
    ASSERT_TRUE(jpeg.ok());
    auto back = ImageIO::readData(jpeg.value());
    ASSERT_TRUE(back.ok());
    EXPECT_GT(qGray(back.value().pixel(8, 8)), 245);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.jpg"));
    ASSERT_TRUE(ImageIO::write(checkerboard(20, 20), path, 80));
    auto info = ImageIO::info(path);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info.value().format, QByteArray("jpeg"));
}

TEST(Image, PointSizeFollowsTheResolution)
{
    QImage img(300, 150, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(300 / 0.0254));
    img.setDotsPerMeterY(qRound(300 / 0.0254));
    const QSizeF pt = ImageIO::pointSize(img);
    EXPECT_NEAR(pt.width(), 72, 0.01);
    EXPECT_NEAR(pt.height(), 36, 0.01);
}
