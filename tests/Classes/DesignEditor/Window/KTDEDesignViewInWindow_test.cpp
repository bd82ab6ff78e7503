// The canvas inside the real design window: double-clicking a sender item
// opens the sender chooser, which changes the design's sender; address items
// added from the tools land at their places on the card; the item menu opens
// on a right click.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDESenderSettingViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

using namespace printtest;

namespace {

// Every test starts with a shown window over a fresh postcard and three stored senders. The window
// controller gets the design as a raw pointer, and canvas is borrowed from the window, so neither
// may be used after window.reset().
class CanvasInWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory goes into the environment before application() and the user
        // defaults are touched, and the senders are stored before the window controller is built,
        // so that the items and the chooser find them.
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        application();
        QVariantList senders;
        // The index ends up in both name and postcode: i = 2 gives 差出人2 with 102-0001. The
        // differing values keep the three senders apart.
        for (int i = 0; i < 3; ++i)
            senders.append(QVariantMap{{"name", QStringLiteral("差出人%1").arg(i)},
                                       {"LastName", QStringLiteral("山田")},
                                       {"PostCode", QStringLiteral("10%1-0001").arg(i)}});
        vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
        design = makePostcard();
        window = std::make_unique<KTDEDesignWindowController>(design.get());
        window->window()->resize(900, 700);
        window->window()->show();
        // Runs the pending resize and show events, so that the canvas has its final size before a
        // test maps points through it.
        QCoreApplication::processEvents();
        canvas = window->canvas();
        ASSERT_TRUE(canvas);
    }
    // Takes the window down while the design it was given is still alive. The members are declared
    // in an order that would do the same, so keep window after design.
    void TearDown() override { window.reset(); }

    // Sends the four events Qt delivers for a real double-click: press, release, double-click,
    // release. Item bounds are in canvas coordinates, so their centre goes through mapFromCanvas()
    // to become a point in the widget.
    void doubleClickOn(KTDEObject *item)
    {
        const QPointF at = item->bounds().center();
        const QPointF local = canvas->mapFromCanvas(at);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            // The last button argument is the set of buttons still held after the event, so a
            // release carries NoButton there although the left button caused it.
            QMouseEvent e(t, local, canvas->mapToGlobal(local), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas, &e);
        }
    }
    // Finds the chooser by object name among the top-level widgets. A popover that exists but is
    // hidden counts as none, so null means "not on screen" and not "never made".
    QWidget *popover() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("KTDESenderPopover") && w->isVisible())
                return w;
        return nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<KTDEDocument> design;
    std::unique_ptr<KTDEDesignWindowController> window;
    KTDEDesignView *canvas = nullptr;
};

TEST_F(CanvasInWindowTest, DoubleClickOnASenderItemChoosesTheDesignsSender)
{
    canvas->tools().addGraphicOfClass("KTDESender");
    canvas->tools().addGraphicOfClass("KTDEAutoSenderPostalCode");
    // The card holds one text already, at the back.
    ASSERT_EQ(design->graphics().size(), 3);
    // Added items go in at index 0, so the later postcode is at 0, the sender block at 1 and the
    // card's own text at 2. Swapping the two additions would make both casts give null.
    auto *zip = dynamic_cast<KTDEAutoSenderPostalCode *>(design->graphics().at(0).get());
    auto *block = dynamic_cast<KTDESender *>(design->graphics().at(1).get());
    ASSERT_TRUE(zip && block);
    canvas->editing().endEditing();
    // Ends the undo event for the additions here, so that the action name read further down
    // belongs to the sender change.
    design->undoManager()->processEndOfEvent();
    EXPECT_EQ(popover(), nullptr);

    doubleClickOn(block);
    QWidget *pop = popover();
    ASSERT_TRUE(pop) << "no sender chooser after a double-click";
    auto *chooser = pop->findChild<KTDESenderSettingViewController *>();
    ASSERT_TRUE(chooser);
    QComboBox *senders = chooser->senderPopupButton();
    // Looks the row up by its stored data, the sender ID, as rows may hold other entries.
    // findData() gives -1 when nothing matches, which the next check stops.
    const int second = senders->findData(2);
    ASSERT_GE(second, 0);
    senders->setCurrentIndex(second);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it by hand.
    emit senders->activated(second);
    // The design and both sender items print the chosen sender.
    EXPECT_EQ(block->senderID(), 2);
    // The postcode was neither clicked nor selected for this. It changes because the choice is
    // made for the whole design.
    EXPECT_EQ(zip->senderID(), 2);
    EXPECT_EQ(design->senderID(), 2);
    design->undoManager()->processEndOfEvent();
    EXPECT_EQ(design->undoManager()->undoActionName(),
              vp::localizedString(QStringLiteral("Set Sender"), QStringLiteral("UndoStrings")));
    // Deselecting the item closes the chooser.
    canvas->designItemController()->clearSelection();
    QCoreApplication::processEvents();
    EXPECT_EQ(popover(), nullptr);
}

