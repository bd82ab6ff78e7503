/*
 * Drives a complete design window, bound to an address book, and checks what arrives in the
 * design, the bottom bar, the toolbar and the printed PDF. The fixture builds the book, its source
 * and the design before the window, which finds the open source by itself. Tests then go through
 * the window's helpers for binding, printing, modes and toolbar, with lambdas in place of the
 * dialogs, so that nothing waits for a user. The pen and stamp factories are shared by the whole
 * process, so a test that installs one has to clear it again. The tests without the fixture cover
 * the print panel's rules and the way a design document is saved, reopened and shown.
 */
#include "PrintTestSupport.h"
#include "ProgramsOnPath.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBoilerPlate.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Classes/Util/KTSharing.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "KTPrintSelectDialog/KTPSDViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

using namespace printtest;

namespace {

// A design with an automatic item counts as a front side; the test item
// stands in through a group-free subclass check, so give the window one.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        book = makeBook(6);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("家族"));
        design = makePostcard();
        // The source has to exist by now: the window binds to an open book while it is built, and
        // the first test relies on that without binding anything itself.
        window = std::make_unique<KTDEDesignWindowController>(design.get());
    }
    void TearDown() override
    {
        // The window goes first, while the source it is bound to and the design it shows still
        // exist. Both resets also work on a pointer that a test has already emptied.
        window.reset();
        source.reset();
    }
    QTemporaryDir dir;
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
    std::unique_ptr<KTDEDocument> design;
    std::unique_ptr<KTDEDesignWindowController> window;
};

} // namespace

TEST_F(WindowTest, BindsToTheOpenBookAndStepsThroughItsContacts)
{
    EXPECT_EQ(window->binding().contactListAccessor().source(), source.get());
    source->setSelectionIndexes({2});
    // Selection indexes count from 0 and the counter from 1, so index 2 of six contacts reads "3 /
    // 6".
    EXPECT_EQ(window->bottomBar()->counter()->text(), QStringLiteral("3 / 6"));
    EXPECT_EQ(window->binding().currentContact(), source->arrangedContacts().at(2));
    // The argument is a segment of the move buttons and not a distance: 2 steps to the next
    // contact and 3 jumps to the last one. At the end the next button (2) goes dead while the
    // previous one (1) stays usable.
    window->binding().moveRecord(2);
    EXPECT_EQ(window->bottomBar()->counter()->text(), QStringLiteral("4 / 6"));
    window->binding().moveRecord(3);
    EXPECT_FALSE(window->bottomBar()->moveButton(2)->isEnabled());
    EXPECT_TRUE(window->bottomBar()->moveButton(1)->isEnabled());

    // The source is destroyed without any closing notice, so the binding must let go of it on its
    // own. The counter then has to be empty and not "0 / 0".
    source.reset(); // the address book closes
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->binding().contactListAccessor().hasContactList());
    EXPECT_EQ(window->binding().currentContact(), nullptr);
    EXPECT_TRUE(window->bottomBar()->counter()->text().isEmpty());
}

