/*
 * Checks which folders and files Paths answers with for given environment variables, which
 * defaults it falls back to, and how long it keeps the answers of a resource search. It also
 * covers the private temporary folder and the two layouts in which the kit's programs are found.
 * The environment belongs to the whole process, so the tests change it through EnvGuard, which
 * puts the old value back at the end of its scope. Temporary folders are declared before the
 * guards that name them, so that a variable is restored before its folder is deleted.
 */
#include "Platform/Foundation/Paths.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace vp;

namespace {

// Sets an environment variable for the scope, restoring the old value.
class EnvGuard {
public:
    // The members are initialised before the body runs, so the old value is saved before it is
    // changed. A null QString unsets the variable, while an empty one that is not null sets it to
    // an empty value.
    EnvGuard(const char *name, const QString &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    // Guards on the same variable may be nested: they are destroyed in reverse order, so the
    // oldest value is the last one put back.
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the guard; the tests pass string
    // literals.
    const char *m_name;
    // Keeps a variable that was unset apart from one set to an empty value, which m_old alone
    // would not show clearly.
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(Paths, EnvironmentOverridesEachFolder)
{
    QTemporaryDir dir;
    // The trailing slash is there to be dropped: "docs/" must come back as "docs".
    EnvGuard docs("VARNO_DOCUMENTS", dir.filePath("docs/"));
    EnvGuard data("VARNO_DATA_HOME", dir.filePath("data"));
    EnvGuard config("VARNO_CONFIG_HOME", dir.filePath("config"));
    EXPECT_EQ(Paths::documentsDirectory(), dir.filePath("docs"));
    EXPECT_EQ(Paths::applicationSupportDirectory(), dir.filePath("data"));
    EXPECT_EQ(Paths::configHome(), dir.filePath("config"));
}

TEST(Paths, ConfigHomeDefaultsUnderTheDesktopConfigFolder)
{
    // The program's own variable has to be out of the way, or it would win over XDG_CONFIG_HOME.
    EnvGuard config("VARNO_CONFIG_HOME", QString());
    {
        EnvGuard xdg("XDG_CONFIG_HOME", "/srv/cfg");
        EXPECT_EQ(Paths::configHome(), "/srv/cfg/VarnoPellik");
    }
    {
        EnvGuard xdg("XDG_CONFIG_HOME", QString());
        EXPECT_EQ(Paths::configHome(), QDir::homePath() + "/.config/VarnoPellik");
    }
    EnvGuard docs("VARNO_DOCUMENTS", QString());
    EnvGuard data("VARNO_DATA_HOME", QString());
    // The defaults depend on the machine and the user, so it is checked just that there is one.
    EXPECT_FALSE(Paths::documentsDirectory().isEmpty());
    EXPECT_FALSE(Paths::applicationSupportDirectory().isEmpty());
}

TEST(Paths, ResourceFoldersAreSearchedInOrder)
{
    QTemporaryDir a, b;
    ASSERT_TRUE(QDir(b.path()).mkpath("strings"));
    QFile inB(b.filePath("strings/Localizable.strings"));
    ASSERT_TRUE(inB.open(QIODevice::WriteOnly));
    // An empty file is enough, since the search goes by its presence.
    inB.close();
    QFile both1(a.filePath("Info.plist")), both2(b.filePath("Info.plist"));
    ASSERT_TRUE(both1.open(QIODevice::WriteOnly) && both2.open(QIODevice::WriteOnly));

    // Four entries give two folders: the one that does not exist is skipped, and the repeated a
    // keeps its first place.
    EnvGuard res("VARNO_RESOURCES", a.path() + ":/no/such/folder:" + b.path() + ":" + a.path());
    EXPECT_EQ(Paths::resourceDirectories(), (QStringList{a.path(), b.path()}));
    // Present in both folders, so the earlier one wins; the next name exists in b alone and shows
    // that the search goes on past a.
    EXPECT_EQ(Paths::findResource("Info.plist"), a.filePath("Info.plist"));
    EXPECT_EQ(Paths::findResource("strings/Localizable.strings"), b.filePath("strings/Localizable.strings"));
    // isNull() is stricter than isEmpty(): a name that is not found must give a null string, not
    // an empty one.
    EXPECT_TRUE(Paths::findResource("missing.txt").isNull());
    // Names that would leave the resource folders are refused.
    for (const char *bad : {"../etc/passwd", "strings/../../x", "/etc/passwd", ""})
        EXPECT_TRUE(Paths::findResource(bad).isNull()) << bad;
}

// Answers are kept, so a file that appears later is found only after the
// program is told that resources changed: by a call, by a download's
// notification, or by pointing VARNO_RESOURCES elsewhere.
TEST(Paths, ResourceAnswersAreKeptUntilResourcesChange)
{
    // Opening for writing creates the file, and the QFile closes it on return. The result is
    // handed back so that the caller can assert on it.
    const auto addFile = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    // Two ways to announce a change, put through the same steps below. The third, a new value of
    // the variable, is checked after the loop.
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"forgetResourceLookups", [] { Paths::forgetResourceLookups(); }},
        {"download notification",
         [] { NotificationCenter::defaultCenter().postNotification(Paths::userDictionariesDidChangeNotification()); }},
    };
    for (const auto &[name, change] : changes) {
        // New folders in each round, so that nothing found in the round before can answer for this
        // one.
        QTemporaryDir a, b;
        EnvGuard res("VARNO_RESOURCES", a.path() + ":" + b.path());
        ASSERT_TRUE(addFile(b.filePath("dic.plist")));
        // These first lookups set up both kinds of kept answer, a file found and a file missing.
        EXPECT_EQ(Paths::findResource("dic.plist"), b.filePath("dic.plist")) << name;
        EXPECT_TRUE(Paths::findResource("new.plist").isNull()) << name;
        // A user copy in the first folder and a new file: the kept answers stand.
        ASSERT_TRUE(addFile(a.filePath("dic.plist")) && addFile(b.filePath("new.plist")));
        // A new search would now prefer the copy in a, so getting b's path shows that the kept
        // answer was used.
        EXPECT_EQ(Paths::findResource("dic.plist"), b.filePath("dic.plist")) << name;
        EXPECT_TRUE(Paths::findResource("new.plist").isNull()) << name;
        change();
        EXPECT_EQ(Paths::findResource("dic.plist"), a.filePath("dic.plist")) << name;
        // The miss kept for this file is gone as well, and the leading "./" does not show up in
        // the path returned.
        EXPECT_EQ(Paths::findResource("./new.plist"), b.filePath("new.plist")) << name;
    }

