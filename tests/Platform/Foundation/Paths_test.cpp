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
    EnvGuard(const char *name, const QString &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(Paths, EnvironmentOverridesEachFolder)
{
    QTemporaryDir dir;
    EnvGuard docs("VARNO_DOCUMENTS", dir.filePath("docs/"));
    EnvGuard data("VARNO_DATA_HOME", dir.filePath("data"));
    EnvGuard config("VARNO_CONFIG_HOME", dir.filePath("config"));
    EXPECT_EQ(Paths::documentsDirectory(), dir.filePath("docs"));
    EXPECT_EQ(Paths::applicationSupportDirectory(), dir.filePath("data"));
    EXPECT_EQ(Paths::configHome(), dir.filePath("config"));
}

TEST(Paths, ConfigHomeDefaultsUnderTheDesktopConfigFolder)
{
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
    EXPECT_FALSE(Paths::documentsDirectory().isEmpty());
    EXPECT_FALSE(Paths::applicationSupportDirectory().isEmpty());
}

TEST(Paths, ResourceFoldersAreSearchedInOrder)
{
    QTemporaryDir a, b;
    ASSERT_TRUE(QDir(b.path()).mkpath("strings"));
    QFile inB(b.filePath("strings/Localizable.strings"));
    ASSERT_TRUE(inB.open(QIODevice::WriteOnly));
    inB.close();
    QFile both1(a.filePath("Info.plist")), both2(b.filePath("Info.plist"));
    ASSERT_TRUE(both1.open(QIODevice::WriteOnly) && both2.open(QIODevice::WriteOnly));

    EnvGuard res("VARNO_RESOURCES", a.path() + ":/no/such/folder:" + b.path() + ":" + a.path());
    EXPECT_EQ(Paths::resourceDirectories(), (QStringList{a.path(), b.path()}));
    EXPECT_EQ(Paths::findResource("Info.plist"), a.filePath("Info.plist"));
    EXPECT_EQ(Paths::findResource("strings/Localizable.strings"), b.filePath("strings/Localizable.strings"));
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
    const auto addFile = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"forgetResourceLookups", [] { Paths::forgetResourceLookups(); }},
        {"download notification",
         [] { NotificationCenter::defaultCenter().postNotification(Paths::userDictionariesDidChangeNotification()); }},
    };
    for (const auto &[name, change] : changes) {
        QTemporaryDir a, b;
        EnvGuard res("VARNO_RESOURCES", a.path() + ":" + b.path());
        ASSERT_TRUE(addFile(b.filePath("dic.plist")));
        EXPECT_EQ(Paths::findResource("dic.plist"), b.filePath("dic.plist")) << name;
        EXPECT_TRUE(Paths::findResource("new.plist").isNull()) << name;
        // A user copy in the first folder and a new file: the kept answers stand.
        ASSERT_TRUE(addFile(a.filePath("dic.plist")) && addFile(b.filePath("new.plist")));
        EXPECT_EQ(Paths::findResource("dic.plist"), b.filePath("dic.plist")) << name;
        EXPECT_TRUE(Paths::findResource("new.plist").isNull()) << name;
        change();
        EXPECT_EQ(Paths::findResource("dic.plist"), a.filePath("dic.plist")) << name;
        EXPECT_EQ(Paths::findResource("./new.plist"), b.filePath("new.plist")) << name;
    }

    QTemporaryDir first, second;
    ASSERT_TRUE(addFile(first.filePath("x.txt")) && addFile(second.filePath("x.txt")));
    {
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
    QString path;
    {
        PrivateTemporaryDirectory tmp("print/job");
        ASSERT_TRUE(tmp.isValid()) << tmp.errorString().toStdString();
        path = tmp.path();
        EXPECT_EQ(QFileInfo(path).absolutePath(), runtime.path());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("print_job-"));
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                                   | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        QFile f(tmp.filePath("page.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(path));

    EnvGuard gone("XDG_RUNTIME_DIR", "/no/such/runtime");
    EXPECT_EQ(Paths::runtimeDirectory(), QDir::tempPath());
}
