// The versions a save keeps of the file it replaces: private copies, newest
// first, bounded in number, and never a damaged copy or one behind a link.
#include "Platform/Document/DocumentVersions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class DocumentVersionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        qputenv("VARNO_DATA_HOME", data.path().toUtf8());
        document = files.filePath(QStringLiteral("年賀状.vrd29"));
    }
    void TearDown() override { qunsetenv("VARNO_DATA_HOME"); }

    // Writes the document's file with these bytes, saved at that time.
    void write(const QByteArray &bytes, const QDateTime &saved) const { writeAt(document, bytes, saved); }
    static void writeAt(const QString &path, const QByteArray &bytes, const QDateTime &saved)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        ASSERT_TRUE(f.flush()); // the time is set after the last write
        ASSERT_TRUE(f.setFileTime(saved, QFileDevice::FileModificationTime));
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static unsigned modeOf(const QString &path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static QDateTime at(int minute) { return QDateTime(QDate(2026, 12, 30), QTime(6, minute, 7), Qt::UTC); }

    QTemporaryDir data, files;
    QString document;
};

} // namespace

TEST_F(DocumentVersionsTest, KeepsTheReplacedFilePrivatelyNewestFirstAndOnlyOnce)
{
    const vp::DocumentVersions versions(document);
    EXPECT_TRUE(versions.versions().isEmpty());
    EXPECT_TRUE(versions.keepCurrentFile().isEmpty()) << "no file yet";

    write("first", at(1));
    const QString first = versions.keepCurrentFile();
    ASSERT_FALSE(first.isEmpty());
    write("second", at(2));
    QString problem;
    const QString second = versions.keepCurrentFile(&problem);
    ASSERT_FALSE(second.isEmpty()) << problem.toStdString();
    // The same bytes again are not kept twice.
    EXPECT_TRUE(versions.keepCurrentFile(&problem).isEmpty());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();

    const QList<vp::DocumentVersion> kept = versions.versions();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].path, second);
    EXPECT_EQ(bytesOf(kept[0].path), "second");
    EXPECT_EQ(kept[0].saved, at(2));
    EXPECT_EQ(bytesOf(kept[1].path), "first");
    EXPECT_EQ(kept[1].saved, at(1));
    EXPECT_TRUE(versions.offers(first));
    EXPECT_FALSE(versions.offers(document));
    // The copies keep the document's extension, so they read as its kind.
    EXPECT_EQ(QFileInfo(first).suffix(), QStringLiteral("vrd29"));

    // The user's alone: the copies, the document's folder and the folder of all.
    EXPECT_EQ(modeOf(first), 0600u);
    EXPECT_EQ(modeOf(versions.folder()), 0700u);
    EXPECT_EQ(modeOf(vp::DocumentVersions::rootFolder()), 0700u);
    EXPECT_TRUE(versions.folder().startsWith(data.path()));

    // Another document has versions of its own.
    const QString other = files.filePath(QStringLiteral("暑中見舞い.vrd29"));
    writeAt(other, "other", at(3));
    const vp::DocumentVersions others(other);
    ASSERT_FALSE(others.keepCurrentFile().isEmpty());
    EXPECT_EQ(others.versions().size(), 1);
    EXPECT_EQ(versions.versions().size(), 2);
    EXPECT_FALSE(versions.offers(others.versions().first().path));

    // A state that never was the file, dated when it was kept.
    const QString unsaved = files.filePath(QStringLiteral("unsaved.vrd29"));
    writeAt(unsaved, "unsaved", at(50));
    ASSERT_FALSE(versions.keep(unsaved, at(4)).isEmpty());
    EXPECT_EQ(versions.versions().first().saved, at(4));
    EXPECT_EQ(bytesOf(versions.versions().first().path), "unsaved");

    // A version goes when a save that kept it failed; nothing outside goes.
    versions.remove(second);
    EXPECT_FALSE(QFileInfo::exists(second));
    versions.remove(document);
    EXPECT_TRUE(QFileInfo::exists(document));
}

TEST_F(DocumentVersionsTest, OnlyTheNewestVersionsStay)
{
    const vp::DocumentVersions versions(document);
    const int made = vp::DocumentVersions::MaximumCount + 5;
    for (int i = 0; i < made; ++i) {
        write(QByteArray("state ") + QByteArray::number(i), at(i));
        ASSERT_FALSE(versions.keepCurrentFile().isEmpty()) << i;
    }
    const QList<vp::DocumentVersion> kept = versions.versions();
    ASSERT_EQ(kept.size(), vp::DocumentVersions::MaximumCount);
    EXPECT_EQ(bytesOf(kept.first().path), QByteArray("state ") + QByteArray::number(made - 1));
    EXPECT_EQ(bytesOf(kept.last().path), QByteArray("state ") + QByteArray::number(made - vp::DocumentVersions::MaximumCount));
    EXPECT_EQ(QDir(versions.folder()).entryList(QDir::Files | QDir::Hidden).size(), vp::DocumentVersions::MaximumCount);
}

TEST_F(DocumentVersionsTest, DamagedOrLinkedVersionsAreNeverOffered)
{
    const vp::DocumentVersions versions(document);
    write("first", at(1));
    const QString first = versions.keepCurrentFile();
    write("second", at(2));
    const QString second = versions.keepCurrentFile();
    write("third", at(3));
    const QString third = versions.keepCurrentFile();
    ASSERT_EQ(versions.versions().size(), 3);

    // A copy whose bytes changed since it was kept.
    {
        QFile f(second);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("S");
    }
    // A copy replaced by a link to a file elsewhere of the same bytes.
    const QString outside = files.filePath(QStringLiteral("outside"));
    writeAt(outside, "third", at(9));
    ASSERT_TRUE(QFile::remove(third));
    ASSERT_TRUE(QFile::link(outside, third));

    const QList<vp::DocumentVersion> offered = versions.versions();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().path, first);
    EXPECT_FALSE(versions.offers(second));
    EXPECT_FALSE(versions.offers(third));
}

TEST_F(DocumentVersionsTest, LinksAreNotFollowedToKeepOrToStore)
{
    // A document that is a link: the file behind it is not copied.
    const QString target = files.filePath(QStringLiteral("target.vrd29"));
    writeAt(target, "secret", at(1));
    const QString linked = files.filePath(QStringLiteral("linked.vrd29"));
    ASSERT_TRUE(QFile::link(target, linked));
    QString problem;
    EXPECT_TRUE(vp::DocumentVersions(document).keep(linked, at(1), &problem).isEmpty());
    EXPECT_FALSE(problem.isEmpty());

    // The document's versions folder replaced by a link: nothing is written
    // through it, and nothing behind it is offered.
    write("first", at(1));
    const vp::DocumentVersions versions(document);
    ASSERT_TRUE(QDir(versions.folder()).removeRecursively()); // made by the refused keep above
    ASSERT_TRUE(QDir().mkpath(vp::DocumentVersions::rootFolder()));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), versions.folder()));
    problem.clear();
    EXPECT_TRUE(versions.keepCurrentFile(&problem).isEmpty());
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(versions.versions().isEmpty());
}

// The tests run in Asia/Tokyo.
TEST(DocumentVersions, TitlesAreTheLocalDate)
{
    EXPECT_EQ(vp::DocumentVersions::title(QDateTime(QDate(2026, 12, 30), QTime(6, 2, 7), Qt::UTC)),
              QStringLiteral("2026/12/30 15:02:07"));
}
