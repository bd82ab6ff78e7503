// Every user action of the collage window, undone, gives back the very
// model it started from, and redone, the model it made.
#include "KTCollageWindowTestSupport.h"

#include "Platform/Foundation/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using collagetest::CollageWindowTest;

namespace {

// Everything of the collage a user can see or change.
QStringList snapshot(const KTCollageWindowController &c)
{
    QStringList s;
    s << QStringLiteral("visible %1 ratio %2x%3 rotate %4")
             .arg(c.collageFrameVisibleCount())
             .arg(c.collageEditAreaRatio().editViewSize().width())
             .arg(c.collageEditAreaRatio().editViewSize().height())
             .arg(c.isFrameRotate());
    for (const auto &image : c.displayImagesForImageView())
        s << QStringLiteral("photo ") + image->filePath();
    // Only visible frames are recorded, and their position in the list counts: the same frames in
    // another order make a different snapshot.
    const auto visible = c.visibleCollageFrames();
    for (const auto &f : visible) {
        QStringList points;
        for (const QPointF &p : f->ratePoints())
            points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        const auto &slot = f->collageFrameImage();
        const QRectF r = slot.imageRect();
        // Each arg() call fills the lowest-numbered marker still left, so the calls must stay in
        // the order of the numbers. The rectangle is fixed to six decimals, which keeps rounding
        // noise of a recomputed placement out of the comparison.
        s << QStringLiteral("frame [%1] z%2 a%3 s%4 r%5 b%6 sh%7 | %8 rect %9,%10 %11x%12 size %13 angle %14 filter %15/%16")
                 .arg(points.join(QLatin1Char(' ')))
                 .arg(f->zIndex())
                 .arg(f->angle())
                 .arg(f->space())
                 .arg(f->round())
                 .arg(f->blur())
                 .arg(f->collageFrameShadow().shadowValue())
                 .arg(slot.imagePath())
                 .arg(r.x(), 0, 'f', 6)
                 .arg(r.y(), 0, 'f', 6)
                 .arg(r.width(), 0, 'f', 6)
                 .arg(r.height(), 0, 'f', 6)
                 .arg(slot.size())
                 .arg(slot.angle())
                 .arg(slot.imageFilter().filter())
                 .arg(slot.imageFilter().applicationRatio());
    }
    return s;
}

// The lines in which two snapshots differ, for the failure message.
std::string difference(const QStringList &seen, const QStringList &expected)
{
    QStringList out;
    // The longer list sets the range, and value() gives an empty string past the end of the
    // shorter one. With 3 lines seen and 4 expected, the fourth pair prints an empty "seen". Lines
    // are paired by position, so one inserted line makes the later ones differ too.
    for (qsizetype i = 0; i < std::max(seen.size(), expected.size()); ++i)
        if (seen.value(i) != expected.value(i))
            out << QStringLiteral("  seen:     ") + seen.value(i) << QStringLiteral("  expected: ") + expected.value(i);
    return out.join(QLatin1Char('\n')).toStdString();
}

class CollageUndoRoundTrip : public CollageWindowTest {
protected:
    // Runs the action; one undo must give the model before, one redo the
    // model after.
    void expectRoundTrip(const char *what, const std::function<void()> &action)
    {
        const QStringList before = snapshot(*controller);
        action();
        const QStringList after = snapshot(*controller);
        // Without this check an action that did nothing would pass, or the undo would take back
        // the step of an earlier action. ASSERT leaves only this helper, so the test goes on with
        // its next action.
        ASSERT_NE(before, after) << what << " changed nothing";
        ASSERT_TRUE(undo().canUndo()) << what;
        // Exactly one undo: an action recorded as two steps stops at a state between them and
        // fails the comparison.
        undo().undo();
        const QStringList undone = snapshot(*controller);
        EXPECT_TRUE(undone == before) << what << " undone\n" << difference(undone, before);
        // The redo leaves the action applied, so each action of the test starts from the result of
        // the one before it.
        undo().redo();
        const QStringList redone = snapshot(*controller);
        EXPECT_TRUE(redone == after) << what << " redone\n" << difference(redone, after);
    }
};

TEST_F(CollageUndoRoundTrip, EveryActionUndoesAndRedoesToTheSameModel)
{
    // Draws from the shared random source repeat from run to run, so a failure can be reproduced.
    // The seed has to be set before the first action that draws.
    vp::RandomSource::setSharedSeed(39);
    const QString a = photo(QStringLiteral("a.png"), Qt::red, QSize(500, 300)),
                  b = photo(QStringLiteral("b.png"), Qt::blue, QSize(300, 500)),
                  c = photo(QStringLiteral("c.png"), Qt::green);
    auto &inspector = *controller->inspectorViewController();
    auto &arrangement = inspector.arrangementTabViewController();
    expectRoundTrip("adding photos", [&] { addWithButton({a, b, c}); });
    expectRoundTrip("a template", [&] { arrangement.templateViewController().didSelectItemAtRow(4); });
    expectRoundTrip("a ratio", [&] {
        QComboBox *ratio = arrangement.aspectRatioPopupMenuButton();
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice by the user, so
        // the signal is emitted by hand.
        ratio->setCurrentIndex(ratio->findText(QStringLiteral("はがき")));
        emit ratio->activated(ratio->currentIndex());
    });
    // Needs the ratio chosen just before: at the initial 1:1 the reverse button is disabled.
    expectRoundTrip("reversing the ratio", [&] { QTest::mouseClick(arrangement.reverseAspectRatioButton(), Qt::LeftButton); });
    expectRoundTrip("random tilt", [&] { QTest::mouseClick(arrangement.frameRotateButton(), Qt::LeftButton); });
    // Depends on the random tilt above; with frames already straight nothing would change and the
    // helper would fail.
    expectRoundTrip("straightening", [&] { QTest::mouseClick(arrangement.resetFrameRotateButton(), Qt::LeftButton); });
    expectRoundTrip("the space by key", [&] {
        auto *slider = inspector.photoFrameTabViewController().slider(KTCollageFrameStyle::Space);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageUp);
    });
    expectRoundTrip("automatic placement", [&] { QTest::mouseClick(controller->automaticPlacementButton(), Qt::LeftButton); });
    expectRoundTrip("shuffle", [&] { QTest::mouseClick(controller->shuffleButton(), Qt::LeftButton); });
    expectRoundTrip("a swap by dragging", [&] {
        // The points are taken when the action runs, since the template and ratio steps have moved
        // the frames by then.
        const QPoint from = pointIn(0), to = pointIn(1);
        QTest::mousePress(editView(), Qt::LeftButton, {}, from);
        // Built by hand so that the move carries the held left button in its button state, which
        // makes it a drag and not a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), editView()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editView(), &move);
        QTest::mouseRelease(editView(), Qt::LeftButton, {}, to);
    });
    // Selects the photo for the effect actions below. The selection is not part of the snapshot,
    // so this click stands outside the helper.
    QTest::mouseClick(editView(), Qt::LeftButton, {}, pointIn(0));
    auto &effect = inspector.effectTabViewController();
    expectRoundTrip("a filter", [&] {
        QListWidget *filters = effect.filterCollectionView();
        QTest::mouseClick(filters->viewport(), Qt::LeftButton, {}, filters->visualItemRect(filters->item(3)).center());
    });
    expectRoundTrip("the zoom by key", [&] {
        effect.imageSizeSlider()->setFocus();
        QTest::keyClick(effect.imageSizeSlider(), Qt::Key_PageUp);
    });
    expectRoundTrip("the photo angle by key", [&] {
        effect.imageAngleSlider()->setFocus();
        QTest::keyClick(effect.imageAngleSlider(), Qt::Key_PageUp);
    });
    expectRoundTrip("bringing to the back", [&] {
        // A photo already at one end of the stack has that button disabled. The first enabled one
        // is clicked and the lambda returns, so exactly one step is made; with both disabled the
        // helper reports that nothing changed.
        for (KTCollageBring where : {KTCollageBring::MostBack, KTCollageBring::MostFront})
            if (effect.bringButton(where)->isEnabled()) {
                QTest::mouseClick(effect.bringButton(where), Qt::LeftButton);
                return;
            }
    });
    // Comes after the other effect actions, because they work on the photo that is removed here.
    expectRoundTrip("removing the photo", [&] { QTest::mouseClick(effect.removeImageButton(), Qt::LeftButton); });
    expectRoundTrip("the mosaic", [&] {
        QComboBox *layout = arrangement.layoutSettingPopupButton();
        layout->setCurrentIndex(1);
        emit layout->activated(1);
    });
    expectRoundTrip("a typed count", [&] { arrangement.mosaicViewController().frameCountStepper()->setValue(9); });
    // The arrangement tab has to be in front again before its check box is clicked; the effect
    // actions worked on another tab.
    inspector.tabView()->setCurrentIndex(0);
    QCheckBox *useAll = arrangement.mosaicViewController().useAllPhotoCheckBox();
    ASSERT_TRUE(useAll->isEnabled());
    // Clicks near the left edge, on the box itself: in a check box wider than its text the centre
    // can lie where a click does not toggle it.
    expectRoundTrip("one frame per photo", [&] { QTest::mouseClick(useAll, Qt::LeftButton, {}, QPoint(6, useAll->height() / 2)); });
    EXPECT_FALSE(arrangement.mosaicViewController().frameCountSlider()->isEnabled());
    // The typed 9 drops to 3: removing a photo from its frame left it in the photo list, so a, b
    // and c still count.
    EXPECT_EQ(controller->collageFrameVisibleCount(), 3u) << "one frame per photo";
    vp::RandomSource::resetShared();
}

} // namespace
