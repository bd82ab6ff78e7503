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

#include "InstalledKitFixture.h"
#include "KTCommon/TestEnvironment.h"

#include <memory>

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
