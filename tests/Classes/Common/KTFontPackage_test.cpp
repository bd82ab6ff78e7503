// The program's font package: made here from a renamed copy of a system
// font, zipped and sealed by an independent Python writer, installed at
// launch into the fonts folder of a private home, and then listed by the
// font menu of the settings window; and the installer's refusals.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppSettingWindows.h"
#include "Classes/Common/KTCryptorUtil.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Classes/Util/KTFontUtil.h"
#include "FontFixtures.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/FontCatalog.h"
#include "Platform/Graphics/Font.h"
#include "TestSupport/SmallFileSystem.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class Delegate : public KTAppDelegate {
public:
    using KTAppDelegate::startFontInstallation;

protected:
    void checkNewVersionRelease() override {}
};

// Runs python3 with a script given inline.
bool python(const QString &script, const QStringList &args, QString *why = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (why)
        *why = QString::fromUtf8(p.readAllStandardError());
    return ok;
}

// Zips the files (name=path…) into a KTMG container with the password.
bool makePackage(const QString &output, const QString &password, const QStringList &entries, QString *why)
{
    const QString script = QStringLiteral(
        "import io, sys, zipfile, subprocess\n"
        "sys.path.insert(0, '" VP_SOURCE_DIR "/tests/Classes/Network/data')\n"
        "import ktcontainer_pack as k\n"
        "buf = io.BytesIO()\n"
        "with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for entry in sys.argv[3:]:\n"
        "        name, path = entry.split('=', 1)\n"
        "        z.write(path, name)\n"
        "open(sys.argv[1], 'wb').write(k.seal(buf.getvalue(), sys.argv[2]))\n");
    return python(script, QStringList{output, password} + entries, why);
}

class FontPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        fontfixtures::usePrivateHome(home.path());
        vp::UserDefaults::resetStandardUserDefaults();
        savedResources = qgetenv("VARNO_RESOURCES");
        // The shipped resources, then a folder that holds the package.
        qputenv("VARNO_RESOURCES", savedResources + ":" + QFile::encodeName(resources.path()));
        vp::Bundle::resetMainBundle();
        KTFontInstallManager::releaseSharedInstance();
        // The installations' temporary folders go to a folder of the test,
        // apart from those of tests running beside it.
        savedTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(temporary.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTemporary);
        qputenv("VARNO_RESOURCES", savedResources);
        vp::Bundle::resetMainBundle();
        KTFontInstallManager::releaseSharedInstance();
    }
    QString password() const
    {
        return vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTFontPackagePassword")).toString();
    }
    QString package() const { return QDir(resources.path()).filePath(QStringLiteral(".font-package-1.0.ktmg")); }
    // The package of one font, "VarnoPackageGothic.ttf" (IPA Gothic renamed).
    bool makeGothicPackage(QString *why) const
    {
        const QString font = work.filePath(QStringLiteral("VarnoPackageGothic.ttf"));
        if (password().isEmpty()) {
            *why = QStringLiteral("the bundle names no package password");
            return false;
        }
        return fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, font, QStringLiteral("Varno Package Gothic"),
                                             QStringLiteral("VarnoPackageGothic"),
                                             {QStringLiteral("ja:ばるのパッケージゴシック")}, why)
            && makePackage(package(), password(), {QStringLiteral("VarnoPackageGothic.ttf=") + font}, why);
    }

    QTemporaryDir home, resources, work, temporary;
    QByteArray savedResources, savedTemporary, savedRuntime;
};

} // namespace

