// The list and card font on the settings window's input page, reached from
// the "設定…" command: the family and face pop-ups, the recent list, and the
// settings stored when the window closes. The window waits for the program's
// fonts with the event loop running.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppSettingWindows.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Classes/Util/KTFontUtil.h"
#include "InstallEndingAfterTurns.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the settings window by its menu command with a known font stored. The shared font manager
// is released before and after each test, so that no test starts from the fonts state of another.
class SettingWindowFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        vp::UserDefaults &d = vp::UserDefaults::standard();
        // OnlyJpFont is left out, so the check box shows its default. HonorificName is not touched
        // by the tests and has to survive the saving of the font.
        d.setObject(QVariantMap{{"ListFontName", QStringLiteral("IPA明朝")}, {"ListFontSize", 14.0},
                                {"HonorificName", QStringLiteral("様")}},
                    QStringLiteral("KTInputSettings"));
        // The list must start empty, as the first test expects exactly one family in it.
        d.removeObjectForKey(QStringLiteral("RecentlyUsedFontList"));
        KTFontInstallManager::releaseSharedInstance();
    }
    void TearDown() override { KTFontInstallManager::releaseSharedInstance(); }

    // Returns a controller that belongs to the delegate's setting windows, so it is used only
    // while that delegate exists. The window must be open when the command returns, which needs
    // the fonts to be in place already.
    KTCMSettingWindowController *openFromTheMenu(KTAppDelegate &delegate)
    {
        QAction action;
        EXPECT_TRUE(delegate.commandTarget().performCommand(QStringLiteral("showSettingWindow:"), &action));
        KTCMSettingWindowController *settings = delegate.settingWindows().settingWindowController();
        EXPECT_TRUE(settings->window()->isVisible());
        return settings;
    }

    // Clicks the toolbar's own widget for the page. The assertions return from this helper only,
    // not from the test that calls it.
    void showInputPage(KTCMSettingWindowController *settings)
    {
        QToolBar *bar = settings->toolbar();
        QAction *item = bar->findChild<QAction *>(QStringLiteral("inputSetting"));
        ASSERT_TRUE(item);
        QTest::mouseClick(bar->widgetForAction(item), Qt::LeftButton);
        ASSERT_EQ(settings->currentTab(), QStringLiteral("inputSetting"));
        ASSERT_TRUE(settings->listFontPopUp()->isVisible());
    }
};

} // namespace

