// The collage window driven as a user drives it: photos added with the
// strip's button, dropped from the strip and from the file manager,
// dragged from frame to frame, laid out from the arrangement tab, styled
// with the sliders, the finished picture, and the photo list kept across
// launches.
#include "KTCollageWindowTestSupport.h"

#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/InspectorView/KTCollageInspectorViewController.h"
#include "KTCollage/Window/WindowController/KTCollageCollageImageRenderer.h"
#include "KTCollage/Window/WindowController/KTCollageImageViewBookmarks.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QScreen>
#include <QTimer>

#include <unistd.h>

using collagetest::CollageWindowTest;

namespace {

// The event names no button as its cause but reports the left one as held, which is how Qt
// describes a move during a drag. sendEvent() delivers it at once, so its effect can be checked on
// the next line.
void sendMove(QWidget *w, QPoint p)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// One pixel stands for the whole area, which is enough for test photos of a single colour.
QColor centreColour(const QImage &image, const QRectF &area)
{
    return image.pixelColor(area.center().toPoint());
}

} // namespace

TEST_F(CollageWindowTest, FirstRunShowsTwoHalvesAndTheButtonsFollowThePhotos)
{
    // With an empty data folder the window starts on the two-frame template; many tests below
    // count on frames 0 and 1 being its left and right halves.
    ASSERT_EQ(controller->collageFrameVisibleCount(), 2u);
    const QRectF paper = controller->whitePaperArea();
    const QRectF left = controller->collageFrames()[0]->drawPath().boundingRect();
    const QRectF right = controller->collageFrames()[1]->drawPath().boundingRect();
    EXPECT_NEAR(left.width(), paper.width() / 2, 1e-6);
    EXPECT_NEAR(left.left(), paper.left(), 1e-6);
    EXPECT_NEAR(right.right(), paper.right(), 1e-6);
    EXPECT_FALSE(controller->completeButton()->isEnabled());
    EXPECT_FALSE(controller->shuffleButton()->isEnabled());
    EXPECT_FALSE(controller->automaticPlacementButton()->isEnabled());
    auto &tabs = *controller->inspectorViewController()->tabView();
    // The tab positions matter beyond their titles: other tests switch tabs and check the current
    // one by these indexes.
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("配置"));
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("写真枠"));
    EXPECT_EQ(tabs.tabText(2), QStringLiteral("効果"));

    addWithButton({photo(QStringLiteral("a.png"), Qt::red)});
    // The runner stored this request during the click. The double click on a frame, in contrast,
    // asks for a single photo and no folders.
    EXPECT_TRUE(lastRequest.allowsFolders);
    EXPECT_TRUE(controller->completeButton()->isEnabled());
    EXPECT_TRUE(controller->automaticPlacementButton()->isEnabled());
    EXPECT_EQ(controller->imageViewController()->imageCountLabel()->text(), QStringLiteral("1枚"));
    // Taking the only photo out disables complete and shuffle again.
    QTest::mouseClick(editView(), Qt::LeftButton, {}, pointIn(0));
    // Delete acts on the selected frame, so the click before it is needed.
    QTest::keyClick(editView(), Qt::Key_Delete);
    EXPECT_TRUE(controller->collageFrames()[0]->collageFrameImage().isDefaultImage());
    EXPECT_FALSE(controller->completeButton()->isEnabled());
}

TEST_F(CollageWindowTest, AddedPhotosFillEmptyFramesOnceAndOneUndoTakesThemBack)
{
    // The file format follows the suffix. The JPEG is lossy, but this test compares paths and not
    // colours.
    const QString a = photo(QStringLiteral("a.png"), Qt::red), b = photo(QStringLiteral("b.jpg"), Qt::blue),
                  c = photo(QStringLiteral("c.png"), Qt::green);
    addWithButton({a});
    addWithButton({a, b, c}); // a is listed already
    // One listed photo plus two new ones: a is skipped, b takes the only empty frame, and c finds
    // none left.
    ASSERT_EQ(controller->displayImagesForImageView().size(), 3);
    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), a);
    EXPECT_EQ(controller->collageFrames()[1]->collageFrameImage().imagePath(), b);
    QListWidget *strip = controller->imageViewController()->imageCollectionView();
    ASSERT_EQ(strip->count(), 3);
    // Qt::UserRole + 2 is the item role in which the strip keeps its mark for photos that lie in a
    // frame.
    EXPECT_TRUE(strip->item(0)->data(Qt::UserRole + 2).toBool()) << "placed mark";
    EXPECT_FALSE(strip->item(2)->data(Qt::UserRole + 2).toBool()) << "c stays unplaced";
    // The list and the frame are taken back together: the list falls from 3 to the 1 of the first
    // add, and b leaves its frame in the same step.
    undo().undo();
    EXPECT_EQ(controller->displayImagesForImageView().size(), 1);
    EXPECT_TRUE(controller->collageFrames()[1]->collageFrameImage().isDefaultImage());
    undo().redo();
    EXPECT_EQ(controller->displayImagesForImageView().size(), 3);
    // Deleting a photo from the strip empties its frame; one undo restores both.
    controller->imageViewController()->deleteButtonAction(0);
    EXPECT_EQ(controller->displayImagesForImageView().size(), 2);
    EXPECT_TRUE(controller->collageFrames()[0]->collageFrameImage().isDefaultImage());
    undo().undo();
    // Checking first() shows that the photo returns to its old place in the list, not to the end.
    EXPECT_EQ(controller->displayImagesForImageView().first()->filePath(), a);
    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), a);
}

