// The picture and mask inspectors in the settings area of a real design
// window: adjustments of one and several pictures, filters, masks set and
// taken off through the chooser, the picture replaced by drop, paste and
// file, and each edit undone by its name.
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "InspectorTestSupport.h"
#include "../../../TestSupport/CraftedPng.h"
#include "MenuTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEHandleImageAndMaskInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEImageView.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorTabs.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorValueRow.h"
#include "Classes/DesignEditor/Inspector/KTDEMaskInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "KTCommon/KTTabSegmentedControl.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

namespace {

QImage filled(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

class ImageInspector : public InspectorWindowTest {
protected:
    std::shared_ptr<KTDEImage> addPicture(double y, QColor colour = Qt::red)
    {
        auto picture = add<KTDEImage>(QRectF(20, y, 100, 80));
        picture->setImage(filled(100, 80, colour));
        return picture;
    }
    template <typename T = KTDEImageInspectorController>
    T *pane(const QList<KTDEObject *> &items)
    {
        select(items);
        return qobject_cast<T *>(window->settingScrollView()->widget());
    }
    template <typename T = KTDEImageInspectorController>
    T *shown() const
    {
        return qobject_cast<T *>(window->settingScrollView()->widget());
    }
    // The one selected item of the canvas, or none.
    KTDEObject *selected() const
    {
        const QList<KTDEObject *> s = window->canvas()->designItemController()->selectedGraphics();
        return s.size() == 1 ? s.first() : nullptr;
    }
    static bool drop(QWidget *well, QMimeData *data)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &dropped);
        return dropped.isAccepted();
    }
    QString writePng(const QString &name, const QImage &image)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    vp::UndoManager *um() const { return design->undoManager(); }
    // Pictures are decoded on a worker thread: the event loop turns until
    // the condition holds, with a generous bound for a loaded machine.
    static bool arrives(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 30000); }
    QMessageBox *unreadableAlert() const
    {
        return window->window()->findChild<QMessageBox *>(QStringLiteral("KTDEUnreadablePictureAlert"));
    }
    // Closes the alert that a picture could not be read, once it shows.
    bool dismissUnreadableAlert()
    {
        if (!arrives([&] { return unreadableAlert() != nullptr; }))
            return false;
        QMessageBox *alert = unreadableAlert();
        EXPECT_EQ(alert->text(), vp::localizedString(QStringLiteral("KTDEUnreadablePicture")));
        alert->setObjectName(QString());
        alert->close();
        return true;
    }
    // Chooses the entry of the window's menu bar at the path of titles.
    bool choose(const QStringList &path)
    {
        QMainWindow *w = window->window();
        if (!w->isVisible()) {
            w->show();
            QApplication::setActiveWindow(w);
            window->canvas()->setFocus();
        }
        QAction *found = menutest::entry(w, path);
        if (!found || !found->isEnabled())
            return false;
        found->trigger();
        return true;
    }
    template <typename T = KTDEImageInspectorController>
    QString shownTab() const
    {
        T *inspector = shown<T>();
        return inspector ? KTDEInspectorTabs::pageLabel(inspector->pages().tabView()->currentWidget()) : QString();
    }
};

} // namespace

