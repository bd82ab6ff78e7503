// Whole-file reads stop at the size cap; atomic writes replace a file whole
// and leave it untouched when they fail.
#include "Platform/Foundation/FileIO.h"
#include "TestSupport/SmallFileSystem.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <cstdio>
#include <fcntl.h>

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
    EXPECT_TRUE(FileIO::readProblem(big).contains(QStringLiteral("大きすぎます")));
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
    EXPECT_TRUE(r.error().localizedDescription().contains(QStringLiteral("大きすぎます"))) << r.error().localizedDescription().toStdString();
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

// A FIFO, a device or a folder is never read (nor waited on), and with links
// not followed a link at the name is not read either.
TEST(FileIO, OnlyRegularFilesAreReadAndNoOpenWaits)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file"), fifo = dir.filePath("fifo"), link = dir.filePath("link");
    ASSERT_TRUE(FileIO::writeAtomically(file, "bytes"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(file, link));
    const struct {
        QString path;
        FileIO::Links links;
        FileIO::ReadStatus status;
    } cases[] = {
        {fifo, FileIO::Links::Follow, FileIO::ReadStatus::NotAFile},
        {fifo, FileIO::Links::NotFollowed, FileIO::ReadStatus::NotAFile},
        {dir.path(), FileIO::Links::Follow, FileIO::ReadStatus::NotAFile},
        {QStringLiteral("/dev/zero"), FileIO::Links::Follow, FileIO::ReadStatus::NotAFile},
        {link, FileIO::Links::NotFollowed, FileIO::ReadStatus::NotAFile},
        {link, FileIO::Links::Follow, FileIO::ReadStatus::Ok},
        {file, FileIO::Links::NotFollowed, FileIO::ReadStatus::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileIO::ReadResult r = FileIO::readWhole(c.path, -1, c.links);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.bytes, c.status == FileIO::ReadStatus::Ok ? QByteArray("bytes") : QByteArray());
    }
    EXPECT_EQ(FileIO::readProblem(FileIO::readWhole(fifo)), QStringLiteral("通常のファイルではありません。"));
}

// A link at the name of a file that is written whole is replaced by the new
// file; the file it named keeps its bytes. Both writers do so.
TEST(FileIO, AWriteReplacesALinkAtItsNameAndNeverWritesThroughIt)
{
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath("the user's file");
    ASSERT_TRUE(FileIO::writeAtomically(target, "keep me"));
    for (FileIO::RenameExisting existing : {FileIO::RenameExisting::Replace, FileIO::RenameExisting::Keep}) {
        const QString link = dir.filePath("cache.json");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        QString problem;
        const bool wrote = FileIO::writeAtomically(link, "new", &problem, existing);
        EXPECT_EQ(wrote, existing == FileIO::RenameExisting::Replace) << problem.toStdString();
        if (wrote) {
            EXPECT_FALSE(QFileInfo(link).isSymLink());
            EXPECT_EQ(FileIO::readWhole(link).bytes, QByteArray("new"));
        }
        EXPECT_EQ(FileIO::readWhole(target).bytes, QByteArray("keep me"));
        EXPECT_TRUE(FileIO::leftoversBeside(link).isEmpty());
    }
}

// A link at a name the user gave is followed as the kernel's rule for links
// would: not when it lies in a sticky folder everyone may write and belongs
// to neither the folder's owner nor this user. Needs root to give the link
// and the folder other owners.
TEST(FileIO, AUserNamedOutputFollowsALinkOnlyWhereTheKernelWould)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links and folders of other owners need root";
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath("target.csv");
    const QString open = dir.filePath("open"), closed = dir.filePath("closed");
    ASSERT_TRUE(QDir().mkdir(open) && QDir().mkdir(closed));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    const uid_t other = 54321, folderOwner = 54322;
    const struct {
        const char *what;
        QString folder;
        uid_t folderUid, linkUid;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky open folder", open, 0, other, false},
        {"another user's link in a sticky open folder of a third user", open, folderOwner, other, false},
        {"the folder owner's link in a sticky open folder", open, folderOwner, folderOwner, true},
        {"one's own link in a sticky open folder", open, folderOwner, 0, true},
        {"another user's link in a closed folder", closed, 0, other, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString link = c.folder + QStringLiteral("/out.csv");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        ASSERT_EQ(::chown(QFile::encodeName(c.folder).constData(), c.folderUid, 0), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.linkUid, 0), 0);
        QString problem;
        const QString to = FileIO::outputTarget(link, &problem);
        if (c.followed) {
            EXPECT_EQ(to, target);
        } else {
            EXPECT_TRUE(to.isEmpty());
            EXPECT_EQ(problem, QStringLiteral("“out.csv”は他のユーザーが置いたリンクです。安全のため、このリンクの先には書き出しません。"));
        }
    }
    EXPECT_EQ(FileIO::outputTarget(dir.filePath("plain.csv")), dir.filePath("plain.csv"));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A link to another file swapped in at an output's name and back while the
