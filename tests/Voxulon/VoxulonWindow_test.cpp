// The feedback window as a user meets it: opened from the Help menu's
// feedback item, the 1000-character limit, Send enabled by any message,
// Tab moving on, the reduced context menu, the application-window choice
// only with another window, a screenshot sent only when chosen, and a blank
// form with new captures at every showing.
#include "Voxulon/FeedbackAPI.h"
#include "Voxulon/TextViewWithPlaceHolder.h"
#include "Voxulon/VoxulonWindowController.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppMenu.h"
#include "FeedbackTestSupport.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "TestSupport/WaitUntil.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace feedback_test;
using test_support::waitUntil;

namespace {

// The program's delegate without its usage reports.
class QuietDelegate : public KTAppDelegate {
protected:
    void report(const QString &, const QString &, const QString &, const QString &) override {}
};

// Every test here gets a loopback server of its own, and the controller it uses is a process-wide
// shared instance. The fixture therefore stores the server's address before a controller exists,
// and drops both the controller and the address afterwards.
class FeedbackWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp skips the test body but still runs TearDown, so TearDown uses
        // neither the server nor an unchecked controller.
        ASSERT_TRUE(tls.isValid());
        server = makeHttpsServer(tls);
        ASSERT_TRUE(server && server->isListening());
        // Set before any test sets up the controller, so that the form's post arrives at the
        // loopback server, where receivedParts() reads it.
        vp::UserDefaults::standard().setString(QString::fromLatin1(server->baseURL()),
                                               QString::fromLatin1(Voxulon::ProductionDomainKey));
    }
    void TearDown() override
    {
        // No instance exists when SetUp failed or the test never set one up. The window is closed
        // while its controller is still there.
        if (VoxulonWindowController *c = VoxulonWindowController::sharedInstance())
            c->window()->close();
        VoxulonWindowController::releaseSharedInstance();
        other.reset();
        // The defaults are shared by the process, and this address is of no use once the fixture's
        // server is gone.
        vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(Voxulon::ProductionDomainKey));
    }

    // The returned pointer holds until TearDown releases the shared instance. The set-up takes
    // effect only because the previous test released its own: a second set-up does not replace the
    // first.
    VoxulonWindowController *setUpAndShow()
    {
        VoxulonWindowController::setupWithProductIdSerialNumberKvIdEmailOptions(
            QStringLiteral("VARNO29"), QStringLiteral("SERIAL"), QString(), QStringLiteral("u@example.invalid"), {});
        VoxulonWindowController *c = VoxulonWindowController::sharedInstance();
        c->window()->show();
        return c;
    }

    void showOtherWindow()
    {
        other = std::make_unique<QLabel>(QStringLiteral("宛名面"));
        other->setAutoFillBackground(true);
        // The first test compares the decoded screenshot with this size.
        other->resize(300, 200);
        other->move(40, 40);
        other->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    }

    // The help menu's feedback item of the program's menu bar, validated.
    QAction *feedbackItem(QMenuBar &bar)
    {
        // The action returned sits in a menu of this bar, so the caller keeps the bar while using
        // it.
        KTAppMenu::fill(&bar);
        for (QAction *top : bar.actions())
            if (top->text() == QStringLiteral("ヘルプ") && top->menu()) {
                // No menu is opened on screen here, so the validation that decides whether the
                // item is enabled is asked for directly.
                vp::CommandRouter::shared().validateMenu(top->menu());
                for (QAction *a : top->menu()->actions())
                    if (a->text() == QStringLiteral("ご意見・ご要望…"))
                        return a;
            }
        return nullptr;
    }

    // Takes the oldest request off the queue, so that after a second send the wait cannot be met
    // by the first request. A body without its closing boundary line gives an empty list, which
    // fails the callers' checks.
    QList<Part> receivedParts()
    {
        EXPECT_TRUE(waitUntil([&] { return !server->requests.isEmpty(); }));
        if (server->requests.isEmpty())
            return {};
        const Request request = split(server->requests.takeFirst());
        return parts(request.body, request.boundary());
    }

    // Declared before the server, so the folder is removed only after the server is destroyed.
    QTemporaryDir tls;
    std::unique_ptr<testing_http::LoopbackHttpServer> server;
    std::unique_ptr<QLabel> other;
};

