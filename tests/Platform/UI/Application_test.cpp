// The application object: launch order, terminate-later, modal sessions,
// sheets and the windows' front-to-back order.
#include "Platform/UI/Application.h"
#include "Platform/UI/ModalSession.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <memory>

using vp::Application;
using vp::ApplicationDelegate;

namespace {

struct RecordingDelegate : ApplicationDelegate {
    QStringList calls;
    TerminateReply reply = TerminateReply::Now;
    void applicationWillFinishLaunching() override { calls << QStringLiteral("will"); }
    void applicationDidFinishLaunching() override { calls << QStringLiteral("did"); }
    void openFiles(const QStringList &paths) override { calls << QStringLiteral("open:") + paths.join(QLatin1Char(',')); }
    TerminateReply applicationShouldTerminate() override
    {
        calls << QStringLiteral("should");
        return reply;
    }
    void applicationWillTerminate() override { calls << QStringLiteral("willTerminate"); }
};

Application *app() { return Application::instance(); }

} // namespace

TEST(Application, LaunchFilesArriveBetweenWillAndDidFinish)
{
    RecordingDelegate delegate;
    app()->setDelegate(&delegate);
    app()->setLaunchFiles({QStringLiteral("/tmp/a.vrb29"), QStringLiteral("/tmp/b.vrd29")});
    app()->finishLaunching();
    app()->finishLaunching(); // once only
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("will"), QStringLiteral("open:/tmp/a.vrb29,/tmp/b.vrd29"),
                                           QStringLiteral("did")}));
    // Files from a later start go to the same place.
    app()->openFiles({QStringLiteral("/tmp/c.vrb29")});
    EXPECT_EQ(delegate.calls.last(), QStringLiteral("open:/tmp/c.vrb29"));
    app()->openFiles({});
    EXPECT_EQ(delegate.calls.size(), 4);
    app()->setDelegate(nullptr);
}

TEST(Application, TerminateCancelNowAndLater)
{
    RecordingDelegate delegate;
    app()->setDelegate(&delegate);

    delegate.reply = ApplicationDelegate::TerminateReply::Cancel;
    app()->terminate();
    EXPECT_FALSE(app()->isTerminating());
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("should")});

    // Later, answered "no": the application goes on.
    delegate.calls.clear();
    delegate.reply = ApplicationDelegate::TerminateReply::Later;
    app()->terminate();
    EXPECT_TRUE(app()->isTerminating());
    app()->replyToApplicationShouldTerminate(false);
    EXPECT_FALSE(app()->isTerminating());
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("should")});

    // Later, answered "yes": the event loop ends with the terminate call.
    delegate.calls.clear();
    QTimer::singleShot(0, [] { app()->terminate(); });
    QTimer::singleShot(0, [] { app()->replyToApplicationShouldTerminate(true); });
    EXPECT_EQ(app()->exec(), 0);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("should"), QStringLiteral("willTerminate")}));
    app()->setDelegate(nullptr);
}

TEST(Application, TerminateLaterWithoutReplyEndsAfterTheBoundedWait)
{
    RecordingDelegate delegate;
    delegate.reply = ApplicationDelegate::TerminateReply::Later;
    app()->setDelegate(&delegate);
    app()->setTerminateReplyTimeout(10);
    QTimer::singleShot(0, [] { app()->terminate(); });
    // Without the bound the loop would never end: the guard fails the test instead.
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { guardFired = true; QCoreApplication::exit(1); });
    guard.start(20000);
    EXPECT_EQ(app()->exec(), 0);
    EXPECT_FALSE(guardFired);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("should"), QStringLiteral("willTerminate")}));
    // A late reply after the quit does nothing.
    app()->replyToApplicationShouldTerminate(true);
    EXPECT_EQ(delegate.calls.size(), 2);
    app()->setDelegate(nullptr);
}

// A session begins and hands back at once; its code comes when it ends.
// Sessions nest, and the innermost is the modal window.
TEST(ModalSession, StopAbortAndNesting)
{
    QDialog outer;
    QDialog inner;
    std::optional<int> outerCode, innerCode;
    app()->beginModalForWindow(&outer, [&](int code) { outerCode = code; });
    EXPECT_FALSE(outerCode.has_value()) << "the begin returns before the session ends";
    EXPECT_EQ(app()->modalWindow(), &outer);
    EXPECT_EQ(outer.windowModality(), Qt::ApplicationModal);
    app()->beginModalForWindow(&inner, [&](int code) {
        innerCode = code;
        // The outer session is the modal one again once the inner one ends.
        EXPECT_EQ(app()->modalWindow(), &outer);
        app()->stopModal(vp::ModalResponseOK);
    });
    EXPECT_EQ(app()->modalWindow(), &inner);
    app()->abortModal();
    EXPECT_EQ(innerCode, vp::ModalResponseAbort);
    EXPECT_EQ(outerCode, vp::ModalResponseOK);
    EXPECT_EQ(app()->modalWindow(), nullptr);
    EXPECT_FALSE(outer.isVisible());
    EXPECT_EQ(outer.windowModality(), Qt::NonModal);

    // A window that was up before a session stays up after it, unless closed.
    QDialog shown;
    shown.show();
    app()->beginModalForWindow(&shown);
    app()->stopModal(vp::ModalResponseOK);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.windowModality(), Qt::NonModal);
    app()->beginModalForWindow(&shown);
    shown.close();
    EXPECT_FALSE(shown.isVisible());

    // A stop before the session begins ends it at once.
    vp::ModalSession early(&outer);
    QSignalSpy earlyEnd(&early, &vp::ModalSession::finished);
    early.stop(42);
    early.begin();
    ASSERT_EQ(earlyEnd.count(), 1);
    EXPECT_EQ(earlyEnd.at(0).at(0).toInt(), 42);
    EXPECT_FALSE(early.isRunning());

    // Closing the window ends the session with Stop; deleting it with Abort,
    // each on a later turn of the event loop.
    struct Case {
        const char *name;
        bool destroy;
        int code;
    } cases[] = {{"closed", false, vp::ModalResponseStop}, {"destroyed", true, vp::ModalResponseAbort}};
    for (const Case &c : cases) {
        auto *window = new QDialog;
        std::optional<int> code;
        app()->beginModalForWindow(window, [&](int answer) { code = answer; });
        QTimer::singleShot(0, [&] {
            if (c.destroy)
                delete window;
            else
                window->close();
        });
        EXPECT_FALSE(code.has_value()) << c.name;
        QTRY_VERIFY_WITH_TIMEOUT(code.has_value(), 20000);
        EXPECT_EQ(*code, c.code) << c.name;
        EXPECT_EQ(app()->modalWindow(), nullptr) << c.name;
        if (!c.destroy) {
            EXPECT_FALSE(window->isVisible());
            delete window;
        }
    }
}

