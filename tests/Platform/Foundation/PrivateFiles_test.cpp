// Private files and folders: what counts as the user's own folder, and the
// modes set on folders and files, never through a link.
#include "Platform/Foundation/PrivateFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Uses lstat, so for a link it reports the link's own mode and not its target's. The mask drops
// the file type: 0100644 becomes 0644. A failed call gives 0, which none of the expected modes
// equals, so a missing file cannot pass.
unsigned modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// Sets the exact mode whatever the umask took away at creation. chmod follows links, so it is
// called on real files and folders here.
void chmodTo(const QString &path, unsigned mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(PrivateFiles, OnlyARealFolderOfOursWithoutOtherRightsIsPrivate)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own")), open = dir.filePath(QStringLiteral("open")),
                  link = dir.filePath(QStringLiteral("link")), file = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(QDir().mkdir(own));
    chmodTo(own, 0700);
    ASSERT_TRUE(QDir().mkdir(open));
    chmodTo(open, 0755);
    // The link points to the folder that has just been made private, so a check that followed it
    // would wrongly accept it.
    ASSERT_TRUE(QFile::link(own, link));
    touch(file);
    EXPECT_TRUE(vp::isPrivateFolder(own));
    EXPECT_FALSE(vp::isPrivateFolder(open));
    EXPECT_FALSE(vp::isPrivateFolder(link)) << "a link to a private folder is not one";
    EXPECT_FALSE(vp::isPrivateFolder(file));
    EXPECT_FALSE(vp::isPrivateFolder(dir.filePath(QStringLiteral("gone"))));
    EXPECT_FALSE(vp::isPrivateFolder(QString()));
    EXPECT_FALSE(vp::isPrivateFolder(QStringLiteral("/")));
}

TEST(PrivateFiles, FoldersAndFilesGetTheOwnerOnlyModes)
{
    QTemporaryDir dir;
    // New folders (and missing parents) are made; an open folder of ours is closed.
    const QString nested = dir.filePath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(vp::makePrivateFolder(nested));
    // Compared with an exact mode, so the owner's rights must be there as well as the others'
    // missing.
    EXPECT_EQ(modeOf(nested), 0700u);
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    chmodTo(open, 0755);
    EXPECT_TRUE(vp::makePrivateFolder(open));
    EXPECT_EQ(modeOf(open), 0700u);
    // A link is neither followed nor changed.
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkdir(target));
    chmodTo(target, 0755);
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("folder-link"))));
    EXPECT_FALSE(vp::makePrivateFolder(dir.filePath(QStringLiteral("folder-link"))));
    // The refusal alone is not enough: the target's unchanged 0755 shows that no mode was set
    // through the link.
    EXPECT_EQ(modeOf(target), 0755u);

    const QString file = dir.filePath(QStringLiteral("book.vrb29"));
    touch(file);
    chmodTo(file, 0644);
    EXPECT_TRUE(vp::makePrivateFile(file));
    EXPECT_EQ(modeOf(file), 0600u);
    const QString shared = dir.filePath(QStringLiteral("shared"));
    touch(shared);
    chmodTo(shared, 0644);
    ASSERT_TRUE(QFile::link(shared, dir.filePath(QStringLiteral("file-link"))));
    EXPECT_FALSE(vp::makePrivateFile(dir.filePath(QStringLiteral("file-link"))));
    // Still 0644, so the link was not followed for files either.
    EXPECT_EQ(modeOf(shared), 0644u);
    EXPECT_FALSE(vp::makePrivateFile(dir.filePath(QStringLiteral("gone"))));

    // This name does not exist yet, unlike the files above, so here the call itself creates the
    // file and gives it its mode.
    const QString made = dir.filePath(QStringLiteral("new.vrd29"));
    EXPECT_TRUE(vp::createPrivateFile(made));
    EXPECT_EQ(modeOf(made), 0600u);
    EXPECT_FALSE(vp::createPrivateFile(made)) << "an existing file is left alone";
    // A name taken by a link counts as existing too, so nothing is created or opened through it.
    EXPECT_FALSE(vp::createPrivateFile(dir.filePath(QStringLiteral("file-link"))));
}
