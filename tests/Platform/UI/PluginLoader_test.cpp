// The program's plugins: where they are looked for, what a missing, broken or
// foreign file answers, that a real plugin loads once and brings its large
// libraries only then, and the alert a command shows when its plugin fails.
#include "Platform/UI/PluginLoader.h"

#include "KTCollage/KTCollagePlugin.h"
#include "Platform/Foundation/Bundle.h"
#include "TestSupport/PluginFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCollage = QString::fromLatin1(kKTCollagePluginName);
const QString kBuiltPlugins = QStringLiteral(VP_BINARY_DIR "/lib/VarnoPellik/plugins");

using plugintest::PluginPath;

bool mapsLibrary(const char *part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
}

bool copyAs(const QString &from, const QString &to)
{
    return QFile::copy(from, to);
}

} // namespace

TEST(PluginLoader, TheSearchPathIsTheEnvironmentsOrTheFolderBesideTheProgram)
{
    {
        PluginPath path(QStringLiteral("/one:/two/three"));
        EXPECT_EQ(vp::pluginSearchPath(), (QStringList{QStringLiteral("/one"), QStringLiteral("/two/three")}));
    }
    qunsetenv("VARNO_PLUGIN_PATH");
    // The tests' programs lie in tests/ beside lib/ of the build tree, as
    // the program lies in bin/.
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/VarnoPellik/plugins"));
    EXPECT_TRUE(vp::pluginSearchPath().contains(beside)) << vp::pluginSearchPath().join(QLatin1Char(' ')).toStdString();
}

// Every way a plugin can fail answers null with a reason and loads nothing.
TEST(PluginLoader, AMissingBrokenOrForeignFileAnswersNullWithAReason)
{
    struct Case {
        const char *name;
        std::function<bool(const QString &target)> make; // writes the folder's plugin file
    };
    const Case cases[] = {
        {"an empty folder", [](const QString &) { return true; }},
        {"a file that is no library",
         [](const QString &target) {
             QFile f(target);
             return f.open(QIODevice::WriteOnly) && f.write("\x7f" "ELF broken, not a library") > 0;
         }},
        {"a truncated plugin",
         [](const QString &target) {
             QFile from(kBuiltPlugins + QStringLiteral("/libVarnoCollagePlugin.so"));
             QFile to(target);
             return from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly) && to.write(from.read(4096)) == 4096;
         }},
        {"a library that is no plugin",
         [](const QString &target) { return copyAs(QStringLiteral(VP_BINARY_DIR "/lib/libVarnoPellikCore.so"), target); }},
        {"a plugin of another interface",
         [](const QString &target) {
             return copyAs(kBuiltPlugins + QStringLiteral("/libVarnoContactsSyncPlugin.so"), target);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(c.make(folder.filePath(QStringLiteral("libVarnoCollagePlugin.so"))));
        PluginPath path(folder.path());
        QString reason;
        EXPECT_EQ(vp::plugin<KTCollagePlugin>(kCollage, &reason), nullptr);
        EXPECT_FALSE(reason.isEmpty());
        // Asked again, it fails again the same way (and does not crash).
        EXPECT_EQ(vp::plugin<KTCollagePlugin>(kCollage), nullptr);
    }
    EXPECT_FALSE(mapsLibrary("libopencv_core"));
}

// Every folder above the named one counts too, up to the root: one that others
// may write and that is not sticky (or is another user's) lets them put another
// plugin in place between the check and the load, so the plugin is refused.
// A sticky folder of root's, as the temporary folder every other test's
// plugin folder lies in, is allowed.
TEST(PluginLoader, APluginFolderInsideAFolderOthersMayChangeIsRefused)
{
    const struct {
        const char *what;
        unsigned mode;
        bool otherOwner;
    } cases[] = {
        {"a folder everyone may write", 0777, false},
        {"a folder its group may write", 0775, false},
        {"a sticky folder of another user", 01777, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && ::geteuid() != 0)
            continue;
        QTemporaryDir top;
        const QString outer = top.filePath(QStringLiteral("outer")), named = outer + QStringLiteral("/plugins");
        ASSERT_TRUE(QDir().mkpath(named));
        ASSERT_TRUE(copyAs(kBuiltPlugins + QStringLiteral("/libVarnoCollagePlugin.so"),
                           named + QStringLiteral("/libVarnoCollagePlugin.so")));
        ASSERT_EQ(::chmod(QFile::encodeName(outer).constData(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(outer).constData(), 54321, 54321), 0);
        }
        PluginPath path(named);
        QString reason;
        EXPECT_EQ(vp::plugin<KTCollagePlugin>(kCollage, &reason), nullptr);
        EXPECT_TRUE(reason.contains(outer)) << reason.toStdString();
        ::chmod(QFile::encodeName(outer).constData(), 0700);
    }
    EXPECT_FALSE(mapsLibrary("libopencv_core"));
}

TEST(PluginLoader, ARealPluginLoadsOnceAndBringsItsLibrariesOnlyThen)
{
    PluginPath path(QStringLiteral("/nonexistent:") + kBuiltPlugins);
    EXPECT_FALSE(mapsLibrary("libopencv_core"));
    QString reason;
    KTCollagePlugin *collage = vp::plugin<KTCollagePlugin>(kCollage, &reason);
    ASSERT_NE(collage, nullptr) << reason.toStdString();
    EXPECT_TRUE(mapsLibrary("libopencv_core"));
    EXPECT_EQ(vp::plugin<KTCollagePlugin>(kCollage), collage);
}

TEST(PluginLoader, TheAlertSaysInJapaneseWhatCannotRunAndNamesTheFile)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    vp::showPluginUnavailable(&window, kCollage, QStringLiteral("not found"));
    auto *box = window.findChild<QMessageBox *>(QStringLiteral("PluginUnavailableAlert"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), vp::localizedString(QStringLiteral("PluginUnavailableMessage")));
    EXPECT_TRUE(box->text().contains(QStringLiteral("読み込めない"))) << box->text().toStdString();
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("libVarnoCollagePlugin.so")));
    EXPECT_FALSE(box->informativeText().contains(QStringLiteral("%@")));
    box->accept();
}
