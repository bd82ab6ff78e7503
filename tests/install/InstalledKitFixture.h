// The fixture of the tests of the installed kit: the build installed once
// per test program into a prefix of its own (cmake --install), a private
// home with a runtime folder of the user's own, a loopback https server the
// installed tools trust through the test-only certificate setting, a plain
// kit configuration in the installed data folder, and a run of the installed
// command tool while this thread serves the server.
#pragma once

#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "KTBackgroundDownloader/LoopbackHttpsServer.h"

#include <functional>
#include <memory>

namespace installed_kit {

// Installs the build into prefix; true when cmake --install succeeded.
inline bool installBuild(const QString &prefix)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(VP_BINARY_DIR),
                                            QStringLiteral("--prefix"), prefix});
    const bool ok = install.waitForFinished(600000) && install.exitStatus() == QProcess::NormalExit &&
                    install.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "cmake --install failed:\n%s\n", install.readAll().constData());
    return ok;
}

class Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        s_installed = installBuild(s_prefix->path());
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

    // The programs a user runs, the kit's helpers and the kit's data.
    static QString bin() { return s_prefix->filePath(QStringLiteral("bin")); }
    static QString kit() { return s_prefix->filePath(QStringLiteral("libexec/VarnoPellik")); }
    static QString data() { return s_prefix->filePath(QStringLiteral("share/VarnoPellik")); }
    static QString plainConfiguration() { return data() + QStringLiteral("/KVMTDAT.plist"); }

    // A plain configuration in the installed data folder, read before the
    // scrambled one the build installed.
    void configure(const QString &updateServer)
    {
        QFile f(plainConfiguration());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vp::PropertyList::write(QVariantMap{{QStringLiteral("AppID"), QStringLiteral("VARNO29")},
                                                    {QStringLiteral("UpdateServerUrl"), updateServer}})
                    .value());
    }

    // The environment of an installed program run by a test: the private
    // home, the installed files (no build-tree overrides) and the loopback
    // server's certificate.
    QProcessEnvironment installedEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"VARNO_KIT_DIR", "VARNO_RESOURCES"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("VARNO_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("VARNO_TEST_CA_CERTIFICATES"), server.certificatePath());
        return env;
    }

    // Runs the installed tool with the environment given on top of the
    // fixture's, while this thread serves the loopback server and, until it
    // answers true once, calls whileRunning on every turn.
    int runAgent(const QStringList &arguments, const QProcessEnvironment &extra = {},
                 const std::function<bool()> &whileRunning = {})
    {
        QProcess agent;
        QProcessEnvironment env = installedEnvironment();
        env.insert(extra);
        agent.setProcessEnvironment(env);
        agent.setProcessChannelMode(QProcess::ForwardedChannels);
        agent.start(kit() + QStringLiteral("/KVMTAgent"), arguments);
        bool acted = !whileRunning;
        const bool ended = testing_https::waitUntil(
            [&] {
                if (!acted)
                    acted = whileRunning();
                return agent.state() == QProcess::NotRunning;
            },
            240000);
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

} // namespace installed_kit
