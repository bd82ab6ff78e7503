// A photo dragged from the strip onto a frame on a real X display: the
// press, the moves and the release go to the window as the pointer's do,
// so the strip starts a real drag and the platform carries it over the
// margin beside the paper into the frame. The strip's marks follow the
// drop, its undo and its redo.
#include "KTCollageWindowTestSupport.h"

#include <QListWidget>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CollageStripDrag : public collagetest::CollageWindowTest {
protected:
    QPoint inWindow(QWidget *w, QPoint p) const { return w->mapTo(dialog, p); }
    bool placedMark(int row) const
    {
        return controller->imageViewController()->imageCollectionView()->item(row)->data(Qt::UserRole + 2).toBool();
    }
};

TEST_F(CollageStripDrag, APhotoDraggedFromTheStripGoesIntoTheFrameUnderThePointer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    const QString a = photo(QStringLiteral("a.png"), Qt::red), b = photo(QStringLiteral("b.png"), Qt::blue);
    addWithButton({a, b});
    ASSERT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), a);
    ASSERT_EQ(controller->collageFrames()[1]->collageFrameImage().imagePath(), b);
    ASSERT_TRUE(placedMark(0));

    QListWidget *strip = controller->imageViewController()->imageCollectionView();
    QWindow *window = dialog->windowHandle();
    ASSERT_TRUE(window);
    const QPoint grab = inWindow(strip->viewport(), strip->visualRect(strip->model()->index(1, 0)).center());
    // Beside the paper, where the drag enters the edit area, then the frame.
    const QPoint margin = inWindow(editView(), QPoint(2, editView()->height() / 2));
    const QPoint target = inWindow(editView(), pointIn(0));
    ASSERT_FALSE(controller->whitePaperArea().contains(QPointF(editView()->mapFrom(dialog, margin))));

    // The drag runs its own event loop from the move that starts it; the
    // rest of the gesture comes from there, one step a turn.
    const QList<QPoint> path{margin, (margin + target) / 2, target};
    bool released = false;
    std::function<void(int)> step = [&](int i) {
        QTimer::singleShot(0, [&, i] {
            if (i < path.size()) {
                QTest::mouseMove(window, path[i]);
                step(i + 1);
                return;
            }
            released = true;
            QTest::mouseRelease(window, Qt::LeftButton, {}, target);
        });
    };
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    QTest::mouseMove(window, grab + QPoint(2, 0)); // the view readies a drag
    step(0);
    QTest::mouseMove(window, grab + QPoint(QApplication::startDragDistance() + 8, 0)); // and starts it
    QTRY_VERIFY_WITH_TIMEOUT(released, 10000);
    settle();

    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), b) << "the drop is taken";
    EXPECT_FALSE(controller->collageFrames()[0]->isHighlight());
    EXPECT_FALSE(placedMark(0)) << "a is in no frame now";
    EXPECT_TRUE(placedMark(1));
    undo().undo();
    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), a);
    EXPECT_TRUE(placedMark(0)) << "the undo put a back";
    undo().redo();
    EXPECT_EQ(controller->collageFrames()[0]->collageFrameImage().imagePath(), b);
    EXPECT_FALSE(placedMark(0));
}

} // namespace
