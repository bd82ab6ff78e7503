// The session-bus services of the desktop layer, over a private bus that the
// test starts and stops: one instance per user (a second start hands its files
// to the first) and desktop notifications.
#include "Platform/UI/Application.h"
#include "Platform/UI/DesktopNotifications.h"
#include "Platform/UI/SingleInstance.h"
#include "PrivateBus.h"
#include "../../TestSupport/WaitUntil.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace {


struct Recorder : vp::ApplicationDelegate {
    QList<QStringList> opened;
    int reopens = 0;
    void openFiles(const QStringList &paths) override { opened << paths; }
    bool applicationShouldHandleReopen(bool) override
    {
        ++reopens;
        return true;
    }
};

const QString service = QStringLiteral("jp.co.tessaro.VarnoPellikTest");

} // namespace

TEST(SingleInstance, ASecondStartHandsItsFilesToTheFirst)
{
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon cannot start here";
    // Two connections stand for the two processes.
    QDBusConnection first = QDBusConnection::connectToBus(bus.address(), QStringLiteral("first"));
    QDBusConnection second = QDBusConnection::connectToBus(bus.address(), QStringLiteral("second"));
    // Private connections must be closed before the last reference goes.
    struct Closer {
        ~Closer()
        {
            QDBusConnection::disconnectFromBus(QStringLiteral("first"));
            QDBusConnection::disconnectFromBus(QStringLiteral("second"));
        }
    } closer;
    ASSERT_TRUE(first.isConnected());
    ASSERT_TRUE(second.isConnected());

    vp::Application *app = vp::Application::instance();
    Recorder recorder;
    app->setDelegate(&recorder);
    app->finishLaunching();

    vp::SingleInstance primary(service, QStringLiteral("first"));
    EXPECT_EQ(vp::SingleInstance::objectPathForService(service), QStringLiteral("/jp/co/tessaro/VarnoPellikTest"));
    vp::SingleInstance later(service, QStringLiteral("second"));
    // Nobody serves the name yet: the hand-off fails, so the later start would run itself.
    EXPECT_FALSE(later.handOff({QStringLiteral("/tmp/a.vrb29")}, 1000));
    ASSERT_TRUE(primary.registerPrimary(app));
    EXPECT_FALSE(later.registerPrimary(app)); // the name is taken

    // The primary answers on its own connection's thread while the caller blocks,
    // so the call goes out from a helper thread of the test.
    std::atomic<bool> handed{false};
    std::thread caller([&] { handed = later.handOff({QStringLiteral("/tmp/住所録 1.vrb29"), QStringLiteral("/tmp/b.vrd29")}); });
    while (!handed && recorder.opened.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    caller.join();
    EXPECT_TRUE(handed);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), (QStringList{QStringLiteral("/tmp/住所録 1.vrb29"), QStringLiteral("/tmp/b.vrd29")}));

    // Non-file URIs are dropped; an activation without files asks the delegate.
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/jp/co/tessaro/VarnoPellikTest"),
                                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    call << QStringList{QStringLiteral("https://example.invalid/x.vrb29"), QStringLiteral("/relative/not-a-uri")} << QVariantMap();
    second.send(call);
    bool activated = false;
    QObject::connect(&primary, &vp::SingleInstance::activated, [&] { activated = true; });
    std::thread activator([&] { later.handOff({}); });
    while (!activated)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    activator.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.reopens, 1);
    app->setDelegate(nullptr);
}

