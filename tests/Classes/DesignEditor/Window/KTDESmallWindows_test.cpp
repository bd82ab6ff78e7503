// The design window's small helpers: the enabled-colour transformer, the
// progress sheets, and the quick-help overlay that runs the window modally
// with an undo history of its own.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowQuickHelp.h"
#include "Classes/DesignEditor/Window/KTDEEnabledColorTransformer.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Canvas/KTDEProgressSheets.h"
#include "Classes/DesignEditor/Window/KTDEQuickHelpViewController.h"
#include "Platform/Foundation/UndoManager.h"

#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

// The truth rule differs by kind of value. Numbers and booleans count as enabled when they are not
// zero, and an invalid QVariant counts as disabled. Text is disabled when it reads as zero, so "0"
// gives grey and "12" black, but "abc" gives black although it converts to no number.
TEST(EnabledColorTransformer, NumbersNothingAndTexts)
{
    const KTDEEnabledColorTransformer t;
    const QColor black(Qt::black), grey(Qt::gray);
    const struct {
        QVariant value;
        QColor expected;
    } cases[] = {{1, black},          {0, grey},           {QVariant(), grey},       {true, black},
                 {false, grey},       {2.0, black},        {QStringLiteral("abc"), black},
                 {QStringLiteral("0"), grey}, {QStringLiteral("12"), black}};
    for (const auto &c : cases)
        EXPECT_EQ(t.transformedValue(c.value), c.expected) << c.value.toString().toStdString();
    EXPECT_FALSE(KTDEEnabledColorTransformer::allowsReverseTransformation());
    // The first colour stands for enabled and the second for disabled, so 0 picks red here.
    const KTDEEnabledColorTransformer custom(Qt::blue, Qt::red);
    EXPECT_EQ(custom.transformedValue(0), QColor(Qt::red));
}

TEST(ProgressSheets, TheIndicatorRunsOnceTheSheetIsShown)
{
    printtest::application();
    KTPhotoDragDrop drop;
    KTTempImageDownloadWindowController download;
    EXPECT_EQ(drop.objectName(), QStringLiteral("KTPhotoDragDrop"));
    EXPECT_EQ(download.objectName(), QStringLiteral("KTTempImageDownloadWindow"));
    // The casts give both sheets one pointer type, so the same checks run through their common
    // base.
    for (KTDEProgressSheet *s : {static_cast<KTDEProgressSheet *>(&drop), static_cast<KTDEProgressSheet *>(&download)}) {
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator. Before the
        // load the maximum must be something else, or the check after it would prove nothing.
        EXPECT_NE(s->progress()->maximum(), 0);
        s->windowDidLoad();
        EXPECT_EQ(s->progress()->maximum(), 0); // indeterminate
    }
}

namespace {
// Gives each test a postcard document and a window controller built on it, with the configuration
// directory pointing at a temporary one.
class QuickHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        // Set before the controller is built, so that nothing it looks up there comes from the
        // user's own settings.
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        design = printtest::makePostcard();
        window = std::make_unique<KTDEDesignWindowController>(design.get());
    }
    // The controller was built on a raw pointer to the document, so it has to go first. The order
    // of the members below gives the same sequence.
    void TearDown() override { window.reset(); }
    QTemporaryDir dir;
    std::unique_ptr<KTDEDocument> design;
    std::unique_ptr<KTDEDesignWindowController> window;
};
} // namespace

TEST_F(QuickHelpTest, RunsModallyWithItsOwnUndoUntilHidden)
{
    // The window registers the colour transformer for its bindings.
    ASSERT_TRUE(KTDEEnabledColorTransformer::valueTransformerForName(QStringLiteral("BlackOrGrayTransformer")));
    EXPECT_EQ(KTDEEnabledColorTransformer::valueTransformerForName(QStringLiteral("BlackOrGrayTransformer"))
                  ->transformedValue(0),
              QColor(Qt::gray));

    // A change of the design, undoable in the document.
    const QRectF before = design->graphics().first()->bounds();
    // This change stays on the document's undo history for the whole test. If the overlay's undo
    // reached the document, the bounds would jump back by 10 and the comparison with moved at the
    // end would fail.
    design->graphics().first()->setBounds(before.translated(10, 0));
    ASSERT_TRUE(design->undoManager()->canUndo());
    const QRectF moved = design->graphics().first()->bounds();

    bool sawModal = false, overlayUndo = false;
    window->quickHelp().showQuickHelp();
    EXPECT_TRUE(window->isInQuickHelp());
    // The undo manager is already swapped when showQuickHelp() returns, before any event has run.
    EXPECT_EQ(window->windowWillReturnUndoManager(), window->quickHelp().quickHelpViewController()->undoManager());
    // A zero timer fires only once events are processed, so this body runs inside the loop further
    // down, while the help is showing.
    QTimer::singleShot(0, window.get(), [&] {
        sawModal = window->isInQuickHelp();
        // Undo inside the overlay touches only the overlay's history.
        vp::UndoManager *u = window->windowWillReturnUndoManager();
        u->registerUndo([&] { overlayUndo = true; });
        u->undo();
        // The click is delivered directly, so the help has been told to hide before the timer's
        // body ends.
        window->quickHelp().quickHelpViewController()->hideButton()->click();
    });
    // Bounds the wait to 20 seconds, so a help that never runs its events fails the expectations
    // below instead of hanging the test.
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(20000);
    while (!sawModal && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(sawModal);
    EXPECT_TRUE(overlayUndo);
    EXPECT_FALSE(window->isInQuickHelp());
    EXPECT_EQ(design->graphics().first()->bounds(), moved);
    // Hiding the help gives the document its own history back as the window's undo manager.
    EXPECT_EQ(window->windowWillReturnUndoManager(), design->undoManager());
}

// The quick help's modal run begins on the next turn and hands back at once:
// the window is application-modal while the help shows, and the caller's
// own loop goes on until the help is hidden.
TEST_F(QuickHelpTest, TheModalRunHandsBackAtOnce)
{
    window->window()->show();
    window->quickHelp().showQuickHelp();
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(20000);
    // The modality is not there yet when showQuickHelp() returns, so events have to run until it
    // appears.
    while (window->window()->windowModality() != Qt::ApplicationModal && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(window->window()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(window->isInQuickHelp());
    window->quickHelp().quickHelpViewController()->hideButton()->click();
    // No events run between the click and these checks, so hiding must clear the help state and
    // the modality within the click itself.
    EXPECT_FALSE(window->isInQuickHelp());
    EXPECT_NE(window->window()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(window->window()->isVisible()) << "the design window stays up once the help is hidden";
}

// Covers the other way out of the help: the hide button is never pressed, and closing the window
// alone has to end the state.
TEST_F(QuickHelpTest, ClosingTheWindowEndsTheModalRun)
{
    window->window()->show();
    bool closed = false;
    window->quickHelp().showQuickHelp();
    QTimer::singleShot(0, window.get(), [&] {
        closed = true;
        window->window()->close();
    });
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(20000);
    // Waits for both conditions. The flag is set just before close() is called, and the help may
    // take further turns to end after that.
    while ((!closed || window->isInQuickHelp()) && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->isInQuickHelp());
}
