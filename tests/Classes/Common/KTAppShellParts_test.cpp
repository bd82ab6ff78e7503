// Pieces of the application shell: the relaunch helper, the save panels'
// folder check, a window frame kept on its screen, the e-mail holder and the
// current-format design panels.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppLauncher.h"
#include "Classes/Common/KTAppPanelChecks.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTEmail.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

// The relaunched program is a shell script that writes a marker file, so the marker's absence or
// presence tells whether it has run. The test looks for it twice: while the old process lives, and
// after it has been killed.
TEST(Relaunch, TheLauncherStartsTheProgramOnceTheOldProcessHasEnded)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    const QString program = dir.filePath(QStringLiteral("program"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The single quotes keep the shell from splitting the marker's path if the temporary folder's
    // name contains spaces.
    script.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The old process: a child that ends when told.
    QProcess old;
    // Thirty seconds far outlasts the 200 ms wait below, so the old process is still running when
    // the marker must be absent.
    old.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(old.waitForStarted());
    ASSERT_TRUE(KTAppLauncher::startLauncher(QStringLiteral(VP_LAUNCHER), program, old.processId()));
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(marker)) << "the program started before the old process ended";
    old.kill();
    // A killed child keeps its process id until its parent collects it. This wait does so, and the
    // id then no longer names a process.
    old.waitForFinished();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);

    // Refused arguments: no program, no process id.
    for (const QStringList &args : {QStringList{}, QStringList{QStringLiteral("relative"), QStringLiteral("1")},
                                    QStringList{program, QStringLiteral("x")}}) {
        // The relative path comes with a well-formed number and the absolute path with a malformed
        // one, so each pair has a single thing wrong with it.
        QProcess p;
        p.start(QStringLiteral(VP_LAUNCHER), args);
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.exitCode(), 2) << args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(SavePanelCheck, TheFolderMustTakeNewFiles)
{
    QTemporaryDir dir;
    vp::Error error;
    // The book itself does not exist yet; only its folder has to.
    EXPECT_TRUE(KTAppPanelChecks::panelValidateURL(dir.filePath(QStringLiteral("book.vrb29")), &error));
    EXPECT_FALSE(KTAppPanelChecks::panelValidateURL(dir.filePath(QStringLiteral("missing/book.vrb29")), &error));
    EXPECT_FALSE(error.isNull());
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Read and execute let the owner list and enter the folder, but without write no file can be
    // created in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Root is not bound by the permission bits, so the refusal can only be expected for an
    // ordinary user.
    if (::geteuid() != 0) {
        vp::Error refused;
        EXPECT_FALSE(KTAppPanelChecks::panelValidateURL(locked + QStringLiteral("/book.vrb29"), &refused));
        EXPECT_FALSE(refused.isNull());
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(WindowFrame, IsKeptOnItsScreen)
{
    const QRect screen(0, 0, 1280, 800);
    struct Case {
        // Each rectangle is x, y, width, height. For the frame at 1000, 700 the right edge would
        // be 1600 and the bottom 1100, so it moves to 1280 - 600 = 680 and 800 - 400 = 400 with
        // its size kept. Only a frame larger than the screen is resized.
        QRect frame, expected;
    } const cases[] = {
        {{100, 100, 600, 400}, {100, 100, 600, 400}},   // inside: unchanged
        {{-300, 50, 600, 400}, {0, 50, 600, 400}},      // off the left edge
        {{1000, 700, 600, 400}, {680, 400, 600, 400}},  // off the bottom right
        {{50, -80, 600, 400}, {50, 0, 600, 400}},       // above the top
        {{10, 10, 2000, 1200}, {0, 0, 1280, 800}},      // larger than the screen
        {{3000, 3000, 600, 400}, {680, 400, 600, 400}}, // on a screen that is gone
    };
    for (const Case &c : cases)
        EXPECT_EQ(KTDocumentController::constrainedFrame(c.frame, screen), c.expected)
            << c.frame.x() << "," << c.frame.y();
}

TEST(KTEmail, HoldsTheAddressOnce)
{
    KTEmail *email = KTEmail::sharedInstance();
    EXPECT_EQ(email, KTEmail::sharedInstance());
    // The holder is shared by the whole process, so this holds only if no earlier test has left an
    // address in it.
    EXPECT_TRUE(email->userEmail().isNull());
    email->setUserEmail(QStringLiteral("taro@example.jp"));
    EXPECT_EQ(KTEmail::sharedInstance()->userEmail(), QStringLiteral("taro@example.jp"));
    // A default QString is null, not merely empty, which restores the state the isNull check above
    // expects.
    email->setUserEmail(QString());
}

TEST(OpenPanels, TheCurrentFormatDesignPanelOffersOnlyCurrentDesigns)
{
    vp::DocumentController::resetShared();
    auto *controller = new KTDocumentController;
    QStringList filters;
    // Starts as true so that the last check on it fails if the timer never finds the dialog.
    bool accessoryShown = true;
    // The timers are queued before the panel is requested. The outer one fires once events are
    // processed, and the inner one waits 20 ms more so that the panel is up; it then runs inside
    // the panel's own event loop, where it can read and cancel it.
    QTimer::singleShot(0, [&] {
        // The panel is started after the asking event.
        QTimer::singleShot(20, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                filters = dialog->nameFilters();
                accessoryShown = controller->openPanelOptionView()->isVisible();
                dialog->reject();
            }
        });
    });
    bool called = false;
    // The placeholder makes the later emptiness check meaningful: the handler must have delivered
    // an empty list on cancel.
    QStringList chosen{QStringLiteral("unset")};
    controller->openLatestDesignDocumentWithCompletionHandler([&](const QStringList &paths) {
        called = true;
        chosen = paths;
    });
    EXPECT_FALSE(called) << "the panel runs after the current event";
    QTRY_VERIFY_WITH_TIMEOUT(called, 5000);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(controller->methodOpenDialog(), 3);
    // This must stop the test on failure, since first() may not be called on an empty list.
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters.first(), QStringLiteral("*.vrd29"));
    EXPECT_FALSE(accessoryShown);
    // Back at rest: the next panel shows the accessory with every kind.
    EXPECT_TRUE(controller->openPanelOptionView()->isVisibleInPanel());
    EXPECT_TRUE(controller->openPanelOptionView()->isTagEnabled(0));
    vp::DocumentController::resetShared();
}

