// Whole-file reads stop at the size cap; atomic writes replace a file whole
// and leave it untouched when they fail.
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vp;

namespace {

struct CapGuard {
    qint64 saved = FileIO::maximumReadSize();
    ~CapGuard() { FileIO::setMaximumReadSize(saved); }
};

TEST(FileIO, ReadsUpToTheCapAndRefusesMore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    ASSERT_TRUE(FileIO::writeAtomically(path, QByteArray(100, 'a')));
    EXPECT_EQ(FileIO::readWhole(path, 100).bytes.size(), 100);
    const FileIO::ReadResult big = FileIO::readWhole(path, 99);
    EXPECT_EQ(big.status, FileIO::ReadStatus::TooLarge);
    EXPECT_TRUE(big.bytes.isEmpty());
    EXPECT_TRUE(FileIO::readProblem(big).contains("too large"));
    EXPECT_EQ(FileIO::readWhole(dir.filePath("missing")).status, FileIO::ReadStatus::CannotOpen);
}

// A small file under the default cap of hundreds of megabytes keeps a buffer
// of its own size; a file that reports no size (/proc) is still read whole.
TEST(FileIO, ReadsAFileIntoABufferOfItsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("small");
    ASSERT_TRUE(FileIO::writeAtomically(path, QByteArray(1000, 'b')));
    const FileIO::ReadResult small = FileIO::readWhole(path);
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.bytes, QByteArray(1000, 'b'));
    EXPECT_LT(small.bytes.capacity(), 64 * 1024);

    const FileIO::ReadResult proc = FileIO::readWhole(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(proc.ok());
    EXPECT_TRUE(proc.bytes.startsWith("Name:"));
    EXPECT_EQ(FileIO::readWhole(QStringLiteral("/proc/self/status"), 10).status, FileIO::ReadStatus::TooLarge);
}

TEST(FileIO, FileReadersHonourTheProcessWideCap)
{
    CapGuard guard;
    QTemporaryDir dir;
    const QString plist = dir.filePath("a.plist");
    ASSERT_TRUE(PropertyList::writeFile(plist, QVariantMap{{"k", QString(4000, QLatin1Char('x'))}},
                                        PropertyList::Format::XML));
    ASSERT_TRUE(PropertyList::readFile(plist).ok());
    FileIO::setMaximumReadSize(1000);
    auto r = PropertyList::readFile(plist);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().localizedDescription().contains("too large")) << r.error().localizedDescription().toStdString();
    auto archive = KeyedUnarchiver::unarchivedObjectFromFile(plist, KeyedUnarchiver::Options());
    EXPECT_FALSE(archive.ok());
}

