// Clip art from the real clip-art browser into a real design window: a
// drag dropped on the canvas, a Copy pasted with Edit > Paste, a double
// click placed on the front design, and a drop on the picture inspector's
// well replacing the picture as one undo step. The items' files come
// through the browser's look-ups (the catalogue on disk, offline), the
// application's own copy included.
#include "InspectorTestSupport.h"
#include "TestSupport/BackgroundWork.h"
#include "TestSupport/WaitUntil.h"
#include "KTImageBrowser/ClipArtTestEnvironment.h"
#include "KTImageBrowser/ClipArtTestServer.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEImageView.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Utils/KTDEDropData.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "KTImageBrowser/KTIBPasteBoard.h"
#include "KTImageBrowser/KTImageBrowserCatalogue.h"
#include "KTImageBrowser/KTNewIBWindowController.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Commands.h"

#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"

#include <QClipboard>
#include <QMainWindow>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

namespace {

// The folders exist before the application does.
clipart_test::Environment folders;

struct PlaceOnCanvas : KTNewIBWindowControllerDelegate {
    KTDEDesignView *canvas = nullptr;
    void doubleClickImage(const QString &uniqueId) override { canvas->clipboard().makeNewImageItemFromUniqueId(uniqueId); }
};

class ClipArt : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        clipart_test::Environment::configure();
        clipart_test::ClipArtServer::goOffline();
        ASSERT_TRUE(clipart_test::Environment::write(
            KTImageBrowserCommonUtil::downloadedCataloguePath(),
            clipart_test::rowOf(0) + "\n" + clipart_test::rowOf(1) + "\n"));
        browser = KTNewIBWindowController::sharedKTNewIBWindowController();
        browser->toggleImageBrowser();
        ASSERT_TRUE(browser->isCatalogueLoaded());
        for (const char *id : {"700000", "700001"})
            ASSERT_TRUE(clipart_test::Environment::write(browser->templateDataFromUniqueId(QLatin1String(id))->thumbnailPath(),
                                                         clipart_test::pngOf(1)));
        // Item 0's picture was fetched before; item 1's ships with the program.
        ASSERT_TRUE(clipart_test::Environment::write(browser->localContentPathFromUniqueId(QStringLiteral("700000")),
                                                     clipart_test::pngOf(0, QSize(120, 90))));
        ASSERT_TRUE(clipart_test::Environment::write(folders.appCopy() + QStringLiteral("/art/700001.png"),
                                                     clipart_test::pngOf(1, QSize(60, 90))));
        window->window()->show();
        design->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        KTNewIBWindowController::releaseShared();
        InspectorWindowTest::TearDown();
    }
    // The browser's drag of the item in the row.
    QMimeData *dragOf(int row) const
    {
        QAbstractItemModel *grid = browser->collectionView()->model();
        return grid->mimeData({grid->index(row, 0)});
    }
    void selectInBrowser(int row) const
    {
        browser->collectionView()->setCurrentIndex(browser->collectionView()->model()->index(row, 0));
    }
    vp::UndoManager *um() const { return design->undoManager(); }

    KTNewIBWindowController *browser = nullptr;
};

} // namespace

TEST_F(ClipArt, TheBrowserAndTheDesignWindowReadOnePasteboardType)
{
    EXPECT_STREQ(KTIBPboardType, KTDEDropData::ClipArtType);
    EXPECT_STREQ(KTIBPboardType, KTDEDesignViewClipboard::ClipArtPasteboardType);
}

TEST_F(ClipArt, AnItemDraggedFromTheBrowserIsPlacedWhereItIsDropped)
{
    KTDEDesignView *canvas = window->canvas();
    std::unique_ptr<QMimeData> md(dragOf(1)); // the application's copy is copied into place
    ASSERT_TRUE(md);
    const QPointF local = canvas->mapFromCanvas(QPointF(120, 150));
    QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, md.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(local, Qt::CopyAction, md.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &drop);
    const QPointF dropped = canvas->mapToCanvas(local);
    // The file is checked and decoded on worker threads, then placed.
    // The item is checked, fetched and decoded off this thread before it lands.
    ASSERT_TRUE(test_support::waitUntil([&] { return pictures().size() >= 1; }));
    ASSERT_EQ(pictures().size(), 1);
    EXPECT_EQ(pictures().first()->image()->size(), QSize(60, 90));
    EXPECT_NEAR(pictures().first()->bounds().center().x(), dropped.x(), 1e-6);
    EXPECT_TRUE(QFile::exists(browser->localContentPathFromUniqueId(QStringLiteral("700001"))));
    um()->undo();
    EXPECT_TRUE(pictures().isEmpty());
}

TEST_F(ClipArt, ACopiedItemIsPastedWithEditPaste)
{
    // Nothing selected in the browser: an empty list, which the design ignores.
    browser->collectionView()->selectionModel()->clear();
    browser->copy();
    window->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    window->canvas()->setFocus();
    vp::CommandRouter::shared().perform(QStringLiteral("paste:"));
    ASSERT_TRUE(test_support::finishBackgroundWork());
    EXPECT_TRUE(pictures().isEmpty());

    selectInBrowser(0);
    browser->copy();
    window->window()->activateWindow();
    window->canvas()->setFocus();
    EXPECT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("paste:")));
    // The item is checked, fetched and decoded off this thread before it lands.
    ASSERT_TRUE(test_support::waitUntil([&] { return pictures().size() >= 1; }));
    ASSERT_EQ(pictures().size(), 1);
    EXPECT_EQ(pictures().first()->image()->size(), QSize(120, 90));
    // Centred on the sheet, selected, one step named as a paste.
    EXPECT_NEAR(pictures().first()->bounds().center().x(), window->canvas()->layoutRect().center().x(), 20);
    EXPECT_EQ(window->canvas()->designItemController()->selectedGraphics(), QList<KTDEObject *>{pictures().first()});
    EXPECT_EQ(um()->undoActionName(), undoName("Paste"));
    um()->undo();
    EXPECT_TRUE(pictures().isEmpty());
}

