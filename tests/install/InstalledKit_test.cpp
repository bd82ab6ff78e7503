// The installed kit end to end: the build installed into a prefix of the
// test's own, the kit tool started from there with the configuration and
// product information the build put in the data folder, against a loopback https
// server that the tool trusts through the test-only certificate setting.
#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "InstalledKitFixture.h"
#include "KTCommon/TestEnvironment.h"

#include <memory>

#include <sys/stat.h>

namespace {

using InstalledKit = installed_kit::Fixture;

testing_https::Reply xml(const QByteArray &inner)
{
    testing_https::Reply r;
    r.body = "<?xml version=\"1.0\"?><root>" + inner + "</root>";
    r.contentType = "text/xml";
    return r;
}

TEST_F(InstalledKit, UpdateCheckAsksTheConfiguredServerOnce)
{
    configure(server.baseURL() + QStringLiteral("/update"));
    server.handler = [](const QByteArray &) { return xml("<Boolean>0</Boolean>"); };
    EXPECT_EQ(runAgent({QStringLiteral("--check")}), 0);
    EXPECT_EQ(server.targets(), QList<QByteArray>{QByteArray("/update")});
}

TEST_F(InstalledKit, AnUnreachableOrBrokenServerEndsTheCheckWithAnError)
{
    configure(server.baseURL() + QStringLiteral("/update"));
    server.handler = [](const QByteArray &) {
        testing_https::Reply r;
        r.body = "<html>not xml";
        return r;
    };
    EXPECT_EQ(runAgent({QStringLiteral("--check")}), 1);
    server.close();
    EXPECT_EQ(runAgent({QStringLiteral("--check")}), 1);
}

TEST_F(InstalledKit, TheShippedConfigurationNamesAPlaceholderThatIsNeverAsked)
{
    // No plain file: the scrambled KVMT.DAT of the build is read.
    ASSERT_TRUE(QFile::exists(data() + QStringLiteral("/KVMT.DAT")));
    EXPECT_EQ(runAgent({QStringLiteral("--check"), QStringLiteral("--messages"),
                        QStringLiteral("https://www.tessaro.invalid/varnopellik/messages/pvqlist.zip")}),
              0);
    EXPECT_TRUE(server.targets().isEmpty());
}

// The installed program at launch, on a fresh home: it starts the installed
// kit tool once with the update check and the message run, which ask the
// update server of the kit configuration and fetch the message archive of
// the installed information property list.
TEST_F(InstalledKit, TheInstalledProgramRunsTheUpdateCheckAndTheMessageRunAtLaunch)
{
    configure(server.baseURL() + QStringLiteral("/update"));
    const QString infoPath = s_prefix->filePath(QStringLiteral("share/VarnoPellik/resources/Info.plist"));
    QFile infoFile(infoPath);
    ASSERT_TRUE(infoFile.open(QIODevice::ReadOnly));
    const QByteArray shipped = infoFile.readAll();
    infoFile.close();
    const auto read = vp::PropertyList::readFile(infoPath);
    QVariantMap info = read ? read->toMap() : QVariantMap();
    ASSERT_FALSE(info.isEmpty());
    info.insert(QStringLiteral("KVMTMessageListURL"), server.baseURL() + QStringLiteral("/messages/pvqlist.zip"));
    ASSERT_TRUE(vp::PropertyList::writeFile(infoPath, info));
    struct Restore {
        QString path;
        QByteArray bytes;
        ~Restore()
        {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
    } restore{infoPath, shipped};

    server.handler = [](const QByteArray &target) {
        if (target == "/update")
            return xml("<Boolean>0</Boolean>");
        testing_https::Reply r;
        r.status = 404;
        return r;
    };
    QProcess program;
    QProcessEnvironment env = installedEnvironment();
    env.remove(QStringLiteral("VARNO_NO_UPDATER"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(bin() + QStringLiteral("/VarnoPellik"));
    const bool asked = testing_https::waitUntil(
        [&] {
            return (server.requestCount("/update") >= 1 && server.requestCount("/messages/pvqlist.zip") >= 1) ||
                   program.state() == QProcess::NotRunning;
        },
        120000);
    const bool ranOn = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ranOn) << "the program ended by itself";
    EXPECT_EQ(server.requestCount("/update"), 1);
    EXPECT_EQ(server.requestCount("/messages/pvqlist.zip"), 1);
}

// The installed program's first launch on a fresh home, under the common
// file-creation mask 022: it unpacks the font package the build installed
// into the user's fonts folder, and everything it wrote in the home is the
// user's alone (no group or other rights on any file or folder).
TEST_F(InstalledKit, TheFirstLaunchUnpacksTheFontPackageAndLeavesTheHomePrivate)
{
    ASSERT_TRUE(QFileInfo::exists(s_prefix->filePath(QStringLiteral("share/VarnoPellik/resources/.font-package-1.0.ktmg"))));
    const mode_t mask = ::umask(022);
    struct RestoreMask {
        mode_t mask;
        ~RestoreMask() { ::umask(mask); }
    } restoreMask{mask};

    const QList<std::pair<QString, QString>> shipped = {
        {QStringLiteral("ipam.ttf"), QStringLiteral("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf")},
        {QStringLiteral("ipag.ttf"), QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")},
    };
    const QString fonts = home.filePath(QStringLiteral(".local/share/TESSARO/VARNO29/.Fonts"));
    auto unpacked = [&] {
        for (const auto &[name, original] : shipped)
            if (QFileInfo(QDir(fonts).filePath(name)).size() != QFileInfo(original).size())
                return false;
        return true;
    };
    QProcess program;
    QProcessEnvironment env = installedEnvironment();
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("VARNO_DATA_HOME"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(bin() + QStringLiteral("/VarnoPellik"));
    const bool done = testing_https::waitUntil([&] { return unpacked() || program.state() == QProcess::NotRunning; }, 120000);
    const bool ranOn = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(ranOn) << "the program ended by itself";
    auto digest = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    for (const auto &[name, original] : shipped)
        EXPECT_EQ(digest(QDir(fonts).filePath(name)), digest(original)) << name.toStdString();

    // Every file and folder below the home, the program's and its helpers'.
    QStringList open;
    int seen = 0;
    QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode) || S_ISSOCK(st.st_mode))
            continue;
        ++seen;
        if (st.st_mode & 077)
            open << QStringLiteral("%1 %2").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(path.mid(home.path().size()));
    }
    EXPECT_GT(seen, 5) << "the program wrote nothing in the home";
    EXPECT_TRUE(open.isEmpty()) << open.join(QLatin1Char('\n')).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