TEST_F(CollageWindowTest, PhotosDropFromTheStripAndFromFiles)
{
    const QString a = photo(QStringLiteral("a.png"), Qt::red), b = photo(QStringLiteral("b.png"), Qt::blue);
    addWithButton({a, b});
    // The strip's drag of b onto the first frame.
    QListWidget *strip = controller->imageViewController()->imageCollectionView();
    // Row 1 is b. The model hands the mime data over to the caller, so it is deleted here once the
    // drop is done.
    QMimeData *mime = strip->model()->mimeData({strip->model()->index(1, 0)});
    ASSERT_TRUE(mime);
    drop(mime, pointIn(0));
    delete mime;
    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), b);
    // Reads the item anew at each call, so the same lambda shows the marks after every undo and
    // redo.
    const auto placed = [strip](int row) { return strip->item(row)->data(Qt::UserRole + 2).toBool(); };
    EXPECT_FALSE(placed(0)) << "a is in no frame";
    // The marks follow the frames back and forth.
    undo().undo();
    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), a);
    EXPECT_TRUE(placed(0));
    EXPECT_TRUE(placed(1));
    undo().redo();
    EXPECT_FALSE(placed(0));
    // Puts a back into the first frame, the state from which the file drops below start.
    undo().undo();
    EXPECT_TRUE(placed(0));

    // Files from the file manager: the first goes under the pointer.
    const QString c = photo(QStringLiteral("c.png"), Qt::green);
    // The suffix promises a photo but the content is text, so this file can only be told apart by
    // trying to read it.
    QFile broken(QDir(photos.path()).filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a photo");
    broken.close();
    QMimeData files;
    // Of the three names only c is a readable photo; notes.txt is not even created. So c goes
    // under the pointer although it stands second, and the list grows from 2 to 3.
    files.setUrls(urls({broken.fileName(), c, QDir(photos.path()).filePath(QStringLiteral("notes.txt"))}));
    drop(&files, pointIn(1));
    EXPECT_EQ(controller->collageFrames()[1]->collageFrameImage().imagePath(), c);
    EXPECT_EQ(controller->displayImagesForImageView().size(), 3);
    // Only unreadable photos: refused with the alert, nothing changes.
    QMimeData onlyBroken;
    onlyBroken.setUrls(urls({broken.fileName()}));
    drop(&onlyBroken, pointIn(0));
    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), a);
    // The alert does not block, since the drop has already returned. It is closed here so that it
    // does not stay open over the windows of later tests.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->close();
}

