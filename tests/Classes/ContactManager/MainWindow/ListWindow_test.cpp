// The address-book window's own rules: Tab and Shift-Tab through the enabled
// segments of a segmented control, no activation while the first-run
// wizard runs, the top kept at 0 in full screen, a frame stored with the
// toolbar hidden, and the old-address panels the application keeps.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "KTCMListWindow.h"
#include "KTCMSharedPanels.h"
#include "KTCMUpdateAddressPanelController.h"
#include "KTCMUpdateAddressVerificationController.h"
#include "KTCMWindowPlacement.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/SegmentedControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Two fields around a control of three segments whose first is disabled.
struct TabFixture {
    TabFixture()
    {
        auto *central = new QWidget(&window);
        auto *column = new QVBoxLayout(central);
        before = new QLineEdit(central);
        control = new vp::SegmentedControl(central);
        control->setSegmentCount(3);
        control->setEnabled(false, 0);
        after = new QLineEdit(central);
        column->addWidget(before);
        column->addWidget(control);
        column->addWidget(after);
        window.setCentralWidget(central);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    KTCMListWindow window;
    QLineEdit *before;
    vp::SegmentedControl *control;
    QLineEdit *after;
};

} // namespace

TEST(ListWindow, TabWalksTheEnabledSegmentsBeforeLeavingTheControl)
{
    TabFixture f;
    f.before->setFocus();
    ASSERT_TRUE(f.before->hasFocus());
    QTest::keyClick(f.before, Qt::Key_Tab);
    ASSERT_TRUE(f.control->hasFocus());
    EXPECT_EQ(f.control->keySegment(), 1); // segment 0 is disabled
    QTest::keyClick(f.control, Qt::Key_Tab);
    EXPECT_TRUE(f.control->hasFocus());
    EXPECT_EQ(f.control->keySegment(), 2);
    QTest::keyClick(f.control, Qt::Key_Tab);
    EXPECT_TRUE(f.after->hasFocus());

    // Shift-Tab comes in on the last enabled segment and walks back to the first.
    f.control->setKeySegment(1);
    QTest::keyClick(f.after, Qt::Key_Backtab);
    ASSERT_TRUE(f.control->hasFocus());
    EXPECT_EQ(f.control->keySegment(), 2);
    QTest::keyClick(f.control, Qt::Key_Backtab);
    EXPECT_EQ(f.control->keySegment(), 1);
    EXPECT_TRUE(f.control->hasFocus());
    QTest::keyClick(f.control, Qt::Key_Backtab);
    EXPECT_TRUE(f.before->hasFocus());

    // A control without an enabled segment is passed like any other view.
    f.control->setEnabled(false, 1);
    f.control->setEnabled(false, 2);
    f.control->setKeySegment(0);
    f.control->setFocus();
    QTest::keyClick(f.control, Qt::Key_Tab);
    EXPECT_TRUE(f.after->hasFocus());
    EXPECT_EQ(f.control->keySegment(), 0);
    // The space bar chooses the key segment.
    f.control->setEnabled(true, 2);
    f.control->setKeySegment(2);
    int clicked = -1;
    QObject::connect(f.control, &vp::SegmentedControl::segmentClicked, [&clicked](int s) { clicked = s; });
    f.control->setFocus();
    QTest::keyClick(f.control, Qt::Key_Space);
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(f.control->selectedSegment(), 2);
}

TEST(ListWindow, RefusesToBecomeActiveWhileTheWizardRuns)
{
    QWidget wizard;
    wizard.setObjectName(QStringLiteral("wizard"));
    wizard.show();
    wizard.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    bool wizardRuns = true;
    KTCMListWindow::setRefusesKeyWhile([&wizardRuns] { return wizardRuns; });
    KTCMListWindow window;
    EXPECT_FALSE(window.canBecomeKeyWindow());
    window.show();
    window.activateWindow();
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wizard.isActiveWindow());
    EXPECT_FALSE(window.isActiveWindow());

    wizardRuns = false;
    EXPECT_TRUE(window.canBecomeKeyWindow());
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    KTCMListWindow::setRefusesKeyWhile({});
}

TEST(ListWindow, AFullScreenWindowKeepsItsTopAtZero)
{
    KTCMListWindow window;
    window.setFrame(QRect(40, 300, 500, 400));
    EXPECT_EQ(window.geometry().top(), 300);
    window.showFullScreen();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isFullScreen());
    window.setFrame(QRect(40, 300, 500, 400));
    EXPECT_EQ(window.geometry().top(), 0);
}

// A frame stored with the toolbar hidden goes on with the toolbar's height
// added below its top while the toolbar still shows; hiding the toolbar
// takes it off again, so the book reopens as it was saved, every time.
TEST(ListWindow, AFrameStoredWithTheToolbarHiddenComesBackAsStored)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect stored(100, 120, 900, 600);
    EXPECT_EQ(KTCMWindowPlacement::frameForStoredLayout(stored, screen, true, 40), stored);
    EXPECT_EQ(KTCMWindowPlacement::frameForStoredLayout(stored, screen, false, 40), QRect(100, 120, 900, 640));
    EXPECT_EQ(KTCMWindowPlacement::frameForStoredLayout(stored, screen, false, 0), stored);

    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    QMainWindow *w = doc->mainWindowController()->window();
    EXPECT_GT(KTCMWindowPlacement::toolbarHeightForWindow(w), 0);
    KTCMWindowPlacement::setToolbarVisible(w, false);
    EXPECT_EQ(KTCMWindowPlacement::toolbarHeightForWindow(w), 0);
    w->setGeometry(QRect(60, 80, 1000, 700));
    vp::Error e;
    ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
    doc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int round = 0; round < 2; ++round) {
        doc = openWindow(path);
        ASSERT_TRUE(doc);
        w = doc->mainWindowController()->window();
        EXPECT_FALSE(doc->mainWindowController()->toolbar()->isVisibleTo(w)) << round;
        EXPECT_EQ(w->geometry(), QRect(60, 80, 1000, 700)) << round;
        ASSERT_TRUE(doc->save(&e));
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The old-address panels are made once and kept by the application's
// delegate; without one, each run makes its own.
TEST(ListWindow, TheOldAddressPanelsAreKeptByTheDelegate)
{
    EXPECT_EQ(KTCMSharedPanels::updateAddressPanelController(), nullptr);
    struct Holder : QObject, vp::ApplicationDelegate {
    } holder;
    vp::Application *app = vp::Application::instance();
    ASSERT_TRUE(app);
    vp::ApplicationDelegate *before = app->delegate();
    app->setDelegate(&holder);
    KTCMUpdateAddressPanelController *panel = KTCMSharedPanels::updateAddressPanelController();
    ASSERT_TRUE(panel);
    EXPECT_EQ(KTCMSharedPanels::updateAddressPanelController(), panel);
    EXPECT_EQ(holder.property("UpdateAddressPanelController").value<QObject *>(), panel);
    KTCMUpdateAddressVerificationController *chooser = KTCMSharedPanels::updateAddressVerificationController();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(KTCMSharedPanels::updateAddressVerificationController(), chooser);
    EXPECT_EQ(panel->parentWidget(), nullptr); // no window takes it along when it closes
    app->setDelegate(before);
    delete panel;
    delete chooser;
}
