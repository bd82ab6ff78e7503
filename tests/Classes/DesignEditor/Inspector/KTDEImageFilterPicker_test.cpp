// The filter strip of the picture inspector in a real design window: every
// filter definition is offered with its preview, a click on an entry sets
// that filter (or automatic adjustment) on the picture as one undo step,
// and the canvas then draws the filtered picture.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "KTImageFilter/KTImageFilterCollectionView.h"
#include "KTImageFilter/KTImageFilterProcessor.h"
#include "Platform/Foundation/UndoManager.h"

#include <QMainWindow>
#include <QPainter>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// SetUp leaves one red picture selected, its inspector open on the filter tab and the thumbnails
// loaded, so a test can click entries at once. inspector and strip are plain pointers into the
// window's settings area and are valid only while that window lives.
class ImageFilterPicker : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        // As the program installs it at start.
        KTDEImageSettings::setProcessor([](const QImage &image, const KTDEImageSettings::Adjustments &a) {
            // The braces fill the processor's argument by position, so the order of these seven
            // values matters.
            return KTImageFilterProcessor::process(
                image, {a.saturation, a.brightness, a.contrast, a.filterRate, a.alpha, a.autoAdjust, a.filterID});
        });
        picture = add<KTDEImage>(QRectF(20, 20, 100, 80));
        QImage image(100, 80, QImage::Format_RGB32);
        // A strong red makes both outcomes measurable: unfiltered, red stays above 200 and green
        // below 60, while a grey filter brings the channels together.
        image.fill(QColor(220, 40, 40));
        picture->setImage(image);
        select({picture.get()});
        // The settings area shows the pane for the current selection, so this must follow
        // select(). Any other pane makes the cast null and stops the test.
        inspector = qobject_cast<KTDEImageInspectorController *>(window->settingScrollView()->widget());
        ASSERT_TRUE(inspector);
        strip = qobject_cast<KTImageFilterCollectionView *>(inspector->values().filterThumbnailCollectionView());
        ASSERT_TRUE(strip);
        // The filter tab of the picture's tabs.
        inspector->pages().tabView()->setCurrentIndex(inspector->pages().tabView()->count() - 1);
        // Clicks are sent to positions inside the strip, so it needs a laid-out, visible window.
        window->window()->resize(1400, 1000);
        window->window()->show();
        QSignalSpy arrived(strip, &KTImageFilterCollectionView::thumbnailsArrived);
        // If the thumbnails are already there, no further signal need come, and the wait would run
        // its full 20 seconds and fail.
        if (!strip->hasThumbnails()) {
            ASSERT_TRUE(arrived.wait(20000));
        }
    }
    void TearDown() override
    {
        // The processor is a static setting, so it is cleared to keep it from reaching later
        // tests.
        KTDEImageSettings::setProcessor({});
        InspectorWindowTest::TearDown();
    }
    int rowOf(const char *id) const
    {
        for (int i = 0; i < strip->count(); ++i)
            if (strip->item(i)->data(Qt::UserRole).toString() == QLatin1String(id))
                return i;
        return -1;
    }
    void click(const char *id)
    {
        const int row = rowOf(id);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GE(row, 0) << id;
        // visualItemRect is in viewport coordinates, so an entry scrolled out of sight would put
        // the click outside the viewport.
        strip->scrollToItem(strip->item(row));
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualItemRect(strip->item(row)).center());
    }
    QColor drawnColour()
    {
        QImage shot(200, 200, QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        picture->drawItem(painter, nullptr, false);
        painter.end();
        // The picture covers x 20 to 120 and y 20 to 100, so (70, 60) is its centre, well away
        // from the edges.
        return shot.pixelColor(70, 60);
    }
    vp::UndoManager *um() const { return design->undoManager(); }

    std::shared_ptr<KTDEImage> picture;
    KTDEImageInspectorController *inspector = nullptr;
    KTImageFilterCollectionView *strip = nullptr;
};

} // namespace

TEST_F(ImageFilterPicker, OffersEveryDefinitionWithItsPreview)
{
    // Equal counts mean that the unfiltered entry in row 0 is counted among the definitions.
    ASSERT_EQ(strip->count(), KTImageFilterCore::loadFilters().size());
    EXPECT_EQ(strip->item(0)->text(), QStringLiteral("なし"));
    EXPECT_EQ(strip->currentRow(), 0);
    for (int i = 0; i < strip->count(); ++i)
        EXPECT_FALSE(strip->item(i)->icon().isNull()) << i;
    EXPECT_GE(rowOf("sepia"), 0);
    EXPECT_GE(rowOf("autocorrection"), 0);
}

TEST_F(ImageFilterPicker, AClickSetsTheFilterAsOneUndoStep)
{
    um()->removeAllActions();
    click("mono");
    EXPECT_EQ(picture->settings().filterID(), QStringLiteral("mono"));
    EXPECT_FALSE(picture->settings().autoAdjust());
    EXPECT_EQ(um()->undoActionName(), undoName("ChangeImageFilter"));
    const QColor grey = drawnColour();
    EXPECT_NEAR(grey.red(), grey.green(), 2);
    EXPECT_NEAR(grey.green(), grey.blue(), 2);

    click("autocorrection");
    EXPECT_TRUE(picture->settings().autoAdjust());
    // Automatic adjustment is stored as a flag and not as a filter ID. The click sets the flag and
    // clears "mono" together, and one undo must restore both.
    EXPECT_TRUE(picture->settings().filterID().isEmpty());
    um()->undo();
    EXPECT_EQ(picture->settings().filterID(), QStringLiteral("mono"));
    EXPECT_FALSE(picture->settings().autoAdjust());
    um()->undo();
    EXPECT_TRUE(picture->settings().filterID().isEmpty());
    const QColor red = drawnColour();
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
}

TEST_F(ImageFilterPicker, AnUnknownStoredFilterDrawsThePictureUnfiltered)
{
    picture->settings().setFilterID(QStringLiteral("no-such-filter"));
    // The ID was written straight to the settings, so the picture is selected again for the strip
    // to read it. No entry carries this ID, so none may be marked.
    select({picture.get()});
    EXPECT_TRUE(strip->selectedItems().isEmpty());
    const QColor c = drawnColour();
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);
}