TEST_F(FeedbackWindow, TheHelpMenuItemOpensTheFormAndSendsTheScreenshotOnlyWhenChosen)
{
    QuietDelegate delegate;
    // Registered before feedbackItem() validates the menu, since the item's state is asserted
    // right after.
    vp::CommandRouter::shared().addApplicationTarget(&delegate.commandTarget());
    showOtherWindow();
    QMenuBar bar;
    QAction *item = feedbackItem(bar);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()) << item->toolTip().toStdString();

    // Whole screen, then none: the message goes without a picture.
    bool checked = false;
    // The zero timer fires only when the event loop runs again, which is in the wait after
    // trigger(), with the form already up. If an assertion ends this lambda early, checked stays
    // false and that wait fails.
    QTimer::singleShot(0, [&] {
        VoxulonWindowController *c = VoxulonWindowController::sharedInstance();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(delegate.state().isShowVoxulonWindow);
        EXPECT_EQ(vp::Application::instance()->modalWindow(), c->window());
        EXPECT_TRUE(c->noneScreenCaptureRadioButton()->isChecked());
        c->inputFeedbackTextView()->insertPlainText(QStringLiteral("送れますか"));
        // Going by way of a picture shows that choosing none clears one already taken, both in the
        // view and in what is sent.
        c->entireScreenCuptureRadioButton()->click();
        c->noneScreenCaptureRadioButton()->click();
        EXPECT_EQ(c->screenCaptureImageView()->pixmap().isNull(), true);
        checked = true;
        c->sendButton()->click();
    });
    // The form is window-modal: the command returns at once and the rest
    // runs while the form is up.
    item->trigger();
    // The flag alone is not enough, as it is also false before the form has opened.
    ASSERT_TRUE(waitUntil([&] { return checked && !delegate.state().isShowVoxulonWindow; }));
    QList<Part> list = receivedParts();
    // The exact list also proves that no screenshot part was sent.
    EXPECT_EQ(names(list), (QList<QByteArray>{"productid", "feedback", "serialnumber", "senddate", "uid"}));
    EXPECT_EQ(find(list, "productid")->value, "VARNO29");
    EXPECT_EQ(find(list, "feedback")->value, QStringLiteral("送れますか").toUtf8());

    // The program's windows: the picture of the other window goes along.
    QTimer::singleShot(0, [&] {
        VoxulonWindowController *c = VoxulonWindowController::sharedInstance();
        ASSERT_TRUE(c->onlyAppCaptureRadioButton()->isEnabled());
        c->inputFeedbackTextView()->insertPlainText(QStringLiteral("画像つき"));
        c->onlyAppCaptureRadioButton()->click();
        EXPECT_FALSE(c->screenCaptureImageView()->pixmap().isNull());
        c->sendButton()->click();
    });
    item->trigger();
    // The wait inside runs the event loop, and with it the timer that fills in and sends the form.
    list = receivedParts();
    EXPECT_TRUE(waitUntil([&] { return !delegate.state().isShowVoxulonWindow; }));
    const Part *shot = find(list, "screenshot");
    ASSERT_NE(shot, nullptr);
    // QBuffer needs a byte array it may write to, and the part is const.
    QByteArray png = shot->value;
    QBuffer buffer(&png);
    // The reader opens the buffer itself. Data it cannot decode gives a null image, whose 0 by 0
    // size fails the comparison.
    const QImage image = QImageReader(&buffer, "png").read();
    EXPECT_EQ(image.size(), other->size());
    // The router outlives this local delegate, so the target is taken out first.
    vp::CommandRouter::shared().removeApplicationTarget(&delegate.commandTarget());
}

TEST_F(FeedbackWindow, TheMessageIsCutAtOneThousandUnitsKeepingCharactersWhole)
{
    VoxulonWindowController *c = setUpAndShow();
    TextViewWithPlaceHolder *text = c->inputFeedbackTextView();
    const QString kanji = QStringLiteral("𠮷"); // two UTF-16 units
    struct Case {
        QString pasted;
        QString kept;
    };
    // The third text has 999 + 2 + 1 = 1002 units and the limit falls inside the pair, so the
    // whole character goes and the b does not move up: 999 remain. In the fourth, 998 + 2 is
    // exactly 1000, so the pair stays and only the b is lost.
    const QList<Case> cases = {
        {QString(1200, QChar(u'あ')), QString(1000, QChar(u'あ'))},
        {QString(1000, QChar(u'a')), QString(1000, QChar(u'a'))},
        {QString(999, QChar(u'a')) + kanji + QStringLiteral("b"), QString(999, QChar(u'a'))},
        {QString(998, QChar(u'a')) + kanji + QStringLiteral("b"), QString(998, QChar(u'a')) + kanji},
    };
    for (const Case &k : cases) {
        // Text left from the previous case would count towards the limit.
        text->clear();
        text->insertPlainText(k.pasted); // as a paste does
        EXPECT_EQ(text->toPlainText(), k.kept) << k.pasted.size();
        EXPECT_TRUE(c->sendButton()->isEnabled());
    }
    // Blanks are a message; nothing is none.
    text->clear();
    EXPECT_FALSE(c->sendButton()->isEnabled());
    QTest::keyClicks(text, QStringLiteral("   "));
    EXPECT_TRUE(c->sendButton()->isEnabled());
}

