/*
 * Checks what the program learns about its surroundings: language and region, network state, dark
 * mode, the main thread and the shared configuration object. Where an answer would depend on the
 * machine, the test supplies it, through a flags provider, a defaults domain or a palette, and
 * takes it away again afterwards. The thread tests start real threads and join them before they
 * compare results. main redirects the configuration folder and creates the application object
 * first, since palettes and event processing rely on it.
 */
#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTLocaleUtil.h"
#include "KTCommon/KTNetworkReachability.h"
#include "KTCommon/KTSystemUtil.h"
#include "KTCommon/KTThreadManager.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

#include <atomic>
#include <thread>

namespace {

TEST(KTLocaleUtil, LanguageAndRegionTable)
{
    // Only the first language counts, so Japanese in second place fails. The locale must be
    // Japanese and in Japan: "ja_US" and "en_JP" both fail, while a calendar suffix does no harm.
    // An empty language list or an empty locale passes.
    const struct {
        QStringList languages;
        const char *locale;
        bool ok;
    } cases[] = {
        {{"ja-JP", "en"}, "ja_JP", true},  {{"en-US", "ja-JP"}, "ja_JP", false}, {{"ja"}, "ja_US", false},
        {{}, "ja_JP", true},               {{"ja-US"}, "ja_JP", true},           {{"en-JP"}, "ja_JP", false},
        {{"ja"}, "en_JP", false},          {{"ja"}, "ja_JP@calendar=japanese", true}, {{"en"}, "", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTLocaleUtil::checkLanguageRegion(c.languages, QString::fromLatin1(c.locale)), c.ok)
            << qPrintable(c.languages.join(',')) << " " << c.locale;
}

TEST(KTLocaleUtil, JapaneseTestEnvironmentPasses)
{
    // The tests run with LANG=ja_JP.UTF-8, as the program does.
    EXPECT_TRUE(KTLocaleUtil::preferredLanguages().value(0).startsWith(QLatin1String("ja")));
    EXPECT_TRUE(KTLocaleUtil::checkLanguageRegion());
}

TEST(KTNetworkReachability, FlagsMapToTwoStatuses)
{
    // Bit 2 is required. Bit 4 withdraws the answer unless 8 or 32 is set as well, and 16 cancels
    // that exception: 2 | 4 | 32 is reachable, but adding 16 makes it not. Without bit 4, 16 has
    // no effect, as 2 | 16 shows.
    const struct {
        uint32_t flags;
        KTNetworkStatus status;
    } cases[] = {{2, KTReachable},      {2 | 4, KTNotReachable},       {2 | 4 | 32, KTReachable},
                 {2 | 4 | 32 | 16, KTNotReachable}, {4, KTNotReachable}, {2 | 4 | 8, KTReachable},
                 {0, KTNotReachable},   {2 | 16, KTReachable}};
    for (const auto &c : cases)
        EXPECT_EQ(KTNetworkReachability::networkStatusForFlags(c.flags), c.status) << c.flags;
}

TEST(KTNetworkReachability, StatusFollowsThePlatformAndUnreadableMeansNot)
{
    std::optional<quint32> answer = quint32(2 | 4 | 8);
    // The provider captures answer by reference, so each assignment below changes what the next
    // status call sees without a new monitor. An empty optional means that the flags could not be
    // read.
    vp::Reachability::setFlagsProvider([&answer](const vp::Reachability &) { return answer; });
    auto monitor = KTNetworkReachability::reachabilityForInternetConnection();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->currentReachabilityStatus(), KTReachable);
    answer = quint32(2 | 4);
    EXPECT_EQ(monitor->currentReachabilityStatus(), KTNotReachable);
    answer = std::nullopt;
    EXPECT_EQ(monitor->currentReachabilityStatus(), KTNotReachable);
    // The provider refers to a local variable, so it must be removed before the test returns, or a
    // later status call would read a dead object.
    vp::Reachability::setFlagsProvider({});
    EXPECT_EQ(KTNetworkReachability::reachabilityWithHostName(QByteArray()), nullptr);
    EXPECT_EQ(KTNetworkReachability::reachabilityWithAddress(nullptr), nullptr);
}

TEST(KTSystemUtil, InterfaceStyleMustBeTheTextDark)
{
    auto &defaults = vp::UserDefaults::standard();
    const QString global = QStringLiteral("NSGlobalDomain");
    // Case does not matter, but the type does: the number 1 is not taken for dark.
    const struct {
        QVariant value;
        bool dark;
    } cases[] = {{QStringLiteral("DARK"), true}, {QStringLiteral("Dark"), true}, {QStringLiteral("Light"), false},
                 {QVariant(1), false},           {QVariant(), false}};
    for (const auto &c : cases) {
        QVariantMap domain;
        // An invalid value leaves the key out altogether, which tests a setting that was never
        // made rather than an empty one.
        if (c.value.isValid())
            domain.insert(QStringLiteral("AppleInterfaceStyle"), c.value);
        defaults.setPersistentDomain(domain, global);
        EXPECT_EQ(KTSystemUtil::isSystemDarkMode(), c.dark) << qPrintable(c.value.toString());
    }
    // Removed so that the last domain written does not stay in the store.
    defaults.removePersistentDomainForName(global);
}

TEST(KTSystemUtil, EffectiveAppearanceFollowsThePalette)
{
    // The palette belongs to the whole application, so the old one is put back after both
    // appearances have been tried.
    const QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    EXPECT_TRUE(KTSystemUtil::isCurrentEffectiveAppearanceDark());
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    QApplication::setPalette(light);
    EXPECT_FALSE(KTSystemUtil::isCurrentEffectiveAppearanceDark());
    QApplication::setPalette(saved);
    EXPECT_FALSE(KTSystemUtil::isRetinaDisplay()); // the offscreen screen has a scale of 1
}

TEST(KTThreadManager, RunsOnTheMainThreadAndWaits)
{
    bool ran = false;
    // Called on the main thread, the block must run at once. No event loop is turning here, so a
    // block that was queued and waited for would never finish.
    KTThreadManager::executeMainThread([&ran] { ran = true; });
    EXPECT_TRUE(ran);

    // Atomic because the worker writes it while this thread polls it. ranOn can be a plain
    // pointer, as it is read only after the join.
    std::atomic<bool> done{false};
    QThread *ranOn = nullptr;
    std::thread worker([&] {
        KTThreadManager::executeMainThread([&] { ranOn = QThread::currentThread(); });
        done = true; // only after the block has run
    });
    // The worker waits until its block has run on this thread, so events must be processed here
    // first. Joining straight away would leave each thread waiting for the other.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    EXPECT_EQ(ranOn, QThread::currentThread());
}

TEST(KTCommonConfig, OneInstanceForEveryThread)
{
    KTCommonConfig *a = nullptr;
    KTCommonConfig *b = nullptr;
    // Each thread writes its own pointer, and both are joined before the comparison, so the only
    // thing shared between them is the call under test.
    std::thread t1([&] { a = KTCommonConfig::sharedKTCommonConfig(); });
    std::thread t2([&] { b = KTCommonConfig::sharedKTCommonConfig(); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, KTCommonConfig::sharedKTCommonConfig());
    EXPECT_TRUE(a->contentsServerPath().isNull());
    EXPECT_FALSE(a->isNormalEdition());
    EXPECT_TRUE(a->updatePageURL().isEmpty());
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QTemporaryDir config;
    // Set before the application object and the tests, one of which writes defaults, so that
    // settings go to a folder that disappears when main returns.
    qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