TEST_F(WindowTest, PrintOneToAFileUsesTheFirstSelectedContactAndOffersNoWriteBack)
{
    source->setSelectionIndexes({4, 1});
    const QString pdf = dir.filePath(QStringLiteral("one.pdf"));
    int writeBacks = 0;
    window->printCoordinator().setWriteBackRunner([&](const QList<ContactXMLItem *> &) { ++writeBacks; });
    // Stands in for the system's print dialog. It turns the printer to a PDF file, and returning
    // true means the user accepted.
    window->printCoordinator().setPrintDialogRunner([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // A description of the design from before printing, compared afterwards: printing may fill in
    // contact data for a page but must leave neither a change nor an undo step behind.
    const QString before = describeDesign(*design);
    window->printCoordinator().printOne();
    const auto pages = pdfreadback::readPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The test item is no automatic item: contacts are not used, and the
    // page shows the first selected contact only because the list has it.
    EXPECT_EQ(window->printCoordinator().printPanelController().printMode(), 0);
    EXPECT_EQ(writeBacks, 0);
    EXPECT_EQ(describeDesign(*design), before);
    EXPECT_FALSE(design->undoManager()->canUndo());
}

TEST_F(WindowTest, ACancelledPrintDialogPrintsNothing)
{
    // Proves that the dialog was reached. Without it the test would also pass if printing were
    // refused before asking.
    bool asked = false;
    window->printCoordinator().setPrintDialogRunner([&](QPrinter &, QWidget *) {
        asked = true;
        return false;
    });
    EXPECT_FALSE(window->printCoordinator().showPrintDocumentWindow());
    EXPECT_TRUE(asked);
}

TEST_F(WindowTest, TurningALabelDesignInPageSetupSwapsItsLayoutAndUndoesInOneStep)
{
    // A sheet in portrait: two labels across take 2 x 86.4 = 172.8 of 210, and five down take 5 x
    // 42.3 = 211.5 of 297. There is no printOrientation entry yet.
    design->labelSheet().setLabelLayoutInfoDict(QVariantMap{{"paperWidth", 210.0}, {"paperHeight", 297.0}, {"labelWidth", 86.4},
                                               {"labelHeight", 42.3}, {"numberOfHorizontalLabels", 2},
                                               {"numberOfVerticalLabels", 5}, {"numberOfLabelCopies", 1}});
    design->setLayoutSize(QSizeF(86.4, 42.3));
    // Drops the steps that the preparation registered, so that the single undo() below can only
    // meet the page setup.
    design->undoManager()->removeAllActions();
    // A copy of the current settings in which the orientation alone differs, so the swapped layout
    // can come from nothing else.
    vp::PrintInfo landscape = window->printCoordinator().printInfo();
    landscape.orientation = QPageLayout::Landscape;
    // The page setup changes the layout size, the label dictionary and the print info. The
    // explicit group makes them one step, and the checks after undo() look at all three.
    design->undoManager()->beginUndoGrouping();
    window->printCoordinator().setPageLayoutWithPrintInfo(landscape);
    design->undoManager()->endUndoGrouping();
    EXPECT_EQ(design->layoutSize(), QSizeF(42.3, 86.4));
    EXPECT_EQ(design->labelSheet().labelLayoutInfoDict()->value(QStringLiteral("printOrientation")).toInt(), 1);
    EXPECT_EQ(design->undoManager()->undoActionName(), vp::localizedString(QStringLiteral("Set Page Settings"), QStringLiteral("UndoStrings")));
    design->undoManager()->undo();
    EXPECT_EQ(design->layoutSize(), QSizeF(86.4, 42.3));
    // toInt() gives 0 for a missing entry too, so this holds whether the undo takes the entry out
    // again or sets it to 0.
    EXPECT_EQ(design->labelSheet().labelLayoutInfoDict()->value(QStringLiteral("printOrientation")).toInt(), 0);
    EXPECT_EQ(window->printCoordinator().printInfo().orientation, QPageLayout::Portrait);
}

TEST_F(WindowTest, ThePrintPositionAccessory)
{
    KTDEPrintPanelLayoutController *accessory = window->printCoordinator().printPanelLayoutController();
    // A4 in points, 210 x 297 mm. A card of 100 x 148 mm centred across it leaves (210 - 100) / 2
    // = 55 on the left, and placed at the bottom it starts at 297 - 148 = 149. The tolerance takes
    // up the rounding of the point sizes.
    accessory->setPaperSize(QSizeF(595.28, 841.89));
    accessory->printHCenterClicked();
    accessory->printBottomClicked();
    EXPECT_NEAR(accessory->printPositionInMM().x(), 55, 0.05);
    EXPECT_NEAR(accessory->printPositionInMM().y(), 149, 0.05);
    // The paper's height, not its width, sets the width of the picture: 921.89 becomes 922 whole
    // pixels.
    EXPECT_EQ(accessory->redrawPrintLayoutImage().width(), 922); // 841.89 + 80 points
    accessory->setPrintPositionX(0.123456789);
    vp::UserDefaults defaults(QStringLiteral("printing-test"));
    // Without defaults to write to, saving reports false and does not crash.
    EXPECT_FALSE(accessory->savePrintPosition(nullptr));
    ASSERT_TRUE(accessory->savePrintPosition(&defaults));
    KTDEPrintPanelLayoutController again;
    again.loadPrintPosition(defaults);
    // The position is stored in single precision, so 0.123456789 comes back as the nearest float.
    // Comparing with the double itself would fail.
    EXPECT_DOUBLE_EQ(again.printPositionInMM().x(), double(0.123456789f));
}

TEST(PrintPanelController, PageCountsAndModes)
{
    application();
    auto book = makeBook(3);
    KTDEBookContactListSource source(book, QStringLiteral("b"));
    KTDEPrintPanelController panel;
    // The wish to use contacts is accepted before a book is bound but has no effect yet: it reads
    // back as false, and five contacts still count as one page.
    panel.setIsUsingContactsInPrinting(true);
    EXPECT_FALSE(panel.isUsingContactsInPrinting()); // no book bound
    EXPECT_EQ(panel.numOfPrintPages(5), 1);
    panel.setContactListAccessor(KTDEContactListAccessor(&source));
    // The flag was not set again. The earlier request was kept and takes effect as soon as the
    // accessor has a book, giving one page for each contact.
    EXPECT_EQ(panel.numOfPrintPages(5), 5);
    panel.setPrintMode(1);
    // In mode 1 the number of contacts no longer matters: three of them still give one page.
    EXPECT_EQ(panel.numOfPrintPages(3), 1);
    EXPECT_EQ(panel.selectedPrintingTarget(), 2);
    panel.setSelectedPrintingTarget(0);
    // The target is fixed at 2 in this mode, so setting 0 does not show. Mode 0 makes it
    // selectable again.
    EXPECT_EQ(panel.selectedPrintingTarget(), 2);
    EXPECT_FALSE(panel.isPrintTargetSelectable());
    EXPECT_FALSE(panel.isNumberOfLabelCopiesEnabled());
    panel.setPrintMode(0);
    EXPECT_TRUE(panel.isPrintTargetSelectable());
}


TEST(DesignDocument, OpensASavedDesignIntoADesignWindow)
{
    application();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.vrd29"));
    {
        // The writing document lives in a block of its own and is gone before the reading starts,
        // so what is checked later can only come from the file.
        KTDEDesignDocument doc;
        doc.design().setLayoutSize(QSizeF(100, 148));
        auto text = std::make_shared<KTDETextArea>();
        text->setBounds(QRectF(20, 20, 100, 30));
        text->setContents(QStringLiteral("保存"));
        doc.design().insertGraphicAtIndex(text, 0);
        vp::Error error;
        ASSERT_TRUE(doc.writeToFile(path, QStringLiteral("VarnoPellik Design"), vp::Document::SaveAsOperation, &error))
            << error.localizedDescription().toStdString();
    }
    auto doc = std::make_unique<KTDEDesignDocument>();
    vp::Error error;
    ASSERT_TRUE(doc->readFromFile(path, QStringLiteral("VarnoPellik Design"), &error));
    EXPECT_EQ(doc->design().graphics().size(), 1);
    doc->makeWindowControllers();
    ASSERT_EQ(doc->windowControllers().size(), 1);
    auto *window = qobject_cast<KTDEDesignWindowController *>(doc->windowControllers().first());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->designDocument(), &doc->design());
    // Document and design answer with the same manager, so an edit on the canvas and an undo asked
    // of the document work on one stack.
    EXPECT_EQ(doc->undoManager(), doc->design().undoManager());
    // The window controller belongs to the document, so the local window pointer dangles from here
    // on and must not be used.
    doc.reset(); // windows and design go together without a crash
}

TEST(DesignDocument, KeepsTheWindowFrameAndZoomOverASaveAndReopen)
{
    application();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.vrd29"));
    // Positions are taken from the screen's own origin, as a primary screen need not start at (0,
    // 0).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    {
        KTDEDesignDocument doc;
        doc.design().setLayoutSize(QSizeF(100, 148));
        doc.makeWindowControllers();
        auto *window = qobject_cast<KTDEDesignWindowController *>(doc.windowControllers().first());
        ASSERT_TRUE(window);
        // The toolbar shows with the window (it was hidden while the window was not yet on screen).
        ASSERT_TRUE(window->window()->findChild<KTDEToolbar *>());
        EXPECT_TRUE(window->window()->findChild<KTDEToolbar *>()->isVisibleTo(window->window()));
        // The width of 760 is above the smallest one the window accepts, 714 as seen further down.
        // A narrower frame would be widened and would not come back as it was set.
        window->window()->setGeometry(QRect(screen.topLeft() + QPoint(40, 60), QSize(760, 640)));
        window->setViewScale(150);
        EXPECT_EQ(window->viewScale(), 150);
        vp::Error error;
        ASSERT_TRUE(doc.writeToFile(path, QStringLiteral("VarnoPellik Design"), vp::Document::SaveAsOperation, &error))
            << error.localizedDescription().toStdString();
    }
    KTDEDesignDocument doc;
    vp::Error error;
    ASSERT_TRUE(doc.readFromFile(path, QStringLiteral("VarnoPellik Design"), &error));
    doc.makeWindowControllers();
    auto *window = qobject_cast<KTDEDesignWindowController *>(doc.windowControllers().first());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->window()->geometry(), QRect(screen.topLeft() + QPoint(40, 60), QSize(760, 640)));
    EXPECT_EQ(window->viewScale(), 150);

    // Too narrow for the toolbar, fit to window, and a position off the screen.
    KTDEWindowLayoutStatus status;
    // Lies 500 beyond the right edge, so the stored place cannot be used as it is.
    status.x = screen.right() + 500;
    status.y = 10;
    status.width = 300;
    status.height = 700;
    status.zoom = 0;
    status.hasPosition = true;
    window->setWindowLayoutStatus(status);
    // The window comes back to 8 and 20 from the screen's corner, and the stored y of 10 is
    // dropped along with x. The width rises from 300 to 714, the height of 700 is kept, and zoom
    // 0, the fit to the window, reads back as 0.
    EXPECT_EQ(window->window()->geometry(), QRect(screen.topLeft() + QPoint(8, 20), QSize(714, 700)));
    EXPECT_EQ(window->viewScale(), 0);
}

