// The thumbnail grid's clicks and zoom: a right click or a Control-click on
// a cell posts the right-click notification (and shows no menu of the view
// or its window), a double click posts one double-click notification; the
// slider keeps the middle cell in view while it is dragged and forgets it
// once released or stepped by key; reloads keep the selection.
#include "KTThumbnailCollection/KTCollectionViewWindowController.h"
#include "KTThumbnailCollection/KTCollectionViewZoom.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window that counts the context menus that reach it.
class Window : public QWidget {
public:
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++menus; }
};

class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList names;
        for (int i = 0; i < 200; ++i)
            names << QStringLiteral("cell %1").arg(i);
        model.setStringList(names);
        view = new KTCollectionView(&window);
        view->setModel(&model);
        cells = new KTThumbnailCollectionViewItem(view);
        view->setItemDelegate(cells);
        window.resize(500, 400);
        view->resize(500, 400);
        window.show();
        auto &center = vp::NotificationCenter::defaultCenter();
        for (const QString &name : {KTThumbnailCollectionViewItemRightClickNotification, KTThumbnailCollectionViewItemDoubleClick})
            observers.push_back(center.observe(name, view, [this](const vp::Notification &n) {
                posted << n.name + QLatin1Char(' ') + n.userInfo.value(KTThumbnailCollectionViewItemUserInfoKeyItem).toString();
            }));
    }
    QPoint cellCentre(int row) const { return view->visualRect(model.index(row, 0)).center(); }

    Window window;
    QStringListModel model;
    KTCollectionView *view = nullptr;
    KTThumbnailCollectionViewItem *cells = nullptr;
    QStringList posted;
    std::vector<vp::ScopedObserver> observers;
};

} // namespace

TEST_F(Grid, ARightClickOrAControlClickPostsTheRightClickNotificationAndNoMenu)
{
    const QString right = KTThumbnailCollectionViewItemRightClickNotification;
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cellCentre(2));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, cellCentre(2), view->viewport()->mapToGlobal(cellCentre(2)));
    QApplication::sendEvent(view->viewport(), &menu);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(3));
    EXPECT_EQ(posted, (QStringList{right + QStringLiteral(" 2"), right + QStringLiteral(" 3")}));
    EXPECT_EQ(window.menus, 0);
    // Outside any cell nothing is posted.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(495, 395));
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(Grid, ADoubleClickPostsOneDoubleClickNotification)
{
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(4));
    EXPECT_EQ(posted, QStringList{KTThumbnailCollectionViewItemDoubleClick + QStringLiteral(" 4")});
    EXPECT_EQ(view->currentIndex().row(), 4);
}

TEST_F(Grid, TheSliderKeepsTheMiddleCellWhileDraggedAndForgetsItAfter)
{
    QSlider slider(Qt::Horizontal);
    slider.setRange(60, 240);
    slider.setValue(100);
    KTCollectionViewZoom zoom(view, &slider, [this](int side) {
        cells->setItemSide(side);
        view->doItemsLayout();
    });
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    const QList<QModelIndex> shown = zoom.dispItemIndexPaths();
    ASSERT_FALSE(shown.isEmpty());
    const QModelIndex middle = shown.at(shown.size() / 2);
    slider.setSliderDown(true);
    slider.setValue(180);
    EXPECT_EQ(zoom.resizeCenterItemIndexPath(), middle);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(middle)));
    slider.setSliderDown(false); // released
    EXPECT_FALSE(zoom.resizeCenterItemIndexPath().isValid());
    // A step by key is a zoom of its own.
    slider.setValue(120);
    EXPECT_FALSE(zoom.resizeCenterItemIndexPath().isValid());
    EXPECT_EQ(cells->itemSide(), 120);
    // With nothing visible nothing is remembered.
    model.setStringList({});
    zoom.scrollResizeCenterItem();
    EXPECT_FALSE(zoom.resizeCenterItemIndexPath().isValid());
}

// A reload of the whole grid (after the cell size changed) lays the cells out
// anew and keeps the selected cell; a reload of one cell (its thumbnail
// arrived) draws that cell anew and puts the selection back as it was, none
// when there was none.
TEST_F(Grid, ReloadsKeepTheSelection)
{
    using Base = KTCollectionViewWindowController;
    view->setCurrentIndex(model.index(5, 0));
    const int before = view->visualRect(model.index(5, 0)).width();
    cells->setItemSide(80);
    Base::reloadDataAndSetSelection(view);
    EXPECT_NE(view->visualRect(model.index(5, 0)).width(), before);
    EXPECT_EQ(view->selectionModel()->selectedIndexes(), QModelIndexList{model.index(5, 0)});

    QSignalSpy redrawn(&model, &QAbstractItemModel::dataChanged);
    struct Case {
        const char *what;
        int selected; // -1: none
        int reloaded;
    } cases[] = {{"another cell", 5, 7}, {"the selected cell", 5, 5}, {"no selection", -1, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.selected >= 0)
            view->setCurrentIndex(model.index(c.selected, 0));
        else
            view->selectionModel()->clear();
        redrawn.clear();
        Base::retentionSelectionAndReloadItem(view, model.index(c.reloaded, 0));
        ASSERT_EQ(redrawn.size(), 1);
        EXPECT_EQ(redrawn.first().first().toModelIndex().row(), c.reloaded);
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        if (c.selected >= 0)
            EXPECT_EQ(selected, QModelIndexList{model.index(c.selected, 0)});
        else
            EXPECT_TRUE(selected.isEmpty());
    }
    // A cell of another model is not this grid's: nothing happens.
    QStringListModel other(QStringList{QStringLiteral("x")});
    redrawn.clear();
    Base::retentionSelectionAndReloadItem(view, other.index(0, 0));
    EXPECT_TRUE(redrawn.isEmpty());
}

// A cell's title is broken over two lines where it needs them, between any
// two Japanese characters or at a space, and cut with an ellipsis only when
// two lines do not hold it; no line is wider than the cell.
TEST(CellTitle, BreaksOverTwoLinesAndCutsOnlyWhatDoesNotFit)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int em = metrics.horizontalAdvance(QStringLiteral("あ"));
    const struct {
        QString title;
        int widthInEm; // the cell's title width, in full-width characters
        int lines;
        bool whole;
    } cases[] = {
        {QString(), 6, 0, true},
        {QStringLiteral("宛名面（縦）"), 7, 1, true},
        {QStringLiteral("白紙はがき（縦）"), 6, 2, true},
        {QStringLiteral("年賀状 2027 干支 うさぎ"), 8, 2, true},
        {QStringLiteral("お中元・お歳暮のご挨拶はがき（縦書き）"), 6, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const int width = c.widthInEm * em + em / 2;
        const QStringList lines = KTThumbnailCollectionViewItem::titleLines(c.title, font, width);
        ASSERT_EQ(lines.size(), c.lines);
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        QString joined = lines.join(QString());
        if (c.whole) {
            EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString(c.title).remove(QLatin1Char(' ')));
        } else {
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
            EXPECT_TRUE(c.title.startsWith(joined.chopped(1)));
        }
    }
}
