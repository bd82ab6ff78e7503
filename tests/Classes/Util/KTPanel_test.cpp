// Alerts answered by position, floating panels and window levels, under the offscreen platform.
#include "Classes/Util/KTCMFloatingPalette.h"
#include "Classes/Util/KTPanel.h"
#include "Classes/Util/KTWindowStatusMemory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks what alerts answer and show, and how panels and window levels behave. An alert call fills
// a QMessageBox and hands it to the modal runner, and the button the runner returns decides the
// number the caller gets. The fixture puts in a runner that picks a button by its text and records
// the box, so no test has to wait for a user. TearDown removes that runner, which the test of the
// real modal box depends on.
class Panels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!qApp) {
            // QApplication keeps references to argc and argv for as long as it lives, so they are
            // static and outlast this function.
            static int argc = 1;
            static char arg0[] = "KTPanel_test";
            static char *argv[] = {arg0, nullptr};
            new QApplication(argc, argv);
        }
    }
    void TearDown() override { KTPanel::setModalRunner({}); }

    // Answers the alert by pressing the button with this text, and records what was shown.
    void pressButton(const QString &text)
    {
        // The text is captured by value because the runner is called after pressButton() has
        // returned.
        KTPanel::setModalRunner([this, text](QMessageBox &box) -> QAbstractButton * {
            shownTitle = box.text();
            shownMessage = box.informativeText();
            shownIcon = box.icon();
            // One runner may serve several alerts, so the list starts afresh for each box.
            buttons.clear();
            for (QAbstractButton *b : box.buttons())
                buttons << b->text();
            for (QAbstractButton *b : box.buttons())
                if (b->text() == text)
                    return b;
            // No button with that text counts as closing the box without an answer.
            return nullptr;
        });
    }

    QString shownTitle, shownMessage;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QStringList buttons;
};

} // namespace

// The first title answers 1000, the second 1002 and the third 1001, so the numbers do not follow
// the order of the arguments.
TEST_F(Panels, ButtonsAnswerByPosition)
{
    struct Case {
        const char *press;
        long answer;
    } cases[] = {{"A", 1000}, {"C", 1001}, {"B", 1002}};
    for (const Case &c : cases) {
        pressButton(QString::fromLatin1(c.press));
        EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("B"),
                                  QStringLiteral("C")),
                  c.answer)
            << c.press;
        EXPECT_EQ(buttons.size(), 3);
    }
}

// The answer belongs to the argument's position, not to the number of buttons shown: with the
// third title left out, the second still answers 1002.
TEST_F(Panels, AbsentSecondButtonKeepsTheThirdButtonsAnswer)
{
    pressButton(QStringLiteral("SelectNO"));
    EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("SelectOK"), QStringLiteral("SelectNO")),
              1002);
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("SelectOK"), QStringLiteral("SelectNO")}));
    pressButton(QStringLiteral("SelectOK"));
    EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("SelectOK"), QStringLiteral("SelectNO")),
              1000);
    // Further arguments are ignored.
    EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("SelectOK"), QStringLiteral("SelectNO"),
                              QString(), 42, "extra"),
              1000);
    // One title: one usable button answering 1000.
    pressButton(QStringLiteral("OK"));
    EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK")), 1000);
    EXPECT_EQ(buttons.size(), 1);
}

TEST_F(Panels, ClosingWithoutAButtonAnswersTheLastButton)
{
    KTPanel::setModalRunner([](QMessageBox &) -> QAbstractButton * { return nullptr; });
    EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), QStringLiteral("Cancel")), 1002);
    // A null title in the middle leaves that button out, and the last one keeps its own 1001.
    EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), QString(), QStringLiteral("Cancel")),
              1001);
}

