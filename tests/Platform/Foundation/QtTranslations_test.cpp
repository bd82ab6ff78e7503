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

    // Where Qt's catalogue has no Japanese: the file dialogs' kind column
    // and the print dialog's page choice.
    const struct {
        const char *context, *source, *expected;
    } cases[] = {
        {"QAbstractFileIconProvider", "Folder", "フォルダ"},
        {"QFileSystemModel", "Folder", "フォルダ"},
        {"QPrintSettingsOutput", "Pages", "ページ指定"},
        {"QFileDialog", "Open", "開く"}, // from Qt's own catalogue
    };
    for (const auto &c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.expected)) << c.source;
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "no such text"), QStringLiteral("no such text"));
}

} // namespace