// A window shows one sheet at a time: an alert raised while another is up
// (a timer firing inside the first one's wait) is not shown and answers
// Abort; the first one answers with the button the user clicks.
TEST(Application, RunSheetShowsOneSheetPerWindowAndReturnsTheButton)
{
    QMainWindow window;
    window.show();
    QDialog first;
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &first);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &first, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &first, &QDialog::reject);
    int second = 0;
    bool secondShown = false;
    QDialog other;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(app()->attachedSheet(&window), &first);
        second = app()->runSheet(&other, &window);
        secondShown = other.isVisible();
        // A sheet on another window is a window of its own.
        QMainWindow elsewhere;
        elsewhere.show();
        QDialog own;
        QTimer::singleShot(0, &own, [&own] { own.done(7); });
        EXPECT_EQ(app()->runSheet(&own, &elsewhere), 7);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(app()->runSheet(&first, &window), QDialog::Accepted);
    EXPECT_EQ(second, vp::ModalResponseAbort);
    EXPECT_FALSE(secondShown);
    EXPECT_EQ(app()->attachedSheet(&window), nullptr);
    EXPECT_FALSE(first.isVisible());

    // Once the first is gone the next one shows; a sheet deleted with its
    // window's work ends the wait and leaves the window free.
    auto *doomed = new QDialog;
    QTimer::singleShot(0, [doomed] { delete doomed; });
    EXPECT_EQ(app()->runSheet(doomed, &window), vp::ModalResponseAbort);
    EXPECT_EQ(app()->attachedSheet(&window), nullptr);
}

TEST(Application, SheetsAreWindowModalAndNotTheModalWindow)
{
    QMainWindow window;
    window.show();
    QDialog sheet;
    int code = 0;
    EXPECT_TRUE(app()->beginSheet(&sheet, &window, [&](int c) { code = c; }));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(app()->attachedSheet(&window), &sheet);
    EXPECT_EQ(app()->modalWindow(), nullptr);
    QDialog second;
    EXPECT_FALSE(app()->beginSheet(&second, &window)); // one sheet per window
    app()->endSheet(&sheet, vp::ModalResponseOK);
    EXPECT_EQ(code, vp::ModalResponseOK);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(app()->attachedSheet(&window), nullptr);

    // A sheet the user closes ends as a cancel.
    code = 0;
    EXPECT_TRUE(app()->beginSheet(&sheet, &window, [&](int c) { code = c; }));
    sheet.close();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(code, vp::ModalResponseCancel);

    // A dialog run application-modal elsewhere counts as the modal window.
    QDialog appModal;
    appModal.setWindowModality(Qt::ApplicationModal);
    appModal.show();
    EXPECT_EQ(app()->modalWindow(), &appModal);
    appModal.hide();
    EXPECT_EQ(app()->modalWindow(), nullptr);
}

TEST(Application, WindowsInActivationOrder)
{
    QMainWindow a, b, c;
    for (QMainWindow *w : {&a, &b, &c})
        w->show();
    for (QMainWindow *w : {&a, &c, &b}) {
        w->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QList<QWidget *> ordered = app()->orderedWindows();
    ordered.erase(std::remove_if(ordered.begin(), ordered.end(),
                                 [&](QWidget *w) { return w != &a && w != &b && w != &c; }),
                  ordered.end());
    EXPECT_EQ(ordered, (QList<QWidget *>{&b, &c, &a}));
    c.hide();
    ordered = app()->orderedWindows();
    EXPECT_FALSE(ordered.contains(&c));
}

// In a Japanese locale Qt's own buttons and menus speak Japanese.
TEST(Application, QtsOwnTextsAreInTheUsersLanguage)
{
    ASSERT_EQ(QLocale().language(), QLocale::Japanese) << "the tests run with LANG=ja_JP.UTF-8";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList titles;
    for (QAction *a : menu->actions())
        titles << a->text();
    EXPECT_FALSE(titles.join(QLatin1Char(' ')).contains(QLatin1String("Paste"))) << titles.join(QLatin1Char(',')).toStdString();
}