TEST_F(ImageInspector, SeveralPicturesShowTheirCommonValuesAndTakeOneStep)
{
    auto a = addPicture(20), b = addPicture(120);
    a->settings().setBrightness(10);
    b->settings().setBrightness(20);
    a->settings().setImageAlpha(50);
    a->settings().setContrast(5);
    b->settings().setContrast(5);
    auto *inspector = pane({a.get(), b.get()});
    ASSERT_TRUE(inspector);
    um()->removeAllActions(); // the selection is no step of its own here
    KTDEInspectorValueRow *brightness = inspector->values().brightnessControls();
    EXPECT_TRUE(brightness->textBox()->text().isEmpty());
    EXPECT_EQ(brightness->slider()->value(), 0);
    EXPECT_EQ(brightness->stepper()->value(), 0);
    EXPECT_EQ(inspector->values().imageAlphaControls()->slider()->value(), inspector->values().imageAlphaControls()->maximum());
    EXPECT_TRUE(inspector->values().imageAlphaControls()->textBox()->text().isEmpty());
    EXPECT_EQ(inspector->values().contrastControls()->textBox()->text(), QStringLiteral("5"));
    // Several pictures: no picture tab, the row of tabs for several.
    EXPECT_FALSE(inspector->pages().hasImageSelectionTabItem());
    EXPECT_TRUE(inspector->pages().tabSegmentedControl()->isHidden());

    commit(brightness->textBox(), QStringLiteral("１５"));
    EXPECT_EQ(a->settings().brightness(), 15);
    EXPECT_EQ(b->settings().brightness(), 15);
    EXPECT_EQ(brightness->slider()->value(), 15);
    EXPECT_EQ(um()->undoActionName(), undoName("ChangeImageBrightness"));
    for (const QString &bad : {QStringLiteral("x"), QStringLiteral("101"), QStringLiteral("")}) {
        commit(brightness->textBox(), bad);
        EXPECT_EQ(a->settings().brightness(), 15) << bad.toStdString();
        EXPECT_EQ(brightness->textBox()->text(), QStringLiteral("15")) << bad.toStdString();
    }
    um()->undo();
    EXPECT_EQ(a->settings().brightness(), 10);
    EXPECT_EQ(b->settings().brightness(), 20);
    EXPECT_TRUE(brightness->textBox()->text().isEmpty());

    inspector->values().saturationControls()->stepper()->stepUp();
    EXPECT_EQ(a->settings().saturation(), 1);
    EXPECT_EQ(b->settings().saturation(), 1);
    EXPECT_EQ(um()->undoActionName(), undoName("ChangeImageSaturation"));
    inspector->values().imageAlphaControls()->slider()->setValue(30);
    EXPECT_EQ(a->settings().imageAlpha(), 30);
    EXPECT_EQ(b->settings().imageAlpha(), 30);
    EXPECT_EQ(um()->undoActionName(), undoName("ChangeImageAlpha"));
    inspector->values().revertButton()->click();
    EXPECT_EQ(a->settings().imageAlpha(), 100);
    EXPECT_EQ(b->settings().saturation(), 0);
    EXPECT_EQ(um()->undoActionName(), undoName("RevertImageToOriginal"));
}

TEST_F(ImageInspector, APictureAndAMaskGroupAreEditedTogether)
{
    auto plain = addPicture(20), masked = addPicture(120);
    pane({masked.get()})->maskCollectionView()->setCurrentRow(1);
    auto *group = dynamic_cast<KTDEMaskGroup *>(selected());
    ASSERT_TRUE(group);
    auto *inspector = pane<KTDEHandleImageAndMaskInspectorController>({plain.get(), group});
    ASSERT_TRUE(inspector) << "the picture-and-mask inspector serves a picture with a mask group";
    EXPECT_EQ(inspector->pictures().size(), 2);
    um()->removeAllActions();
    commit(inspector->values().brightnessControls()->textBox(), QStringLiteral("２０"));
    EXPECT_EQ(plain->settings().brightness(), 20);
    EXPECT_EQ(group->imageObject()->settings().brightness(), 20);
    um()->undo();
    EXPECT_EQ(plain->settings().brightness(), 0);
    EXPECT_EQ(group->imageObject()->settings().brightness(), 0);
    // A picture, a mask group and a shape: the lock pane, not this one.
    auto shape = add<KTDERectangle>(QRectF(200, 20, 50, 50));
    select({plain.get(), group, shape.get()});
    EXPECT_FALSE(shown<KTDEHandleImageAndMaskInspectorController>());
}

TEST_F(ImageInspector, FiltersAndAutomaticAdjustment)
{
    auto a = addPicture(20), b = addPicture(120);
    a->settings().changeAutoAdjustFilterID(true, QString());
    auto *inspector = pane({a.get()});
    ASSERT_TRUE(inspector);
    QListWidget *filters = inspector->values().filterThumbnailCollectionView();
    ASSERT_TRUE(filters->currentItem());
    EXPECT_EQ(filters->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("autocorrection"));
    EXPECT_FALSE(inspector->values().filterRateControls()->slider()->isEnabled());

    // Filters that differ select nothing; picking one sets it on both.
    b->settings().changeAutoAdjustFilterID(false, QStringLiteral("sepia"));
    inspector = pane({a.get(), b.get()});
    EXPECT_EQ(filters->currentItem(), nullptr);
    EXPECT_TRUE(inspector->values().filterRateControls()->slider()->isEnabled());
    um()->removeAllActions();
    filters->setCurrentRow(0); // the unfiltered picture
    EXPECT_FALSE(a->settings().autoAdjust());
    EXPECT_TRUE(b->settings().filterID().isEmpty());
    EXPECT_EQ(um()->undoActionName(), undoName("ChangeImageFilter"));
    um()->undo();
    EXPECT_TRUE(a->settings().autoAdjust());
    EXPECT_EQ(b->settings().filterID(), QStringLiteral("sepia"));

    // The strength goes only to pictures that are not just auto-adjusted.
    inspector->values().filterRateControls()->stepper()->stepDown();
    EXPECT_EQ(b->settings().filterRate(), 99);
    EXPECT_EQ(a->settings().filterRate(), 100);
    EXPECT_EQ(um()->undoActionName(), undoName("ChangeImageFilterRate"));
}