// The order window's choice of another design: current designs only, from
// the folder of the last panel, which the choice then keeps.
TEST(OpenPanels, TheOrderWindowsDesignPanelGivesTheChosenDesign)
{
    vp::DocumentController::resetShared();
    auto *controller = new KTDocumentController;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString design = dir.filePath(QStringLiteral("年賀状.vrd29"));
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    vp::UserDefaults::standard().setString(dir.path(), QStringLiteral("OPENPANEL_CURDIR"));
    QStringList filters;
    QString shownFolder;
    // The call below returns the chosen path directly and so blocks while the panel is open. The
    // timer has to be queued first, to fire from within the panel's event loop.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            shownFolder = dialog->directory().absolutePath();
            dialog->selectFile(design);
            // QFileDialog declares accept as protected, so it is invoked by name through the
            // meta-object system.
            QMetaObject::invokeMethod(dialog, "accept"); // the panel's own Open
        }
    });
    EXPECT_EQ(controller->openDesignFromNetPrintDesignSelectView(), design);
    EXPECT_EQ(filters, QStringList{QStringLiteral("*.vrd29")});
    EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(vp::UserDefaults::standard().stringForKey(QStringLiteral("OPENPANEL_CURDIR")), QDir(dir.path()).absolutePath());
    // Cancelled: no design.
    QTimer::singleShot(0, [] {
        // The earlier timer was single-shot, so the second panel needs its own to close it;
        // otherwise the call below would keep waiting.
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_TRUE(controller->openDesignFromNetPrintDesignSelectView().isEmpty());
    vp::DocumentController::resetShared();
}