    QTemporaryDir first, second;
    ASSERT_TRUE(addFile(first.filePath("x.txt")) && addFile(second.filePath("x.txt")));
    {
        // Leaves an answer for x.txt from the first folder. Nothing announces a change afterwards,
        // so the different value set below must be enough to discard it.
        EnvGuard res("VARNO_RESOURCES", first.path());
        EXPECT_EQ(Paths::findResource("x.txt"), first.filePath("x.txt"));
    }
    EnvGuard res("VARNO_RESOURCES", second.path());
    EXPECT_EQ(Paths::resourceDirectories(), QStringList{second.path()});
    EXPECT_EQ(Paths::findResource("x.txt"), second.filePath("x.txt"));
}

TEST(Paths, ResourceFoldersDefaultToTheSourceTree)
{
    EnvGuard res("VARNO_RESOURCES", QString());
    // VP_SOURCE_DIR is a string literal that the compiler joins to the rest. The path is cleaned
    // because contains() compares text exactly.
    const QString source = QDir::cleanPath(VP_SOURCE_DIR "/resources");
    if (!QFileInfo(source).isDir())
        GTEST_SKIP() << "no resources folder in the source tree";
    EXPECT_TRUE(Paths::resourceDirectories().contains(source));
}

TEST(Paths, PrivateTemporaryFoldersArePrivateAndRemoved)
{
    QTemporaryDir runtime;
    EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    EXPECT_EQ(Paths::runtimeDirectory(), runtime.path());
    // Declared outside the block, because the path is needed after the temporary folder object has
    // gone.
    QString path;
    {
        // The slash in the name must not create a subfolder: it turns into an underscore, giving
        // "print_job-" and a suffix directly inside the runtime folder.
        PrivateTemporaryDirectory tmp("print/job");
        ASSERT_TRUE(tmp.isValid()) << tmp.errorString().toStdString();
        path = tmp.path();
        EXPECT_EQ(QFileInfo(path).absolutePath(), runtime.path());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("print_job-"));
        // The mask picks out the group's and others' bits, and none of them may be set; the
        // owner's bits are left out of the comparison.
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                                   | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        // Leaves a file inside, so the removal has to deal with a folder that is not empty. f is
        // destroyed before tmp and is therefore closed by then.
        QFile f(tmp.filePath("page.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(path));

    // A runtime folder that does not exist is passed over for the system's temporary folder.
    EnvGuard gone("XDG_RUNTIME_DIR", "/no/such/runtime");
    EXPECT_EQ(Paths::runtimeDirectory(), QDir::tempPath());
}

// The kit's folders in an installed layout (<prefix>/libexec/VarnoPellik for
// the helpers, <prefix>/share/VarnoPellik for their data, the main program in
// <prefix>/bin) and in the build tree's, where everything lies in one folder.
TEST(Paths, KitFoldersFollowTheInstalledOrTheBuildLayout)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    auto program = [](const QString &path, bool executable) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        f.setPermissions(executable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner : QFileDevice::ReadOwner);
    };
    program(prefix + QStringLiteral("/libexec/VarnoPellik/KVMTAgent"), true);
    // Present in the kit folder but without the right to execute, so the lookup below must treat
    // it as not found.
    program(prefix + QStringLiteral("/libexec/VarnoPellik/KVMTView"), false);
    program(prefix + QStringLiteral("/bin/VarnoPellik"), true);
    program(prefix + QStringLiteral("/bin/KVMTUpdate"), true);

    {
        EnvGuard kit("VARNO_KIT_DIR", prefix + QStringLiteral("/libexec/VarnoPellik"));
        EXPECT_EQ(Paths::kitProgramDirectory(), prefix + QStringLiteral("/libexec/VarnoPellik"));
        // The data folder is derived from the kit folder: <prefix>/libexec/VarnoPellik leads to
        // <prefix>/share/VarnoPellik, although no such folder was made here.
        EXPECT_EQ(Paths::kitDataDirectory(), prefix + QStringLiteral("/share/VarnoPellik"));
        const struct {
            const char *name;
            QString found;
        } cases[] = {
            {"KVMTAgent", prefix + QStringLiteral("/libexec/VarnoPellik/KVMTAgent")},
            {"VarnoPellik", prefix + QStringLiteral("/bin/VarnoPellik")}, // the main program
            {"KVMTUpdate", prefix + QStringLiteral("/bin/KVMTUpdate")},   // not in the kit folder
            {"KVMTView", QString()},                                      // not executable
            {"KVMTHtmlView", QString()},                                  // nowhere
            {"../bin/VarnoPellik", QString()},                            // a path, not a name
            {"", QString()},
        };
        // QString() compares equal to any empty string, so a null and an empty answer both count
        // as nothing found.
        for (const auto &c : cases)
            EXPECT_EQ(Paths::kitProgramPath(QString::fromUtf8(c.name)), c.found) << c.name;
    }
    {
        // A kit folder of the build tree's kind holds its programs and data alike.
        EnvGuard kit("VARNO_KIT_DIR", prefix + QStringLiteral("/bin"));
        EXPECT_EQ(Paths::kitDataDirectory(), prefix + QStringLiteral("/bin"));
        EXPECT_EQ(Paths::kitProgramPath(QStringLiteral("VarnoPellik")), prefix + QStringLiteral("/bin/VarnoPellik"));
        // KVMTAgent does exist under libexec, but the search does not go there from a kit folder
        // of this kind.
        EXPECT_TRUE(Paths::kitProgramPath(QStringLiteral("KVMTAgent")).isNull());
    }
    {
        // Unset, the test program's own folder (a build tree) is the kit folder.
        EnvGuard kit("VARNO_KIT_DIR", QString());
        // Resolves the link to the running test program and cuts off the last part, so /a/b/test
        // becomes /a/b.
        EXPECT_EQ(Paths::kitProgramDirectory(), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2));
        EXPECT_EQ(Paths::kitDataDirectory(), Paths::kitProgramDirectory());
    }
}