TEST_F(FontPackage, TheFirstLaunchInstallsThePackageAndTheFontMenuListsIt)
{
    QString why;
    ASSERT_TRUE(makeGothicPackage(&why)) << why.toStdString();

    vp::Error error;
    EXPECT_TRUE(KTCryptorUtil::needsFontInstallationWithError(&error));
    const QStringList temporaryBefore = QDir(QDir::tempPath()).entryList({QStringLiteral("font-*")}, QDir::Dirs);
    ASSERT_TRUE(KTCryptorUtil::installFont(&error)) << error.localizedDescription().toStdString();
    const QString installed = QDir(KTCryptorUtil::fontIntallDirectory()).filePath(QStringLiteral("VarnoPackageGothic.ttf"));
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_FALSE(KTCryptorUtil::needsFontInstallationWithError(&error));
    // No temporary folder of the run is left.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("font-*")}, QDir::Dirs), temporaryBefore);
    QCoreApplication::processEvents();
    EXPECT_TRUE(KTFontUtil::availableFamilies(false).contains(QStringLiteral("Varno Package Gothic")));

    // The settings window's font menu shows it.
    Delegate delegate;
    QAction action;
    ASSERT_TRUE(delegate.commandTarget().performCommand(QStringLiteral("showSettingWindow:"), &action));
    KTCMSettingWindowController *settings = delegate.settingWindows().settingWindowController();
    FontPopUpButton *menu = settings->listFontPopUp();
    EXPECT_GE(menu->findText(QStringLiteral("ばるのパッケージゴシック")), 0);
    settings->window()->close();
    QCoreApplication::processEvents();

    // A folder holding a font of the older set is filled anew.
    QDir(KTCryptorUtil::fontIntallDirectory()).mkpath(QStringLiteral("old"));
    QFile legacy(QDir(KTCryptorUtil::fontIntallDirectory()).filePath(QStringLiteral("old/NIS_KAGN.ttf")));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.close();
    EXPECT_TRUE(KTCryptorUtil::needsFontInstallationWithError(&error));
    EXPECT_FALSE(QFile::exists(legacy.fileName()));
    ASSERT_TRUE(KTCryptorUtil::installFont(&error));
    EXPECT_TRUE(QFile::exists(installed));
}

// An installation onto a full disk says the disk is full, whether the
// package is unpacked into the working folder or the fonts are copied into
// the fonts folder; nothing half written is left in the fonts folder. Needs
// a small file system of its own (root mounts one).
TEST_F(FontPackage, AnInstallationOntoAFullDiskSaysTheDiskIsFull)
{
    QString why;
    ASSERT_TRUE(makeGothicPackage(&why)) << why.toStdString();
    const QString fonts = KTCryptorUtil::fontIntallDirectory();
    {
        const SmallFileSystem small(fonts, "size=16k");
        if (!small.isMounted())
            GTEST_SKIP() << "cannot mount a small file system here";
        vp::Error error;
        EXPECT_FALSE(KTCryptorUtil::installFont(&error));
        EXPECT_TRUE(error.localizedDescription().startsWith(QStringLiteral("フォント VarnoPackageGothic.ttf を %1 にコピーできません: ").arg(fonts)))
            << error.localizedDescription().toStdString();
        EXPECT_TRUE(error.localizedDescription().endsWith(QStringLiteral("ディスクに空きがありません。")))
            << error.localizedDescription().toStdString();
        EXPECT_EQ(small.entries(), QStringList());
    }
    {
        // The working folder is made in the runtime folder.
        const SmallFileSystem small(work.filePath(QStringLiteral("runtime")), "size=16k,mode=0700");
        ASSERT_TRUE(small.isMounted());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(small.path()));
        vp::Error error;
        EXPECT_FALSE(KTCryptorUtil::installFont(&error));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(temporary.path()));
        EXPECT_TRUE(error.localizedDescription().startsWith(QStringLiteral("フォントパッケージ“.font-package-1.0.ktmg”を作業用のフォルダ ")))
            << error.localizedDescription().toStdString();
        EXPECT_TRUE(error.localizedDescription().endsWith(QStringLiteral("ディスクに空きがありません。")))
            << error.localizedDescription().toStdString();
        EXPECT_EQ(small.entries(), QStringList());
    }
}