TEST(FileIO, AtomicWriteReplacesWholeAndFailsWithoutTouchingTheOld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc");
    ASSERT_TRUE(FileIO::writeAtomically(path, "old"));
    ASSERT_TRUE(FileIO::writeAtomically(path, "new content"));
    EXPECT_EQ(FileIO::readWhole(path).bytes, QByteArray("new content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left

    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString problem;
    const bool wrote = FileIO::writeAtomically(path, "lost", &problem);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QFileInfo(dir.path()).isWritable() && wrote)
        GTEST_SKIP() << "running as root: folder permissions are not enforced";
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_EQ(FileIO::readWhole(path).bytes, QByteArray("new content"));
}

// A new file only: an existing file is never replaced, and nothing is left
// under a temporary name either way.
TEST(FileIO, AWriteThatKeepsExistingFilesNeverReplacesOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.jpg");
    ASSERT_TRUE(FileIO::writeAtomically(path, "first", nullptr, FileIO::RenameExisting::Keep));
    QString problem;
    EXPECT_FALSE(FileIO::writeAtomically(path, "second", &problem, FileIO::RenameExisting::Keep));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_EQ(FileIO::readWhole(path).bytes, QByteArray("first"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.jpg"});
}

// What an interrupted replace leaves beside a file is found, newest first;
// other files beside it (its journal, other files' leftovers, look-alikes) are not.
TEST(FileIO, LeftoversBesideAFileAreTheMovedAsideAndTheUnrenamedOnes)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Book [1].vrb29");
    const QString temporary = FileIO::temporaryPathBeside(target);
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temporary)); // a name, no file
    EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
    ASSERT_TRUE(FileIO::writeAtomically(dir.filePath(".Book [1].vrb29.replaced"), "old"));
    ASSERT_TRUE(FileIO::writeAtomically(temporary, "new"));
    QFile aside(dir.filePath(".Book [1].vrb29.replaced"));
    ASSERT_TRUE(aside.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aside.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    aside.close();
    for (const char *other : {".Book [1].vrb29.replaced-journal", ".Book [1].vrb29.backup", ".Other.vrb29.replaced",
                              "Book [1].vrb29.replaced", ".Book 1.vrb29.replaced"})
        ASSERT_TRUE(FileIO::writeAtomically(dir.filePath(QString::fromLatin1(other)), "x"));
    EXPECT_EQ(FileIO::leftoversBeside(target),
              (QStringList{QFileInfo(temporary).absoluteFilePath(), dir.filePath(".Book [1].vrb29.replaced")}));
    EXPECT_TRUE(FileIO::leftoversBeside(dir.filePath("Nothing.vrb29")).isEmpty());
}

TEST(FileIO, RenameOverReplacesInOneStepOrLeavesBothFiles)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(".doc.saving-abcdef"), to = dir.filePath("doc");
    ASSERT_TRUE(FileIO::writeAtomically(to, "old"));
    ASSERT_TRUE(FileIO::writeAtomically(from, "new"));
    ASSERT_TRUE(FileIO::renameOver(from, to));
    EXPECT_EQ(FileIO::readWhole(to).bytes, QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(from));
    // Into a folder that is not there: both stay as they were.
    ASSERT_TRUE(FileIO::writeAtomically(from, "newer"));
    QString problem;
    EXPECT_FALSE(FileIO::renameOver(from, dir.filePath("missing/doc"), &problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_EQ(FileIO::readWhole(from).bytes, QByteArray("newer"));
    EXPECT_EQ(FileIO::readWhole(to).bytes, QByteArray("new"));
}

// Only a regular file of this user with one name is plain: a link (to a
// file or to nothing), a second name, a FIFO and a folder are not, and a
// copy reads the plain file itself or nothing.
TEST(FileIO, OnlyPlainFilesAreCopiedAndNothingIsFollowed)
{
    QTemporaryDir dir, elsewhere;
    const QString plain = dir.filePath(".f.replaced"), target = elsewhere.filePath("elsewhere");
    ASSERT_TRUE(FileIO::writeAtomically(plain, "plain bytes"));
    ASSERT_TRUE(FileIO::writeAtomically(target, "elsewhere bytes"));
    const QString symlink = dir.filePath("link"), dangling = dir.filePath("dangling"), second = dir.filePath("second"),
                  fifo = dir.filePath("fifo"), folder = dir.filePath("folder");
    ASSERT_TRUE(QFile::link(target, symlink));
    ASSERT_TRUE(QFile::link(dir.filePath("nothing"), dangling));
    const QString twoNames = elsewhere.filePath("two names");
    ASSERT_TRUE(FileIO::writeAtomically(twoNames, "two"));
    ASSERT_EQ(::link(QFile::encodeName(twoNames).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));

    const std::optional<FileIO::PlainFile> found = FileIO::ownPlainFile(plain);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size, 11);
    for (const QString &notPlain : {symlink, dangling, second, fifo, folder, dir.filePath("missing")}) {
        SCOPED_TRACE(notPlain.toStdString());
        EXPECT_FALSE(FileIO::ownPlainFile(notPlain));
        const QString copy = dir.filePath("copy");
        QString problem;
        EXPECT_FALSE(FileIO::copyOwnPlainFile(notPlain, copy, nullptr, &problem));
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
    EXPECT_EQ(FileIO::readWhole(target).bytes, QByteArray("elsewhere bytes"));

    const QString copy = dir.filePath(".f.saving-abcdef");
    FileIO::PlainFile copied;
    ASSERT_TRUE(FileIO::copyOwnPlainFile(plain, copy, &copied));
    EXPECT_EQ(copied, *found);
    EXPECT_EQ(FileIO::readWhole(copy).bytes, QByteArray("plain bytes"));
    EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // A copy never replaces a file, nor writes through a link at its name.
    ASSERT_TRUE(FileIO::writeAtomically(plain, "changed"));
    EXPECT_FALSE(FileIO::copyOwnPlainFile(plain, copy));
    EXPECT_EQ(FileIO::readWhole(copy).bytes, QByteArray("plain bytes"));
    EXPECT_FALSE(FileIO::copyOwnPlainFile(plain, symlink));
    EXPECT_EQ(FileIO::readWhole(target).bytes, QByteArray("elsewhere bytes"));
    // The same file rewritten is another file to the identity.
    EXPECT_NE(FileIO::ownPlainFile(plain), found);
}

} // namespace
