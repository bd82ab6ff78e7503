/*
 * Checks how a label sheet turns skips, copies and a record count into sheets and placed cells.
 * Skipped labels, then each addressee's copies, form one sequence that runs on across sheets;
 * sheetCount() gives the sheets it needs and cellsOnPage() one sheet's part of it. Sheet measures
 * are in millimetres, while the paper width, the offset and the resulting rectangles are in
 * points. Pages and addressees count from 1.
 */
#include "Platform/Print/LabelSheet.h"

#include <gtest/gtest.h>

using vp::LabelSheet;

namespace {
LabelSheet sheet2x5()
{
    LabelSheet s;
    s.across = 2;
    s.down = 5;
    s.labelWidth = 86.4;
    s.labelHeight = 42.3;
    s.horizontalSpacing = 2.5;
    s.verticalSpacing = 0;
    s.paperLeftMargin = 18.6;
    s.paperTopMargin = 21.5;
    return s;
}

QList<int> addressees(const QList<LabelSheet::Cell> &cells)
{
    QList<int> out;
    for (const auto &c : cells)
        out.append(c.addressee);
    return out;
}
}

TEST(LabelSheet, SkipsAndCopiesFillTheSheetsInOrder)
{
    LabelSheet s = sheet2x5();
    s.skips = 3;
    s.copies = 2;
    // 3 skips and 4 x 2 copies make 11 labels, one more than a sheet of 10 holds.
    EXPECT_EQ(s.sheetCount(4), 2);
    // Addressee 0 marks a skipped label. Addressee 4 is split: one copy ends this sheet, the other
    // starts the next.
    EXPECT_EQ(addressees(s.cellsOnPage(1, 4, 595.28)), (QList<int>{0, 0, 0, 1, 1, 2, 2, 3, 3, 4}));
    const auto second = s.cellsOnPage(2, 4, 595.28);
    ASSERT_EQ(second.size(), 1);
    // The index runs through the whole job from 0, so it does not restart on sheet 2.
    EXPECT_EQ(second[0].labelIndex, 10);
    EXPECT_EQ(second[0].addressee, 4);
    EXPECT_TRUE(s.cellsOnPage(3, 4, 595.28).isEmpty());
}

TEST(LabelSheet, AnEmptyRunPrintsTheCopiesOfOneUnboundAddressee)
{
    LabelSheet s = sheet2x5();
    s.copies = 3;
    EXPECT_EQ(s.sheetCount(0), 1);
    EXPECT_EQ(addressees(s.cellsOnPage(1, 0, 595.28)), (QList<int>{1, 1, 1}));
}

TEST(LabelSheet, SheetCountsFollowTheIntegerFormula)
{
    struct Case {
        int across, down, skips, copies, records, sheets;
    } cases[] = {
        {2, 5, 0, 1, 10, 1}, {2, 5, 0, 1, 11, 2}, {2, 5, 9, 1, 1, 1}, {2, 5, 10, 1, 1, 2},
        {3, 8, 0, 2, 12, 1}, {3, 8, 0, 2, 13, 2}, {1, 1, 0, 1, 1000, 1000},
    };
    // Skips plus records x copies, rounded up to whole sheets: on 2 x 5, 9 skips and 1 record fill
    // one sheet, while 10 skips push the record onto a second.
    for (const Case &c : cases) {
        LabelSheet s;
        s.across = c.across;
        s.down = c.down;
        s.labelWidth = s.labelHeight = 10;
        s.skips = c.skips;
        s.copies = c.copies;
        EXPECT_EQ(s.sheetCount(c.records), c.sheets) << c.across << "x" << c.down << " skips " << c.skips;
    }
}

TEST(LabelSheet, PortraitRowsUseWholeMillimetrePitches)
{
    LabelSheet s = sheet2x5();
    s.labelHeight = 48.6;
    const auto cells = s.cellsOnPage(1, 10, 595.28);
    ASSERT_EQ(cells.size(), 10);
    const double top = LabelSheet::points(s.paperTopMargin);
    // Row 4 (labels 8 and 9) sits 4 x 48 mm below the first row, not 194.4 mm.
    EXPECT_NEAR(cells[8].rect.top() - top, LabelSheet::points(192), 1e-9);
    // 86.4 + 2.5 = 88.9 mm is cut to 88, not rounded to 89. Only the pitch loses its fraction; the
    // label keeps its full size.
    EXPECT_NEAR(cells[1].rect.left() - cells[0].rect.left(), LabelSheet::points(88), 1e-9);
    EXPECT_NEAR(cells[0].rect.width(), LabelSheet::points(86.4), 1e-9);
    EXPECT_NEAR(cells[0].rect.height(), LabelSheet::points(48.6), 1e-9);
}

TEST(LabelSheet, LandscapeNumbersColumnsFromTheRight)
{
    LabelSheet s;
    s.across = 3;
    s.down = 2;
    s.labelWidth = 50;
    s.labelHeight = 30;
    s.horizontalSpacing = 5;
    s.vertical = false;
    const double paperWidth = 841.89;
    const auto cells = s.cellsOnPage(1, 6, paperWidth, QPointF(10, 0));
    ASSERT_EQ(cells.size(), 6);
    // The offset's x is measured from the right edge here, so 10 moves the label left.
    EXPECT_NEAR(cells[0].rect.left(), paperWidth - (LabelSheet::points(50) + 10), 1e-9);
    EXPECT_EQ(cells[0].rect.top(), 0);
    EXPECT_EQ(cells[1].rect.left(), cells[0].rect.left());
    EXPECT_GT(cells[1].rect.top(), cells[0].rect.top());
    // The leftmost column holds the last labels, with the exact gap.
    EXPECT_NEAR(cells[4].rect.left(), paperWidth - (3 * LabelSheet::points(50) + LabelSheet::points(10) + 10), 1e-9);
    EXPECT_LT(cells[5].rect.left(), cells[2].rect.left());
}

TEST(LabelSheet, SheetsThatCannotBePrintedAreRefused)
{
    struct Case {
        int across, down, copies, skips;
        double w;
    } cases[] = {{0, 5, 1, 0, 10}, {2, 0, 1, 0, 10}, {2, 5, 0, 0, 10}, {2, 5, 1, -1, 10}, {2, 5, 1, 0, 0}};
    // Each case spoils one value of a good sheet, and cellsOnPage() has to return nothing even if
    // validate() was not called first.
    for (const Case &c : cases) {
        LabelSheet s = sheet2x5();
        s.across = c.across;
        s.down = c.down;
        s.copies = c.copies;
        s.skips = c.skips;
        s.labelWidth = c.w;
        vp::Error error;
        EXPECT_FALSE(s.validate(&error));
        EXPECT_FALSE(error.localizedDescription().isEmpty());
        EXPECT_TRUE(s.cellsOnPage(1, 3, 595.28).isEmpty());
    }
    EXPECT_TRUE(sheet2x5().validate());
}
