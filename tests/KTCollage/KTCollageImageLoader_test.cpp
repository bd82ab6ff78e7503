// Which files count as photos, folder search one level deep, and loading
// photos of every kind the file manager may hand over: reduced to about
// 1,181 pixels while decoding, turned by their EXIF orientation, CMYK and
// 16-bit photos made 8-bit RGB, and broken files, folders and vanished
// files refused without a crash.
#include "KTCollage/Common/KTCollageImageLoader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <jpeglib.h>

namespace {

// Google Test builds a new fixture for each test, so each one starts with an empty temporary
// folder that is deleted with the fixture. File names can therefore repeat between tests.
class CollageImageLoader : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these must outlive this function. Qt allows one application object per process, hence
        // the check for an existing one; the object stays until the process ends.
        static int argc = 1;
        static char name[] = "loader-test";
        static char *argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // With a null format Qt picks the file format from the suffix of the name, so the suffix
    // decides what is written unless a format is passed.
    QString write(const QString &name, const QImage &image, const char *format = nullptr)
    {
        const QString p = path(name);
        EXPECT_TRUE(image.save(p, format));
        return p;
    }
    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    static QImage gradient(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        // Red grows with x and green with y, while blue stays at 90. Integer division keeps values
        // below 255: at a width of 8 the last column has red 7 * 255 / 8 = 223.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
        return image;
    }
    // A CMYK JPEG written with libjpeg (Qt writes RGB only).
    QString writeCmykJpeg(const QString &name, int w, int h)
    {
        const QString p = path(name);
        FILE *out = std::fopen(QFile::encodeName(p).constData(), "wb");
        EXPECT_TRUE(out);
        jpeg_compress_struct c{};
        jpeg_error_mgr err{};
        // The error handler has to be in place before jpeg_create_compress, which already reports
        // its failures through it. The standard handler ends the process on a fatal error.
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        jpeg_stdio_dest(&c, out);
        c.image_width = static_cast<JDIMENSION>(w);
        c.image_height = static_cast<JDIMENSION>(h);
        c.input_components = 4;
        // The input colour space must be set before jpeg_set_defaults, which reads it to choose
        // the colour space stored in the file. Four components per pixel match CMYK.
        c.in_color_space = JCS_CMYK;
        jpeg_set_defaults(&c);
        jpeg_start_compress(&c, TRUE);
        std::vector<JSAMPLE> row(static_cast<size_t>(w) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Adobe-style inverted CMYK of a red: no cyan, full magenta and yellow.
                row[size_t(x) * 4 + 0] = 255;
                row[size_t(x) * 4 + 1] = 0;
                row[size_t(x) * 4 + 2] = 0;
                row[size_t(x) * 4 + 3] = 255;
            }
            // libjpeg takes an array of row pointers; here that array has one entry, and the same
            // buffer is refilled for each row.
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&c, &r, 1);
        }
        // Finishing writes out the buffered data, so the file may be closed only after it. libjpeg
        // does not close the stream itself.
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(out);
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(CollageImageLoader, ExtensionsAreExactAndFoldersAreSearchedOneLevel)
{
    // None of these files exists, so the answer comes from the name alone. An extension passes in
    // all lower or all upper case, as in jpg or JPEG, but the mixed Jpeg is refused. A leading dot
    // does not matter.
    struct Case {
        const char *name;
        bool accepted;
    } cases[] = {{"a.jpg", true}, {"a.JPEG", true}, {"a.Jpeg", false}, {"a.png", true}, {"a.TIF", true},
                 {"a.nef", true}, {"a.txt", false}, {"noextension", false}, {".hidden.jpg", true}};
    for (const Case &c : cases)
        EXPECT_EQ(KTCollageDraggingOperation::isAcceptedURL(QUrl::fromLocalFile(path(QString::fromLatin1(c.name)))),
                  c.accepted)
            << c.name;

    // The album folder has a picture directly inside it, while the deep folder has one only in its
    // subfolder. That pair shows where the search stops.
    QDir(dir.path()).mkpath(QStringLiteral("album/sub"));
    QDir(dir.path()).mkpath(QStringLiteral("deep/sub"));
    write(QStringLiteral("album/one.png"), gradient(8, 8));
    writeBytes(QStringLiteral("album/notes.txt"), "text");
    write(QStringLiteral("deep/sub/two.png"), gradient(8, 8));
    const QUrl album = QUrl::fromLocalFile(path(QStringLiteral("album")));
    const QUrl deep = QUrl::fromLocalFile(path(QStringLiteral("deep")));
    EXPECT_TRUE(KTCollageDraggingOperation::hasImageFileInURLsShouldSearchDirectory({album}, true));
    EXPECT_FALSE(KTCollageDraggingOperation::hasImageFileInURLsShouldSearchDirectory({album}, false));
    EXPECT_FALSE(KTCollageDraggingOperation::hasImageFileInURLsShouldSearchDirectory({deep}, true));
    EXPECT_FALSE(KTCollageDraggingOperation::hasImageFileInURLsShouldSearchDirectory({}, true));
    const QUrl jpeg = QUrl::fromLocalFile(write(QStringLiteral("first.jpg"), gradient(8, 8)));
    const QUrl doc = QUrl::fromLocalFile(writeBytes(QStringLiteral("letter.odt"), "zip"));
    // The folder is replaced by its pictures at its own place in the list, and the order of the
    // input is kept. The text file inside it and the document beside it drop out.
    EXPECT_EQ(KTCollageDraggingOperation::onlyImageURLsShouldSearchDirectory({jpeg, album, doc}, true),
              (QList<QUrl>{jpeg, QUrl::fromLocalFile(path(QStringLiteral("album/one.png")))}));
}