TEST_F(FontPackage, BrokenPackagesAndFoldersAreRefused)
{
    vp::Error error;
    // No package: nothing to decipher.
    EXPECT_TRUE(KTCryptorUtil::decodeFontPackageToURL(work.path(), &error).isEmpty());
    EXPECT_EQ(error.code(), KTCryptorUtil::PackageNotFoundError);
    // The alert shows the reason as it stands: in Japanese, not the table's key.
    EXPECT_TRUE(error.localizedDescription().startsWith(QStringLiteral("フォントパッケージが見つかりません")))
        << qPrintable(error.localizedDescription());
    // A fonts folder to fill and no package: the installation fails after
    // making the fonts folder, and leaves no temporary folder.
    auto temporaryLeft = [&] {
        return QDir(temporary.path()).entryList({QStringLiteral("font-*")}, QDir::Dirs | QDir::Hidden);
    };
    error = {};
    EXPECT_FALSE(KTCryptorUtil::installFont(&error));
    EXPECT_EQ(error.domain(), QString::fromLatin1(KTCryptorUtil::ErrorDomain));
    EXPECT_EQ(error.code(), KTCryptorUtil::PackageNotFoundError);
    EXPECT_TRUE(QFileInfo(KTCryptorUtil::fontIntallDirectory()).isDir());
    EXPECT_TRUE(temporaryLeft().isEmpty());

    // A package sealed with another password.
    const QString text = work.filePath(QStringLiteral("a.ttf"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not really a font");
    f.close();
    QString why;
    ASSERT_TRUE(makePackage(package(), QStringLiteral("another password"), {QStringLiteral("a.ttf=") + text}, &why));
    error = {};
    EXPECT_FALSE(KTCryptorUtil::installFont(&error));
    EXPECT_EQ(error.domain(), QStringLiteral("KTCryptorErrorDomain"));
    EXPECT_TRUE(error.localizedDescription().startsWith(QStringLiteral("フォントパッケージ“.font-package-1.0.ktmg”を復号できません。")))
        << error.localizedDescription().toStdString();
    EXPECT_TRUE(temporaryLeft().isEmpty()) << "a failed installation left its temporary folder";

    // A package whose archive leaves its folder.
    ASSERT_TRUE(makePackage(package(), password(), {QStringLiteral("../../escaped.ttf=") + text}, &why));
    error = {};
    EXPECT_FALSE(KTCryptorUtil::installFont(&error));
    EXPECT_FALSE(error.isNull());
    // Said in Japanese, naming the entry.
    const QString told = error.localizedDescription() + error.localizedFailureReason();
    EXPECT_TRUE(told.contains(QStringLiteral("展開できません"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("../../escaped.ttf"))) << told.toStdString();
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/escaped.ttf")));
    EXPECT_FALSE(QFile::exists(QDir(KTCryptorUtil::fontIntallDirectory()).filePath(QStringLiteral("escaped.ttf"))));
    EXPECT_TRUE(temporaryLeft().isEmpty());

    // ".." in a folder path, and a fonts folder that is a file.
    error = {};
    EXPECT_FALSE(KTCryptorUtil::createDirectory(work.filePath(QStringLiteral("a/../b")), &error));
    EXPECT_EQ(error.code(), KTCryptorUtil::CreateDirectoryError);
    EXPECT_TRUE(error.localizedFailureReason().contains(work.filePath(QStringLiteral("a/../b"))));
    QDir(KTCryptorUtil::fontIntallDirectory()).removeRecursively();
    QFile asFile(KTCryptorUtil::fontIntallDirectory());
    ASSERT_TRUE(asFile.open(QIODevice::WriteOnly));
    asFile.close();
    error = {};
    EXPECT_FALSE(KTCryptorUtil::installFont(&error));
    EXPECT_EQ(error.code(), KTCryptorUtil::FontDirectoryError);
    QFile::remove(asFile.fileName());

    // The clean-up removes nothing outside the temporary folder.
    EXPECT_FALSE(KTCryptorUtil::cleanTemporaryDirectory(work.path() + QStringLiteral("/../")));
    EXPECT_TRUE(QFileInfo::exists(work.path()));
}

// The package the build seals from the program's fonts, where the installed
// program keeps it: the launch's background installation unpacks it and
// registers its faces for this process.
TEST_F(FontPackage, TheShippedPackageIsUnpackedAndRegisteredAtLaunch)
{
    qputenv("VARNO_RESOURCES", savedResources + ":" VP_SHIPPED_FONT_PACKAGE_DIR);
    vp::Bundle::resetMainBundle();
    ASSERT_FALSE(KTCryptorUtil::fontPackagePath().isEmpty());
    ASSERT_FALSE(QFileInfo::exists(KTCryptorUtil::fontIntallDirectory()));

    Delegate delegate;
    delegate.startFontInstallation();
    KTFontInstallManager *state = KTFontInstallManager::sharedInstance();
    QElapsedTimer waited;
    waited.start();
    while (!state->isFinished() && waited.elapsed() < 60000)
        QTest::qWait(10);
    ASSERT_TRUE(state->isInstallSuccess());

    auto digest = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    const QDir installed(KTCryptorUtil::fontIntallDirectory());
    EXPECT_EQ(installed.entryList(QDir::Files), (QStringList{QStringLiteral("ipag.ttf"), QStringLiteral("ipam.ttf")}));
    for (const QString &shipped : {QStringLiteral("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"),
                                   QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")}) {
        const QString copy = installed.filePath(QFileInfo(shipped).fileName());
        EXPECT_EQ(digest(copy), digest(shipped)) << copy.toStdString();
    }
    // Faces the process knows already (here the system's copies of the same
    // fonts) are not registered twice; every face of the package is usable.
    for (const QString &copy : installed.entryList(QDir::Files))
        for (const vp::FontFace &face : vp::FontCatalog::facesInFile(installed.filePath(copy)))
            EXPECT_TRUE(vp::FontDatabase::faceWithPostScriptName(face.postScriptName)) << face.postScriptName.toStdString();
    vp::Error error;
    EXPECT_FALSE(KTCryptorUtil::needsFontInstallationWithError(&error));
    EXPECT_TRUE(error.isNull());
    QCoreApplication::processEvents();
    EXPECT_TRUE(KTFontUtil::availableFamilies(false).contains(QStringLiteral("IPAMincho")));
    EXPECT_TRUE(QDir(temporary.path()).entryList({QStringLiteral("font-*")}, QDir::Dirs).isEmpty());
}

// A start killed while it installed leaves its deciphered package in the
// runtime folder; the next installation removes such folders of this user
// that no installation holds, and nothing else: not a folder held by a
// running installation, another name, a link (nor what it names), nor a
// folder of another user.
TEST_F(FontPackage, AnInstallationRemovesTheFoldersAKilledOneLeftAndNothingElse)
{
    const QDir runtime(temporary.path());
    const auto makeFolder = [&](const QString &name) {
        EXPECT_TRUE(runtime.mkpath(name + QStringLiteral("/Fonts")));
        QFile f(runtime.filePath(name + QStringLiteral("/Fonts/deciphered.ttf")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("font bytes");
    };
    makeFolder(QStringLiteral("font-Stale1"));
    makeFolder(QStringLiteral("font-Held22"));
    makeFolder(QStringLiteral("font-ab"));
    makeFolder(QStringLiteral("fonts-Other"));
    const QString elsewhere = work.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    {
        QFile f(elsewhere + QStringLiteral("/keep.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(elsewhere, runtime.filePath(QStringLiteral("font-Link33"))));
    const bool root = ::geteuid() == 0;
    if (root) {
        makeFolder(QStringLiteral("font-Other4"));
        ASSERT_EQ(::chown(QFile::encodeName(runtime.filePath(QStringLiteral("font-Other4"))).constData(), 54321, 54321), 0);
    }
    const int held = ::open(QFile::encodeName(runtime.filePath(QStringLiteral("font-Held22"))).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    vp::Error error;
    EXPECT_FALSE(KTCryptorUtil::installFont(&error)); // no package: the sweep runs all the same
    ::close(held);
    QStringList expected{QStringLiteral("font-Held22"), QStringLiteral("font-Link33"), QStringLiteral("font-ab"),
                         QStringLiteral("fonts-Other")};
    if (root)
        expected << QStringLiteral("font-Other4");
    expected.sort();
    QStringList left = runtime.entryList({QStringLiteral("font*")}, QDir::Dirs | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/keep.txt")));
    // Once nothing holds it, the next start removes it too.
    EXPECT_EQ(KTCryptorUtil::removeStaleFontFolders(), 1);
    EXPECT_FALSE(runtime.exists(QStringLiteral("font-Held22")));
}

