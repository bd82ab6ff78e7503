// File, image and type helpers against real files with real permissions.
#include "Classes/Util/KTFileUtil.h"
#include "Classes/Util/KTImageUtil.h"
#include "Classes/Util/KTUTTypeUtil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The path is returned even when the file could not be opened; the test then fails at its own
// check. The default content keeps the file from being empty.
QString touch(const QTemporaryDir &dir, const QString &name, const QByteArray &content = "x")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

// Tries the operation itself instead of asking for the type of the file system. With flags of 0
// the call creates or replaces the attribute, so probing the same file twice works. The attribute
// stays on the file.
bool xattrsWork(const QString &path)
{
    const char v = '0';
    return ::setxattr(QFile::encodeName(path).constData(), "user.varno.probe", &v, 1, 0) == 0;
}

} // namespace

TEST(KTFileUtil, FreeSpace)
{
    QTemporaryDir dir;
    // A start value that is neither 0 nor -1 shows that the call really wrote the status.
    int status = 5;
    EXPECT_TRUE(KTHasFreeSpace(dir.path(), 0, &status));
    EXPECT_EQ(status, 0);
    // A volume that is too small is an answer and not a failure: the result is false but the
    // status stays 0. Only a path that cannot be queried gives -1, as below.
    EXPECT_FALSE(KTHasFreeSpace(dir.path(), ~quint64(0), &status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(KTHasFreeSpace(dir.filePath(QStringLiteral("missing/deeper")), 0, &status));
    EXPECT_EQ(status, -1);
    // Without a place for the status the answer is false, although the same question with one was
    // answered true above.
    EXPECT_FALSE(KTHasFreeSpace(dir.path(), 0, nullptr));

    // The error starts filled, so the check after the call shows that success clears what an
    // earlier failure left.
    vp::Error error(QStringLiteral("old"), 1);
    // The card file does not exist yet, which is the usual state before a first save, and the
    // check still succeeds.
    EXPECT_TRUE(KTCheckFreeSpaceForSave(dir.filePath(QStringLiteral("card.vrd29")), 1, &error));
    EXPECT_TRUE(error.isNull());
    // A volume too small for the file: error 640 naming the file only.
    EXPECT_FALSE(KTCheckFreeSpaceForSave(dir.filePath(QStringLiteral("card.vrd29")), ~quint64(0), &error));
    EXPECT_TRUE(error.is(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteOutOfSpaceError));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("card.vrd29")));
    EXPECT_FALSE(error.localizedDescription().contains(dir.path()));
}

TEST(KTFileUtil, ReadableFile)
{
    QTemporaryDir dir;
    const QString path = touch(dir, QStringLiteral("a.txt"));
    vp::Error error;
    EXPECT_TRUE(KTCheckReadableFile(QUrl::fromLocalFile(path), &error));
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    EXPECT_FALSE(KTCheckReadableFile(QUrl::fromLocalFile(missing), &error));
    // A file that does not exist is reported with the same code as one that may not be read, so
    // callers cannot tell the two apart by code. The full path travels in the user info.
    EXPECT_EQ(error.code(), vp::FileReadNoPermissionError);
    EXPECT_EQ(error.userInfo().value(QString::fromLatin1(vp::FilePathErrorKey)).toString(), missing);
    // Root may read a file whatever its mode, so mode 0 proves something only for other users. It
    // need not be put back: deleting a file takes rights on its folder, not on the file.
    if (geteuid() != 0) {
        ::chmod(QFile::encodeName(path).constData(), 0);
        EXPECT_FALSE(KTCheckReadableFile(QUrl::fromLocalFile(path), &error));
    }
}