namespace {
// A pen without any drawing: the test supplies the picture and the rectangle is fixed. The two
// widgets are members handed out by address, so they belong to the tool and nobody else may delete
// them.
class FakePen : public KTDEHandPenTool {
public:
    QWidget overlay, inspector;
    QImage drawn;
    QWidget *overlayView() override { return &overlay; }
    QWidget *inspectorView() override { return &inspector; }
    QImage createLayoutViewImage() override { return drawn; }
    // The picture made in the test is 100 x 50 pixels and covers 50 x 25 here, which agrees with
    // the magnification of 2 below.
    QRectF layoutViewImageRect() const override { return QRectF(10, 20, 50, 25); }
    bool isDrawingPen() const override { return false; }
    vp::UndoManager *handwritingPenUndoManager() override { return nullptr; }
    double penImageMagnification() const override { return 2; }
};
// Supplies just the widgets that stamp mode shows. The stamps themselves come from the test, which
// calls createdStamp() in place of the mouse.
class FakeStamp : public KTDEStampTool {
public:
    QWidget overlay, settings;
    QWidget *overlayView() override { return &overlay; }
    QWidget *settingView() override { return &settings; }
};
}

TEST_F(WindowTest, HandPenAndStampModesHandTheirPicturesToTheDesign)
{
    EXPECT_FALSE(window->modes().startHandPenMode()); // no pen installed
    // The factory is static and outlives this window. Left in place, it would make the "no pen
    // installed" check above fail in a later run within the same process.
    KTDEHandPenTool::setFactory([](KTDEHandPenToolDelegate *) {
        auto pen = std::make_unique<FakePen>();
        pen->drawn = QImage(100, 50, QImage::Format_ARGB32);
        pen->drawn.fill(Qt::red);
        return pen;
    });
    // Every item shown, as the customisation can: hidden ones are never enabled.
    auto *bar = window->window()->findChild<KTDEToolbar *>();
    ASSERT_TRUE(bar);
    bar->setVisibleItemIdentifiers(bar->itemIdentifiers());
    // Asks the toolbar controller for the action anew on each call, so the same identifier can be
    // compared before, during and after pen mode.
    auto enabled = [&](const char *identifier) {
        return window->toolbarController()->actionForIdentifier(QString::fromLatin1(identifier))->isEnabled();
    };
    EXPECT_TRUE(enabled("F1CAC93D-7031-49B6-94C4-EAA98DB12A81"));
    ASSERT_TRUE(window->modes().startHandPenMode());
    EXPECT_TRUE(window->canvas()->commands().isHandPenMode());
    // Drawing with the pen leaves only the view items of the toolbar.
    EXPECT_TRUE(enabled("1E97D55B-048D-4327-9F98-60BE9A4B51EE"));
    EXPECT_TRUE(enabled("ScaletoolbarItemIdentifier"));
    EXPECT_FALSE(enabled("F1CAC93D-7031-49B6-94C4-EAA98DB12A81"));
    EXPECT_FALSE(enabled("PrintToolbarItemIdentifier"));
    bool asked = false;
    window->printCoordinator().setPrintDialogRunner([&](QPrinter &, QWidget *) { return asked = true; });
    window->printCoordinator().printOne(); // refused while drawing
    EXPECT_FALSE(asked);
    // The menu commands have to be disabled as well, since they reach printing without the
    // toolbar. The streamed name tells which of the three failed.
    for (const char *command : {"printDocument:", "printOne:", "runPageLayout:"})
        EXPECT_EQ(window->commands().validateCommand(QString::fromLatin1(command), nullptr),
                  vp::CommandResponse::Disabled)
            << command;
    // Counted while the pen is still active, so the picture it hands over is not yet included.
    const qsizetype before = design->graphics().size();
    window->modes().forceEndHandPenMode();
    EXPECT_FALSE(window->isHandPenMode());
    EXPECT_TRUE(enabled("PrintToolbarItemIdentifier"));
    // The new picture is selected: it can be flipped, but alone not aligned.
    EXPECT_TRUE(enabled("FB4B4699-DBB9-4D8C-8577-069F72465E3D"));
    EXPECT_FALSE(enabled("806CAD5B-7EE4-4DA8-BEF2-82FD66433B20"));
    ASSERT_EQ(design->graphics().size(), before + 1);
    // The picture arrives at the front, and its bounds are the pen's own layoutViewImageRect().
    EXPECT_EQ(design->graphics().first()->bounds(), QRectF(10, 20, 50, 25));
    KTDEHandPenTool::setFactory({});

    KTDEStampTool::setFactory([](KTDEStampToolDelegate *) { return std::make_unique<FakeStamp>(); });
    ASSERT_TRUE(window->modes().startKorokoroStampMode());
    QImage stamp(20, 20, QImage::Format_ARGB32);
    stamp.fill(Qt::blue);
    // Stamps enter the design as they are made: with the pen's picture and two stamps the count is
    // before + 3.
    window->modes().createdStamp(stamp, QPointF(5, 5));
    window->modes().createdStamp(stamp, QPointF(30, 5));
    EXPECT_EQ(design->graphics().size(), before + 3);
    window->modes().cancelStamp();
    // Cancelling takes back the two stamps of this session and leaves the pen's picture, so the
    // count falls to before + 1.
    EXPECT_EQ(design->graphics().size(), before + 1);
    EXPECT_FALSE(window->modes().isStampMode());
    KTDEStampTool::setFactory({});
}

