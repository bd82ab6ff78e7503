// Image reading with the memory limit, TIFF/JPEG/PNG output and error cases.
#include "Platform/Graphics/Image.h"

#include "GraphicsTestSupport.h"
#include "../../TestSupport/CraftedPng.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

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

namespace {

// A picture whose every pixel is pure red.
QByteArray redPng(int side)
{
    QImage red(side, side, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    return ImageIO::pngData(red).value();
}

int redPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qAlpha(p) > 0 && qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    return n;
}

QByteArray svgWithImage(const QString &imageElement)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                          " width=\"40\" height=\"40\" viewBox=\"0 0 40 40\">"
                          "<rect x=\"0\" y=\"0\" width=\"40\" height=\"40\" fill=\"#0000ff\"/>%1</svg>")
        .arg(imageElement)
        .toUtf8();
}

// Writes the red picture a hostile drawing names, into dir.
QString writeSecretPng(const QTemporaryDir &dir)
{
    const QString png = dir.filePath(QStringLiteral("secret.png"));
    QFile f(png);
    if (f.open(QIODevice::WriteOnly))
        f.write(redPng(40));
    return png;
}

} // namespace

// An SVG picture draws what the file holds and nothing it names outside
// itself: a local PNG referenced by any spelling of the link never shows,
// while a picture embedded as a data: URI still does.
TEST(Image, SvgPicturesNeverDrawFilesTheyReference)
{
    QTemporaryDir dir;
    const QString png = writeSecretPng(dir);
    ASSERT_TRUE(QFile::exists(png));
    const QString url = QUrl::fromLocalFile(png).toString();
    const QString image = QStringLiteral("<image x=\"0\" y=\"0\" width=\"40\" height=\"40\" %1/>");
    struct Case {
        const char *what;
        QString element;
    } cases[] = {
        {"href file URL", image.arg(QStringLiteral("href=\"%1\"").arg(url))},
        {"xlink:href file URL", image.arg(QStringLiteral("xlink:href=\"%1\"").arg(url))},
        {"absolute path", image.arg(QStringLiteral("xlink:href=\"%1\"").arg(png))},
        {"relative path", image.arg(QStringLiteral("xlink:href=\"secret.png\""))},
        {"http URL", image.arg(QStringLiteral("href=\"http://127.0.0.1:9/secret.png\""))},
        {"inside a group", QStringLiteral("<g><g>%1</g></g>").arg(image.arg(QStringLiteral("href=\"%1\"").arg(url)))},
        {"external use", QStringLiteral("<use xlink:href=\"%1#x\"/>").arg(url)},
    };
    const QString here = QDir::currentPath();
    QDir::setCurrent(dir.path()); // where a relative link would be looked up
    for (const Case &c : cases) {
        const QByteArray svg = svgWithImage(c.element);
        const QString file = dir.filePath(QStringLiteral("picture.svg"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(svg);
        f.close();
        for (auto read : {ImageIO::readData(svg), ImageIO::read(file)}) {
            ASSERT_TRUE(read.ok()) << c.what << ": " << read.error().localizedDescription().toStdString();
            EXPECT_EQ(read.value().size(), QSize(40, 40)) << c.what;
            EXPECT_EQ(redPixels(read.value()), 0) << c.what;
            EXPECT_EQ(read.value().pixel(20, 20), qRgb(0, 0, 255)) << c.what; // the rest is drawn
        }
    }
    QDir::setCurrent(here);

    const QString embedded = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(redPng(40).toBase64());
    auto kept = ImageIO::readData(svgWithImage(image.arg(QStringLiteral("xlink:href=\"%1\"").arg(embedded))));
    ASSERT_TRUE(kept.ok());
    EXPECT_GT(redPixels(kept.value()), 1000);
}

// Document types, external entities and style-sheet instructions are
// dropped; a compressed picture is read the same way; malformed XML and a
// bomb of entities give an error, never a hang.
TEST(Image, SvgDocumentTypesAndCompressedPicturesAreHandled)
{
    QTemporaryDir dir;
    const QString png = writeSecretPng(dir);
    ASSERT_TRUE(QFile::exists(png));
    // Qt's SVG reader loads plain paths (not file: URLs) by itself.
    const QString url = png;
    const QByteArray entity = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                             "<!DOCTYPE svg [<!ENTITY pic SYSTEM \"%1\"><!ENTITY where \"%1\">]>\n"
                                             "<?xml-stylesheet href=\"%1\"?>\n")
                                  .arg(url)
                                  .toUtf8()
        + svgWithImage(QStringLiteral("<image width=\"40\" height=\"40\" xlink:href=\"&where;\"/><text>&pic;</text>"))
              .mid(int(qstrlen("<?xml version=\"1.0\"?>\n")));
    auto read = ImageIO::readData(entity);
    ASSERT_TRUE(read.ok()) << read.error().localizedDescription().toStdString();
    EXPECT_EQ(redPixels(read.value()), 0);

    // gzip of the SVG with the local file linked.
    QTemporaryDir gz;
    const QString plain = gz.filePath(QStringLiteral("p.svg"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(svgWithImage(QStringLiteral("<image width=\"40\" height=\"40\" xlink:href=\"%1\"/>").arg(url)));
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral("gzip"), {QStringLiteral("-n"), plain}), 0);
    QFile zipped(plain + QStringLiteral(".gz"));
    ASSERT_TRUE(zipped.open(QIODevice::ReadOnly));
    auto compressed = ImageIO::readData(zipped.readAll());
    ASSERT_TRUE(compressed.ok()) << compressed.error().localizedDescription().toStdString();
    EXPECT_EQ(redPixels(compressed.value()), 0);
    EXPECT_EQ(compressed.value().pixel(20, 20), qRgb(0, 0, 255));

    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">";
    for (char e = 'b'; e <= 'k'; ++e)
        bomb += QByteArray("<!ENTITY ") + e + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(e - 1) + ";")
            + "\">";
    bomb += "]><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&k;</text></svg>";
    EXPECT_FALSE(ImageIO::readData(bomb).ok());
    EXPECT_FALSE(ImageIO::readData("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>").ok());
}

