// Input-source switching over an in-memory input method framework, the roman
// text field and the marked-text test.
#include "Classes/JapaneseText/KTInputSource.h"
#include "KTFakeInputSourceService.h"
#include "Classes/JapaneseText/KTKeyScriptChanger.h"
#include "Classes/JapaneseText/UI/KTRomanTextField.h"
#include "Classes/JapaneseText/KTTextInputUtil.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Function-local statics are destroyed in reverse order of construction. app() calls this before a
// test touches the defaults, so the folder outlives static objects made later.
QTemporaryDir *configHome()
{
    static QTemporaryDir dir; // removed at exit, after the defaults are written
    return &dir;
}

// The lambda runs once, on the first call, and sets the configuration folder before the
// application exists. Tests that write defaults therefore write into the temporary folder and not
// into the user's own settings.
QApplication *app()
{
    static int argc = 1;
    static char arg0[] = "InputSources_test";
    static char *argv[] = {arg0, nullptr};
    static QApplication *a = [] {
        qputenv("VARNO_CONFIG_HOME", configHome()->path().toLocal8Bit());
        return new QApplication(argc, argv);
    }();
    return a;
}

// A desktop with a US keyboard and a Japanese input method that has a
// hiragana mode and a direct (roman) mode; the direct mode is current.
std::shared_ptr<KTFakeInputSourceService> desktop()
{
    auto svc = std::make_shared<KTFakeInputSourceService>();
    // Both Japanese modes below share one bundle identifier and differ in their mode, which lets a
    // switch find the hiragana mode while the direct one is current. The language list is empty
    // unless given.
    auto props = [](const char *bundle, const char *mode, bool ascii, QStringList languages = {}) {
        return QVariantMap {{KTInputSourcePropertyBundleID, QString::fromLatin1(bundle)},
                            {KTInputSourcePropertyInputMode, QString::fromLatin1(mode)},
                            {KTInputSourcePropertyIsASCIICapable, ascii},
                            {KTInputSourcePropertyIsSelectCapable, true},
                            {KTInputSourcePropertyIsEnabled, true},
                            {KTInputSourcePropertyLanguages, languages}};
    };
    svc->addInputSource(QStringLiteral("xkb:us"), props("xkb", "", true, {QStringLiteral("en")}));
    // This is the one source that lists ja, so a search by language can end only here.
    svc->addInputSource(QStringLiteral("im:hiragana"), props("im.japanese", "hiragana", false, {QStringLiteral("ja")}));
    svc->addInputSource(QStringLiteral("im:direct"), props("im.japanese", "direct", false));
    // Tests start with the hiragana mode selected; those that need another source call setCurrent
    // themselves. That call is not recorded in selections(), which lists just the switches made
    // through the service.
    svc->setCurrent(QStringLiteral("im:hiragana"));
    return svc;
}

// KTKeyScriptChanger and the switch delay of the text field are static state, shared by all tests.
// SetUp therefore installs a new service, forgets any remembered source and sets the mode
// identifier again. With a delay of 0 a pending switch runs at the next processEvents.
class InputSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        m_svc = desktop();
        KTKeyScriptChanger::setInputSourceService(m_svc);
        KTKeyScriptChanger::resetRememberedKeyScript();
        KTKeyScriptChanger::setJapaneseInputModeIdentifier(QStringLiteral("hiragana"));
        KTRomanTextField::setSwitchDelay(0);
    }
    // The changer is static and would otherwise hold on to the fake service after the test.
    void TearDown() override { KTKeyScriptChanger::setInputSourceService(nullptr); }

    // An invalid QVariant leaves the AutoIME key out, which stands for a setting never made, as
    // opposed to one set to false. The call replaces the whole KTInputSettings value.
    static void setAutoIME(const QVariant &on)
    {
        QVariantMap card;
        if (on.isValid())
            card.insert(QStringLiteral("AutoIME"), on);
        vp::UserDefaults::standard().setObject(QVariantMap {{QStringLiteral("CardWindowSettings"), card}},
                                               QStringLiteral("KTInputSettings"));
    }

    std::shared_ptr<KTFakeInputSourceService> m_svc;
};

} // namespace