TEST_F(ImageInspector, MasksAreSetChangedAndTakenOffThroughTheChooser)
{
    auto picture = addPicture(20);
    auto *inspector = pane({picture.get()});
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->maskCollectionView()->currentRow(), 0); // no mask

    inspector->maskCollectionView()->setCurrentRow(1);
    auto *group = dynamic_cast<KTDEMaskGroup *>(selected());
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->maskObject());
    EXPECT_EQ(group->maskObject()->className(), QStringLiteral("KTDERectangle"));
    EXPECT_EQ(group->imageObject().get(), picture.get());
    auto *masks = shown<KTDEMaskInspectorController>();
    ASSERT_TRUE(masks);
    EXPECT_EQ(KTDEInspectorTabs::pageLabel(masks->pages().tabView()->currentWidget()), QStringLiteral("マスク"));
    EXPECT_EQ(masks->maskCollectionView()->currentRow(), 1);

    // Another shape keeps the line of the old mask.
    group->maskObject()->style().setStrokeLineWidth(KTDEUtil::convertPoint(2));
    group->maskObject()->setLineStyle(KTDEPathObject::LineStyleDashed);
    masks->maskCollectionView()->setCurrentRow(4);
    auto *oval = dynamic_cast<KTDEMaskGroup *>(selected());
    ASSERT_TRUE(oval);
    ASSERT_TRUE(oval->maskObject());
    EXPECT_EQ(oval->maskObject()->className(), QStringLiteral("KTDECircle"));
    EXPECT_DOUBLE_EQ(oval->maskObject()->style().strokeLineWidth(), KTDEUtil::convertPoint(2));
    EXPECT_EQ(oval->maskObject()->lineStyle(), KTDEPathObject::LineStyleDashed);

    // No mask: the picture again, in the picture inspector on its mask tab.
    shown<KTDEMaskInspectorController>()->maskCollectionView()->setCurrentRow(0);
    EXPECT_EQ(selected(), picture.get());
    auto *pictures = shown();
    ASSERT_TRUE(pictures);
    EXPECT_EQ(QString::fromLatin1(pictures->metaObject()->className()), QStringLiteral("KTDEImageInspectorController"));
    EXPECT_EQ(KTDEInspectorTabs::pageLabel(pictures->pages().tabView()->currentWidget()), QStringLiteral("マスク"));
}

TEST_F(ImageInspector, ChooserFollowsLocksAndFreeMasks)
{
    auto a = addPicture(20), b = addPicture(120);
    a->setLocked(true);
    b->setLocked(true);
    auto *inspector = pane({a.get(), b.get()});
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(inspector->maskCollectionView()->isHidden());
    b->setLocked(false);
    inspector = pane({b.get()});
    EXPECT_FALSE(inspector->maskCollectionView()->isHidden());

    // A mask drawn with the pen is no entry of the chooser, nor is a line.
    auto freeMask = std::make_shared<KTDEMaskGroup>();
    freeMask->setMaskObject(std::make_shared<KTDEBezierPath>());
    EXPECT_EQ(KTDEImageInspectorController::checkMask(freeMask.get()), 9);
    auto lined = std::make_shared<KTDEMaskGroup>();
    lined->setMaskObject(std::make_shared<KTDELine>());
    EXPECT_EQ(KTDEImageInspectorController::checkMask(lined.get()), -1);
    EXPECT_EQ(KTDEImageInspectorController::checkMask(b.get()), 0);

    // A mask group whose picture is edited gets the picture inspector for
    // that picture, with its mask entry chosen.
    select({b.get()});
    window->settingsArea().createMask(10);
    auto *group = dynamic_cast<KTDEMaskGroup *>(selected());
    ASSERT_TRUE(group);
    group->setMode(KTDEMaskGroup::ModeImage);
    inspector = pane({group});
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->pictures().value(0), b.get());
    EXPECT_EQ(inspector->maskCollectionView()->currentRow(), 2);
    inspector->setEditMode(true);
    EXPECT_FALSE(inspector->editableButton()->isEnabled()); // the first item is the mask group
}

