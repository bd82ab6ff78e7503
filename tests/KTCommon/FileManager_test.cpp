/*
 * Checks moving, copying, creating, counting and deleting files with real items in a temporary
 * folder. The tests look at the answer and also at what is on disk afterwards, because several
 * calls report success without having changed anything. Each test builds its own small tree and
 * goes through it step by step, so later checks depend on what earlier calls left there.
 */
#include "KTCommon/KTFileManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A failed ASSERT leaves only this helper, and the calling test goes on. The file is closed when f
// goes out of scope, so the bytes can be read back as soon as the call returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened looks the same as an empty one, so the tests compare with contents
// that are not empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class KTFileManagerTest : public ::testing::Test {
protected:
    // GoogleTest creates a new fixture object for every test, so each one starts with an empty
    // folder, which is removed with the object.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(KTFileManagerTest, MoveOntoAnExistingItemAnswersTheFlagAndMovesNothing)
{
    writeFile(path("a.txt"), "source");
    writeFile(path("b.txt"), "target");
    const QUrl from = QUrl::fromLocalFile(path("a.txt"));
    // With the target taken, the last argument simply becomes the answer. True therefore does not
    // prove that a move took place, which is why both contents are compared.
    EXPECT_TRUE(KTFileManager::moveFileToPathIsExclutionSameItemError(from, path("b.txt"), true));
    EXPECT_FALSE(KTFileManager::moveFileToPathIsExclutionSameItemError(from, path("b.txt"), false));
    EXPECT_EQ(readFile(path("b.txt")), QByteArray("target"));
    EXPECT_EQ(readFile(path("a.txt")), QByteArray("source"));

    EXPECT_TRUE(KTFileManager::moveFileToPathIsExclutionSameItemError(from, path("c.txt"), false));
    EXPECT_EQ(readFile(path("c.txt")), QByteArray("source"));
    EXPECT_FALSE(KTFileManager::isFileExist(path("a.txt")));
    // a.txt has just been moved away: a missing source fails even with the flag set, and so does a
    // URL that is not a local file.
    EXPECT_FALSE(KTFileManager::moveFileToPathIsExclutionSameItemError(from, path("d.txt"), true));
    EXPECT_FALSE(KTFileManager::moveFileToPathIsExclutionSameItemError(QUrl(QStringLiteral("http://h/x")), path("e"), true));
}

TEST_F(KTFileManagerTest, CopyKeepsFoldersWholeAndFollowsTheSameRule)
{
    ASSERT_TRUE(KTFileManager::createDirectory(path("src/sub")));
    // A name starting with a dot, one level down, shows whether the copy goes through subfolders
    // and includes hidden entries.
    writeFile(path("src/sub/.hidden"), "h");
    writeFile(path("src/top.txt"), "t");
    EXPECT_TRUE(KTFileManager::copyFileToPathIsExclutionSameItemError(path("src"), path("copy"), false));
    EXPECT_EQ(readFile(path("copy/sub/.hidden")), QByteArray("h"));
    EXPECT_EQ(readFile(path("copy/top.txt")), QByteArray("t"));
    // The target exists from the folder copy above, so here too the flag is the answer.
    EXPECT_TRUE(KTFileManager::copyFileToPathIsExclutionSameItemError(path("src/top.txt"), path("copy/top.txt"), true));
    EXPECT_FALSE(KTFileManager::copyFileToPathIsExclutionSameItemError(path("src/top.txt"), path("copy/top.txt"), false));
    // Into itself: refused instead of copying without end.
    EXPECT_FALSE(KTFileManager::copyFileToPathIsExclutionSameItemError(path("src"), path("src/sub/again"), false));
    EXPECT_FALSE(KTFileManager::isFileExist(path("src/sub/again")));
}

TEST_F(KTFileManagerTest, CreateDeleteAndCount)
{
    writeFile(path("plain"), "x");
    // True means only that something exists at the path: the plain file stays a file, as the next
    // check shows.
    EXPECT_TRUE(KTFileManager::createDirectory(path("plain")));
    EXPECT_FALSE(QFileInfo(path("plain")).isDir());
    EXPECT_TRUE(KTFileManager::createDirectory(path("a/b/c")));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());

    writeFile(path("a/.dot"), "");
    writeFile(path("a/f"), "");
    // The three are b, .dot and f. Hidden entries count, but c does not, because only the direct
    // contents are counted.
    EXPECT_EQ(KTFileManager::countDirectoryContentsAt(path("a")), 3);
    EXPECT_EQ(KTFileManager::countDirectoryContentsAt(path("missing")), 0);
    EXPECT_EQ(KTFileManager::countDirectoryContentsAt(path("plain")), 0);

    EXPECT_TRUE(KTFileManager::deleteFile(path("a")));
    EXPECT_FALSE(KTFileManager::isFileExist(path("a")));
    // Deleting what is already gone is reported as a failure.
    EXPECT_FALSE(KTFileManager::deleteFile(path("a")));

    // A link goes, what it points to stays.
    ASSERT_TRUE(KTFileManager::createDirectory(path("keep")));
    writeFile(path("keep/k"), "k");
    ASSERT_TRUE(QFile::link(path("keep"), path("link")));
    EXPECT_TRUE(KTFileManager::deleteFile(path("link")));
    EXPECT_EQ(readFile(path("keep/k")), QByteArray("k"));
}

} // namespace