TEST_F(SettingWindowFonts, TheInputPageShowsTheStoredFontAndStoresTheChosenOne)
{
    KTAppDelegate delegate;
    KTCMSettingWindowController *settings = openFromTheMenu(delegate);
    showInputPage(settings);
    FontPopUpButton *family = settings->listFontPopUp();
    FontStylePopUpButton *face = settings->listFontStylePopUp();
    EXPECT_EQ(family->currentText(), QStringLiteral("IPA明朝"));
    // The family is shown by its display name, while the face answers with the PostScript name of
    // the font.
    EXPECT_EQ(face->selectedFontName(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(settings->listFontSizeField()->value(), 14.0);
    EXPECT_TRUE(settings->onlyJpFontCheckBox()->isChecked());

    // Choosing a family with the keyboard: it goes first in the recent list
    // and the face pop-up lists its faces.
    family->setFocus();
    int target = family->findText(QStringLiteral("Noto Sans CJK JP"));
    // Above 0, because the test first selects the entry before it.
    ASSERT_GT(target, 0);
    // Starts one entry higher, so that a single Down arrives at the family as a user's choice. The
    // recent list is then expected to hold that family alone, so this selection by program must
    // not enter it.
    family->setCurrentIndex(target - 1);
    QTest::keyClick(family, Qt::Key_Down);
    EXPECT_EQ(family->currentText(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(vp::UserDefaults::standard().stringArrayForKey(QStringLiteral("RecentlyUsedFontList")),
              QStringList{QStringLiteral("Noto Sans CJK JP")});
    // The recent section stands at the top and shifts the other entries, so the index in target no
    // longer fits and is not used again.
    EXPECT_EQ(family->itemText(0), QStringLiteral("Noto Sans CJK JP")); // the recent section
    EXPECT_EQ(face->fontFamilyName(), QStringLiteral("Noto Sans CJK JP"));
    face->setCurrentIndex(face->findText(QStringLiteral("Bold")));
    settings->listFontSizeField()->setValue(0);
    QCheckBox *onlyJapanese = settings->onlyJpFontCheckBox();
    ASSERT_TRUE(onlyJapanese->isVisible());
    QTest::mouseClick(onlyJapanese, Qt::LeftButton, {}, QPoint(6, onlyJapanese->height() / 2)); // on the box
    EXPECT_FALSE(onlyJapanese->isChecked());

    // Closing the window is what stores the page; the defaults are read only after it and the
    // pending events.
    settings->window()->close();
    QCoreApplication::processEvents();
    const QVariantMap stored = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    // Stored is the full name with its face, and neither the family nor the PostScript name; the
    // last check turns it back into NotoSansCJKjp-Bold.
    EXPECT_EQ(stored.value(QStringLiteral("ListFontName")).toString(), QStringLiteral("Noto Sans CJK JP Bold"));
    EXPECT_EQ(stored.value(QStringLiteral("ListFontSize")).toDouble(), 13.0); // 0 becomes the default
    // Compared as a variant, so a key that was never stored would fail although it also reads as
    // false.
    EXPECT_EQ(stored.value(QStringLiteral("OnlyJpFont")), QVariant(false));
    EXPECT_EQ(stored.value(QStringLiteral("HonorificName")).toString(), QStringLiteral("様"));
    EXPECT_EQ(vp::UserDefaults::standard().stringForKey(QStringLiteral("KTInitialSettingTab")),
              QStringLiteral("inputSetting"));
    // The stored name finds the font again.
    EXPECT_EQ(KTFontUtil::fontInfoForContactList()->font().face().postScriptName, QStringLiteral("NotoSansCJKjp-Bold"));
}

TEST_F(SettingWindowFonts, AFontThatIsNotInstalledShowsTheSystemFont)
{
    // Replaces the whole dictionary of the setup, so no size is stored either and the field is
    // expected to show 13.
    vp::UserDefaults::standard().setObject(QVariantMap{{"ListFontName", QStringLiteral("Morvek人名ゴシック体L1-M")}},
                                           QStringLiteral("KTInputSettings"));
    KTAppDelegate delegate;
    KTCMSettingWindowController *settings = openFromTheMenu(delegate);
    // The expected text is worked out from the system font by the same localised naming, so the
    // test does not depend on which font that is.
    EXPECT_EQ(settings->listFontPopUp()->currentText(),
              KTFontUtil::localizedFamilyName(KTFontUtil::systemFontOfSize(13).face().family));
    EXPECT_EQ(settings->listFontSizeField()->value(), 13.0);
    settings->window()->close();
    QCoreApplication::processEvents();
}

TEST_F(SettingWindowFonts, TheWindowOpensOnceTheFontsAreInPlaceWhileTheEventLoopRuns)
{
    // Holds back the end of the font install until the event loop has turned three times. It is
    // declared before the delegate and so outlives it.
    InstallEndingAfterTurns slow(3, true);
    KTAppDelegate delegate;
    // The command returns at once; the window follows once the fonts are in place.
    QAction action;
    ASSERT_TRUE(delegate.commandTarget().performCommand(QStringLiteral("showSettingWindow:"), &action));
    // No controller exists yet, and fewer than three turns have passed: the command did not run
    // the loop itself until the fonts were ready.
    EXPECT_FALSE(delegate.settingWindows().hasSettingWindowController());
    EXPECT_LT(slow.turns, 3);
    // The wait turns the event loop, which lets the install end and the window follow. The
    // controller is fetched only afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(delegate.settingWindows().hasSettingWindowController(), 20000);
    KTCMSettingWindowController *settings = delegate.settingWindows().settingWindowController();
    EXPECT_TRUE(settings->window()->isVisible());
    // With at least three turns counted, the window did not come before the install could end.
    EXPECT_GE(slow.turns, 3);
    EXPECT_TRUE(slow.install->isInstallSuccess());
    settings->window()->close();
    QCoreApplication::processEvents();
}