// A header that names more pixels than the budget is refused before the
// picture is decoded (a decoding of 30000 × 30000 would take seconds and
// gigabytes); the budget is a setting, and camera-sized pictures stay inside
// its default.
TEST(Image, PicturesOverThePixelBudgetAreRefusedFromTheirHeader)
{
    EXPECT_EQ(ImageIO::maximumPixelCount(), ImageIO::DefaultMaximumPixelCount);
    EXPECT_GE(ImageIO::DefaultMaximumPixelCount, qint64(8256) * 5504); // a 45-megapixel camera
    const QByteArray huge = test_support::pngClaimingSize(redPng(16), 30000, 30000);
    auto info = ImageIO::infoOfData(huge);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info.value().pixelSize, QSize(30000, 30000));
    for (QSize box : {QSize(), QSize(256, 256)}) {
        vp::ImageReadOptions options;
        options.maxPixelSize = box;
        options.maxDecodedBytes = qint64(8) * 1024 * 1024 * 1024; // only the budget stands in the way
        auto read = ImageIO::readData(huge, options);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code(), ImageIO::FileReadTooLargeError);
        EXPECT_TRUE(read.error().localizedDescription().contains(QStringLiteral("30000 × 30000")));
    }
    // The same for a JPEG, which could otherwise be decoded at an eighth.
    auto jpeg = ImageIO::jpegData(checkerboard(64, 64));
    ASSERT_TRUE(jpeg.ok());
    ImageIO::setMaximumPixelCount(64 * 64 - 1);
    auto refused = ImageIO::readData(jpeg.value());
    ImageIO::setMaximumPixelCount(0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), ImageIO::FileReadTooLargeError);
    EXPECT_TRUE(ImageIO::readData(jpeg.value()).ok());
    vp::ImageReadOptions tight;
    tight.maxPixels = 64 * 64;
    EXPECT_TRUE(ImageIO::readData(jpeg.value(), tight).ok());
}

// A picture that cannot be written says why in Japanese; the writer's own
// English stays with the error as its cause, and no file is left.
TEST(Image, AWriteThatCannotEncodeSaysWhyInJapanese)
{
    QTemporaryDir dir;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const struct {
        QImage image;
        QString name, description;
    } cases[] = {
        {picture, QStringLiteral("a.qqq"), QStringLiteral("画像を QQQ 形式に変換できませんでした。")},
        {QImage(), QStringLiteral("b.png"), QStringLiteral("書き出す画像がありません。")},
    };
    for (const auto &c : cases) {
        vp::Error error;
        EXPECT_FALSE(ImageIO::write(c.image, dir.filePath(c.name), -1, &error)) << qPrintable(c.name);
        EXPECT_EQ(error.localizedDescription(), c.description);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(c.name)));
    }
}
