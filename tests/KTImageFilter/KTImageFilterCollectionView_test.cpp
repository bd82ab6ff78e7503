// The filter picker strip: entries at once and previews when the worker is
// done, the stored id shown, and only the user's picks of another filter
// reported (a click on empty space keeps the entry).
#include "KTImageFilter/KTImageFilterCollectionView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "filter_picker_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}
// Made before any fixture builds its widgets.
QApplication *const kApp = app();

QImage picture(QColor c)
{
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

int rowOf(const QListWidget &view, const char *id)
{
    for (int i = 0; i < view.count(); ++i)
        if (view.item(i)->data(Qt::UserRole).toString() == QLatin1String(id))
            return i;
    return -1;
}

void click(KTImageFilterCollectionView &view, int row)
{
    const QRect r = view.visualItemRect(view.item(row));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class FilterPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(900, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void waitForPreviews()
    {
        QSignalSpy arrived(&view, &KTImageFilterCollectionView::thumbnailsArrived);
        if (!view.hasThumbnails()) {
            ASSERT_TRUE(arrived.wait(20000));
        }
    }
    KTImageFilterCollectionView view;
};

TEST_F(FilterPicker, EntriesFirstThenPreviewsWithTheSelectionKept)
{
    view.setImage(picture(Qt::red));
    view.setSelectionItemID(QStringLiteral("sepia"));
    ASSERT_GE(view.count(), 8);
    EXPECT_TRUE(view.item(0)->icon().isNull());
    EXPECT_EQ(view.currentRow(), rowOf(view, "sepia"));
    waitForPreviews();
    EXPECT_FALSE(view.item(0)->icon().isNull());
    EXPECT_EQ(view.currentRow(), rowOf(view, "sepia"));
    EXPECT_EQ(view.item(rowOf(view, "sepia"))->text(), QStringLiteral("セピア"));

    // The same picture again starts no new run.
    view.setImage(view.item(0) ? picture(Qt::red) : QImage());
    EXPECT_FALSE(view.hasThumbnails());
    waitForPreviews();
}

TEST_F(FilterPicker, OnlyTheUsersPicksOfAnotherFilterAreReported)
{
    const QImage image = picture(Qt::blue);
    view.setImage(image);
    waitForPreviews();
    view.setImage(image);
    EXPECT_TRUE(view.hasThumbnails()); // no second run for the same picture
    QSignalSpy picked(&view, &KTImageFilterCollectionView::didSelectFilterItem);

    view.setSelectionItemID(QString());
    EXPECT_EQ(view.currentRow(), 0);
    view.setSelectionItemID(QStringLiteral("mono"));
    EXPECT_EQ(picked.count(), 0);

    click(view, rowOf(view, "mono")); // already selected
    EXPECT_EQ(picked.count(), 0);
    click(view, rowOf(view, "warm"));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.takeFirst().at(0).toString(), QStringLiteral("warm"));
    EXPECT_EQ(view.selectionItemID(), QStringLiteral("warm"));
    click(view, 0); // "none" while a filter is stored: no filter
    ASSERT_EQ(picked.count(), 1);
    EXPECT_TRUE(picked.takeFirst().at(0).toString().isNull());
    click(view, 0);
    EXPECT_EQ(picked.count(), 0);

    // Empty space keeps the entry selected.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(890, 190));
    EXPECT_EQ(view.currentRow(), 0);
    EXPECT_EQ(view.selectedItems().size(), 1);

    // Differing filters select nothing; a click then reports.
    view.setSelectionItemID(QStringLiteral("emptySelection"));
    EXPECT_TRUE(view.selectedItems().isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(890, 190));
    EXPECT_TRUE(view.selectedItems().isEmpty());
    click(view, rowOf(view, "cool"));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.takeFirst().at(0).toString(), QStringLiteral("cool"));

    view.setSelectable(false);
    click(view, rowOf(view, "sepia"));
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(FilterPicker, LatestPictureWinsOverlappingRuns)
{
    view.setImage(picture(Qt::red));
    view.setImage(picture(Qt::green));
    waitForPreviews();
    QApplication::processEvents();
    const QImage icon = view.item(0)->icon().pixmap(view.iconSize()).toImage();
    ASSERT_FALSE(icon.isNull());
    const QColor middle = icon.pixelColor(icon.width() / 2, icon.height() / 2);
    EXPECT_GT(middle.green(), 100);
    EXPECT_LT(middle.red(), 50);
}