TEST_F(ImageInspector, MaskInspectorTabsFollowOneOrSeveralGroups)
{
    auto a = addPicture(20), b = addPicture(120);
    select({a.get()});
    window->settingsArea().createMask(9);
    KTDEObject *first = selected();
    select({b.get()});
    window->settingsArea().createMask(11);
    KTDEObject *second = selected();
    ASSERT_TRUE(first && second);
    auto *masks = pane<KTDEMaskInspectorController>({first});
    ASSERT_TRUE(masks);
    EXPECT_FALSE(masks->pages().lowerSegmentedControl()->isHidden());
    EXPECT_FALSE(masks->pages().maskHorizontalLine()->isHidden());
    EXPECT_EQ(masks->pages().tabSegmentedControl()->segmentCount(), 2);
    // The whole group hides the shape inspector's lock box and caption.
    KTDEShapeInspectorController *shape = masks->shapeInspectorController();
    EXPECT_TRUE(shape->lockCheckBox()->isHidden());
    // The shape tab edits the mask shape's line.
    KTTabSegmentedControl *lower = masks->pages().lowerSegmentedControl();
    lower->setSelectedSegment(KTDEInspectorTabs::segmentWithLabel(lower, KTDEMaskInspectorController::shapeLabel()));
    masks->pages().selectSegment(lower);
    EXPECT_EQ(masks->pages().tabView()->currentWidget(), masks->shapeTabItem());
    um()->removeAllActions();
    QComboBox *width = shape->lineWidthComboBox();
    width->lineEdit()->setText(QStringLiteral("３"));
    QTest::keyClick(width->lineEdit(), Qt::Key_Return);
    auto *group = static_cast<KTDEMaskGroup *>(first);
    EXPECT_DOUBLE_EQ(group->maskObject()->style().strokeLineWidth(), KTDEUtil::convertPoint(3));
    EXPECT_EQ(um()->undoActionName(), undoName("Set Line Width"));

    EXPECT_EQ(pane<KTDEMaskInspectorController>({first, second}), masks);
    EXPECT_TRUE(masks->pages().lowerSegmentedControl()->isHidden());
    EXPECT_TRUE(masks->pages().maskHorizontalLine()->isHidden());
    EXPECT_EQ(shape->shapes().size(), 2);
    select({});
    EXPECT_FALSE(shape->haveItems()); // the detached pane lets go of the groups in its shape tab too
}