namespace {

// An open that asks a question: it runs a modal loop of its own until told
// the question was answered.
struct AskingRecorder : vp::ApplicationDelegate {
    QList<QStringList> opened;
    std::atomic<bool> *answered = nullptr;
    void openFiles(const QStringList &paths) override
    {
        opened << paths;
        while (!*answered)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

} // namespace

// The first instance answers a hand-off at once, also when the files it is
// handed ask a question: the later start ends instead of waiting out its
// time-out and running as a second program.
TEST(SingleInstance, AHandOffIsAnsweredBeforeTheFilesAreOpened)
{
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon cannot start here";
    QDBusConnection first = QDBusConnection::connectToBus(bus.address(), QStringLiteral("asking-first"));
    QDBusConnection second = QDBusConnection::connectToBus(bus.address(), QStringLiteral("asking-second"));
    struct Closer {
        ~Closer()
        {
            QDBusConnection::disconnectFromBus(QStringLiteral("asking-first"));
            QDBusConnection::disconnectFromBus(QStringLiteral("asking-second"));
        }
    } closer;
    ASSERT_TRUE(first.isConnected());
    ASSERT_TRUE(second.isConnected());
    vp::Application *app = vp::Application::instance();
    std::atomic<bool> callerDone{false};
    AskingRecorder recorder;
    recorder.answered = &callerDone;
    app->setDelegate(&recorder);
    app->finishLaunching();
    vp::SingleInstance primary(service, QStringLiteral("asking-first"));
    vp::SingleInstance later(service, QStringLiteral("asking-second"));
    ASSERT_TRUE(primary.registerPrimary(app));

    // The question stays up until the later start has its answer (or gave up).
    std::atomic<bool> handed{false};
    std::thread caller([&] {
        handed = later.handOff({QStringLiteral("/tmp/trunc.vrd29")}, 3000);
        callerDone = true;
    });
    while (!callerDone || recorder.opened.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    caller.join();
    EXPECT_TRUE(handed) << "the later start would run as a second program";
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QStringList{QStringLiteral("/tmp/trunc.vrd29")});
    app->setDelegate(nullptr);
}

// Files handed over while a dialog asks its question wait for the answer:
// the later start has its answer at once, nothing opens inside the dialog's
// loop, and once the dialog is answered each hand-off goes to the delegate in
// the order it came.
TEST(SingleInstance, FilesHandedOverDuringADialogOpenOnceItIsAnswered)
{
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon cannot start here";
    QDBusConnection first = QDBusConnection::connectToBus(bus.address(), QStringLiteral("dialog-first"));
    QDBusConnection second = QDBusConnection::connectToBus(bus.address(), QStringLiteral("dialog-second"));
    struct Closer {
        ~Closer()
        {
            QDBusConnection::disconnectFromBus(QStringLiteral("dialog-first"));
            QDBusConnection::disconnectFromBus(QStringLiteral("dialog-second"));
        }
    } closer;
    ASSERT_TRUE(first.isConnected());
    ASSERT_TRUE(second.isConnected());
    vp::Application *app = vp::Application::instance();
    Recorder recorder;
    app->setDelegate(&recorder);
    app->finishLaunching();
    vp::SingleInstance primary(service, QStringLiteral("dialog-first"));
    vp::SingleInstance later(service, QStringLiteral("dialog-second"));
    ASSERT_TRUE(primary.registerPrimary(app));

    QDialog question;
    question.setWindowTitle(QStringLiteral("質問"));
    bool sawHeld = false;
    QTimer::singleShot(0, &question, [&] {
        for (const QString &file : {QStringLiteral("/tmp/c.vrb29"), QStringLiteral("/tmp/d.vrb29")}) {
            std::atomic<bool> handed{false}, answered{false};
            std::thread caller([&] {
                handed = later.handOff({file}, 3000);
                answered = true;
            });
            while (!answered)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            caller.join();
            EXPECT_TRUE(handed) << "the later start would run as a second program";
        }
        // The hand-offs have arrived (their answers came after): nothing opened yet.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        sawHeld = recorder.opened.isEmpty()
            && app->heldFiles() == QList<QStringList>{{QStringLiteral("/tmp/c.vrb29")}, {QStringLiteral("/tmp/d.vrb29")}};
        QTest::keyClick(&question, Qt::Key_Escape);
    });
    question.exec();
    EXPECT_TRUE(sawHeld);
    EXPECT_TRUE(test_support::waitUntil([&] { return recorder.opened.size() == 2; }, 5000));
    EXPECT_EQ(recorder.opened, (QList<QStringList>{{QStringLiteral("/tmp/c.vrb29")}, {QStringLiteral("/tmp/d.vrb29")}}));
    EXPECT_TRUE(app->heldFiles().isEmpty());
    // With nothing asked, a hand-off goes to the delegate at once.
    app->openFiles({QStringLiteral("/tmp/e.vrb29")});
    EXPECT_EQ(recorder.opened.size(), 3);
    app->setDelegate(nullptr);
}

namespace {

// An open that asks a question of its own (an application-modal dialog
// answered by the test once the next hand-off has come).
struct QuestioningRecorder : vp::ApplicationDelegate {
    QList<QStringList> opened;
    std::function<void()> whileAsking;
    void openFiles(const QStringList &paths) override
    {
        opened << paths;
        if (opened.size() > 1)
            return;
        QDialog question;
        QTimer::singleShot(0, &question, [&] {
            if (whileAsking)
                whileAsking();
            QTest::keyClick(&question, Qt::Key_Escape);
        });
        question.exec();
    }
};

} // namespace

// A held hand-off whose open asks a question keeps the next one waiting
// until that question is answered too.
TEST(SingleInstance, AHeldOpenThatAsksKeepsTheNextWaiting)
{
    vp::Application *app = vp::Application::instance();
    QuestioningRecorder recorder;
    app->setDelegate(&recorder);
    app->finishLaunching();
    QList<QStringList> heldWhileAsking;
    int openedWhileAsking = -1;
    recorder.whileAsking = [&] {
        app->openFiles({QStringLiteral("/tmp/g.vrb29")});
        QCoreApplication::processEvents();
        heldWhileAsking = app->heldFiles();
        openedWhileAsking = int(recorder.opened.size());
    };
    QDialog first;
    QTimer::singleShot(0, &first, [&] {
        app->openFiles({QStringLiteral("/tmp/f.vrb29")});
        QTest::keyClick(&first, Qt::Key_Escape);
    });
    first.exec();
    EXPECT_TRUE(test_support::waitUntil([&] { return recorder.opened.size() == 2; }, 5000));
    EXPECT_EQ(openedWhileAsking, 1);
    EXPECT_EQ(heldWhileAsking, (QList<QStringList>{{QStringLiteral("/tmp/g.vrb29")}}));
    EXPECT_EQ(recorder.opened, (QList<QStringList>{{QStringLiteral("/tmp/f.vrb29")}, {QStringLiteral("/tmp/g.vrb29")}}));
    app->setDelegate(nullptr);
}

namespace {

// A notification server that records what it was sent.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList summaries, bodies;
public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        summaries << summary;
        bodies << body;
        return uint(summaries.size());
    }
};

} // namespace

TEST(DesktopNotifications, TextIsEscapedAndTheServersIdComesBack)
{
    EXPECT_EQ(vp::DesktopNotifications::escapedBody(QStringLiteral("<b>新着</b> & \"x\"")),
              QStringLiteral("&lt;b&gt;新着&lt;/b&gt; &amp; \"x\""));
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon cannot start here";
    {
        QDBusConnection server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("server"));
        QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
        FakeNotificationServer fake;
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
        vp::DesktopNotifications notifications(QStringLiteral("VarnoPellik"), QStringLiteral("client"));
        std::atomic<uint> id{0};
        std::thread caller([&] { id = notifications.notify(QStringLiteral("お知らせ"), QStringLiteral("a<b")); });
        while (id == 0 && fake.bodies.isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        caller.join();
        EXPECT_EQ(id, 1u);
        EXPECT_EQ(fake.bodies, QStringList{QStringLiteral("a&lt;b")});
        server.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    // Without a server nothing is shown and the id is 0.
    vp::DesktopNotifications none(QStringLiteral("VarnoPellik"), QStringLiteral("nobody"));
    EXPECT_EQ(none.notify(QStringLiteral("x"), QStringLiteral("y")), 0u);
}

#include "SessionBus_test.moc"