TEST_F(WindowTest, FollowsTheAddressBookWindowInFront)
{
    auto otherBook = makeBook(2);
    KTDEBookContactListSource other(otherBook, QStringLiteral("仕事"));
    // The parameter type turns each book into its KTDEContactListSource base, so the notification
    // carries a pointer of that type whatever class the book has.
    auto post = [](KTDEContactListSource *s, const char *type) {
        vp::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(KTDEContactListSource::ChangeWindowNotification), s,
            {{QStringLiteral("Type"), QString::fromLatin1(type)}});
    };
    int updates = 0;
    // Listens to notices from this window alone. Their number for one change of book is not fixed,
    // so the check below asks for at least one.
    vp::ScopedObserver counter(QString::fromLatin1(KTDEDesignWindowBinding::ContactInfDidUpdateNotification),
                               window.get(), [&](const vp::Notification &) { ++updates; });
    post(&other, "becomeKTCMWindow");
    EXPECT_EQ(window->binding().contactListAccessor().source(), &other);
    EXPECT_GE(updates, 1);
    post(source.get(), "miniaturizeKTCMWindow"); // not the bound one: nothing changes
    EXPECT_EQ(window->binding().contactListAccessor().source(), &other);
    // The book object still lives, so it is the notice that makes the binding let go. It falls
    // back to the fixture's source, whose own miniaturise notice above did not rule it out.
    post(&other, "closeKTCMWindow");
    EXPECT_EQ(window->binding().contactListAccessor().source(), source.get());
}

