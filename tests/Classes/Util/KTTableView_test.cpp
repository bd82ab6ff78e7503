// Keyboard moves, selection rows, heights and cells of the lists, on real tables offscreen.
#include "Classes/Util/ImageAndTextCell.h"
#include "Classes/Util/KTBeep.h"
#include "Classes/Util/KTTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

class Forbid : public KTTableViewDelegate {
public:
    std::function<bool(int)> allowed;
    std::optional<bool> tableViewShouldSelectRow(QTableView *, int row) override { return allowed(row); }
};

class Tables : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!qApp) {
            static int argc = 1;
            static char arg0[] = "KTTableView_test";
            static char *argv[] = {arg0, nullptr};
            new QApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        beeps = 0;
        KTSetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override { KTSetBeepHandler({}); }

    // A table of n rows of 20 points that shows exactly 20 rows.
    void makeTable(int n)
    {
        model.clear();
        model.setColumnCount(2);
        for (int r = 0; r < n; ++r)
            model.appendRow({new QStandardItem(QStringLiteral("row %1").arg(r)), new QStandardItem(QStringLiteral("b"))});
        table.setModel(&model);
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.verticalHeader()->setDefaultSectionSize(20);
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.resize(300, 400 + 2 * table.frameWidth());
        table.show();
        QApplication::processEvents();
    }
    QList<int> selectedRows()
    {
        QList<int> out;
        for (const QModelIndex &i : table.selectionModel()->selectedRows())
            out << i.row();
        std::sort(out.begin(), out.end());
        return out;
    }
    bool rowVisible(int row)
    {
        const auto [first, count] = KTCMDefaultScroll::prv_getVisibleRowRange(&table);
        return row >= first && row < first + count;
    }

    QStandardItemModel model;
    KTTableView table;
    int beeps = 0;
};

} // namespace

TEST_F(Tables, HomeSkipsForbiddenRows)
{
    makeTable(20);
    Forbid forbid;
    forbid.allowed = [](int row) { return row >= 2; };
    table.setTableDelegate(&forbid);
    EXPECT_TRUE(KTCMDefaultScroll::applyDefaultScroll(&table, KTHomeFunctionKey, 0));
    EXPECT_EQ(selectedRows(), QList<int>{2});
    EXPECT_TRUE(rowVisible(0));
    forbid.allowed = [](int) { return false; };
    EXPECT_TRUE(KTCMDefaultScroll::applyDefaultScroll(&table, KTHomeFunctionKey, 0));
    EXPECT_EQ(selectedRows(), QList<int>{19});
    table.setTableDelegate(nullptr);
}

TEST_F(Tables, EndWithEveryRowForbiddenSelectsTheFirstRowThatCounts)
{
    makeTable(20);
    Forbid forbid;
    forbid.allowed = [](int) { return false; };
    EXPECT_TRUE(KTCMDefaultScroll::applyDefaultScroll(&table, KTEndFunctionKey, 1, &forbid));
    EXPECT_EQ(selectedRows(), QList<int>{1});
    // Without a delegate: the last row.
    EXPECT_TRUE(KTCMDefaultScroll::applyDefaultScroll(&table, KTEndFunctionKey, 1));
    EXPECT_EQ(selectedRows(), QList<int>{19});
    EXPECT_TRUE(rowVisible(19));
}