TEST_F(ImageInspector, ThePictureIsReplacedByDropPasteAndFile)
{
    auto picture = addPicture(20);
    const QRectF before = picture->bounds();
    auto *inspector = pane({picture.get()});
    ASSERT_TRUE(inspector);
    KTDEImageView *well = inspector->imageView();
    um()->removeAllActions();

    // A picture file dropped on the well: same area, new proportions, same centre.
    auto *file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(writePng(QStringLiteral("wide.png"), filled(200, 50, Qt::green)))});
    EXPECT_TRUE(drop(well, file));
    delete file;
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(picture->image()->size(), QSize(100, 80)) << "decoded after the drop, not in it";
    ASSERT_TRUE(arrives([&] { return picture->image()->size() == QSize(200, 50); }));
    EXPECT_NEAR(picture->bounds().width() * picture->bounds().height(), before.width() * before.height(), 1);
    EXPECT_NEAR(picture->bounds().center().x(), before.center().x(), 0.5);
    EXPECT_NEAR(picture->bounds().center().y(), before.center().y(), 0.5);
    EXPECT_EQ(um()->undoActionName(), undoName("Replace Image"));
    um()->undo();
    EXPECT_EQ(picture->image()->size(), QSize(100, 80));

    // A folder, or a file that is no picture: the picture stays.
    auto *folder = new QMimeData;
    folder->setUrls({QUrl::fromLocalFile(dir.path())});
    EXPECT_FALSE(drop(well, folder));
    delete folder;
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\nnot really");
    broken.close();
    auto *junk = new QMimeData;
    junk->setUrls({QUrl::fromLocalFile(broken.fileName())});
    drop(well, junk);
    delete junk;
    EXPECT_TRUE(dismissUnreadableAlert());
    EXPECT_EQ(picture->image()->size(), QSize(100, 80));
    EXPECT_EQ(well->image().size(), QSize(100, 80)); // the well shows the picture again

    // A photo of the photo panel: a property list of paths.
    const QString photo = writePng(QStringLiteral("photo.png"), filled(40, 80, Qt::magenta));
    auto *panel = new QMimeData;
    panel->setData(QString::fromLatin1(KTDEImageView::PhotoPanelPasteboardType),
                   QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array><string>%1"
                                  "</string></array></plist>")
                       .arg(photo.toHtmlEscaped())
                       .toUtf8());
    EXPECT_TRUE(drop(well, panel));
    EXPECT_TRUE(arrives([&] { return picture->image()->size() == QSize(40, 80); }));
    um()->undo();

    // A file another program is still writing: taken once it is complete;
    // the file stays.
    const QString promised = writePng(QStringLiteral("promised.png"), filled(90, 30, Qt::darkGreen));
    well->setPromisedFilePollMs(0);
    auto *later = new QMimeData;
    later->setData(QString::fromLatin1(KTDEImageView::PromisedFilePasteboardType), QUrl::fromLocalFile(promised).toEncoded());
    EXPECT_TRUE(drop(well, later));
    delete later;
    // The wait runs on a background thread: the event loop turns until its
    // answer arrives, with a generous bound for a loaded machine.
    for (QDeadlineTimer bound(30000); picture->image()->size() != QSize(90, 30) && !bound.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(picture->image()->size(), QSize(90, 30));
    EXPECT_TRUE(QFileInfo::exists(promised));
    um()->undo();

    // Nothing is taken while a sheet runs over the window.
    QDialog sheet(window->window());
    sheet.setWindowModality(Qt::WindowModal);
    sheet.open();
    auto *during = new QMimeData;
    during->setImageData(filled(10, 10, Qt::black));
    EXPECT_FALSE(drop(well, during));
    delete during;
    sheet.close();
    // Nor while another window runs application-modally, as the print-order
    // window does.
    QDialog order;
    order.setWindowModality(Qt::ApplicationModal);
    order.open();
    auto *ordering = new QMimeData;
    ordering->setImageData(filled(10, 10, Qt::black));
    EXPECT_FALSE(drop(well, ordering));
    delete ordering;
    order.close();
    EXPECT_EQ(picture->image()->size(), QSize(100, 80));
    delete panel;

    // Paste while the well has the focus.
    QApplication::clipboard()->setImage(filled(60, 60, Qt::yellow));
    EXPECT_EQ(well->validateCommand(QStringLiteral("paste:"), nullptr), vp::CommandResponse::Enabled);
    EXPECT_TRUE(well->performCommand(QStringLiteral("paste:"), nullptr));
    EXPECT_TRUE(arrives([&] { return picture->image()->size() == QSize(60, 60); }));
    QApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_EQ(well->validateCommand(QStringLiteral("paste:"), nullptr), vp::CommandResponse::Disabled);

    // A large file chosen in the panel is decoded scaled; the folder is kept.
    const QString big = writePng(QStringLiteral("big.png"), filled(3600, 2400, Qt::gray));
    KTDEImageInspectorController::setOpenPanelRunner([&](QWidget *, QString *folder) {
        *folder = dir.path();
        return big;
    });
    inspector->selectFileButton()->click();
    KTDEImageInspectorController::setOpenPanelRunner({});
    ASSERT_TRUE(arrives([&] { return picture->image() && picture->image()->width() != 60; }));
    EXPECT_LE(std::max(picture->image()->width(), picture->image()->height()), KTDEImage::kMaxImageSide);
    EXPECT_NEAR(double(picture->image()->width()) / picture->image()->height(), 1.5, 0.01);
    EXPECT_EQ(vp::UserDefaults::standard().stringForKey(QStringLiteral("OPENDLG_IMG")), dir.path());
}