// output is written never leads the write there: the name is resolved once,
// when the output opens, and the finished file is renamed over the name
// itself. As root the link is another user's in a sticky folder everyone may
// write and the swapping starts before the open (the open's own check then
// meets it too); as another user, where one's own link is followed by
// choice, it starts once the output is open.
TEST(FileIO, ALinkSwappedInWhileAnOutputIsWrittenIsNeverWrittenThrough)
{
    const bool otherOwner = ::geteuid() == 0;
    QTemporaryDir dir, elsewhere;
    const QString folder = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(folder));
    if (otherOwner) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    }
    const QString victim = elsewhere.filePath("victim");
    ASSERT_TRUE(FileIO::writeAtomically(victim, "the victim's bytes"));
    const QString name = folder + QStringLiteral("/out.csv"), parked = folder + QStringLiteral("/parked");
    const QByteArray nameBytes = QFile::encodeName(name), parkedBytes = QFile::encodeName(parked);
    const QByteArray piece(16 * 1024, 'n');
    int written = 0;
    for (int run = 0; run < 1000; ++run) {
        QFile::remove(name);
        QFile::remove(parked);
        {
            QFile old(name);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        }
        ASSERT_TRUE(QFile::link(victim, parked));
        if (otherOwner) {
            ASSERT_EQ(::lchown(parkedBytes.constData(), 54321, 54321), 0);
        }
        std::atomic<bool> opened{false}, done{false};
        std::atomic<int> swaps{0};
        // Each exchange puts the link at the name and the file aside, or back.
        std::thread swapper([&] {
            for (int spin = 0; !otherOwner && !opened && !done && spin < 10000000; ++spin)
                std::this_thread::yield();
            for (int i = 0; !done && i < 1000000; ++i)
                if (::renameat2(AT_FDCWD, parkedBytes.constData(), AT_FDCWD, nameBytes.constData(),
                                RENAME_EXCHANGE) == 0)
                    ++swaps;
        });
        FileIO::OutputFile out(name);
        bool ok = out.open();
        opened = true;
        for (int i = 0; ok && i < 4; ++i) {
            ok = out.write(piece);
            // Not committed before the name was swapped at least once.
            for (int spin = 0; swaps == 0 && spin < 10000000; ++spin)
                std::this_thread::yield();
        }
        ok = ok && out.commit();
        done = true;
        swapper.join();
        written += ok ? 1 : 0;
        ASSERT_EQ(FileIO::readWhole(victim).bytes, QByteArray("the victim's bytes")) << "run " << run;
        if (ok) {
            // The new file replaced whatever was at the name (the old file or
            // the link); an exchange after the commit may have put it aside.
            const auto isNew = [&](const QString &at) {
                return !QFileInfo(at).isSymLink() && FileIO::readWhole(at).bytes.size() == 4 * piece.size();
            };
            EXPECT_TRUE(isNew(name) || isNew(parked)) << "run " << run;
        }
        EXPECT_TRUE(FileIO::leftoversBeside(name).isEmpty()) << "run " << run;
    }
    EXPECT_GT(written, 0);
}

// A full disk is told as such and leaves nothing behind.
// Needs a small file system of its own (root mounts one).
TEST(FileIO, AFullDiskIsToldAsSuch)
{
    QTemporaryDir dir;
    const SmallFileSystem small(dir.filePath("small"));
    if (!small.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const QString &mount = small.path();
    const QByteArray big(256 * 1024, 'x');
    QString problem;
    EXPECT_FALSE(FileIO::writeAtomically(mount + QStringLiteral("/whole"), big, &problem));
    EXPECT_EQ(problem, QStringLiteral("ディスクに空きがありません。"));
    EXPECT_TRUE(small.entries().isEmpty());
}

} // namespace

// Each reason an open for reading fails is told in Japanese, never in Qt's
// English ("file to open is a directory").
TEST(FileIO, AnOpenThatFailsNamesItsCauseInJapanese)
{
    QTemporaryDir dir;
    const QString unreadable = dir.filePath(QStringLiteral("unreadable.vcf"));
    ASSERT_TRUE(FileIO::writeAtomically(unreadable, "BEGIN:VCARD"));
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool rootReadsAll = QFileInfo(unreadable).isReadable();
    const struct {
        QString path;
        QString cause;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.vcf")), QStringLiteral("ファイルが見つかりません。")},
        {dir.path(), QStringLiteral("ファイルではなくフォルダです。")},
        {unreadable, QStringLiteral("アクセス権がありません。")},
    };
    for (const auto &c : cases) {
        if (c.path == unreadable && rootReadsAll)
            continue; // this user reads any file
        QFile file(c.path);
        ASSERT_FALSE(file.open(QIODevice::ReadOnly)) << qPrintable(c.path);
        EXPECT_EQ(FileIO::openProblem(file), c.cause) << qPrintable(c.path);
    }
}