// Files dragged from the file manager onto the empty strip, over its hint,
// are taken as the strip says; a drag of other files is refused.
TEST_F(CollageWindowTest, FilesDroppedOntoTheStripAreAdded)
{
    const QString a = photo(QStringLiteral("a.png"), Qt::red), b = photo(QStringLiteral("b.jpg"), Qt::blue);
    QListWidget *strip = controller->imageViewController()->imageCollectionView();
    ASSERT_EQ(strip->count(), 0);
    QWidget *viewport = strip->viewport();
    const QPoint at = viewport->rect().center();
    // Plays a whole drag in Qt's order and gives up at the first refusal, as a real drag would.
    // The result is the action taken, or IgnoreAction. The events go to the viewport, where an
    // item view receives its drags.
    const auto dragOnto = [&](QMimeData *mime, Qt::DropActions actions) {
        QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(QPointF(at), actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        settle();
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    };
    QMimeData notes;
    notes.setUrls(urls({QDir(photos.path()).filePath(QStringLiteral("notes.txt"))}));
    // All three actions are on offer, so the refusal can only come from the kind of file.
    EXPECT_EQ(dragOnto(&notes, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction), Qt::IgnoreAction);
    // A file manager offers copy, move and link, and proposes a move.
    QMimeData files;
    files.setUrls(urls({a, b}));
    // Any action but IgnoreAction will do; which of the offered ones the strip picks is left open.
    EXPECT_NE(dragOnto(&files, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction), Qt::IgnoreAction);
    EXPECT_EQ(strip->count(), 2);
    EXPECT_EQ(controller->displayImagesForImageView().size(), 2);
}

TEST_F(CollageWindowTest, DraggingAPhotoOntoAnotherFrameSwapsAndAPanIsOneUndoStep)
{
    // A photo three times as wide as high, in a frame half as wide as high, leaves room to be
    // moved sideways.
    const QString a = photo(QStringLiteral("a.png"), Qt::red, QSize(900, 300));
    addWithButton({a});
    // This reference is used across undos and a swap, so those have to change the frame object in
    // place and not replace it.
    auto &first = *controller->collageFrames()[0];
    const QRectF placed = first.collageFrameImage().imageRect();
    // A pan inside the frame.
    const QPoint start = pointIn(0);
    QTest::mousePress(editView(), Qt::LeftButton, {}, start);
    // 30 pixels from the centre stay inside the frame, which makes this a pan; the drag further
    // down leaves the frame and becomes a swap.
    sendMove(editView(), start + QPoint(30, 0));
    QTest::mouseRelease(editView(), Qt::LeftButton, {}, start + QPoint(30, 0));
    EXPECT_NE(first.collageFrameImage().imageRect(), placed);
    undo().undo();
    EXPECT_EQ(first.collageFrameImage().imageRect(), placed);
    // Out of the frame and released over the empty one: the photos swap.
    QTest::mousePress(editView(), Qt::LeftButton, {}, start);
    sendMove(editView(), pointIn(1));
    // The target is highlighted only while the button is held over it; the release must clear the
    // mark as well as swap.
    EXPECT_TRUE(controller->collageFrames()[1]->isHighlight());
    QTest::mouseRelease(editView(), Qt::LeftButton, {}, pointIn(1));
    EXPECT_FALSE(controller->collageFrames()[1]->isHighlight());
    // A swap with an empty frame moves the emptiness too: the first frame is left without a photo.
    EXPECT_TRUE(first.collageFrameImage().isDefaultImage());
    EXPECT_EQ(controller->collageFrames()[1]->collageFrameImage().imagePath(), a);
    undo().undo();
    EXPECT_EQ(first.collageFrameImage().imagePath(), a);
    // A press and release without movement leaves no undo step.
    const bool couldUndo = undo().canUndo();
    QTest::mouseClick(editView(), Qt::LeftButton, {}, start);
    EXPECT_EQ(undo().canUndo(), couldUndo);
}

TEST(CollageImageSize, LongerSideIs800InSinglePrecision)
{
    // The sizes are cut to whole pixels, not rounded. 600x400 scaled by 800/600 gives a height of
    // 533.33, so 533. For 593x400 the longer side falls just short of 800 in single precision and
    // becomes 799, with 539.6 cut to 539.
    struct Case {
        QSizeF paper;
        QSize pixels;
    } cases[] = {{{600, 400}, {800, 533}}, {{593, 400}, {799, 539}}, {{640, 480}, {800, 600}}, {{400, 600}, {533, 800}}};
    for (const Case &c : cases) {
        const QSizeF s = KTCollageCollageImageRenderer::collageImageSize(c.paper);
        EXPECT_EQ(QSize(int(s.width()), int(s.height())), c.pixels) << c.paper.width() << "x" << c.paper.height();
    }
    // A paper without width or height gives a null image; one zero side is enough.
    EXPECT_TRUE(KTCollageCollageImageRenderer::renderCollageImage({}, QRectF(0, 0, 0, 0)).isNull());
    EXPECT_TRUE(KTCollageCollageImageRenderer::renderCollageImage({}, QRectF(0, 0, 100, 0)).isNull());
}

TEST_F(CollageWindowTest, CompletingGivesTheOutputPictureWithEmptyFramesLeftWhite)
{
    addWithButton({photo(QStringLiteral("a.png"), QColor(200, 0, 0))});
    QTest::mouseClick(editView(), Qt::LeftButton, {}, pointIn(0)); // selected: no outline in the picture
    dialog->hide();
    // Queued before the modal call, which blocks until the window is finished. The timer fires
    // inside that call's own event loop and clicks the button there.
    QTimer::singleShot(0, dialog, [this] { QTest::mouseClick(controller->completeButton(), Qt::LeftButton); });
    const QImage picture = controller->runModalCollageWindow(nullptr);
    ASSERT_FALSE(picture.isNull());
    const QRectF paper = controller->whitePaperArea();
    EXPECT_EQ(std::max(picture.width(), picture.height()), 800);
    const QSizeF expected = KTCollageCollageImageRenderer::collageImageSize(paper.size());
    // The picture's size is the computed size cut to whole pixels, the same cut as in the size
    // test above.
    EXPECT_EQ(picture.size(), QSize(int(expected.width()), int(expected.height())));
    // Left half: the photo; right half: white paper, no placeholder.
    const QColor left = centreColour(picture, QRectF(0, 0, picture.width() / 2.0, picture.height()));
    // Wide limits around the photo's 200, 0, 0 leave room for scaling and smoothing.
    EXPECT_GT(left.red(), 150);
    EXPECT_LT(left.green(), 60);
    // Starts 4 pixels past the middle to skip the seam, at 404 for a width of 800, and then
    // samples every seventh pixel. ASSERT stops at the first wrong one, which keeps the log short.
    for (int x = picture.width() / 2 + 4; x < picture.width(); x += 7)
        for (int y = 0; y < picture.height(); y += 7)
            ASSERT_EQ(picture.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    EXPECT_FALSE(undo().canUndo()) << "the history ends with the run";
    // The next run cancelled answers nothing, not the earlier picture.
    QTimer::singleShot(0, dialog, [this] { QTest::mouseClick(controller->cancelButton(), Qt::LeftButton); });
    // The same controller has just completed a run, so a picture kept from it would show up here.
    EXPECT_TRUE(controller->runModalCollageWindow(nullptr).isNull());
}

TEST_F(CollageWindowTest, TheArrangementTabChangesRatioLayoutAndCountsWithUndo)
{
    auto &arrangement = controller->inspectorViewController()->arrangementTabViewController();
    QComboBox *ratio = arrangement.aspectRatioPopupMenuButton();
    EXPECT_EQ(ratio->currentText(), QStringLiteral("1:1"));
    // Turning a square changes nothing, so the button is off at 1:1.
    EXPECT_FALSE(arrangement.reverseAspectRatioButton()->isEnabled());
    ratio->setCurrentIndex(ratio->findText(QStringLiteral("3:2")));
    emit ratio->activated(ratio->currentIndex());
    // The entry reads 3:2 but first gives an upright paper, 2 wide and 3 high. The reverse button
    // then turns it to 3 by 2.
    EXPECT_EQ(controller->collageEditAreaRatio().editViewSize(), QSizeF(2, 3));
    EXPECT_TRUE(arrangement.reverseAspectRatioButton()->isEnabled());
    QTest::mouseClick(arrangement.reverseAspectRatioButton(), Qt::LeftButton);
    EXPECT_EQ(controller->collageEditAreaRatio().editViewSize(), QSizeF(3, 2));
    const QRectF paper = controller->whitePaperArea();
    EXPECT_GT(paper.width(), paper.height());
    // The frames were laid out again for the turned paper: the right one still ends exactly at its
    // edge.
    EXPECT_NEAR(controller->collageFrames()[1]->drawPath().boundingRect().right(), paper.right(), 1e-6);
    // The same ratio again (turned) changes nothing and leaves no step.
    emit ratio->activated(ratio->currentIndex());
    undo().undo();
    // One undo reaches the upright paper, so it took back the reversing. Had the repeated choice
    // of 3:2 left a step, the paper would still be 3 by 2.
    EXPECT_EQ(controller->collageEditAreaRatio().editViewSize(), QSizeF(2, 3));
    EXPECT_EQ(ratio->currentText(), QStringLiteral("3:2"));

    // Mosaic mode with a typed count of 12, then undo back to the template.
    QComboBox *layout = arrangement.layoutSettingPopupButton();
    layout->setCurrentIndex(1);
    emit layout->activated(1);
    // Mosaic mode starts with a single frame, whatever the template had.
    EXPECT_EQ(controller->collageFrameVisibleCount(), 1u);
    QSpinBox *stepper = arrangement.mosaicViewController().frameCountStepper();
    stepper->setValue(12);
    EXPECT_EQ(controller->collageFrameVisibleCount(), 12u);
    double area = 0;
    for (const auto &f : controller->visibleCollageFrames())
        area += f->drawPath().boundingRect().width() * f->drawPath().boundingRect().height();
    // The areas of the 12 frames add up to the paper, as they must when frames tile it without
    // gaps. The tolerance of 1 takes up rounding over the sum.
    EXPECT_NEAR(area, controller->whitePaperArea().width() * controller->whitePaperArea().height(), 1);
    // Two steps to go back: the count from 12 to 1, then the mode from the mosaic's 1 frame to the
    // template's 2.
    undo().undo();
    EXPECT_EQ(controller->collageFrameVisibleCount(), 1u);
    undo().undo();
    EXPECT_EQ(controller->collageFrameVisibleCount(), 2u);
    EXPECT_EQ(arrangement.layoutType(), 0);

    // A template pick lays its frames out; one undo restores the former layout.
    QListWidget *templates = arrangement.templateViewController().templateCollectionView();
    ASSERT_GT(templates->count(), 5);
    const int pick = 6; // a template of more than two frames
    const auto chosen = arrangement.templateViewController().displayTemplateList().at(pick);
    arrangement.templateViewController().didSelectItemAtRow(pick);
    // A template holds one entry for each frame, so its size is the expected number of visible
    // frames.
    EXPECT_EQ(controller->collageFrameVisibleCount(), quint64(chosen.size()));
    undo().undo();
    EXPECT_EQ(controller->collageFrameVisibleCount(), 2u);
    // Undo has to bring back the chosen template along with the frames, or the tab would point to
    // a layout no longer shown.
    EXPECT_EQ(arrangement.templateViewController().selectedTemplate(),
              arrangement.templateViewController().displayTemplateList().first());
    EXPECT_EQ(templates->currentRow(), 0) << "the former preview is highlighted again";
}

TEST_F(CollageWindowTest, ATypedFrameCountIsCorrectedAtTheEndOfEditing)
{
    auto &arrangement = controller->inspectorViewController()->arrangementTabViewController();
    QComboBox *layout = arrangement.layoutSettingPopupButton();
    layout->setCurrentIndex(1);
    emit layout->activated(1);
    QSpinBox *stepper = arrangement.mosaicViewController().frameCountStepper();
    // The rows share one window and build on each other: those that must change nothing expect 30
    // because the long number before them was limited to 30. Moving a row changes what the next
    // ones should give.
    const struct {
        const char16_t *typed;
        quint64 count; // what the collage and the field show afterwards
    } cases[] = {
        {u"１２", 12}, // full-width digits are a count
        {u"7", 7},
        {u"50", 30},  // above the range: the largest count
        {u"0", 1},    // below it: the smallest
        {u"99999999999999999999", 30},
        {u"abc", 30}, // not a number: the count stays
        {u"3a", 30},
        {u"", 30},
        {u"-4", 30},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        stepper->setFocus();
        // Selecting all and deleting empties the field, so the typed text replaces the old count
        // and is not added to it.
        QTest::keyClick(stepper, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(stepper, Qt::Key_Backspace);
        // The characters are sent as text with an unknown key, because the full-width digits have
        // no key code of their own.
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, stepper, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // Return ends the editing, and the correction is checked only after that.
        QTest::keyClick(stepper, Qt::Key_Return);
        EXPECT_EQ(controller->collageFrameVisibleCount(), c.count) << typed.toStdString();
        // The field is rewritten too: full-width input comes back as plain "12", and rejected text
        // gives way to the count in force.
        EXPECT_EQ(stepper->text(), QString::number(c.count)) << typed.toStdString();
        EXPECT_EQ(arrangement.mosaicViewController().frameCountSlider()->value(), int(c.count));
    }
    // Each accepted count was one undo step.
    undo().undo();
    // Five rejected entries follow the last accepted count. Had one of them left a step, this
    // single undo would still show 30.
    EXPECT_EQ(controller->collageFrameVisibleCount(), 1u) << "30 back to the 1 typed before";
}

TEST_F(CollageWindowTest, AFrameStyleDragIsOneUndoStepForEveryFrame)
{
    auto &tab = controller->inspectorViewController()->photoFrameTabViewController();
    KTEndMouseDownEventSendActionSlider *space = tab.slider(KTCollageFrameStyle::Space);
    // The tab is brought to the front before the slider's width is read, since a page not yet
    // shown may not have its final layout.
    controller->inspectorViewController()->tabView()->setCurrentIndex(1);
    const QPoint from(space->width() / 2, space->height() / 2);
    QTest::mousePress(space, Qt::LeftButton, {}, from);
    // Four moves, ending 40 pixels to the right, each able to change the value live. Only the
    // release ends the drag, so together they must make one step.
    for (int i = 1; i <= 4; ++i)
        sendMove(space, from + QPoint(i * 10, 0));
    QTest::mouseRelease(space, Qt::LeftButton, {}, from + QPoint(40, 0));
    const double after = controller->collageFrames()[0]->space();
    EXPECT_GT(after, 0);
    // Goes through all frames, not just one: the slider sets one common value for the collage.
    for (const auto &f : controller->collageFrames())
        EXPECT_EQ(f->space(), after);
    // Leaves the tab on purpose, so that the check below can tell whether undo brings it back.
    controller->inspectorViewController()->tabView()->setCurrentIndex(0);
    undo().undo();
    for (const auto &f : controller->collageFrames())
        EXPECT_EQ(f->space(), 0);
    EXPECT_EQ(controller->inspectorViewController()->tabView()->currentIndex(), 1) << "undo shows the tab";
    EXPECT_FALSE(undo().canUndo()) << "the whole drag was one step";
    undo().redo();
    // Checks the other frame this time, so redo is shown to reach more than the first one.
    EXPECT_EQ(controller->collageFrames()[1]->space(), after);
    // A key press is one step of its own.
    KTEndMouseDownEventSendActionSlider *shadow = tab.slider(KTCollageFrameStyle::Shadow);
    shadow->setFocus();
    QTest::keyClick(shadow, Qt::Key_Right);
    // The key press changes the shadow without any mouse drag, and the undo below must take back
    // that change alone.
    EXPECT_GT(controller->collageFrames()[1]->collageFrameShadow().shadowValue(), 0);
    undo().undo();
    EXPECT_EQ(controller->collageFrames()[1]->collageFrameShadow().shadowValue(), 0);
}

TEST_F(CollageWindowTest, AnEndOfDragWithoutALiveChangeStartsFromTheValueBefore)
{
    // The end report arrives without any live report before it.
    auto &tab = controller->inspectorViewController()->photoFrameTabViewController();
    KTEndMouseDownEventSendActionSlider *round = tab.slider(KTCollageFrameStyle::Round);
    // Pressed 4 pixels from the right end and released on the same spot, with no move between, so
    // the slider has only the end of the drag to report.
    QTest::mousePress(round, Qt::LeftButton, {}, QPoint(round->width() - 4, round->height() / 2));
    QTest::mouseRelease(round, Qt::LeftButton, {}, QPoint(round->width() - 4, round->height() / 2));
    const double after = controller->collageFrames()[0]->round();
    ASSERT_GT(after, 0);
    // No live report noted a starting value here, so undo must restore what the frames held before
    // the press, which is 0.
    undo().undo();
    EXPECT_EQ(controller->collageFrames()[0]->round(), 0) << "not the -1 of an idle start memory";
}

TEST_F(CollageWindowTest, ShuffleSwapsTwoPhotosAndPlacementNeedsPhotos)
{
    // Called directly because the button is disabled without photos, so a click would not get this
    // far.
    controller->automaticPlacementButtonAction(); // no photos: nothing, no crash
    {
        // The group lasts until the closing brace, so the placement runs wholly inside it.
        KTCollageUndoGroup group;
        controller->placeImageAutomaticallyForAllVisibleFrame(); // the placement itself guards the empty list
    }
    EXPECT_TRUE(controller->collageFrames()[0]->collageFrameImage().isDefaultImage());
    const QString a = photo(QStringLiteral("a.png"), Qt::red), b = photo(QStringLiteral("b.png"), Qt::blue);
    addWithButton({a, b});
    // With two photos in two frames, any real shuffle has to change the first frame. Six rounds
    // catch one that only sometimes leaves the photos as they were.
    for (int i = 0; i < 6; ++i) {
        const QString before0 = controller->collageFrames()[0]->collageFrameImage().imagePath();
        QTest::mouseClick(controller->shuffleButton(), Qt::LeftButton);
        EXPECT_NE(controller->collageFrames()[0]->collageFrameImage().imagePath(), before0);
    }
    // The seed makes the placement repeat from run to run; the shared source is reset at the end
    // so that later tests do not draw from it.
    vp::RandomSource::setSharedSeed(3);
    QTest::mouseClick(controller->automaticPlacementButton(), Qt::LeftButton);
    QSet<QString> placed;
    for (const auto &f : controller->visibleCollageFrames()) {
        placed.insert(f->collageFrameImage().imagePath());
        EXPECT_EQ(f->collageFrameImage().size(), 100);
    }
    // A set drops repeats, so equality means that each of the two frames got a different photo.
    // One photo placed twice would leave a single entry.
    EXPECT_EQ(placed, (QSet<QString>{a, b}));
    vp::RandomSource::resetShared();
}

TEST_F(CollageWindowTest, ThePhotoListSurvivesARelaunchWithoutDeletedFiles)
{
    const QString a = photo(QStringLiteral("a.png"), Qt::red), b = photo(QStringLiteral("b.png"), Qt::blue),
                  c = photo(QStringLiteral("c.png"), Qt::green);
    addWithButton({a, b, c});
    dialog->reject(); // the close writes the list
    const QString file = KTCollageImageViewBookmarks::URLOfImageViewBookmarkPlist();
    ASSERT_TRUE(QFileInfo::exists(file)) << "its folder is created";
    const auto stored = vp::PropertyList::readFile(file);
    ASSERT_TRUE(stored);
    // Read straight from the file: one entry for each listed photo, before the controller
    // interprets any of them.
    EXPECT_EQ(stored->toList().size(), 3);
    // One file is deleted and one renamed. The first must drop out of the list, while the second
    // must be found under its new name, so 2 of 3 remain.
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(QFile::rename(c, QDir(photos.path()).filePath(QStringLiteral("renamed.png"))));
    // Releasing the shared controller and asking for it again stands in for a relaunch. The old
    // dialog went with it, so both pointers are fetched anew.
    KTCollageWindowController::releaseSharedInstance();
    controller = KTCollageWindowController::sharedInstance();
    dialog = controller->window();
    ASSERT_EQ(controller->displayImagesForImageView().size(), 2);
    EXPECT_EQ(controller->displayImagesForImageView()[0]->filePath(), a);
    EXPECT_TRUE(controller->displayImagesForImageView()[1]->filePath().endsWith(QStringLiteral("renamed.png")));
    // A broken list file is no list.
    KTCollageWindowController::releaseSharedInstance();
    // Damaged only after the old controller is released and before the new one is made, so that
    // the new one reads exactly this cut-off text.
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("<plist><array><data>");
    damaged.close();
    controller = KTCollageWindowController::sharedInstance();
    // Also needed for TearDown(), which asks the dialog whether it is visible.
    dialog = controller->window();
    EXPECT_TRUE(controller->displayImagesForImageView().isEmpty());
}

TEST_F(CollageWindowTest, TheEffectTabSetsTheSelectedPhotosFilterAndSize)
{
    // Much more blue than red, so that the sepia filter can be recognised later by red outweighing
    // blue.
    addWithButton({photo(QStringLiteral("a.png"), QColor(40, 60, 220))});
    auto &inspector = *controller->inspectorViewController();
    auto &effect = inspector.effectTabViewController();
    // isHidden() asks for the hint's own state. isVisible() would be false anyway while another
    // tab is in front.
    EXPECT_FALSE(effect.notSelectedFrameWithPhotoView()->isHidden());
    QTest::mouseClick(editView(), Qt::LeftButton, {}, pointIn(0));
    EXPECT_EQ(inspector.tabView()->currentIndex(), 2) << "a frame with a photo brings the effect tab";
    EXPECT_TRUE(effect.notSelectedFrameWithPhotoView()->isHidden());
    QListWidget *filters = effect.filterCollectionView();
    ASSERT_EQ(filters->count(), 11);
    EXPECT_EQ(filters->item(8)->text(), QStringLiteral("セピア"));
    QTest::mouseClick(filters->viewport(), Qt::LeftButton, {}, filters->visualItemRect(filters->item(8)).center());
    // The reference is kept over the filter, zoom and undo steps below, so it shows their effect
    // without being fetched again.
    auto &slot = controller->collageFrames()[0]->collageFrameImage();
    // The row clicked is also the number of the filter: item 8 sets filter 8, and 0 stands for the
    // state before any choice.
    EXPECT_EQ(slot.imageFilter().filter(), 8);
    {
        // The chosen preview cell shows the highlight background, the others not.
        const QImage cells = filters->viewport()->grab().toImage();
        // Two pixels in from the corner is background and not preview image or text, so the colour
        // can be compared exactly.
        const QPoint chosen = filters->visualItemRect(filters->item(8)).topLeft() + QPoint(2, 2);
        const QPoint other = filters->visualItemRect(filters->item(0)).topLeft() + QPoint(2, 2);
        const QColor highlight = KTCollageAssetsColor::collageInspectorFilterCollectionViewItemHighlightBackgroundColor();
        EXPECT_EQ(cells.pixelColor(chosen), highlight);
        EXPECT_NE(cells.pixelColor(other), highlight);
    }
    EXPECT_TRUE(effect.filterApplicationRatioSlider()->isEnabled());
    effect.imageSizeSlider()->setFocus();
    QTest::keyClick(effect.imageSizeSlider(), Qt::Key_PageUp);
    EXPECT_GT(slot.size(), 100);
    // The output shows the sepia look.
    const QImage picture = controller->createCollageImage();
    const QColor c = centreColour(picture, QRectF(0, 0, picture.width() / 2.0, picture.height()));
    // The photo itself has red 40 and blue 220; only the filter can turn that order round.
    EXPECT_GT(c.red(), c.blue());
    // Steps come back in reverse: first the zoom to 100, then the filter to 0. The clicks that
    // selected the frame and the tab left none between them.
    undo().undo();
    EXPECT_EQ(slot.size(), 100);
    undo().undo();
    EXPECT_EQ(slot.imageFilter().filter(), 0);
    QTest::mouseClick(effect.removeImageButton(), Qt::LeftButton);
    EXPECT_TRUE(slot.isDefaultImage());
}

TEST(CollageBookmarks, WritesCreateTheFolderAndAFailedWriteKeepsTheOldList)
{
    QTemporaryDir dir;
    // Neither folder exists yet, so the write has to create two levels.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Def/deeper/list.plist"));
    const QString photoPath = QDir(dir.path()).filePath(QStringLiteral("p.png"));
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    tiny.save(photoPath);
    const QByteArray bookmark = KTCollageImageViewBookmarks::createBookmarkWithImagePath(photoPath);
    ASSERT_FALSE(bookmark.isEmpty());
    // A bookmark is made only from a file that exists; for a missing one the result is empty.
    EXPECT_TRUE(KTCollageImageViewBookmarks::createBookmarkWithImagePath(dir.filePath(QStringLiteral("gone.png"))).isEmpty());
    ASSERT_TRUE(KTCollageImageViewBookmarks::writeBookmarkList(file, {bookmark}));
    EXPECT_EQ(KTCollageImageViewBookmarks::readBookmarkList(file), QList<QByteArray>{bookmark});
    EXPECT_EQ(KTCollageImageViewBookmarks::resolveBookmark(bookmark), photoPath);
    EXPECT_FALSE(KTCollageImageViewBookmarks::resolveBookmark(QByteArray("garbage")).has_value());
    // A folder that cannot be written: the write fails, the old list stays.
    QFile::setPermissions(QFileInfo(file).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The folder can now be read but no file can be made in it. Overwriting list.plist in place
    // could still succeed, so the expected failure relies on the list being written by way of a
    // new file.
    if (::geteuid() != 0) { // the superuser writes anyway
        // Writing an empty list makes damage visible: had the old file been cleared before the
        // failure, the next line would read 0 entries and not 1.
        EXPECT_FALSE(KTCollageImageViewBookmarks::writeBookmarkList(file, {}));
        EXPECT_EQ(KTCollageImageViewBookmarks::readBookmarkList(file).size(), 1);
    }
    // The permissions are given back so that the temporary folder can be removed at the end.
    QFile::setPermissions(QFileInfo(file).absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A file where the folder should be: no list is written, nothing crashes.
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("blocked")));
    // An ordinary file takes the place of a parent folder. No permission helps against that, so
    // this check also holds for the superuser.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(KTCollageImageViewBookmarks::writeBookmarkList(blocker.fileName() + QStringLiteral("/Def/list.plist"), {bookmark}));
}

TEST_F(CollageWindowTest, TheEditAreaLooksTheSameInsideItsWindowAsAlone)
{
    addWithButton({photo(QStringLiteral("a.png"), Qt::red), photo(QStringLiteral("b.png"), Qt::blue)});
    for (const auto &f : controller->collageFrames()) {
        // Each frame's style changes are made within an undo group of their own, which ends with
        // the loop pass.
        KTCollageUndoGroup group;
        // Shadow, blur and round corners are set together on both frames, because these are the
        // parts most easily drawn at a wrong offset.
        f->collageFrameShadow().setShadowValue(200);
        f->setBlur(0.1);
        f->setRound(0.1);
    }
    // On the screen the edit area is painted into its window's buffer at
    // its place in the window; alone it is painted at the origin.
    const QImage alone = editView()->grab().toImage();
    // repaint() paints at once, so the window's content is up to date before it is grabbed.
    dialog->repaint();
    const QImage screen = dialog->screen()->grabWindow(dialog->winId()).toImage();
    const QImage inWindow = screen.copy(QRect(editView()->mapTo(dialog, QPoint(0, 0)), editView()->size()));
    // The loops below use one image's size to read both, so unequal sizes must stop the test here.
    ASSERT_EQ(alone.size(), inWindow.size());
    int differing = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixel(x, y) != inWindow.pixel(x, y))
                ++differing;
    // No tolerance: both pictures come from the same painting code and may differ only in where
    // they are placed.
    EXPECT_EQ(differing, 0) << "shadows or soft edges drawn beside their frames";
}

TEST_F(CollageWindowTest, TheUndoKeysActOnTheCollageWhileItsWindowIsInFront)
{
    addWithButton({photo(QStringLiteral("a.png"), Qt::red)});
    dialog->activateWindow();
    // Shortcuts reach only the active window, so the key presses wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    editView()->setFocus();
    QTest::keySequence(editView(), QKeySequence::Undo);
    // One press takes back the whole add, list and frame together.
    EXPECT_TRUE(controller->displayImagesForImageView().isEmpty());
    QTest::keySequence(editView(), QKeySequence::Redo);
    EXPECT_EQ(controller->displayImagesForImageView().size(), 1);
}

TEST_F(CollageWindowTest, ADoubleClickOnAnEmptyFrameChoosesItsPhoto)
{
    const QString a = photo(QStringLiteral("a.png"), Qt::red);
    nextChoice = urls({a});
    doubleClick(pointIn(1));
    // A frame holds one photo, so the panel asked for here offers neither folders nor several
    // files.
    EXPECT_FALSE(lastRequest.allowsFolders);
    EXPECT_FALSE(lastRequest.allowsMultipleSelection);
    // The photo goes into the frame that was clicked, although frame 0 is empty too and comes
    // first.
    EXPECT_EQ(controller->collageFrames()[1]->collageFrameImage().imagePath(), a);
    EXPECT_EQ(controller->displayImagesForImageView().size(), 1) << "the chosen photo joins the strip";
    // On a frame with a photo a double click opens nothing.
    nextChoice = urls({photo(QStringLiteral("b.png"), Qt::blue)});
    doubleClick(pointIn(1));
    EXPECT_EQ(controller->collageFrames()[1]->collageFrameImage().imagePath(), a);
    // The runner empties nextChoice whenever it is called, so a choice still in place proves that
    // it was not.
    EXPECT_FALSE(nextChoice.isEmpty()) << "no panel ran";
    undo().undo();
    // A single undo empties both frame and list, so the second double click left no step of its
    // own.
    EXPECT_TRUE(controller->collageFrames()[1]->collageFrameImage().isDefaultImage());
    EXPECT_TRUE(controller->displayImagesForImageView().isEmpty());
}

// 写真を追加… takes a folder chosen in its panel: the photos inside come in.
TEST_F(CollageWindowTest, TheAddButtonTakesAFolderOfPhotos)
{
    // The folder must exist first, because saving an image does not create one.
    QDir(photos.path()).mkdir(QStringLiteral("旅行"));
    photo(QStringLiteral("旅行/a.png"), Qt::red);
    photo(QStringLiteral("旅行/b.png"), Qt::blue);
    // Removes the fixture's runner, so that the click opens the real panel.
    KTCollageWindowController::setOpenPanelRunner({});
    QString panelKind;
    // Queued before the click, because the modal panel blocks inside it. The lambda then runs in
    // the panel's own event loop; if it finds no file dialog it returns, and panelKind stays empty
    // for the check below.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *panel = qobject_cast<QFileDialog *>(modal);
        if (!panel)
            return;
        panelKind = panel->objectName();
        panel->setDirectory(photos.path());
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name)
            name->setText(QStringLiteral("旅行"));
        // QFileDialog declares accept() protected, while in QDialog it is public. The cast makes
        // the call possible, and virtual dispatch still reaches the panel's version.
        static_cast<QDialog *>(panel)->accept(); // the panel's own accept, as 開く
        // If the panel did not take the folder it is still open; rejecting it ends the modal loop,
        // so the test fails on its checks and does not hang.
        if (panel->isVisible())
            panel->reject();
    });
    QTest::mouseClick(controller->imageViewController()->addImageButton(), Qt::LeftButton);
    settle(); // the photos are read in the background
    EXPECT_EQ(panelKind, QStringLiteral("FilesAndFoldersPanel"));
    EXPECT_EQ(controller->imageViewController()->imageCountLabel()->text(), QStringLiteral("2枚"));
}
