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

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// Drives the add-picture menu of a live design window and checks what the collage entry leaves on
// the design. The fixture swaps in test doubles through process-wide hooks (face detector, open
// panel, editor runner), and since these outlive a test, TearDown puts them back. A test installs
// the design tool or clears its runner, then fetches the entry through collageEntry and triggers
// it. runCollage queues the user's part before the trigger, because the trigger returns only when
// the modal editor has ended.
class CollageOnDesign : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        qputenv("VARNO_DATA_HOME", data.path().toLocal8Bit());
        KTCollageFaceDetector::setCurrent(std::make_shared<collagetest::NoFaces>());
        // choice is read when the panel is asked for, not here, so a test may fill it after SetUp.
        // The lambda holds this and must be dropped before the fixture dies.
        KTCollageWindowController::setOpenPanelRunner(
            [this](QWidget *, const KTCollageWindowController::OpenPanelRequest &, QUrl *) { return choice; });
        window->window()->resize(1400, 1000);
        window->window()->show();
        // A failed assertion here skips the test body, but TearDown still runs and resets the
        // hooks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    }
    void TearDown() override
    {
        // Mirrors SetUp: the hooks and the shared controller go first, and the base takes down its
        // window last.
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
        // Emitting the signal by hand stands in for opening the menu, so whatever is connected to
        // it has run before the actions are read.
        Q_EMIT add->menu()->aboutToShow();
        // The entry is matched by its data value, so its label can change freely. An action
        // without data gives 0 and cannot match.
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
        // Queued before the trigger so that it fires inside the editor's own event loop. Queued
        // after it, the call would come when the editor had already closed.
        QTimer::singleShot(0, window->window(), [inside] {
            auto *collage = KTCollageWindowController::sharedInstance();
            ASSERT_TRUE(collage->window()->isVisible());
            inside(collage);
        });
        // Blocks until the editor ends, so inside has to finish with a click on complete or
        // cancel.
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
        // The entry is enabled although the plugin cannot load: the failure shows only on the
        // trigger, which returns with the alert still open for the next call to close.
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        plugintest::expectAndCloseAlert(window->window(), kKTCollagePluginName);
        EXPECT_EQ(design->graphics().size(), before);
    }
}

// A plugin file that someone else could have changed, or that is cut short
// after its loaded segments, is refused: the entry's alert says why, and
// nothing of the file is loaded.
TEST_F(CollageOnDesign, AnUnsafeOrCutPluginIsRefusedWithItsReasonAndNothingLoads)
{
    KTCollageDesignTool::install();
    // The built plugin is read once, and each case writes its own variant to a temporary folder,
    // so the build's file is not touched.
    const QString built = QStringLiteral(VP_BINARY_DIR "/lib/VarnoPellik/plugins/lib%1.so").arg(QLatin1String(kKTCollagePluginName));
    QFile original(built);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray library = original.readAll();
    // The end of the last loaded segment: what the dynamic loader needs.
    const auto *header = reinterpret_cast<const Elf64_Ehdr *>(library.constData());
    // Takes the largest file end of the PT_LOAD segments: offsets 0 and 0x2000 with file sizes
    // 0x1000 and 0x500 give 0x2500. The size in memory would be wrong here, since zero-filled data
    // takes no bytes in the file.
    qsizetype loadedEnd = 0;
    for (int i = 0; i < header->e_phnum; ++i) {
        const auto *p = reinterpret_cast<const Elf64_Phdr *>(library.constData() + header->e_phoff) + i;
        if (p->p_type == PT_LOAD)
            loadedEnd = std::max<qsizetype>(loadedEnd, qsizetype(p->p_offset + p->p_filesz));
    }
    ASSERT_GT(loadedEnd, 0);
    // Without bytes after the last segment, the cut would leave the file whole and its case would
    // prove nothing.
    ASSERT_LT(loadedEnd, library.size());

    struct Case {
        const char *what;
        QByteArray bytes;
        unsigned fileMode, folderMode;
        bool foreignOwner;
        const char *reason; // a part of the alert's text
    };
    // Each row changes one condition and leaves the others at 0755, 0700 and the own user, so the
    // expected reason can come only from that change.
    const Case cases[] = {
        {"a plugin anyone can write", library, 0666, 0700, false, "所有者以外のユーザーも書き換えられる"},
        {"a plugin in a folder anyone can write", library, 0755, 0777, false, "所有者以外のユーザーも書き換えられる"},
        {"a plugin cut after its loaded segments", library.left(loadedEnd), 0755, 0700, false, "途中で切れている"},
        {"a plugin of another user", library, 0755, 0700, true, "所有者が、このユーザーでも管理者"},
    };
    const qsizetype before = design->graphics().size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString plugin = folder.filePath(QStringLiteral("lib%1.so").arg(QLatin1String(kKTCollagePluginName)));
        QFile f(plugin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        // chmod sets the exact bits, whereas the mode of a newly created file is narrowed by the
        // umask.
        ASSERT_EQ(::chmod(QFile::encodeName(plugin).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), c.folderMode), 0);
        // Giving a file away needs privileges, so an ordinary user's run skips this row with a
        // note instead of failing.
        if (c.foreignOwner && ::chown(QFile::encodeName(plugin).constData(), 65534, 65534) != 0) {
            std::fprintf(stderr, "skipping \"%s\": the file cannot be given to another user here\n", c.what);
            continue;
        }
        plugintest::PluginPath path(folder.path());
        QAction *entry = collageEntry();
        ASSERT_TRUE(entry);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        QMessageBox *alert = plugintest::pluginAlertOver(window->window());
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->informativeText().contains(QString::fromUtf8(c.reason))) << alert->informativeText().toStdString();
        EXPECT_TRUE(alert->informativeText().contains(folder.path())) << alert->informativeText().toStdString();
        plugintest::expectAndCloseAlert(window->window(), kKTCollagePluginName);
        // The kernel lists here the files mapped into this process at this moment, so a library
        // loaded from the folder would show up by its path.
        QFile maps(QStringLiteral("/proc/self/maps"));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        EXPECT_FALSE(maps.readAll().contains(QFile::encodeName(folder.path()))) << "the refused file was loaded";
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
    // Must be set before runCollage, because the click on the add button asks the open panel for
    // it.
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
    // The longer side is 800 although the photos are 600 x 400 and 300 x 500, so the item holds
    // the rendered collage and not one of the photos.
    EXPECT_EQ(std::max(picture->image()->width(), picture->image()->height()), 800);

    // Cancelling the next run adds nothing.
    runCollage([](KTCollageWindowController *collage) { QTest::mouseClick(collage->cancelButton(), Qt::LeftButton); });
    // Still one more than before, since the first run's picture stays on the design.
    EXPECT_EQ(design->graphics().size(), before + 1);
}
