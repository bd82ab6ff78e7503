/*
 * Checks which targets get a reachability monitor, and which flags a monitor reports for loopback,
 * for a name and for the internet in general. Flags are optional: no value is a different result
 * from a value of 0. The flags provider is set by a static call and answers for monitors made
 * afterwards, so the test that installs one also has to clear it.
 */
#include "Platform/Net/Reachability.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "../../KTCommon/TestEnvironment.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

TEST(Reachability, MonitorsAreMadeOnlyForUsableTargets)
{
    EXPECT_EQ(vp::Reachability::withAddress(nullptr), nullptr);
    EXPECT_EQ(vp::Reachability::withHostName(QByteArray()), nullptr);
    sockaddr_un unixAddress{};
    unixAddress.sun_family = AF_UNIX;
    EXPECT_EQ(vp::Reachability::withAddress(reinterpret_cast<sockaddr *>(&unixAddress)), nullptr);

    auto internet = vp::Reachability::forInternetConnection();
    ASSERT_NE(internet, nullptr);
    EXPECT_EQ(internet->address(), QHostAddress(QStringLiteral("0.0.0.0")));
    // The .invalid domain is reserved and never resolves, so making a monitor must not depend on
    // the name resolving.
    ASSERT_NE(vp::Reachability::withHostName("example.invalid"), nullptr);
}

TEST(Reachability, LoopbackIsAlwaysReachableAndLocal)
{
    sockaddr_in loop{};
    loop.sin_family = AF_INET;
    loop.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto r = vp::Reachability::withAddress(reinterpret_cast<sockaddr *>(&loop));
    ASSERT_NE(r, nullptr);
    const auto flags = r->flags();
    ASSERT_TRUE(flags.has_value());
    EXPECT_TRUE(*flags & vp::ReachabilityReachable);
    EXPECT_TRUE(*flags & vp::ReachabilityIsLocalAddress);
    // Missing flags count as 0 here and so fail the check.
    EXPECT_TRUE(vp::Reachability::withHostName("localhost")->flags().value_or(0) & vp::ReachabilityReachable);
}

TEST(Reachability, ProviderReplacesTheSystemAnswerUntilCleared)
{
    vp::Reachability::setFlagsProvider([](const vp::Reachability &r) -> std::optional<quint32> {
        if (r.hostName() == "down.example")
            return std::nullopt;
        return quint32(vp::ReachabilityReachable | vp::ReachabilityConnectionRequired);
    });
    EXPECT_EQ(vp::Reachability::forInternetConnection()->flags(),
              std::optional<quint32>(vp::ReachabilityReachable | vp::ReachabilityConnectionRequired));
    EXPECT_FALSE(vp::Reachability::withHostName("down.example")->flags().has_value());
    vp::Reachability::setFlagsProvider({});
    const auto system = vp::Reachability::forInternetConnection()->flags();
    ASSERT_TRUE(system.has_value());
    // Reachable may be set or not, so the test passes online and offline; a leftover
    // ConnectionRequired from the provider would fail it.
    EXPECT_EQ(*system & ~quint32(vp::ReachabilityReachable), 0u);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
