// The one image helper: JPEG output that never overwrites.
#include "Classes/Util/KTImageUtil.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes a small image as JPEG and reads it back, then checks that a second write to the same path
// is refused with the file's bytes unchanged, and that a null image fails.
TEST(KTImageUtil, JpegIsWrittenOnceAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.jpg"));
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255, 255));
    vp::Error error;
    ASSERT_TRUE(KTImageUtil::writeAsJpegToError(image, path, &error));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(20, 10));
    EXPECT_FALSE(back.hasAlphaChannel());
    // JPEG is lossy, so the colour is compared with a tolerance.
    EXPECT_LT(qAbs(back.pixelColor(10, 5).blue() - 255), 8);

    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    const QByteArray before = existing.readAll();
    // Closed so the same object can be opened again for a fresh read.
    existing.close();
    QImage other(5, 5, QImage::Format_RGB32);
    other.fill(Qt::red);
    EXPECT_FALSE(KTImageUtil::writeAsJpegToError(other, path, &error));
    EXPECT_EQ(error.domain(), QString::fromLatin1(vp::CocoaErrorDomain));
    EXPECT_EQ(error.code(), 516);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), before);
    // The error pointer may be null; the result alone reports the failure.
    EXPECT_FALSE(KTImageUtil::writeAsJpegToError(QImage(), dir.filePath(QStringLiteral("none.jpg")), nullptr));
}

} // namespace
