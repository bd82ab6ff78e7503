// The fonts' part of the start: the configuration loaded on a thread while the
// application object is made, and Qt's font database filled beside the main
// thread's own font use.
#include "Platform/Graphics/FontStartup.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Graphics/Font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// The program's order: the configuration starts loading, the application is
// made, the wait ends before any font is used.
QGuiApplication *startLikeTheProgram(bool *configured)
{
    static int argc = 1;
    static char name[] = "font_startup_test";
    static char *argv[] = {name, nullptr};
    vp::FontInitialization fonts;
    auto *app = new QGuiApplication(argc, argv);
    *configured = fonts.wait();
    EXPECT_EQ(fonts.wait(), *configured); // a second wait answers the same
    return app;
}

} // namespace

TEST(FontStartup, ConfigurationLoadedBesideTheApplicationIsWhatQtUses)
{
    bool configured = false;
    startLikeTheProgram(&configured);
    ASSERT_TRUE(configured);
    // Our name mapping and Qt's own look-ups both see the loaded configuration.
    EXPECT_TRUE(vp::FontDatabase::isMappedName(QStringLiteral("Osaka")));
    EXPECT_EQ(QRawFont::fromFont(QFont(QStringLiteral("Osaka"))).familyName(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(QRawFont::fromFont(QFont(QStringLiteral("Hiragino Kaku Gothic ProN"))).familyName(), QStringLiteral("IPAGothic"));

    // The database fills on a worker while this thread lays out text in the
    // same fonts: each answer is the one a quiet start gives.
    const QString text = QStringLiteral("住所録 はがき ABC");
    const QFont mincho(QStringLiteral("Osaka"), 14);
    const QFont plain = QGuiApplication::font();
    vp::warmUpFontDatabase(plain);
    vp::warmUpFontDatabase(plain); // once per process
    const double minchoDuring = QFontMetricsF(mincho).horizontalAdvance(text);
    const double plainDuring = QFontMetricsF(plain).horizontalAdvance(text);
    // Qt names the families in the user's language.
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("IPAMincho")) || families.contains(QStringLiteral("IPA明朝")))
        << families.join(QLatin1Char(',')).toStdString();
    vp::workerPool().waitForDone();
    EXPECT_GT(minchoDuring, 0);
    EXPECT_DOUBLE_EQ(QFontMetricsF(mincho).horizontalAdvance(text), minchoDuring);
    EXPECT_DOUBLE_EQ(QFontMetricsF(plain).horizontalAdvance(text), plainDuring);
}
