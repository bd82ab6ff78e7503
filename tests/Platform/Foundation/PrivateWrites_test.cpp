// What the program's writers leave in the user's home under the common
// file-creation mask 022: the atomic writes, the copies, property lists and
// the user defaults make private files, and the program's own folders around
// them are closed when it writes there; folders it does not own are left.
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PrivateFiles.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>

namespace {

unsigned modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// A home of the test's own, its program folders named by the environment,
// under umask 022 for the life of the fixture.
class PrivateWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        m_mask = ::umask(022);
        for (const auto &[name, folder] : {std::pair{"VARNO_CONFIG_HOME", ".config/VarnoPellik"},
                                           std::pair{"VARNO_DATA_HOME", ".local/share"},
                                           std::pair{"VARNO_STATE_HOME", ".local/state/VarnoPellik"}}) {
            m_saved.append({name, qgetenv(name)});
            qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(folder))));
        }
        vp::UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override
    {
        vp::UserDefaults::resetStandardUserDefaults();
        for (const auto &[name, value] : m_saved)
            value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
        ::umask(m_mask);
    }
    QString at(const QString &relative) const { return home.filePath(relative); }
    // A folder (and its parents) and a file as an older version, or
    // someone else's tool, left them: 0755 and 0644.
    void leaveOpen(const QString &file)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        ASSERT_EQ(modeOf(file), 0644u);
        ASSERT_EQ(modeOf(QFileInfo(file).absolutePath()), 0755u);
    }

    QTemporaryDir home;

private:
    mode_t m_mask = 022;
    QList<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace

TEST_F(PrivateWrites, TheStartMakesEveryNewFileAndFolderPrivate)
{
    const unsigned before = vp::makeNewFilesPrivate();
    EXPECT_EQ(before, 022u);
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("a/b"))));
    QFile f(at(QStringLiteral("a/b/note.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(modeOf(at(QStringLiteral("a"))), 0700u);
    EXPECT_EQ(modeOf(at(QStringLiteral("a/b"))), 0700u);
    EXPECT_EQ(modeOf(f.fileName()), 0600u);
}

// Each writer, on a new file and over a file left open, in a folder of the
// program and in one of the user's own choosing.
TEST_F(PrivateWrites, EveryWriterLeavesPrivateFilesAndClosesOnlyTheProgramsFolders)
{
    using Writer = std::function<bool(const QString &target)>;
    const QString source = at(QStringLiteral("source.plist"));
    ASSERT_TRUE(vp::FileIO::writeAtomically(source, "<plist/>"));
    ::chmod(QFile::encodeName(source).constData(), 0644);
    const QList<std::pair<const char *, Writer>> writers = {
        {"writeAtomically", [](const QString &t) { return vp::FileIO::writeAtomically(t, "new"); }},
        {"writeAtomically keeping", [](const QString &t) {
             QFile::remove(t);
             return vp::FileIO::writeAtomically(t, "new", nullptr, vp::FileIO::RenameExisting::Keep);
         }},
        {"OutputFile", [](const QString &t) {
             vp::FileIO::OutputFile f(t);
             return f.open() && f.write("new") && f.commit();
         }},
        {"renameOver", [](const QString &t) {
             const QString staged = vp::FileIO::temporaryPathBeside(t);
             QFile f(staged);
             if (!f.open(QIODevice::WriteOnly) || f.write("new") != 3)
                 return false;
             f.close();
             return vp::FileIO::renameOver(staged, t);
         }},
        {"copyFile", [source](const QString &t) {
             QFile::remove(t);
             return vp::FileIO::copyFile(source, t);
         }},
        {"property list", [](const QString &t) { return vp::PropertyList::writeFile(t, QVariantMap{{QStringLiteral("k"), 1}}); }},
    };
    const QString owned = at(QStringLiteral(".local/share/TESSARO/VARNO29/Def/Filter.plist"));
    const QString chosen = at(QStringLiteral("Documents/export.plist"));
    for (const auto &[name, write] : writers) {
        SCOPED_TRACE(name);
        QDir(at(QStringLiteral(".local"))).removeRecursively();
        QDir(at(QStringLiteral("Documents"))).removeRecursively();
        for (const QString &target : {owned, chosen}) {
            leaveOpen(target);
            ASSERT_TRUE(write(target));
            EXPECT_EQ(modeOf(target), 0600u) << target.toStdString();
        }
        // The program's folders up to its company folder are closed; the
        // generic data folder above it and the user's folder are not touched.
        EXPECT_EQ(modeOf(at(QStringLiteral(".local/share/TESSARO/VARNO29/Def"))), 0700u);
        EXPECT_EQ(modeOf(at(QStringLiteral(".local/share/TESSARO/VARNO29"))), 0700u);
        EXPECT_EQ(modeOf(at(QStringLiteral(".local/share/TESSARO"))), 0700u);
        EXPECT_EQ(modeOf(at(QStringLiteral(".local/share"))), 0755u);
        EXPECT_EQ(modeOf(at(QStringLiteral("Documents"))), 0755u);
    }
}

TEST_F(PrivateWrites, TheUserDefaultsFileAndItsFolderArePrivate)
{
    // A settings folder and file an older version left open.
    const QString file = QDir(vp::Paths::configHome()).filePath(QStringLiteral("VarnoPellik.plist"));
    leaveOpen(file);
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(vp::PropertyList::write(QVariantMap{{QStringLiteral("KTOld"), 1}}).value());
    }
    ASSERT_EQ(modeOf(file), 0644u);
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    ASSERT_TRUE(defaults.setObject(QVariantList{QVariantMap{{QStringLiteral("address"), QStringLiteral("東京都千代田区1-1")}}},
                                   QStringLiteral("KTSenders")));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("KTOld")).toInt(), 1);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(vp::Paths::configHome()), 0700u);

    // A fresh settings folder is made private.
    QDir(vp::Paths::configHome()).removeRecursively();
    vp::UserDefaults::resetStandardUserDefaults();
    vp::UserDefaults::standard().setBool(true, QStringLiteral("KTSomething"));
    ASSERT_TRUE(vp::UserDefaults::standard().synchronize());
    EXPECT_EQ(modeOf(vp::Paths::configHome()), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
}