TEST_F(CanvasInWindowTest, ASingleClickOnASenderItemShowsNoChooser)
{
    // The new block goes to the front, index 0, which is why it is fetched with first() below.
    // Ending the editing first leaves the click to act on a plain item.
    canvas->tools().addGraphicOfClass("KTDESender");
    canvas->editing().endEditing();
    KTDEObject *block = design->graphics().first().get();
    const QPointF local = canvas->mapFromCanvas(block->bounds().center());
    QMouseEvent press(QEvent::MouseButtonPress, local, canvas->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, local, canvas->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &up);
    EXPECT_EQ(popover(), nullptr);
}

TEST_F(CanvasInWindowTest, AddressItemsFromTheToolsDoNotStackAtTheCentre)
{
    // Each addition pushes the earlier ones back, so the name is at 0, the address at 1, the
    // postcode at 2 and the card's text at 3.
    for (const char *kind : {"KTDEAutoPostalCode", "KTDEAutoAddress", "KTDEAutoName"})
        canvas->tools().addGraphicOfClass(QString::fromLatin1(kind));
    ASSERT_EQ(design->graphics().size(), 4);
    const QRectF zip = design->graphics().at(2)->bounds();
    const QRectF address = design->graphics().at(1)->bounds();
    const QRectF name = design->graphics().at(0)->bounds();
    EXPECT_FALSE(zip.intersects(address));
    EXPECT_FALSE(zip.intersects(name));
    EXPECT_FALSE(address.intersects(name));
    // The recipient's postcode sits over the card's printed boxes, top right.
    EXPECT_GT(zip.center().x(), canvas->layoutRect().center().x());
    // Canvas y grows downwards, so a small top value means near the upper edge.
    EXPECT_LT(zip.top(), canvas->layoutRect().height() / 8);
}

TEST_F(CanvasInWindowTest, RightClickOpensTheItemMenu)
{
    canvas->tools().addGraphicOfClass("KTDERectangle");
    KTDEObject *r = design->graphics().first().get();
    // On its outline, away from the knobs of the selected rectangle.
    const QRectF b = r->bounds();
    const QPointF local = canvas->mapFromCanvas(QPointF(b.left(), b.top() + b.height() / 4));
    QMouseEvent e(QEvent::MouseButtonPress, local, canvas->mapToGlobal(local), Qt::RightButton, Qt::RightButton,
                  Qt::NoModifier);
    // The menu has to open on the press, as no release is sent. It must also open without an event
    // loop of its own: a blocking exec() would keep sendEvent() from returning, and the checks
    // below would never run.
    QCoreApplication::sendEvent(canvas, &e);
    QMenu *menu = canvas->findChild<QMenu *>(QStringLiteral("KTDEItemMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    // Closes the menu so that an open pop-up does not hold the input into the next test.
    menu->hide();
}

} // namespace