TEST(KTFileUtil, HiddenExtensionsAndDisplayNames)
{
    QTemporaryDir dir;
    const QString path = touch(dir, QStringLiteral("b.vrb29"));
    // A file nobody has marked counts as showing its extension.
    EXPECT_EQ(KTExtensionShownState(path), KTExtensionShown);
    EXPECT_EQ(KTDisplayNameOfPath(path), QStringLiteral("b.vrb29"));
    // A file that does not exist has a null name and an unknown state, which keeps it apart from
    // one whose extension is shown.
    EXPECT_TRUE(KTDisplayNameOfPath(dir.filePath(QStringLiteral("gone.vrb29"))).isNull());
    EXPECT_EQ(KTExtensionShownState(dir.filePath(QStringLiteral("gone.vrb29"))), KTExtensionStateUnknown);
    EXPECT_FALSE(KTSetExtensionHidden(QString(), true));
    EXPECT_TRUE(KTDocumentDisplayName(QString()).isNull());
    // What comes before holds on every file system; only the steps below store something in an
    // attribute, so they are skipped and not failed.
    if (!xattrsWork(path))
        GTEST_SKIP() << "no extended attributes on this file system";
    // Hiding is a mark on the file and not a rename: the same path is used afterwards, and only
    // the display name shrinks from b.vrb29 to b.
    ASSERT_TRUE(KTSetExtensionHidden(path, true));
    EXPECT_EQ(KTExtensionShownState(path), KTExtensionHidden);
    EXPECT_EQ(KTDisplayNameOfPath(path), QStringLiteral("b"));
    ASSERT_TRUE(KTSetExtensionHidden(path, false));
    EXPECT_EQ(KTDisplayNameOfPath(path), QStringLiteral("b.vrb29"));
    EXPECT_EQ(KTDocumentDisplayName(path), QStringLiteral("b.vrb29"));
}

TEST(KTFileUtil, OpenDocumentsByExtension)
{
    // Only the paths are looked at, so the documents named here need not exist.
    KTSetOpenDocumentPathsProvider([] { return QStringList{QStringLiteral("/x/card.vrd29"), QStringLiteral("/y/book.vrb29")}; });
    EXPECT_TRUE(KTHasOpenDocumentWithExtension(QStringLiteral("vrb29")));
    // The extension has to match as a whole and in case.
    EXPECT_FALSE(KTHasOpenDocumentWithExtension(QStringLiteral("VRB29")));
    EXPECT_FALSE(KTHasOpenDocumentWithExtension(QStringLiteral("vrb28")));
    // An empty provider means that no document is open. It also keeps these made-up paths from
    // later tests.
    KTSetOpenDocumentPathsProvider({});
    EXPECT_FALSE(KTHasOpenDocumentWithExtension(QStringLiteral("vrb29")));
}