TEST_F(Tables, PageDownAndUp)
{
    makeTable(100);
    table.scrollTo(model.index(40, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    auto [first, count] = KTCMDefaultScroll::prv_getVisibleRowRange(&table);
    ASSERT_EQ(first, 40);
    ASSERT_EQ(count, 20);
    KTCMDefaultScroll::prv_selectRowByIndex(&table, 45);
    EXPECT_TRUE(KTCMDefaultScroll::applyDefaultScroll(&table, KTPageDownFunctionKey, 0));
    EXPECT_TRUE(rowVisible(69));
    EXPECT_EQ(selectedRows(), QList<int>{45});

    table.scrollTo(model.index(5, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    EXPECT_TRUE(KTCMDefaultScroll::applyDefaultScroll(&table, KTPageUpFunctionKey, 0));
    EXPECT_TRUE(rowVisible(0));
}

TEST_F(Tables, PageDownCarriesTheEditorAlong)
{
    makeTable(100);
    KTCMDefaultScroll::prv_selectRowByIndex(&table, 95);
    KTCMDefaultScroll::editAtRow(&table, 95, 1);
    ASSERT_NE(table.indexWidget(model.index(95, 1)), nullptr);
    EXPECT_TRUE(KTCMDefaultScroll::applyDefaultScroll(&table, KTPageDownFunctionKey, 0));
    EXPECT_EQ(selectedRows(), QList<int>{99});
    EXPECT_EQ(table.currentIndex(), model.index(99, 1));
    EXPECT_NE(table.indexWidget(model.index(99, 1)), nullptr);
    EXPECT_EQ(table.indexWidget(model.index(95, 1)), nullptr);
}

TEST_F(Tables, ArrowsBeepAtTheEdgesAndOtherKeysPass)
{
    makeTable(10);
    KTCMDefaultScroll::prv_selectRowByIndex(&table, 9);
    EXPECT_FALSE(KTCMDefaultScroll::applyDefaultScroll(&table, KTDownArrowFunctionKey, 0));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(KTCMDefaultScroll::applyDefaultScroll(&table, KTBeginFunctionKey, 0));
    EXPECT_FALSE(KTCMDefaultScroll::applyDefaultScroll(&table, u'a', 0));
    EXPECT_EQ(beeps, 1);
    KTCMDefaultScroll::prv_selectRowByIndex(&table, 0);
    EXPECT_FALSE(KTCMDefaultScroll::applyDefaultScroll(&table, KTUpArrowFunctionKey, 0));
    EXPECT_EQ(beeps, 2);
    // With first row 1, row 0 selected is not the edge.
    EXPECT_FALSE(KTCMDefaultScroll::applyDefaultScroll(&table, KTUpArrowFunctionKey, 1));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(KTFunctionKeyForQtKey(Qt::Key_PageDown), KTPageDownFunctionKey);
}

TEST_F(Tables, RowsACommandAppliesTo)
{
    makeTable(10);
    table.selectionModel()->select(QItemSelection(model.index(2, 0), model.index(3, 1)), QItemSelectionModel::ClearAndSelect);
    const QRect row5 = table.visualRect(model.index(5, 0));
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, row5.center());
    // A right click on an unselected row: that row alone.
    table.selectionModel()->select(QItemSelection(model.index(2, 0), model.index(3, 1)), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(KTCMDefaultScroll::userSelectionIndexes(&table), QList<int>{5});
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, table.visualRect(model.index(3, 0)).center());
    table.selectionModel()->select(QItemSelection(model.index(2, 0), model.index(3, 1)), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(KTCMDefaultScroll::userSelectionIndexes(&table), (QList<int>{2, 3}));
    EXPECT_EQ(KTCMDefaultScroll::userSelectionIndex(&table), 2);

    const QPoint inWindow = table.viewport()->mapTo(table.window(), row5.center());
    EXPECT_EQ(KTCMDefaultScroll::rowAtEvent(&table, QPointF(inWindow)), 5);
    EXPECT_EQ(KTCMDefaultScroll::rowAtEvent(&table, QPointF(-50, -50)), -1);
}

TEST_F(Tables, EditingTestsAndArrowKeys)
{
    EXPECT_TRUE(KTCMDefaultScroll::shouldBlockEditingCellWithEvent(true, 1, true));
    EXPECT_FALSE(KTCMDefaultScroll::shouldBlockEditingCellWithEvent(true, 2, true));
    EXPECT_FALSE(KTCMDefaultScroll::shouldBlockEditingCellWithEvent(true, 1, false));
    EXPECT_FALSE(KTCMDefaultScroll::shouldBlockEditingCellWithEvent(false, 1, true));
    EXPECT_FALSE(KTCMDefaultScroll::shouldEditComboBoxCell(5));
    EXPECT_TRUE(KTCMDefaultScroll::shouldEditComboBoxCell(1));
    EXPECT_TRUE(KTCMDefaultScroll::shouldEditComboBoxCell(7));

    makeTable(3);
    table.setCurrentIndex(model.index(0, 0));
    table.setIsIgnoreRightAndLeftArrowFunctionKey(true);
    QTest::keyClick(&table, Qt::Key_Right);
    EXPECT_EQ(table.currentIndex().column(), 0);
    table.setIsIgnoreRightAndLeftArrowFunctionKey(false);
    QTest::keyClick(&table, Qt::Key_Right);
    EXPECT_EQ(table.currentIndex().column(), 1);
}

TEST_F(Tables, MinimumHeight)
{
    makeTable(3);
    table.horizontalHeader()->show();
    table.horizontalHeader()->setFixedHeight(17);
    table.setProperty("ktIntercellSpacingHeight", 2.0);
    EXPECT_DOUBLE_EQ(KTCMDefaultScroll::minimumHeight(&table), 83.0);
    class Tall : public KTTableViewDelegate {
    public:
        std::optional<double> tableViewHeightOfRow(QTableView *, int row) override { return 10.0 * (row + 1); }
    } tall;
    EXPECT_DOUBLE_EQ(KTCMDefaultScroll::minimumHeight(&table, &tall), 17 + 10 + 20 + 30 + 6);
    KTCMDefaultScroll::sizeHeightToFit(&table);
    EXPECT_EQ(table.height(), 83);
    table.setProperty("ktIntercellSpacingHeight", QVariant());
}

TEST(KTTableViewUtil, StandardDescriptor)
{
    const vp::SortDescriptor d = KTTableViewUtil::standardSortDescriptorWithKey(QStringLiteral("name"));
    EXPECT_EQ(d.key(), QStringLiteral("name"));
    EXPECT_TRUE(d.ascending());
    EXPECT_EQ(d.comparison(), vp::SortComparison::LocalizedCompare);
    EXPECT_LT(d.compareValues(QStringLiteral("あ"), QStringLiteral("い")), 0);
    EXPECT_EQ(KTTableViewUtil::standardSortDescriptorsWithKey(QStringLiteral("x")).size(), 1);
}

TEST_F(Tables, MultipleStateCellCyclesOnAClick)
{
    makeTable(2);
    auto *cell = new KTMultipleStateCell(&table);
    cell->setTitleArray({QStringLiteral("未"), QStringLiteral("済"), QStringLiteral("不要")});
    cell->setExceptionalTitle(QStringLiteral("複数"));
    table.setItemDelegateForColumn(1, cell);
    model.setData(model.index(0, 1), 2, Qt::EditRole);
    model.setData(model.index(1, 1), -1, Qt::EditRole);
    QApplication::processEvents();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(model.index(0, 1)).center());
    EXPECT_EQ(model.index(0, 1).data(Qt::EditRole).toInt(), 0);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(model.index(1, 1)).center());
    EXPECT_EQ(model.index(1, 1).data(Qt::EditRole).toInt(), 0);
    EXPECT_EQ(cell->stringForDisplayTitle(0), QStringLiteral("未"));
    EXPECT_EQ(cell->stringForDisplayTitle(-1), QStringLiteral("複数"));
    EXPECT_TRUE(cell->stringForDisplayTitle(7).isNull());
    EXPECT_FALSE(cell->isPressed());
    // A disabled cell does not react.
    model.item(0, 1)->setEnabled(false);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(model.index(0, 1)).center());
    EXPECT_EQ(model.index(0, 1).data(Qt::EditRole).toInt(), 0);

    KTMultipleStateCell restored;
    cell->setIsPressed(true);
    restored.setIsPressed(true);
    restored.decode(cell->encode());
    EXPECT_EQ(restored.titleArray(), cell->titleArray());
    EXPECT_TRUE(restored.exceptionalTitle().isEmpty());
    EXPECT_FALSE(restored.isPressed());
}

TEST(ImageAndTextCell, Frames)
{
    ImageAndTextCell cell;
    EXPECT_EQ(cell.imageFrameForCellFrame(QRectF(0, 0, 100, 20)), QRectF());
    cell.setImage(QImage(16, 15, QImage::Format_ARGB32));
    EXPECT_EQ(cell.imageFrameForCellFrame(QRectF(10, 100, 100, 20)), QRectF(13, 103, 16, 15));
    EXPECT_EQ(cell.textFrameForCellFrame(QRectF(10, 100, 100, 20)), QRectF(29, 100, 81, 20));
    std::unique_ptr<ImageAndTextCell> copy(cell.copy());
    EXPECT_EQ(copy->image().size(), QSize(16, 15));
    EXPECT_EQ(KTColumnHeaderPopUpButtonCell::popUpFrameForHeaderFrame(QRectF(0, 0, 100, 17)), QRectF(3, 0, 90, 17));
    KTTextOrLineCell line;
    EXPECT_FALSE(line.isLine());
    line.setIsLine(true);
    EXPECT_TRUE(line.isLine());
}
