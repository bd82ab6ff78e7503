// Outside files are read only when they are regular files of a bounded
// size, and promised names keep only a safe base name.
#include "Classes/DesignEditor/Canvas/KTDEFileCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(CanvasFileCheck, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("a.png");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_TRUE(KTDEFileCheck::isReadablePictureFile(file));
    EXPECT_FALSE(KTDEFileCheck::isReadablePictureFile(dir.path()));
    EXPECT_FALSE(KTDEFileCheck::isReadablePictureFile(dir.filePath("missing.png")));
    EXPECT_FALSE(KTDEFileCheck::isReadablePictureFile(QString()));
    // A FIFO would block the reader forever.
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(KTDEFileCheck::isReadablePictureFile(fifo));
    EXPECT_FALSE(KTDEFileCheck::isReadablePictureFile("/dev/zero"));
    // A link counts as what it points to.
    const QString link = dir.filePath("link.png");
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(KTDEFileCheck::isReadablePictureFile(link));
}

TEST(CanvasFileCheck, OversizedFilesAreRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("big.png");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(KTDEFileCheck::kMaxPictureFileBytes + 1)); // sparse
    f.close();
    EXPECT_FALSE(KTDEFileCheck::isReadablePictureFile(file));
}

TEST(CanvasFileCheck, PromisedNamesKeepASafeBaseName)
{
    const std::pair<const char *, const char *> cases[] = {
        {"photo.jpg", "photo.jpg"}, {"../../etc/passwd", "passwd"}, {"/abs/dir/pic.png", "pic.png"},
        {"..", ""},                 {".", ""},                      {"dir/", ""},
        {"a\\b.png", ""},           {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(KTDEFileCheck::safeBaseName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace
