// The stamp panel: next year's animal chosen at start under a set clock,
// circular paging by the arrows and the dots, one selection across pages,
// the grid ignoring Shift and Ctrl, the slider and box reported, Escape and
// the buttons cancelling and closing.
#include "KTKorokoroStamp/KTKorokoroStampCollectionView.h"
#include "KTKorokoroStamp/KTKorokoroStampPageControl.h"
#include "KTKorokoroStamp/KTKorokoroStampPreviewCollectionViewItem.h"
#include "KTKorokoroStamp/KTKorokoroStampResourceController.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingView.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingViewController.h"

#include "Platform/Foundation/Clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QTimeZone>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Recorder : KTKorokoroStampSettingViewControllerDelegate {
    QStringList stamps;
    QList<double> sizes;
    QList<bool> randoms;
    int cancels = 0, closes = 0;
    void didSelectItemChange(const QString &name) override { stamps.append(name); }
    void didChangeStampSizeSliderValue(double v) override { sizes.append(v); }
    void didChangeStampSizeRandom(bool r) override { randoms.append(r); }
    void cancelStamp() override { ++cancels; }
    void closeStamp() override { ++closes; }
};

class Panel : public ::testing::Test {
protected:
    // A panel as the tool makes it, at a fixed time.
    void open(const QDateTime &now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone("Asia/Tokyo")))
    {
        clock = std::make_unique<vp::Clock::Override>(now);
        panel = std::make_unique<KTKorokoroStampSettingViewController>(&window);
        panel->setDelegate(&recorder);
        panel->view()->setParent(&window);
        panel->view()->show();
        window.resize(420, 500);
        panel->view()->resize(420, 500);
        window.show();
    }
    KTKorokoroStampCollectionView *grid(int page) const
    {
        auto *c = panel->selectViewControllerForPage(page);
        return c ? c->stampCollectionView() : nullptr;
    }
    QString shownPage() const
    {
        auto *pc = panel->stampPreviewPageController();
        return pc->arrangedObjects().value(pc->selectedIndex());
    }
    void clickCell(int page, int index, Qt::KeyboardModifiers modifiers = {})
    {
        KTKorokoroStampCollectionView *g = grid(page);
        QTest::mouseClick(g, Qt::LeftButton, modifiers, g->itemAtIndex(index)->geometry().center());
    }
    QWidget window;
    Recorder recorder;
    std::unique_ptr<vp::Clock::Override> clock;
    std::unique_ptr<KTKorokoroStampSettingViewController> panel;
    const KTKorokoroStampResourceController *resources = KTKorokoroStampResourceController::sharedInstance();
};

} // namespace

TEST_F(Panel, NextYearsAnimalIsChosenAtStart)
{
    struct Case {
        QDateTime now;
        int cell;
    };
    const QTimeZone jst("Asia/Tokyo");
    const Case cases[] = {
        {QDateTime(QDate(2026, 6, 1), QTime(12, 0), jst), 7},   // horse year: the sheep, for 2027's cards
        {QDateTime(QDate(2022, 3, 1), QTime(9, 0), jst), 3},    // tiger year (index 2): cell 3
        {QDateTime(QDate(2031, 11, 1), QTime(9, 0), jst), 0},   // boar year (index 11): cell 0
        {QDateTime(QDate(2027, 1, 1), QTime(0, 30), jst), 8},   // just past New Year in Japan
    };
    for (const Case &c : cases) {
        recorder = Recorder();
        open(c.now);
        ASSERT_TRUE(grid(1));
        EXPECT_EQ(grid(1)->selectedIndex(), c.cell) << c.now.toString().toStdString();
        EXPECT_TRUE(grid(1)->itemAtIndex(c.cell)->itemViewBox()->isVisible());
        ASSERT_EQ(recorder.stamps.size(), 1);
        EXPECT_EQ(recorder.stamps.first(), resources->stampNameAtIndexPath(c.cell, 1));
        panel.reset();
        clock.reset();
    }
}

TEST_F(Panel, StartReportsTheSliderAndTheBoxThenTheirChanges)
{
    open();
    EXPECT_EQ(recorder.sizes, QList<double>{KTKorokoroStampSettingViewController::kDefaultStampSize});
    EXPECT_EQ(recorder.randoms, QList<bool>{false});
    panel->stampSizeSlider()->setValue(150);
    panel->stampSizeRandomCheckButton()->click();
    EXPECT_EQ(recorder.sizes.last(), 150);
    EXPECT_EQ(recorder.randoms.last(), true);
}

TEST_F(Panel, PagingGoesRoundAndTheDotsFollow)
{
    const int n = resources->stampPage();
    ASSERT_GE(n, 2);
    EXPECT_EQ(KTKorokoroStampSettingViewController::pageArray(3), QStringList({"3", "1", "2", "3", "1"}));
    EXPECT_TRUE(KTKorokoroStampSettingViewController::pageArray(0).isEmpty());
    // Three dots in a panel 300 wide start at 150 - 15.5 and lie 12 apart.
    EXPECT_FLOAT_EQ(KTKorokoroStampPageControl::calcFirstPageControlX(300, 3), 134.5f);

    open();
    const auto &dots = panel->view()->pageControls();
    ASSERT_EQ(dots.size(), n);
    EXPECT_EQ(shownPage(), QStringLiteral("1"));
    EXPECT_TRUE(dots.first()->isSelected());
    // The dots are centred in the panel, above the pages.
    EXPECT_NEAR(dots.first()->x(), KTKorokoroStampPageControl::calcFirstPageControlX(420, n), 0.5);
    EXPECT_EQ(dots.at(1)->x() - dots.first()->x(), 12);
    EXPECT_LT(dots.first()->y(), panel->stampPreviewPageController()->y());

    QTest::mouseClick(panel->leftArrowButton(), Qt::LeftButton);
    EXPECT_EQ(shownPage(), QString::number(n));
    EXPECT_EQ(panel->stampPreviewPageController()->selectedIndex(), n); // the real page, not the extra entry
    EXPECT_TRUE(dots.last()->isSelected());
    EXPECT_FALSE(dots.first()->isSelected());
    QTest::mouseClick(panel->rightArrowButton(), Qt::LeftButton);
    EXPECT_EQ(panel->stampPreviewPageController()->selectedIndex(), 1);
    QTest::mouseClick(panel->rightArrowButton(), Qt::LeftButton);
    EXPECT_EQ(shownPage(), QStringLiteral("2"));

    // A dot shows its page; the dot of the page shown does nothing.
    QTest::mouseClick(dots.first(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(shownPage(), QStringLiteral("1"));
    EXPECT_TRUE(dots.first()->isSelected());
    QTest::mouseClick(dots.first(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(shownPage(), QStringLiteral("1"));
    // Each page has one grid however often it is shown.
    EXPECT_EQ(panel->stampPreviewPageController()->viewForIdentifier(QStringLiteral("1")),
              panel->stampPreviewPageController()->selectedView());
}

TEST_F(Panel, OneSelectionAcrossPagesAndTheGridIgnoresShiftAndCtrl)
{
    open();
    const int first = grid(1)->selectedIndex();
    // Shift- and Ctrl-clicks, and Shift with arrows, change nothing.
    clickCell(1, 0, Qt::ShiftModifier);
    clickCell(1, 1, Qt::ControlModifier);
    grid(1)->setFocus();
    QTest::keyClick(grid(1), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid(1)->selectedIndex(), first);
    EXPECT_EQ(recorder.stamps.size(), 1);
    // An arrow alone moves the choice.
    QTest::keyClick(grid(1), Qt::Key_Right);
    EXPECT_EQ(grid(1)->selectedIndex(), first + 1);
    EXPECT_EQ(recorder.stamps.last(), resources->stampNameAtIndexPath(first + 1, 1));

    QTest::mouseClick(panel->rightArrowButton(), Qt::LeftButton);
    clickCell(2, 4);
    EXPECT_EQ(recorder.stamps.last(), resources->stampNameAtIndexPath(4, 2));
    EXPECT_EQ(grid(2)->selectedIndex(), 4);
    EXPECT_TRUE(grid(2)->itemAtIndex(4)->itemViewBox()->isVisible());
    EXPECT_EQ(grid(1)->selectedIndex(), -1); // the choice on page 1 went
    EXPECT_FALSE(grid(1)->itemAtIndex(first + 1)->itemViewBox()->isVisible());

    // A cell past the page's names sends an empty name.
    const int last = resources->stampCountPerOnePage() - 1;
    if (resources->stampPreviewNamesInPage(2).size() <= last) {
        clickCell(2, last);
        EXPECT_TRUE(recorder.stamps.last().isEmpty());
    }
}

TEST_F(Panel, EscapeAndTheButtonsCancelOrClose)
{
    open();
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.cancels, 1);
    grid(1)->setFocus();
    QTest::keyClick(grid(1), Qt::Key_Escape);
    EXPECT_EQ(recorder.cancels, 2);
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.closes, 1);
}