TEST(KTFileUtil, HomeHyphensAndVolumes)
{
    EXPECT_FALSE(KTUserHomeDirectory().isEmpty());
    EXPECT_TRUE(QDir(KTUserHomeDirectory()).isAbsolute());
    const QStringList hyphens = KTHyphenCharacters();
    // Checked with ASSERT because first() and last() below need a list that is not empty.
    ASSERT_EQ(hyphens.size(), 11);
    EXPECT_EQ(hyphens.first(), QStringLiteral("-"));
    EXPECT_EQ(hyphens.last(), QString(QChar(0xFF0D)));
    QTemporaryDir dir;
    EXPECT_TRUE(KTIsOnLocalVolume(dir.path()));
    // The file need not exist, as its folder is asked. The direct question on the next line but
    // one is false for a path that is not there.
    EXPECT_TRUE(KTIsParentOnLocalVolume(dir.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(KTIsOnLocalVolume(dir.filePath(QStringLiteral("missing/x"))));
}

// The plain name is taken when it is free; otherwise a space and a number from 1 are added. With
// Card.jpg and Card 1.jpg present the result is Card 2.jpg. Slashes in the name become underscores
// while dots stay, so ../2024/01 ends as the single name .._2024_01.jpg inside the folder.
TEST(KTFileUtil, SafeFileNames)
{
    QTemporaryDir dir;
    EXPECT_EQ(KTFileUtil::makeSafeFilenameForDirWithExtention(dir.path(), QStringLiteral("Card"), QStringLiteral("jpg")),
              dir.filePath(QStringLiteral("Card.jpg")));
    touch(dir, QStringLiteral("Card.jpg"));
    touch(dir, QStringLiteral("Card 1.jpg"));
    EXPECT_EQ(KTFileUtil::makeSafeFilenameForDirWithExtention(dir.path(), QStringLiteral("Card"), QStringLiteral("jpg")),
              dir.filePath(QStringLiteral("Card 2.jpg")));
    // A name cannot lead out of the folder.
    EXPECT_EQ(KTFileUtil::makeSafeFilenameForDirWithExtention(dir.path(), QStringLiteral("../2024/01"), QStringLiteral("jpg")),
              dir.filePath(QStringLiteral(".._2024_01.jpg")));
}

TEST(KTFileUtil, WritableFolders)
{
    QTemporaryDir dir;
    vp::Error error;
    EXPECT_TRUE(KTFileUtil::checkDirectoryIsWritableAtPath(dir.path(), &error));
    // An ordinary file in the place of a folder is reported like a path that does not exist.
    const QString file = touch(dir, QStringLiteral("plain"));
    EXPECT_FALSE(KTFileUtil::checkDirectoryIsWritableAtPath(file, &error));
    EXPECT_EQ(error.code(), vp::FileNoSuchFileError);
    EXPECT_FALSE(KTFileUtil::checkDirectoryIsWritableAtPath(dir.filePath(QStringLiteral("none")), &error));
    EXPECT_EQ(error.code(), vp::FileNoSuchFileError);

    // The test reads the permission bits, so it holds for root too.
    const QString locked = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // 0555 lets everyone read and search but nobody write.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    EXPECT_FALSE(KTFileUtil::checkDirectoryIsWritableAtPath(locked, &error));
    EXPECT_EQ(error.code(), vp::FileWriteNoPermissionError);
    EXPECT_EQ(error.domain(), QString::fromLatin1(vp::CocoaErrorDomain));
    // Bits for others that allow writing and searching are enough.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0553), 0);
    // 0553 is r-x for owner and group and -wx for others, so the last digit alone turns the answer
    // from false to true.
    EXPECT_TRUE(KTFileUtil::checkDirectoryIsWritableAtPath(locked, &error));

    // An access list entry for the user grants it (when the file system keeps such lists).
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    // The memory image of the access list as the kernel takes it in an extended attribute: a
    // version and then entries of tag, permissions and id. The fixed-width fields leave no
    // padding, so the size passed below is 4 + 5 × 8 = 44 bytes.
    struct {
        quint32 version = 2;
        struct Entry {
            quint16 tag, perm;
            quint32 id;
        } entries[5];
    } acl;
    // The kernel wants the entries in this order: owner, named user, owning group, mask, others.
    // The id of all ones marks an entry that names nobody. Permissions are the usual bits, 5 for
    // r-x and 7 for rwx.
    acl.entries[0] = {0x01, 5, 0xFFFFFFFF};
    acl.entries[1] = {0x02, 7, quint32(geteuid())};
    acl.entries[2] = {0x04, 5, 0xFFFFFFFF};
    // A list with a named user must have a mask, and the mask caps that user's rights: 7 & 7
    // leaves 7, while a mask of 5 would take the write bit away.
    acl.entries[3] = {0x10, 7, 0xFFFFFFFF};
    acl.entries[4] = {0x20, 5, 0xFFFFFFFF};
    // Where the file system refuses such a list, the call fails and this check is left out without
    // failing the test.
    if (::setxattr(QFile::encodeName(locked).constData(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0) {
        EXPECT_TRUE(KTFileUtil::checkDirectoryIsWritableAtPath(locked, &error));
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST(KTFileUtil, LockedFolders)
{
    QTemporaryDir dir;
    vp::Error error;
    EXPECT_TRUE(KTFileUtil::checkDirectoryIsNotLockAtPath(dir.path(), &error));
    EXPECT_FALSE(KTFileUtil::checkDirectoryIsNotLockAtPath(touch(dir, QStringLiteral("f")), &error));
    EXPECT_EQ(error.code(), vp::FileNoSuchFileError);
    const QString sub = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(sub));
    // The flags of a folder are reached through an open descriptor, and a folder can be opened
    // only for reading.
    const int fd = ::open(QFile::encodeName(sub).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The present flags are read first and the new bit is added to them, so the others survive.
    // The && keeps the write from running after a failed read. Setting this flag takes a special
    // privilege, so ordinary users end in the skip below.
    const bool canLock = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!canLock) {
        ::close(fd);
        GTEST_SKIP() << "cannot set the immutable flag here";
    }
    EXPECT_FALSE(KTFileUtil::checkDirectoryIsNotLockAtPath(sub, &error));
    EXPECT_EQ(error.code(), vp::FileWriteNoPermissionError);
    // Has to be cleared before the test ends: an immutable folder cannot be deleted, even by root,
    // and the temporary folder would stay behind.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
}

TEST(KTFileUtil, TemporaryFileInTheCurrentFolder)
{
    QTemporaryDir dir;
    // The current folder belongs to the whole process, so it is remembered here and restored at
    // the end.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        // The handle lives in its own block and is gone before the folder is made read-only.
        auto handle = KTFileUtil::makeTemporaryFileHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(QFileInfo(handle->fileName()).fileName().startsWith(QStringLiteral("dump.")));
        EXPECT_EQ(handle->write("abc"), 3);
        EXPECT_TRUE(QFile::exists(handle->fileName()));
    }
    // Root could still create the file in a read-only folder, so the null result is checked for
    // other users only.
    if (geteuid() != 0) {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
        EXPECT_EQ(KTFileUtil::makeTemporaryFileHandle(), nullptr);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    }
    // Left before the temporary folder is deleted; otherwise the process would stand in a folder
    // that no longer exists.
    QDir::setCurrent(old);
}

TEST(KTImageUtil, AcceptedTypes)
{
    // The list mixes MIME types and plain extensions, so both kinds of entry are looked for.
    const QStringList filters = KTImageUtil::filters();
    EXPECT_TRUE(filters.contains(QStringLiteral("image/png")));
    EXPECT_TRUE(filters.contains(QStringLiteral("jpg")));
    EXPECT_EQ(filters.last(), QStringLiteral("jpg"));
    struct Case {
        const char *type;
        bool ok;
    } cases[] = {{"jpg", true}, {"JPG", true}, {"png", true}, {"PNG", true}, {"AI", true},
                 {"Pef", true}, {"txt", false}, {"", false}, {"vrd29", false}};
    for (const Case &c : cases)
        EXPECT_EQ(KTImageUtil::isSupportedImageFileType(QString::fromLatin1(c.type)), c.ok) << c.type;
    // The type comes from the extension, in any case of letters: b.pct counts, but a file simply
    // called pict has no extension.
    EXPECT_TRUE(KTImageUtil::isPICTFileAtPath(QStringLiteral("/a/b.PICT")));
    EXPECT_TRUE(KTImageUtil::isPICTFileAtPath(QStringLiteral("b.pct")));
    EXPECT_FALSE(KTImageUtil::isPICTFileAtPath(QStringLiteral("pict")));
}

TEST(KTImageUtil, LoadsOnePixelPerPoint)
{
    QTemporaryDir dir;
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // Qt stores whole dots per metre: 11811 × 0.0254 is 299.9994 dpi.
    photo.setDotsPerMeterX(11811); // 300 dpi
    photo.setDotsPerMeterY(11811);
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(path));
    const QImage loaded = KTImageUtil::makeNewImageFromFile(path);
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(300, 200));
    EXPECT_EQ(KTImageRep(loaded).size(), QSizeF(300, 200));
    // The loaded image no longer carries 300 dpi: even by its recorded resolution it measures one
    // point per pixel. The unsaved photo still does, and gives 300 × 72 / 300 = 72 points. The
    // tolerance covers the rounding to whole dots per metre.
    EXPECT_NEAR(KTImageRep::withRecordedResolution(loaded).size().width(), 300.0, 0.1);
    EXPECT_NEAR(KTImageRep::withRecordedResolution(photo).size().width(), 72.0, 0.1);
    EXPECT_EQ(loaded.pixelColor(10, 10), QColor(Qt::red));

    // A file whose extension is not a picture type gives nothing, even when it holds one.
    const QString renamed = dir.filePath(QStringLiteral("photo.txt"));
    ASSERT_TRUE(QFile::copy(path, renamed));
    EXPECT_TRUE(KTImageUtil::makeNewImageFromFile(renamed).isNull());
    // A picture under another picture extension is decoded by its content.
    const QString misnamed = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QFile::copy(path, misnamed));
    EXPECT_EQ(KTImageUtil::makeNewImageFromFile(misnamed).size(), QSize(300, 200));
}

TEST(KTImageUtil, BrokenMissingAndHugeImagesGiveNothing)
{
    QTemporaryDir dir;
    EXPECT_TRUE(KTImageUtil::makeNewImageFromFile(dir.filePath(QStringLiteral("none.png"))).isNull());
    EXPECT_TRUE(KTImageUtil::makeNewImageFromFile(touch(dir, QStringLiteral("bad.png"), "not an image at all")).isNull());
    // A PNG header that claims 60000 x 60000 pixels (far beyond the allocation limit).
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
    png += QByteArray::fromHex("0000EA600000EA600806000000");
    png += QByteArray(4, '\0');
    png += QByteArray::fromHex("0000000049454E44AE426082");
    // The file holds 45 bytes, while the claimed pixels would need 3.6 GB even at one byte each.
    EXPECT_TRUE(KTImageUtil::makeNewImageFromFile(touch(dir, QStringLiteral("huge.png"), png)).isNull());
    // A real image beyond a small limit is refused too.
    QImage big(2000, 2000, QImage::Format_RGB32);
    big.fill(Qt::blue);
    const QString bigPath = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(big.save(bigPath));
    // The limit is shared by the whole program, so the old value is put back. 2000 × 2000 pixels
    // at 4 bytes are about 15 MB, well over 4. Loading the same file again afterwards shows that
    // the limit, and not the file, caused the refusal.
    const int old = KTImageUtil::allocationLimitMB();
    KTImageUtil::setAllocationLimitMB(4);
    EXPECT_TRUE(KTImageUtil::makeNewImageFromFile(bigPath).isNull());
    KTImageUtil::setAllocationLimitMB(old);
    EXPECT_FALSE(KTImageUtil::makeNewImageFromFile(bigPath).isNull());
}

TEST(KTImageRep, Resolution)
{
    KTImageRep rep(QImage(600, 300, QImage::Format_RGB32));
    EXPECT_DOUBLE_EQ(rep.dpiX(), 72.0);
    // Points are pixels × 72 / dpi, separately for each axis: the width becomes 600 × 72 / 300 =
    // 144 while the height stays at 300.
    rep.setdpiX(300);
    EXPECT_DOUBLE_EQ(rep.size().width(), 144.0);
    EXPECT_DOUBLE_EQ(rep.size().height(), 300.0);
    EXPECT_DOUBLE_EQ(rep.dpiX(), 300.0);
    rep.setdpiY(150);
    EXPECT_DOUBLE_EQ(rep.dpiY(), 150.0);
    // 300 dpi is 11811.02 dots per metre and is stored as a whole number, hence the small
    // tolerance.
    EXPECT_NEAR(rep.imageWithResolution().dotsPerMeterX() * 0.0254, 300.0, 0.05);
}

TEST(KTUTTypeUtil, Conversions)
{
    EXPECT_EQ(KTUTTypeUtil::mimeTypeFromFileNameExtension(QStringLiteral("jpg")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(KTUTTypeUtil::mimeTypeFromFileName(QStringLiteral("/a/b/photo.PNG")), QStringLiteral("image/png"));
    // JPEG has several extensions in use; the answer has to be the one that callers write into
    // file names.
    EXPECT_EQ(KTUTTypeUtil::fileNameExtensionFromMimeType(QStringLiteral("image/jpeg")), QStringLiteral("jpg"));
    // Despite their names, the uti functions answer with MIME types.
    EXPECT_EQ(KTUTTypeUtil::utiFromFileName(QStringLiteral("card.vcf")), QStringLiteral("text/vcard"));
    EXPECT_EQ(KTUTTypeUtil::utiFromMimeType(QStringLiteral("image/jpeg")), QStringLiteral("image/jpeg"));
    // Something unknown gives a null text, not a general type such as plain binary data.
    EXPECT_TRUE(KTUTTypeUtil::mimeTypeFromFileNameExtension(QStringLiteral("nosuchext123")).isNull());
    EXPECT_TRUE(KTUTTypeUtil::mimeTypeFromFileName(QStringLiteral("noextension")).isNull());
    EXPECT_TRUE(KTUTTypeUtil::fileNameExtensionFromMimeType(QStringLiteral("no/such-type")).isNull());
}