TEST_F(FeedbackWindow, TabMovesOnAndTheMenuOffersOnlyCutCopyPaste)
{
    VoxulonWindowController *c = setUpAndShow();
    // A widget in an inactive window has no focus, so without this the check after Tab would pass
    // for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    TextViewWithPlaceHolder *text = c->inputFeedbackTextView();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("x"));
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_FALSE(text->hasFocus());
    // A Tab taken as text would have left a tab character after the x.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("x"));

    // The caller owns the menu Qt creates. Declared first, it is destroyed after the reduced menu
    // built from it.
    std::unique_ptr<QMenu> standard(text->createStandardContextMenu());
    std::unique_ptr<QMenu> reduced(VoxulonWindowController::inputFeedbackTextViewContextMenuWithMenu(standard.get()));
    QStringList kinds;
    for (QAction *a : reduced->actions())
        kinds << a->objectName();
    // Qt's object names are compared because the visible texts change with the language.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("edit-cut"), QStringLiteral("edit-copy"), QStringLiteral("edit-paste")}));
}

TEST_F(FeedbackWindow, TheWindowsChoiceNeedsAnotherWindowAndEachShowingStartsBlank)
{
    VoxulonWindowController *c = setUpAndShow();
    // Only the feedback window is up: no picture of the program's windows.
    EXPECT_FALSE(c->onlyAppCaptureRadioButton()->isEnabled());
    // Cancel only hides the window; the same controller is shown again below.
    c->cancelButton()->click();
    EXPECT_FALSE(c->window()->isVisible());

    showOtherWindow();
    c->window()->show();
    ASSERT_TRUE(c->onlyAppCaptureRadioButton()->isEnabled());
    // The key changes with the image data, so a new capture is told from the old one even when
    // both look alike.
    const qint64 firstCapture = c->onlyAppCaptureImage().cacheKey();
    EXPECT_FALSE(c->onlyAppCaptureImage().isNull());
    c->inputFeedbackTextView()->insertPlainText(QStringLiteral("書きかけ"));
    c->onlyAppCaptureRadioButton()->click();
    EXPECT_FALSE(c->screenCaptureImageView()->pixmap().isNull());
    c->cancelButton()->click();
    // Cancel sends nothing.
    EXPECT_TRUE(server->requests.isEmpty());

    c->window()->show();
    EXPECT_TRUE(c->inputFeedbackTextView()->toPlainText().isEmpty());
    // With the undo history kept, an undo could bring back the cancelled message.
    EXPECT_FALSE(c->inputFeedbackTextView()->document()->isUndoAvailable());
    EXPECT_TRUE(c->noneScreenCaptureRadioButton()->isChecked());
    EXPECT_TRUE(c->screenCaptureImageView()->pixmap().isNull());
    EXPECT_FALSE(c->sendButton()->isEnabled());
    EXPECT_NE(c->onlyAppCaptureImage().cacheKey(), firstCapture);
}

// Nothing is sent, so the fixture is not used. The first check relies on earlier tests having
// released their instance.
TEST(FeedbackSetUp, TheFirstSetUpWinsAndAnEmptyProductMakesNoWindow)
{
    VoxulonWindowController::setupWithProductIdSerialNumberKvIdEmailOptions(QString(), QStringLiteral("S"), {}, {}, {});
    EXPECT_EQ(VoxulonWindowController::sharedInstance(), nullptr);
    // The refused set-up left nothing behind, so this one counts as the first.
    VoxulonWindowController::setupWithProductIdSerialNumberKvIdEmailOptions(QStringLiteral("FIRST"), {}, {}, {},
                                                                            {QStringLiteral("o")});
    VoxulonWindowController::setupWithProductIdSerialNumberKvIdEmailOptions(QStringLiteral("SECOND"), {}, {}, {}, {});
    ASSERT_NE(VoxulonWindowController::sharedInstance(), nullptr);
    EXPECT_EQ(VoxulonWindowController::sharedInstance()->productId(), QStringLiteral("FIRST"));
    EXPECT_EQ(VoxulonWindowController::sharedInstance()->options(), QStringList{QStringLiteral("o")});
    // No TearDown does this here, and a later test's set-up would otherwise find FIRST still in
    // place.
    VoxulonWindowController::releaseSharedInstance();
}

} // namespace