TEST_F(ImageInspector, MovableBoxOnlyWhileTemplatesAreEdited)
{
    auto a = addPicture(20), b = addPicture(120);
    auto *inspector = pane({a.get(), b.get()});
    ASSERT_TRUE(inspector);
    // Outside template editing the canvas does not select fixed pictures.
    b->setMovable(false);
    EXPECT_FALSE(inspector->isEditMode()); // the canvas is not editing a template
    inspector->setEditMode(true);
    EXPECT_EQ(inspector->editableButton()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(inspector->editableButton()->isEnabled());
    inspector->editableButton()->click();
    EXPECT_TRUE(a->isMovable());
    EXPECT_TRUE(b->isMovable());
}

TEST_F(ImageInspector, EditPasteGoesToTheWellThatHasTheFocus)
{
    auto picture = addPicture(20);
    QMainWindow *w = window->window();
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    auto *inspector = pane({picture.get()});
    ASSERT_TRUE(inspector);
    inspector->imageView()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), inspector->imageView());
    QApplication::clipboard()->setImage(filled(30, 90, Qt::cyan));
    vp::CommandRouter &router = vp::CommandRouter::shared();
    EXPECT_EQ(router.validate(QStringLiteral("paste:")), vp::CommandResponse::Enabled);
    const qsizetype itemsBefore = design->graphics().size();
    EXPECT_TRUE(router.perform(QStringLiteral("paste:")));
    EXPECT_TRUE(arrives([&] { return picture->image()->size() == QSize(30, 90); }));
    EXPECT_EQ(design->graphics().size(), itemsBefore); // no new item on the canvas
}

// A file another program promises and writes later: a sheet stays on the
// window while it is awaited (the window taking no other drop meanwhile and
// its event loop running), and goes when the file is there or when the wait
// times out on the program's clock.
TEST_F(ImageInspector, APromisedPictureIsAwaitedUnderASheet)
{
    vp::Clock::Override clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0), QTimeZone::utc()));
    auto picture = addPicture(20);
    auto *inspector = pane({picture.get()});
    ASSERT_TRUE(inspector);
    KTDEImageView *well = inspector->imageView();
    well->setPromisedFilePollMs(1);
    well->setPromisedFileTimeoutMs(60000);
    const auto turnUntil = [](const std::function<bool()> &done) {
        // The wait runs on a background thread: the event loop turns until
        // its answer arrives, with a generous bound for a loaded machine.
        for (QDeadlineTimer bound(30000); !done() && !bound.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done();
    };
    const auto promise = [](const QString &path) {
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(KTDEImageView::PromisedFilePasteboardType), QUrl::fromLocalFile(path).toEncoded());
        return data;
    };

    std::unique_ptr<QMimeData> later(promise(dir.filePath(QStringLiteral("later.png"))));
    EXPECT_TRUE(drop(well, later.get()));
    QPointer<QWidget> sheet = well->promisedFileSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("KTPhotoDragDrop"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), well->window());
    QMimeData during;
    during.setImageData(filled(10, 10, Qt::black));
    EXPECT_FALSE(drop(well, &during)) << "nothing else is taken while the sheet is up";
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    EXPECT_TRUE(turnUntil([&] { return ticks >= 3; })) << "the wait never blocks the event loop";
    EXPECT_TRUE(well->promisedFileSheet());
    writePng(QStringLiteral("later.png"), filled(90, 30, Qt::darkGreen));
    EXPECT_TRUE(turnUntil([&] { return picture->image() && picture->image()->size() == QSize(90, 30); }));
    EXPECT_FALSE(well->promisedFileSheet());
    EXPECT_TRUE(!sheet || !sheet->isVisible());

    // A promise never kept: the well waits while the clock stands, and gives
    // up once the time-out has passed on it, keeping the picture.
    std::unique_ptr<QMimeData> never(promise(dir.filePath(QStringLiteral("never.png"))));
    EXPECT_TRUE(drop(well, never.get()));
    ASSERT_TRUE(well->promisedFileSheet());
    const int seen = ticks;
    EXPECT_TRUE(turnUntil([&] { return ticks >= seen + 5; }));
    EXPECT_TRUE(well->promisedFileSheet()) << "no time has passed on the clock";
    vp::Clock::advance(60001);
    EXPECT_TRUE(turnUntil([&] { return !well->promisedFileSheet(); }));
    EXPECT_EQ(picture->image()->size(), QSize(90, 30));
    EXPECT_EQ(well->image().size(), QSize(90, 30)); // the well shows the picture again
}