TEST_F(InputSources, StoreSwitchAndRestore)
{
    // Storing remembers im:hiragana, the roman switch goes to xkb:us, and restoring selects
    // im:hiragana again.
    KTKeyScriptChanger::storeCurrentKeyScript();
    KTKeyScriptChanger::changeKeyScriptToRoman();
    EXPECT_EQ(m_svc->currentIdentifier(), QStringLiteral("xkb:us"));
    KTKeyScriptChanger::restoreKeyScript();
    EXPECT_EQ(m_svc->currentIdentifier(), QStringLiteral("im:hiragana"));
    // Restoring uses up the memory: both the mark and the source are cleared, so one store serves
    // one restore.
    EXPECT_FALSE(KTKeyScriptChanger::hasRememberedKeyScript());
    EXPECT_EQ(KTKeyScriptChanger::rememberedKeyScript(), nullptr);
}

TEST_F(InputSources, RestoreWithoutARememberedSourceDoesNothing)
{
    KTKeyScriptChanger::restoreKeyScript();
    // An empty list shows that nothing was selected at all, which is stronger than an unchanged
    // current source.
    EXPECT_TRUE(m_svc->selections().isEmpty());
}

TEST_F(InputSources, SwitchWithoutStoringComesBackToJapaneseInput)
{
    m_svc->setCurrent(QStringLiteral("im:direct"));
    // With nothing stored, the roman switch remembers a source by itself. It takes the hiragana
    // mode of the current bundle, not the direct mode that was current, so the restore ends in
    // Japanese input.
    KTKeyScriptChanger::changeKeyScriptToRoman();
    EXPECT_EQ(m_svc->currentIdentifier(), QStringLiteral("xkb:us"));
    KTKeyScriptChanger::restoreKeyScript();
    EXPECT_EQ(m_svc->currentIdentifier(), QStringLiteral("im:hiragana"));
}

TEST_F(InputSources, WithoutAJapaneseModeTheLanguageSourceIsRemembered)
{
    m_svc->setCurrent(QStringLiteral("xkb:us")); // its bundle has no hiragana mode
    // The search by bundle and mode fails here, and the source for the Japanese language is taken
    // instead.
    KTKeyScriptChanger::changeKeyScriptToRoman();
    // This has to be an ASSERT because the next line dereferences the pointer.
    ASSERT_NE(KTKeyScriptChanger::rememberedKeyScript(), nullptr);
    EXPECT_EQ(KTKeyScriptChanger::rememberedKeyScript()->identifier, QStringLiteral("im:hiragana"));
}

TEST_F(InputSources, TwoStoresKeepTheSecondSource)
{
    KTKeyScriptChanger::storeCurrentKeyScript();
    m_svc->setCurrent(QStringLiteral("im:direct"));
    // A second store replaces the first; the sources are not stacked. The restore then makes a
    // single selection, im:direct.
    KTKeyScriptChanger::storeCurrentKeyScript();
    EXPECT_EQ(KTKeyScriptChanger::rememberedKeyScript()->identifier, QStringLiteral("im:direct"));
    KTKeyScriptChanger::restoreKeyScript();
    EXPECT_EQ(m_svc->selections(), QStringList {QStringLiteral("im:direct")});
}

TEST_F(InputSources, MissingServicesAreSkipped)
{
    m_svc->setProvides(KTInputSourceService::CurrentASCIICapableKeyboardInputSource, false);
    // Without an ASCII-capable source there is nothing to switch to, so the call neither remembers
    // nor selects anything.
    KTKeyScriptChanger::changeKeyScriptToRoman();
    EXPECT_FALSE(KTKeyScriptChanger::hasRememberedKeyScript());
    EXPECT_TRUE(m_svc->selections().isEmpty());

    m_svc->setProvides(KTInputSourceService::CurrentASCIICapableKeyboardInputSource, true);
    // Now the target can be found but not selected.
    m_svc->setProvides(KTInputSourceService::SelectInputSource, false);
    KTKeyScriptChanger::storeCurrentKeyScript();
    KTKeyScriptChanger::restoreKeyScript();
    EXPECT_FALSE(KTKeyScriptChanger::hasRememberedKeyScript()); // released all the same
    EXPECT_TRUE(m_svc->selections().isEmpty());

    // The mark is set even when the current source cannot be had.
    m_svc->setProvides(KTInputSourceService::CurrentKeyboardInputSource, false);
    KTKeyScriptChanger::storeCurrentKeyScript();
    EXPECT_TRUE(KTKeyScriptChanger::hasRememberedKeyScript());
    // The mark and the source are separate: hasRememberedKeyScript can be true while the pointer
    // is null, so callers must test the pointer before using it.
    EXPECT_EQ(KTKeyScriptChanger::rememberedKeyScript(), nullptr);
    // Finding the Japanese source starts from the current one, so it fails as well, as does the
    // bundle identifier.
    EXPECT_EQ(KTKeyScriptChanger::createJapaneseInputSource(), nullptr);
    EXPECT_TRUE(KTKeyScriptChanger::currentInputSourceBundleID().isNull());
}

