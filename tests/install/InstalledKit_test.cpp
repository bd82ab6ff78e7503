// The installed kit end to end: the build installed into a prefix of the
// test's own, the kit tool started from there with the configuration and
// product information the build put beside it, against a loopback https
// server that the tool trusts through the test-only certificate setting.
#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "KTBackgroundDownloader/LoopbackHttpsServer.h"
#include "KTCommon/TestEnvironment.h"

#include <memory>

namespace {

class InstalledKit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        QProcess install;
        install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(VP_BINARY_DIR),
                                                QStringLiteral("--prefix"), s_prefix->path()});
        s_installed = install.waitForFinished(600000) && install.exitStatus() == QProcess::NormalExit
                      && install.exitCode() == 0;
    }
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_installed);
        ASSERT_TRUE(server.isListening());
        QFile::remove(plainConfiguration());
        QDir().mkpath(home.filePath(QStringLiteral("run")));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override { QFile::remove(plainConfiguration()); }

    static QString bin() { return s_prefix->filePath(QStringLiteral("bin")); }
    static QString plainConfiguration() { return bin() + QStringLiteral("/KVMTDAT.plist"); }

    // A plain configuration beside the installed tool, read before the
    // scrambled one the build installed.
    void configure(const QString &updateServer)
    {
        QFile f(plainConfiguration());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vp::PropertyList::write(QVariantMap{{QStringLiteral("AppID"), QStringLiteral("VARNO29")},
                                                    {QStringLiteral("UpdateServerUrl"), updateServer}})
                    .value());
    }

    // Runs the installed tool while this thread serves the loopback server.
    int runAgent(const QStringList &arguments)
    {
        QProcess agent;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"VARNO_KIT_DIR", "VARNO_RESOURCES"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("VARNO_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("VARNO_TEST_CA_CERTIFICATES"), server.certificatePath());
        agent.setProcessEnvironment(env);
        agent.start(bin() + QStringLiteral("/KVMTAgent"), arguments);
        const bool ended = testing_https::waitUntil([&] { return agent.state() == QProcess::NotRunning; }, 60000);
        if (!ended) {
            agent.kill();
            agent.waitForFinished();
            return -1;
        }
        return agent.exitStatus() == QProcess::NormalExit ? agent.exitCode() : -2;
    }

    static inline std::unique_ptr<QTemporaryDir> s_prefix;
    static inline bool s_installed = false;
    QTemporaryDir home;
    testing_https::LoopbackHttpsServer server;
};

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
    ASSERT_TRUE(QFile::exists(bin() + QStringLiteral("/KVMT.DAT")));
    EXPECT_EQ(runAgent({QStringLiteral("--check"), QStringLiteral("--messages"),
                        QStringLiteral("https://www.tessaro.invalid/varnopellik/messages/pvqlist.zip")}),
              0);
    EXPECT_TRUE(server.targets().isEmpty());
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
