// Qt's own texts in the user's language, loaded once per program.
#include "Platform/Foundation/QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(QtTranslations, QtsStandardTextsReadInJapanese)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString english = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_EQ(english, QStringLiteral("Cancel"));

    // A locale Qt ships no texts for leaves them as they are.
    QLocale::setDefault(QLocale(QLocale::Swahili, QLocale::Kenya));
    EXPECT_FALSE(vp::installQtTranslations(&app));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_TRUE(vp::installQtTranslations(&app));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

} // namespace