TEST_F(InputSources, GoogleIMEIsRecognisedByExactBundleIdentifier)
{
    KTKeyScriptChanger::setGoogleIMEBundleIdentifier(QStringLiteral("im.japanese"));
    EXPECT_EQ(KTKeyScriptChanger::currentInputSourceBundleID(), QStringLiteral("im.japanese"));
    // The current source is im:hiragana, whose bundle identifier equals the one just set. The two
    // values below differ in case or match just the end, and neither is accepted.
    EXPECT_TRUE(KTKeyScriptChanger::isCurrentInputSourceGoogleIME());
    KTKeyScriptChanger::setGoogleIMEBundleIdentifier(QStringLiteral("IM.Japanese"));
    EXPECT_FALSE(KTKeyScriptChanger::isCurrentInputSourceGoogleIME());
    KTKeyScriptChanger::setGoogleIMEBundleIdentifier(QStringLiteral("japanese"));
    EXPECT_FALSE(KTKeyScriptChanger::isCurrentInputSourceGoogleIME());
}

TEST_F(InputSources, SystemServiceWithoutAFrameworkDoesNothing)
{
    KTKeyScriptChanger::setInputSourceService(nullptr);
    // With a null service set and no framework behind it, each of these calls must simply return,
    // and nothing may be left remembered after the three.
    KTKeyScriptChanger::storeCurrentKeyScript();
    KTKeyScriptChanger::changeKeyScriptToRoman();
    KTKeyScriptChanger::restoreKeyScript();
    EXPECT_FALSE(KTKeyScriptChanger::isCurrentInputSourceGoogleIME());
    EXPECT_FALSE(KTKeyScriptChanger::hasRememberedKeyScript());
}

TEST_F(InputSources, RomanTextFieldFollowsTheSetting)
{
    KTRomanTextField field;
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);

    // A setting of false and a missing one must behave alike.
    for (const QVariant &off : {QVariant(false), QVariant()}) {
        setAutoIME(off);
        EXPECT_FALSE(field.isAutoControlIME());
        QApplication::sendEvent(&field, &in);
        // A switch would be queued and not made at once, so the event loop has to run before its
        // absence proves anything.
        QApplication::processEvents();
        QApplication::sendEvent(&field, &out);
        QApplication::processEvents();
        EXPECT_TRUE(m_svc->selections().isEmpty());
        EXPECT_FALSE(KTKeyScriptChanger::hasRememberedKeyScript());
    }

    setAutoIME(true);
    // The same field object sees the change, so the setting is read when needed and not kept from
    // construction.
    EXPECT_TRUE(field.isAutoControlIME());
    QApplication::sendEvent(&field, &in);
    EXPECT_TRUE(KTKeyScriptChanger::hasRememberedKeyScript()); // stored at once
    EXPECT_EQ(m_svc->currentIdentifier(), QStringLiteral("im:hiragana")); // switched only after the delay
    // This turn of the event loop lets the switch with delay 0 take place.
    QApplication::processEvents();
    EXPECT_EQ(m_svc->currentIdentifier(), QStringLiteral("xkb:us"));
    QApplication::sendEvent(&field, &out);
    QApplication::processEvents();
    EXPECT_EQ(m_svc->currentIdentifier(), QStringLiteral("im:hiragana"));
}

TEST_F(InputSources, MarkedText)
{
    EXPECT_FALSE(KTTextInputUtil::hasMarkedText()); // no focused object

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit;
    layout->addWidget(edit);
    window.show();
    // The line edit gets the focus only in an active window. The ASSERT below stops the test if it
    // did not, since the later checks would then look at some other object.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusObject(), edit);
    EXPECT_FALSE(KTTextInputUtil::hasMarkedText());

    // Preedit text is text still being composed, which is what counts as marked.
    QInputMethodEvent preedit(QStringLiteral("やまだ"), {});
    QApplication::sendEvent(edit, &preedit);
    EXPECT_TRUE(KTTextInputUtil::hasMarkedText());

    // This event has an empty preedit string, so it ends the composition and inserts the commit
    // string in one step.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("山田"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_FALSE(KTTextInputUtil::hasMarkedText());
    EXPECT_EQ(edit->text(), QStringLiteral("山田"));
}