// A picture whose header names more pixels than the budget, as a file or as
// bytes another program drops, is refused by the well from its header on a
// worker thread: the Japanese alert shows, the picture stays and no step is
// added; a normal picture dropped after it is taken.
TEST_F(ImageInspector, TheWellRefusesAPictureOverThePixelBudgetWithTheAlert)
{
    auto picture = addPicture(20);
    auto *inspector = pane({picture.get()});
    ASSERT_TRUE(inspector);
    KTDEImageView *well = inspector->imageView();
    um()->removeAllActions();
    const QByteArray huge =
        test_support::pngClaimingSize(test_support::encodedPicture(QSize(8, 8), Qt::blue), 60000, 60000);
    QFile file(dir.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge);
    file.close();
    struct Case {
        const char *what;
        std::function<QMimeData *()> data;
    } cases[] = {
        {"file", [&] {
             auto *md = new QMimeData;
             md->setUrls({QUrl::fromLocalFile(file.fileName())});
             return md;
         }},
        {"bytes", [&] {
             auto *md = new QMimeData;
             md->setData(QStringLiteral("image/png"), huge);
             return md;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QMimeData> md(c.data());
        EXPECT_TRUE(drop(well, md.get()));
        ASSERT_TRUE(arrives([&] { return unreadableAlert() != nullptr; }));
        EXPECT_TRUE(unreadableAlert()->informativeText().contains(QStringLiteral("大きすぎる")))
            << unreadableAlert()->informativeText().toStdString();
        EXPECT_TRUE(dismissUnreadableAlert());
        EXPECT_EQ(picture->image()->size(), QSize(100, 80));
        EXPECT_EQ(well->image().size(), QSize(100, 80));
        EXPECT_FALSE(um()->canUndo());
    }
    std::unique_ptr<QMimeData> md(new QMimeData);
    md->setData(QStringLiteral("image/png"), test_support::encodedPicture(QSize(70, 35), Qt::darkYellow));
    EXPECT_TRUE(drop(well, md.get()));
    EXPECT_EQ(picture->image()->size(), QSize(100, 80)) << "decoded after the drop, not in it";
    ASSERT_TRUE(arrives([&] { return picture->image()->size() == QSize(70, 35); }));
    EXPECT_EQ(um()->undoActionName(), undoName("Replace Image"));
    EXPECT_FALSE(unreadableAlert());
}

TEST_F(ImageInspector, TheDesignMenuMasksAndUnmasksOnTheMaskTab)
{
    const QString maskTab = QStringLiteral("マスク");
    const QStringList maskOff{QStringLiteral("デザイン"), QStringLiteral("マスクを解除")};
    auto picture = addPicture(20);
    ASSERT_TRUE(pane({picture.get()}));
    EXPECT_NE(shownTab(), maskTab);

    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("マスク"), QStringLiteral("楕円")}));
    auto *group = dynamic_cast<KTDEMaskGroup *>(selected());
    ASSERT_TRUE(group && group->maskObject());
    EXPECT_EQ(group->maskObject()->className(), QStringLiteral("KTDECircle"));
    ASSERT_TRUE(shown<KTDEMaskInspectorController>());
    EXPECT_EQ(shownTab<KTDEMaskInspectorController>(), maskTab);

    // Off again: the picture, in the picture inspector on its mask tab.
    KTDEInspectorTabs::selectPageWithLabel(shown()->pages().tabView(), QStringLiteral("画像"));
    ASSERT_TRUE(choose(maskOff));
    EXPECT_EQ(selected(), picture.get());
    ASSERT_TRUE(shown());
    EXPECT_EQ(QString::fromLatin1(shown()->metaObject()->className()), QStringLiteral("KTDEImageInspectorController"));
    EXPECT_EQ(shownTab(), maskTab);

    // A mask group beside a picture: both pictures afterwards, in one pane.
    auto other = addPicture(120);
    select({picture.get()});
    window->settingsArea().createMask(11);
    KTDEObject *masked = selected();
    ASSERT_TRUE(pane<KTDEHandleImageAndMaskInspectorController>({masked, other.get()}));
    ASSERT_TRUE(choose(maskOff));
    EXPECT_EQ(window->canvas()->designItemController()->selectedGraphics(),
              (QList<KTDEObject *>{picture.get(), other.get()}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pictures(), (QList<KTDEImage *>{picture.get(), other.get()}));
    EXPECT_EQ(shownTab(), maskTab);
}