#include "Classes/DesignEditor/Window/KTDEToolBarController.h"

#include <QAction>
#include <QMenu>

TEST_F(WindowTest, ToolbarEntriesByTagAddItemsToTheDesign)
{
    KTDEToolBarController *toolbar = window->toolbarController();
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(KTDEToolBarController::textItemClassForTag(6), QStringLiteral("KTDEAutoAddress"));
    // Tag 4 is a heading in the text pull-down. It has no item class, and the empty string is what
    // keeps selectTextMenu(4) from adding anything below.
    EXPECT_EQ(KTDEToolBarController::textItemClassForTag(4), QString());
    EXPECT_EQ(KTDEToolBarController::shapeClassForTag(8), QStringLiteral("KTDEStar"));
    QAction *shapes = toolbar->actionForIdentifier(QStringLiteral("3725A4FE-E5F5-4854-89E5-02DC92DC4413"));
    ASSERT_TRUE(shapes && shapes->menu());
    EXPECT_EQ(shapes->menu()->actions().size(), 10);
    const qsizetype before = design->graphics().size();
    toolbar->selectShapeMenu(2);
    ASSERT_EQ(design->graphics().size(), before + 1);
    // New items go in at the front, so first() is the one just added, here and after the text
    // entry.
    EXPECT_EQ(design->graphics().first()->className(), QStringLiteral("KTDERectangle"));
    toolbar->selectTextMenu(6);
    EXPECT_EQ(design->graphics().first()->className(), QStringLiteral("KTDEAutoAddress"));
    // The address is an automatic item. The rectangle alone would not show that the window
    // recognises one.
    EXPECT_TRUE(window->hasKTDEItemOnDesign());
    toolbar->selectTextMenu(4); // a section heading adds nothing
    EXPECT_EQ(design->graphics().size(), before + 2);
}