// The application's Stamp command, as the program's delegate answers it.
struct StampCommand : vp::CommandTarget {
    int runs = 0;
    vp::CommandResponse validateCommand(const QString &c, QAction *) override
    {
        return c == QLatin1String("toggleImageBrowser:") ? vp::CommandResponse::Enabled : vp::CommandResponse::NotHandled;
    }
    bool performCommand(const QString &c, QAction *) override
    {
        if (c != QLatin1String("toggleImageBrowser:"))
            return false;
        ++runs;
        KTNewIBWindowController::sharedKTNewIBWindowController()->toggleImageBrowser();
        return true;
    }
};

TEST_F(ClipArt, TheToolbarsStampButtonTogglesTheBrowser)
{
    StampCommand stamp;
    vp::CommandRouter::shared().addApplicationTarget(&stamp);
    window->toolbarController()->validateToolbarItems();
    QAction *button = nullptr;
    for (QAction *a : window->window()->findChild<QToolBar *>(QStringLiteral("KTDEToolbar"))->actions())
        if (a->objectName() == QLatin1String("StampToolbarItemIdentifier"))
            button = a;
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("スタンプ"));
    ASSERT_TRUE(browser->isVisible());
    button->trigger();
    EXPECT_FALSE(browser->isVisible());
    button->trigger();
    EXPECT_TRUE(browser->isVisible());
    vp::CommandRouter::shared().removeApplicationTarget(&stamp);
    EXPECT_EQ(stamp.runs, 2);
}

TEST_F(ClipArt, APasteBeforeTheBrowserWasEverShownPlacesTheItem)
{
    // A clip-art item on the pasteboard from an earlier run of the browser.
    KTNewIBWindowController::releaseShared();
    auto *board = new QMimeData;
    KTIBPasteBoard::writeItem(board, QStringLiteral("700000"), QStringLiteral("イラスト0"));
    QGuiApplication::clipboard()->setMimeData(board);
    window->canvas()->clipboard().paste();
    // The item is checked, fetched and decoded off this thread before it lands.
    ASSERT_TRUE(test_support::waitUntil([&] { return pictures().size() >= 1; }));
    ASSERT_EQ(pictures().size(), 1);
    EXPECT_EQ(pictures().first()->image()->size(), QSize(120, 90));
    EXPECT_FALSE(KTNewIBWindowController::sharedKTNewIBWindowController()->isVisible());
}

TEST_F(ClipArt, ADoubleClickInTheBrowserPlacesTheItemOnTheDesign)
{
    PlaceOnCanvas front;
    front.canvas = window->canvas();
    QObject guard;
    browser->setDelegate(&front, &guard);
    selectInBrowser(0);
    QTest::keyClick(browser->collectionView(), Qt::Key_Return);
    // The item is checked, fetched and decoded off this thread before it lands.
    ASSERT_TRUE(test_support::waitUntil([&] { return pictures().size() >= 1; }));
    ASSERT_EQ(pictures().size(), 1);
    EXPECT_EQ(pictures().first()->image()->size(), QSize(120, 90));
    EXPECT_EQ(um()->undoActionName(), undoName("Create Item"));
}

TEST_F(ClipArt, ClipArtDroppedOnThePictureWellReplacesThePictureInOneStep)
{
    auto picture = add<KTDEImage>(QRectF(20, 20, 100, 80));
    QImage old(100, 80, QImage::Format_RGB32);
    old.fill(Qt::red);
    picture->setImage(old);
    select({picture.get()});
    auto *inspector = qobject_cast<KTDEImageInspectorController *>(window->settingScrollView()->widget());
    ASSERT_TRUE(inspector);
    KTDEImageView *well = inspector->imageView();
    um()->removeAllActions();
    std::unique_ptr<QMimeData> md(dragOf(0));
    ASSERT_TRUE(md);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, md.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, md.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &drop);
    // Checked, then decoded for the well, each on a worker thread.
    ASSERT_TRUE(test_support::finishBackgroundWork());
    ASSERT_TRUE(test_support::waitUntil([&] { return picture->image() && picture->image()->size() == QSize(120, 90); }));
    EXPECT_EQ(pictures().size(), 1); // replaced, not added
    EXPECT_EQ(um()->undoActionName(), undoName("Replace Image"));
    um()->undo();
    EXPECT_EQ(picture->image()->size(), QSize(100, 80));
    EXPECT_FALSE(um()->canUndo());
    // Its 素材集 button opens the clip-art browser (the Stamp command).
    StampCommand stamp;
    vp::CommandRouter::shared().addApplicationTarget(&stamp);
    QPushButton *button = inspector->imageBrowserButton();
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    vp::CommandRouter::shared().removeApplicationTarget(&stamp);
    EXPECT_EQ(stamp.runs, 1);
    // Copy with nothing selected: the well takes nothing.
    auto *empty = new QMimeData;
    KTIBPasteBoard::writeItem(empty, QString(), QString());
    EXPECT_FALSE(KTDEImageView::canTake(empty));
    delete empty;
}