TEST_F(CollageImageLoader, LargePhotosAreReducedWhileDecoding)
{
    // A longest side of 1,180 is below the limit, so the picture keeps its exact size.
    EXPECT_EQ(KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(write(QStringLiteral("small.png"), gradient(1180, 800))).size(),
              QSize(1180, 800));
    // 1,181 pixels are redrawn: the single-precision factor may give 1,180.
    const int edge = KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(
                         write(QStringLiteral("edge.png"), gradient(1181, 800))).width();
    EXPECT_TRUE(edge == 1180 || edge == 1181) << edge;
    // The longest side is brought to about 1,181 and the other follows: 3000 * 1181 / 4000 =
    // 885.75, cut to 885. The width comes out just under 1,181 and is cut to 1,180, whereas 5184
    // by 3456 reaches 1,181 by 787.
    const QSizeF reduced = KTCollageImageLoader::resizeLoadImagePixelSizeWithOriginImagePixelSize({4000, 3000});
    EXPECT_EQ(QSize(int(reduced.width()), int(reduced.height())), QSize(1180, 885));
    const QSizeF other = KTCollageImageLoader::resizeLoadImagePixelSizeWithOriginImagePixelSize({5184, 3456});
    EXPECT_EQ(QSize(int(other.width()), int(other.height())), QSize(1181, 787));

    // A 24-megapixel JPEG loads under an allocation limit far below its
    // full size: it is never decoded at full size.
    const QString big = write(QStringLiteral("big.jpg"), gradient(6000, 4000), "JPEG");
    // The allocation limit is one setting for the whole process, so the old value is saved. It is
    // put back before ASSERT_FALSE, which leaves the test on failure and would otherwise carry the
    // small limit into later tests.
    const int limit = QImageReader::allocationLimit();
    // At 4 bytes a pixel, 6000 * 4000 takes 96 million bytes, while the reduced picture needs
    // under 4 million. A full-size decode would be refused and give a null image.
    QImageReader::setAllocationLimit(24); // megabytes; the full photo needs 96
    const QImage image = KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(big);
    QImageReader::setAllocationLimit(limit);
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(std::max(image.width(), image.height()), 1181);
    EXPECT_GE(std::max(image.width(), image.height()), 1180);
}

TEST_F(CollageImageLoader, OrientationColourModelAndDepthAreNormalised)
{
    QImageWriter writer(path(QStringLiteral("turned.jpg")), "jpeg");
    // The pixels are stored as 40 by 20 and the turn is only noted in the EXIF orientation. A
    // loader that ignored the note would return 40 by 20 instead of 20 by 40.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(gradient(40, 20)));
    EXPECT_EQ(KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(writer.fileName()).size(), QSize(20, 40));

    const QImage cmyk = KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(writeCmykJpeg(QStringLiteral("cmyk.jpg"), 32, 24));
    ASSERT_FALSE(cmyk.isNull());
    EXPECT_EQ(cmyk.format(), QImage::Format_RGB32);
    EXPECT_EQ(cmyk.size(), QSize(32, 24));

    // With 16 bits per channel PNG keeps the full depth, so the loader really meets a deep
    // picture. Either 8-bit format is accepted, with or without alpha, and green may be off by 1
    // from the change of depth.
    QImage deep(30, 20, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    const QImage loaded = KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(write(QStringLiteral("deep.png"), deep));
    ASSERT_FALSE(loaded.isNull());
    EXPECT_TRUE(loaded.format() == QImage::Format_RGB32 || loaded.format() == QImage::Format_ARGB32_Premultiplied);
    EXPECT_NEAR(loaded.pixelColor(5, 5).green(), 200, 1);
}

TEST_F(CollageImageLoader, BrokenFilesFoldersAndVanishedFilesGiveNoPicture)
{
    const QString good = write(QStringLiteral("good.jpg"), gradient(300, 200), "JPEG");
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = goodFile.readAll();
    const QString truncated = writeBytes(QStringLiteral("truncated.jpg"), bytes.left(200));
    const QString empty = writeBytes(QStringLiteral("empty.png"), {});
    // These bytes do not start with the PNG signature, so the suffix alone cannot make the file
    // load.
    const QString garbage = writeBytes(QStringLiteral("garbage.png"), QByteArray(4096, '\x7f'));
    // A folder whose name ends like a photo passes a check of the extension, so the loader itself
    // has to refuse it.
    QDir(dir.path()).mkpath(QStringLiteral("folder.jpg"));
    const QString folder = path(QStringLiteral("folder.jpg"));
    const QString gone = path(QStringLiteral("gone.png"));
    for (const QString &p : {empty, garbage, folder, gone})
        EXPECT_TRUE(KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(p).isNull()) << p.toStdString();
    // A truncated photo never crashes; what the decoder recovers, if anything, is a whole picture.
    const QImage partial = KTCollageImageLoader::loadImageUnderSpecifiedSizeWithImagePath(truncated);
    // At 300 by 200 the photo is below the size limit, so a recovered picture must have exactly
    // the original size.
    EXPECT_TRUE(partial.isNull() || partial.size() == QSize(300, 200));
    // The truncated photo is not in this list because its outcome depends on the decoder. The
    // other four bad entries must be reported and the good one not.
    const QList<QUrl> unreadable = KTCollageImageLoader::extractUnreadableImageURLsFromURLs(
        {QUrl::fromLocalFile(good), QUrl::fromLocalFile(empty), QUrl::fromLocalFile(garbage), QUrl::fromLocalFile(folder),
         QUrl::fromLocalFile(gone)});
    EXPECT_EQ(unreadable.size(), 4);
    EXPECT_FALSE(unreadable.contains(QUrl::fromLocalFile(good)));
}

} // namespace
