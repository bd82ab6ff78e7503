// The print-mark check boxes: the image of each state and flag, the images
// shared between cells, and what a cell actually draws.
#include "ListPrintTestSupport.h"

#include "KTCMJointNameIsPrintButton.h"
#include "KTCMPrintCheckboxCell.h"
#include "Platform/Foundation/Paths.h"

#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

QImage fromFile(const char *name)
{
    const QString path = vp::Paths::findResource(u"images/"_qs + QString::fromLatin1(name) + u".svg"_qs);
    return path.isEmpty() ? QImage() : QImage(path);
}

// The colour a cell draws inside its indicator, away from the mark.
QColor indicatorColor(KTCMPrintCheckboxCell &cell)
{
    cell.resize(cell.sizeHint());
    QStyleOptionButton option;
    option.initFrom(&cell);
    const QRect box = cell.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &cell);
    const QImage shot = cell.grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QPoint p = box.topLeft() + QPoint(box.width() * 5 / 16, box.height() * 5 / 16);
    return shot.pixelColor(QPoint(int(p.x() * ratio), int(p.y() * ratio)));
}

// Equal but for the rounding of a scaled image.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

TEST(PrintMarks, EachStateAndFlagHasItsImage)
{
    listPrintApp();
    struct Case {
        int state;
        bool inverted;
        const char *image;
    } cases[] = {
        {1, false, "<printON>"},     {1, true, "<printON>"},          {0, false, "<printOFF>"},
        {0, true, "<printOFF>"},     {-1, false, "<CheckboxMix>"},    {-1, true, "<CheckboxMix_alt>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.image);
        const QImage expected = fromFile(c.image);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(KTCMPrintCheckboxCell::imageForState(c.state, c.inverted), expected);
    }
    // The flag only changes the mixed image.
    EXPECT_NE(KTCMPrintCheckboxCell::imageForState(-1, false), KTCMPrintCheckboxCell::imageForState(-1, true));
    // Any other state has no image.
    for (int state : {2, -2, 5})
        EXPECT_TRUE(KTCMPrintCheckboxCell::imageForState(state, false).isNull()) << state;
}

TEST(PrintMarks, CellsShareOneLoadedImagePerState)
{
    listPrintApp();
    KTCMPrintCheckboxCell a, b;
    a.setChecked(true);
    b.setChecked(true);
    EXPECT_EQ(a.prv_imageForCurrentState().cacheKey(), b.prv_imageForCurrentState().cacheKey());
    b.setChecked(false);
    EXPECT_NE(a.prv_imageForCurrentState().cacheKey(), b.prv_imageForCurrentState().cacheKey());
}

TEST(PrintMarks, CellDrawsTheImageOfItsState)
{
    listPrintApp();
    KTCMJointNameIsPrintButton cell;
    cell.setTristate(true);
    const QColor filled = fromFile("<printON>").pixelColor(5, 5);
    const QColor empty = fromFile("<printOFF>").pixelColor(5, 5);
    ASSERT_NE(filled, empty);

    cell.setCheckState(Qt::Checked);
    EXPECT_TRUE(near(indicatorColor(cell), filled)) << indicatorColor(cell).name().toStdString();
    cell.setCheckState(Qt::Unchecked);
    EXPECT_TRUE(near(indicatorColor(cell), empty)) << indicatorColor(cell).name().toStdString();
    // Mixed: the plain image is filled, the alternative one is not; the flag
    // leaves the on state alone.
    cell.setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(near(indicatorColor(cell), filled)) << indicatorColor(cell).name().toStdString();
    cell.setInverted(true);
    EXPECT_TRUE(near(indicatorColor(cell), empty)) << indicatorColor(cell).name().toStdString();
    cell.setCheckState(Qt::Checked);
    EXPECT_TRUE(near(indicatorColor(cell), filled)) << indicatorColor(cell).name().toStdString();
}