TEST_F(Panels, TitleMessageAndStyle)
{
    pressButton(QStringLiteral("OK"));
    // The message is shown as it stands and is not used as a format string, so percent signs
    // survive. A null title, like the empty one below, is replaced by a fixed default.
    KTRunAlertPanel(QString(), QStringLiteral("100% of %@ and %d"), QStringLiteral("OK"));
    EXPECT_EQ(shownTitle, QStringLiteral("VarnoPellik"));
    EXPECT_EQ(shownMessage, QStringLiteral("100% of %@ and %d"));
    EXPECT_EQ(shownIcon, QMessageBox::Information);
    KTRunCriticalAlertPanel(QString(QLatin1String("")), QStringLiteral("m"), QStringLiteral("OK"));
    EXPECT_EQ(shownTitle, QStringLiteral("VarnoPellik"));
    EXPECT_EQ(shownIcon, QMessageBox::Critical);
    KTRunCriticalAlertPanel(QStringLiteral("保存できません"), QStringLiteral("m"), QStringLiteral("OK"));
    EXPECT_EQ(shownTitle, QStringLiteral("保存できません"));
}

TEST_F(Panels, DefaultRunnerShowsARealModalBox)
{
    // The real modal loop: a timer presses the second button.
    QTimer::singleShot(0, [] {
        // The zero timer can fire only once the alert's own event loop runs, so by then the box is
        // among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QStringLiteral("Two"))
                        b->click();
    });
    EXPECT_EQ(KTRunAlertPanel(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("One"), QString(), QStringLiteral("Two")),
              1001);
}

TEST_F(Panels, FloatingPaletteKeyHandOver)
{
    QWidget document;
    document.show();
    document.activateWindow();
    KTCMFloatingPalette palette;
    palette.awakeFromNib();
    EXPECT_FALSE(palette.canBecomeMainWindow());
    EXPECT_FALSE(palette.canHide());
    EXPECT_EQ(KTWindowLevelOf(&palette), KTPopUpMenuWindowLevel);
    EXPECT_TRUE(palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Taking the keyboard is refused until allowKeyWin(true), and the window flag has to change
    // together with the answer.
    EXPECT_FALSE(palette.canBecomeKeyWindow());
    EXPECT_TRUE(palette.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    palette.allowKeyWin(true);
    EXPECT_TRUE(palette.canBecomeKeyWindow());
    EXPECT_FALSE(palette.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    // Nothing remembered: nothing happens.
    palette.windowDidLoad();
    // With no key window remembered, this has nothing to hand back and the pointer stays null.
    palette.comeBackPalette();
    EXPECT_EQ(palette.rememberedKeyWindow(), nullptr);

    KTCMNonActivePanel inactive;
    EXPECT_FALSE(inactive.canBecomeKeyWindow());
    EXPECT_TRUE(inactive.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(Panels, WindowLevelMemory)
{
    QWidget window;
    KTWindowStatusMemory memory(&window);
    // Before any save, restoring returns -1 and leaves the level alone.
    EXPECT_EQ(memory.restoreWindowLevel(), -1);
    EXPECT_EQ(KTWindowLevelOf(&window), 0);
    KTSetWindowLevel(&window, KTFloatingWindowLevel);
    EXPECT_EQ(memory.saveWindowLevel(), KTFloatingWindowLevel);
    KTSetWindowLevel(&window, KTStatusWindowLevel);
    // Restoring returns the level it replaces, not the one it sets: the window was at the status
    // level and goes back to the saved floating level.
    EXPECT_EQ(memory.restoreWindowLevel(), KTStatusWindowLevel);
    EXPECT_EQ(KTWindowLevelOf(&window), KTFloatingWindowLevel);
    KTSetWindowLevel(&window, 0);
    // Level 0 also takes away the stay-on-top flag.
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The saved level survives a restore, so a second one works without saving again; it returns
    // the 0 set just before.
    EXPECT_EQ(memory.restoreWindowLevel(), 0);
    EXPECT_EQ(KTWindowLevelOf(&window), KTFloatingWindowLevel);
}