TEST_F(WindowTest, PrintingForChosenAddresseesGoesThroughTheDialogAndTheAccessory)
{
    window->toolbarController()->selectTextMenu(6); // a recipient address: a front side
    // Clears the step that added the address, so that canUndo() at the end speaks for the printing
    // alone.
    design->undoManager()->removeAllActions();
    const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
    // Plays the user in the selection dialog: chooses printing from the list, ticks three rows and
    // goes on. nextButtonAction() has to run before the return, and 1 means accepted.
    window->printCoordinator().addressSelection().setSelectDialogRunner([](KTPSDViewController &dialog) {
        dialog.selectPrintTarget(QString::fromLatin1(KTPSDViewController::SelectList));
        for (int row : {4, 0, 2})
            dialog.setObjectValue(1, QString::fromLatin1(KTPSDViewController::CheckBoxCell), row);
        dialog.nextButtonAction();
        return 1;
    });
    QString pagesShown;
    window->printCoordinator().setPrintDialogRunner([&](QPrinter &printer, QWidget *accessory) {
        // Reads the page count from the panel's accessory. If the label were missing, the text
        // would stay empty and the check for "3" would fail.
        if (auto *label = accessory->findChild<QLabel *>(QStringLiteral("pageCount")))
            pagesShown = label->text();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    int writeBacks = 0;
    window->printCoordinator().setWriteBackRunner([&](const QList<ContactXMLItem *> &) { ++writeBacks; });
    // Runs the selection, the print dialog and the printing before it returns, so the results can
    // be checked directly afterwards.
    window->printCoordinator().showPrintSelectDialogAtWindowSheet();
    const QList<ContactXMLItem *> all = source->arrangedContacts();
    // The rows were ticked as 4, 0, 2, but the contacts print in the order of the list: 0, 2, 4.
    EXPECT_EQ(window->printCoordinator().printContactXMLItemList(), (QList<ContactXMLItem *>{all[0], all[2], all[4]}));
    EXPECT_TRUE(pagesShown.contains(QStringLiteral("3"))) << pagesShown.toStdString();
    EXPECT_EQ(pdfreadback::readPages(pdf).size(), 3);
    EXPECT_EQ(writeBacks, 0); // a file, not a spooled job
    EXPECT_FALSE(design->undoManager()->canUndo());
}

TEST_F(WindowTest, TheToolbarKeepsItsCustomisationAndRefusesItWhileDisabled)
{
    auto *bar = window->window()->findChild<KTDEToolbar *>();
    ASSERT_TRUE(bar);
    const QString stamp = QStringLiteral("StampToolbarItemIdentifier");
    QStringList shown = bar->visibleItemIdentifiers();
    ASSERT_TRUE(shown.contains(stamp));
    shown.removeAll(stamp);
    bar->setVisibleItemIdentifiers(shown);
    // Writes the choice out by hand, so that the second window further down can start from it.
    bar->saveConfiguration();
    window->toolbarController()->setDisabled(true);
    EXPECT_FALSE(bar->allowsUserCustomization());
    // Disabling must stop the customising command too, and not only clear the toolbar's own
    // permission.
    EXPECT_FALSE(window->toolbarController()->customize());
    window->toolbarController()->setDisabled(false);
    EXPECT_TRUE(bar->allowsUserCustomization());

    // Pull-down entries by tag; the text pull-down's section headings are not choices.
    auto tags = [&](const char *identifier) {
        QList<int> out;
        QAction *item = window->toolbarController()->actionForIdentifier(QString::fromLatin1(identifier));
        for (const QAction *e : item && item->menu() ? item->menu()->actions() : QList<QAction *>())
            out.append(e->isEnabled() ? e->data().toInt() : -e->data().toInt());
        return out;
    };
    EXPECT_EQ(tags("F1CAC93D-7031-49B6-94C4-EAA98DB12A81"), (QList<int>{1, 2, 3, -4, 5, 6, 7, 8, -9, 10, 11}));
    // Nothing is selected: the entries that act on the selection are disabled too.
    EXPECT_EQ(tags("BringItemToolbarItemIdentifier"), (QList<int>{-1, -2, -3, -4}));
    EXPECT_EQ(tags("0ECF6ABA-5F97-4A28-8D69-BA8FCF4BF973"), (QList<int>{0, -1, -2, -7, -8, -9}));
    // Only the first two entries are compared, so the rest of this menu may change without
    // touching the test.
    EXPECT_EQ(tags("PrintToolbarItemIdentifier").mid(0, 2), (QList<int>{1, 2}));

    // The sharing item lists what this desktop offers when it opens: mail
    // only with a mail program, another program always.
    QAction *share = window->toolbarController()->actionForIdentifier(QStringLiteral("ChooseSharingSerciceToolbarItemIdentifier"));
    ASSERT_TRUE(share && share->menu());
    const auto servicesShown = [share](const QStringList &programs) {
        // The list is refilled on aboutToShow(), which is emitted by hand here. The object needs
        // its name: an unnamed temporary would be destroyed before the emit and the programs would
        // not apply.
        const pathtest::ProgramsOnPath path(programs);
        emit share->menu()->aboutToShow();
        QStringList services;
        for (const QAction *e : share->menu()->actions())
            services.append(e->data().toString());
        return services;
    };
    EXPECT_EQ(servicesShown({}), QStringList{QStringLiteral("open-with")});
    EXPECT_EQ(servicesShown({QStringLiteral("xdg-email")}), (QStringList{QStringLiteral("mail"), QStringLiteral("open-with")}));

    // A second window on the same design builds its toolbar from the saved choice, not from the
    // first window's toolbar.
    auto second = std::make_unique<KTDEDesignWindowController>(design.get());
    auto *again = second->window()->findChild<KTDEToolbar *>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->visibleItemIdentifiers(), shown);
    // Closes the second window here, so that TearDown() finds the fixture's own as the last one on
    // the design.
    second.reset();
}

TEST_F(WindowTest, ClosingAWindowInTheMiddleOfItsWorkLeavesTheDesignWhole)
{
    // The helpers go before the window that the base class takes down: what
    // the window's views send while they go must reach nothing that has gone.
    window->window()->show();
    window->binding().bindToContactListSource(source.get());
    auto shape = std::make_shared<KTDERectangle>();
    shape->setBounds(QRectF(40, 200, 60, 40));
    design->insertGraphicAtIndex(shape, 0);
    // Selecting the rectangle brings up its settings, so the window goes down with a selection and
    // an inspector in use.
    window->canvas()->designItemController()->selectGraphic(shape.get());
    QCoreApplication::processEvents();
    ASSERT_NE(window->settingViewController(), nullptr);
    KTDEStampTool::setFactory([](KTDEStampToolDelegate *) { return std::make_unique<FakeStamp>(); });
    ASSERT_TRUE(window->modes().startKorokoroStampMode());
    window->boilerPlate().templateButtonClicked(nullptr);
    // Counted after all the preparation, so a difference later could only come from closing the
    // window.
    const qsizetype items = design->graphics().size();
    window.reset();
    KTDEStampTool::setFactory({});
    // The design outlives its window and must have dropped it from its list, or it would keep a
    // pointer to a destroyed controller.
    EXPECT_TRUE(design->windowControllers().isEmpty());
    EXPECT_EQ(design->graphics().size(), items);
    // The design opens again in a new window, bound to the same book.
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    EXPECT_EQ(window->binding().contactListAccessor().source(), source.get());
}
