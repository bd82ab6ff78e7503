// The collage from a real design window: the toolbar's add-picture menu
// item "コラージュ" runs the editor modally; photos added and completed
// become one picture item on the design; cancelling adds nothing.
#include "InspectorTestSupport.h"

#include "KTCollageWindowTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "KTCollage/KTCollageDesignTool.h"
#include "KTCollage/KTCollagePlugin.h"
#include "Platform/Foundation/Bundle.h"
#include "TestSupport/PluginFolder.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {

class CollageOnDesign : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        qputenv("VARNO_DATA_HOME", data.path().toLocal8Bit());
        KTCollageFaceDetector::setCurrent(std::make_shared<collagetest::NoFaces>());
        KTCollageWindowController::setOpenPanelRunner(
            [this](QWidget *, const KTCollageWindowController::OpenPanelRequest &, QUrl *) { return choice; });
        window->window()->resize(1400, 1000);
        window->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    }
    void TearDown() override
    {
        KTDECollageEditor::setRunner({});
        KTCollageWindowController::releaseSharedInstance();
        KTCollageWindowController::setOpenPanelRunner({});
        KTCollageFaceDetector::setCurrent(nullptr);
        InspectorWindowTest::TearDown();
    }
    QAction *collageEntry()
    {
        QAction *add = window->toolbarController()->actionForIdentifier(QStringLiteral("AddPictureToolbarItemIdentifier"));
        if (!add || !add->menu())
            return nullptr;
        Q_EMIT add->menu()->aboutToShow();
        for (QAction *a : add->menu()->actions())
            if (a->data().toInt() == 2)
                return a;
        return nullptr;
    }
    // Runs the collage entry; inside the modal run, does what the user does.
    void runCollage(std::function<void(KTCollageWindowController *)> inside)
    {
        QAction *entry = collageEntry();
        ASSERT_TRUE(entry);
        ASSERT_TRUE(entry->isEnabled()) << entry->toolTip().toStdString();
        QTimer::singleShot(0, window->window(), [inside] {
            auto *collage = KTCollageWindowController::sharedInstance();
            ASSERT_TRUE(collage->window()->isVisible());
            inside(collage);
        });
        entry->trigger();
    }
    QTemporaryDir data, photos;
    QList<QUrl> choice;
};

} // namespace

TEST_F(CollageOnDesign, TheEntryIsDisabledWithoutTheEditor)
{
    KTDECollageEditor::setRunner({});
    QAction *entry = collageEntry();
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(entry->toolTip().isEmpty());
}

// The editor is a plugin: when it cannot load, the entry tells the user and
// the design keeps its items.
TEST_F(CollageOnDesign, WithoutItsPluginTheEntryTellsTheUserAndAddsNothing)
{
    KTCollageDesignTool::install();
    const qsizetype before = design->graphics().size();
    for (plugintest::Failure failure : {plugintest::Failure::Missing, plugintest::Failure::Broken}) {
        SCOPED_TRACE(plugintest::describe(failure));
        plugintest::PluginFolder folder(failure, kKTCollagePluginName);
        QAction *entry = collageEntry();
        ASSERT_TRUE(entry);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        plugintest::expectAndCloseAlert(window->window(), kKTCollagePluginName);
        EXPECT_EQ(design->graphics().size(), before);
    }
}

TEST_F(CollageOnDesign, ACompletedCollageBecomesOnePictureItem)
{
    KTCollageDesignTool::install();
    QImage red(600, 400, QImage::Format_RGB32), blue(300, 500, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const QString a = QDir(photos.path()).filePath(QStringLiteral("a.jpg")), b = QDir(photos.path()).filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(red.save(a));
    ASSERT_TRUE(blue.save(b));
    choice = {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)};
    const qsizetype before = design->graphics().size();
    runCollage([](KTCollageWindowController *collage) {
        QTest::mouseClick(collage->imageViewController()->addImageButton(), Qt::LeftButton);
        // The photos decode on a worker thread before the strip takes them.
        while (collage->imageViewController()->pendingLoads() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::mouseClick(collage->completeButton(), Qt::LeftButton);
    });
    ASSERT_EQ(design->graphics().size(), before + 1);
    auto *picture = dynamic_cast<KTDEImage *>(design->graphics().first().get());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(std::max(picture->image()->width(), picture->image()->height()), 800);

    // Cancelling the next run adds nothing.
    runCollage([](KTCollageWindowController *collage) { QTest::mouseClick(collage->cancelButton(), Qt::LeftButton); });
    EXPECT_EQ(design->graphics().size(), before + 1);
}
