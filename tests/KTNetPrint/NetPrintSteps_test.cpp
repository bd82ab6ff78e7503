// The order window's steps on their own: the back-design pop-up and its
// settled choice, the preview's drawing rectangle, the rendering progress,
// and the estimate's refusals and byte counts.
#include "KTNetPrint/KTCreateNetPrintEstimateProgress.h"
#include "KTNetPrint/KTCreateNetPrintEstimateViewController.h"
#include "KTNetPrint/KTNPDesignOutputViewController.h"
#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNetPrintDesignPreviewViewController.h"
#include "KTNetPrint/KTNetPrintDesignSelectViewController.h"

#include "KTCommon/KTAlert.h"
#include "Platform/Foundation/Bundle.h"

#include "../TestSupport/WaitUntil.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using Tag = KTNetPrintDesignSelectViewController::Tag;

// Stands in for the program on both sides: it supplies the design lists and notes each request as
// text. It opens nothing itself, so a test that picks another design must report the outcome
// through openDesignFileProc or errorOpenDesign.
struct FakeSource : KTNetPrintDesignSelectViewControllerDataSouerce, KTNetPrintDesignSelectViewControllerDelegate {
    QList<KTNetPrintDesignSelectPopupData> open, recent;
    QStringList asked;
    QList<KTNetPrintDesignSelectPopupData> openingDesigns() override { return open; }
    QList<KTNetPrintDesignSelectPopupData> recentOpenDesigns() override { return recent; }
    void selectedRecentDesignType(const QString &path) override { asked << QStringLiteral("recent:") + path; }
    void selectedOtherDesignType() override { asked << QStringLiteral("other"); }
    QImage designWindowQuickLook(QObject *) override
    {
        // The image must not be null, since one test waits until the quick-look label holds a
        // pixmap.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
};

// The pop-up's items as tags; separators as -1.
QList<int> tags(KTNetPrintDesignSelectViewController &step)
{
    QList<int> out;
    QComboBox *popup = step.designSelectPopupButton();
    for (int i = 0; i < popup->count(); ++i) {
        // The tag sits one role above Qt::UserRole. A separator carries no such value, so its
        // QVariant is invalid; toInt() alone would turn that into 0 and could pass for a real tag.
        const QVariant tag = popup->itemData(i, Qt::UserRole + 1);
        out << (tag.isValid() ? tag.toInt() : -1);
    }
    return out;
}

// Unlike tags(), this reads an item without a tag as 0, so it suits only a current item that has
// one.
int currentTag(KTNetPrintDesignSelectViewController &step)
{
    return step.designSelectPopupButton()->currentData(Qt::UserRole + 1).toInt();
}

// Picks the first item with this tag, as a user would. Where several items share a tag, such as
// the open designs, the later ones cannot be reached this way.
void choose(KTNetPrintDesignSelectViewController &step, int tag)
{
    QComboBox *popup = step.designSelectPopupButton();
    for (int i = 0; i < popup->count(); ++i)
        if (popup->itemData(i, Qt::UserRole + 1).isValid() && popup->itemData(i, Qt::UserRole + 1).toInt() == tag) {
            // setCurrentIndex does not emit activated, which Qt keeps for user action, so the
            // signal is sent by hand. The index is set first so that a slot reading the current
            // item finds the new one.
            popup->setCurrentIndex(i);
            emit popup->activated(i);
            return;
        }
    // Records a failure without stopping the test, so the lines after the call still run.
    ADD_FAILURE() << "no item " << tag;
}

class DesignStepTest : public ::testing::Test {
protected:
    // The source and delegate are connected before the step appears. A test fills source.open and
    // source.recent before calling this, so the pop-up has them when it is shown.
    void show()
    {
        step.datasource = &source;
        step.delegate = &source;
        step.show();
    }
    QPushButton *next() { return step.findChild<QPushButton *>(QStringLiteral("nextButtonToNetPrint")); }

    // Members are destroyed in reverse order, so the step goes first, while the source and the
    // window objects it points to still exist.
    FakeSource source;
    QObject front, back, third;
    KTNetPrintDesignSelectViewController step;
};

} // namespace

TEST_F(DesignStepTest, WithoutDesignsOnlyTheFixedItemsShowAndNextWaits)
{
    show();
    EXPECT_EQ(tags(step), (QList<int>{Tag::NoSelect, -1, Tag::OtherDesign, -1, Tag::NotPrintBack}));
    EXPECT_EQ(currentTag(step), Tag::NoSelect);
    EXPECT_FALSE(next()->isEnabled());
    // Leaving the back unprinted counts as a full choice: Next is enabled although no design
    // window is selected.
    choose(step, Tag::NotPrintBack);
    EXPECT_TRUE(next()->isEnabled());
    EXPECT_EQ(step.selectDesignWindoContoller(), nullptr);
}

TEST_F(DesignStepTest, TheFrontmostOpenDesignIsChosenAndARecentOpenFileIsListedOnce)
{
    // The last number is the window order, with 0 frontmost. Two designs share 0, so the choice
    // falls to the one listed first, &front, although &back heads the list. The third has no path,
    // as an unsaved design would, and is still listed.
    source.open = {{QStringLiteral("後ろ"), QStringLiteral("/d/back.vrd29"), &back, 2},
                   {QStringLiteral("前"), QStringLiteral("/d/front.vrd29"), &front, 0},
                   {QStringLiteral("同順"), QString(), &third, 0}};
    // The first recent entry has the same path as an open design and is dropped, which leaves
    // three open items and one recent item in the expected tags.
    source.recent = {{QStringLiteral("front.vrd29"), QStringLiteral("/d/front.vrd29"), nullptr},
                     {QStringLiteral("old.vrd29"), QStringLiteral("/d/old.vrd29"), nullptr}};
    show();
    EXPECT_EQ(tags(step), (QList<int>{Tag::NoSelect, Tag::SectionLabel, Tag::OpenDesign, Tag::OpenDesign,
                                      Tag::OpenDesign, Tag::SectionLabel, Tag::RecentDesign, -1, Tag::OtherDesign, -1,
                                      Tag::NotPrintBack}));
    EXPECT_EQ(step.selectDesignWindoContoller(), &front) << "the earlier of two equally front windows";
    EXPECT_TRUE(next()->isEnabled());
    ASSERT_TRUE(test_support::waitUntil([&] { return !step.quickLookImage()->pixmap().isNull(); }));
}

// After "do not print the back", a cancelled open panel brings that choice
// back; an accepted design is listed as open and chosen; a refused one
// brings back the settled choice.
TEST_F(DesignStepTest, ReportsFromTheProgramRestoreOrSettleTheChoice)
{
    show();
    choose(step, Tag::NotPrintBack);
    // Choosing this item only asks the delegate. The settled choice stays "do not print the back"
    // until a report comes in, which is why a cancel can return to it.
    choose(step, Tag::OtherDesign);
    EXPECT_EQ(source.asked, QStringList{QStringLiteral("other")});
    step.openDesignFileProc(std::nullopt);
    EXPECT_EQ(currentTag(step), Tag::NotPrintBack);
    EXPECT_TRUE(next()->isEnabled());

    choose(step, Tag::OtherDesign);
    step.errorOpenDesign();
    EXPECT_EQ(currentTag(step), Tag::NotPrintBack);

    const KTNetPrintDesignSelectPopupData opened(QStringLiteral("new.vrd29"), QStringLiteral("/d/new.vrd29"), &back, 0);
    // The source lists the new design before the step is told of it, so the report and the data
    // source agree.
    source.open = {opened};
    choose(step, Tag::OtherDesign);
    step.openDesignFileProc(opened);
    EXPECT_EQ(currentTag(step), Tag::OpenDesign);
    EXPECT_EQ(step.selectDesignWindoContoller(), &back);
    EXPECT_EQ(step.lastTimeSelectItemTag(), Tag::OpenDesign);

    // Shown again, the step keeps its state.
    step.hide();
    // With the source emptied, a selection rebuilt from it on the second show would lose &back.
    source.open.clear();
    step.show();
    EXPECT_EQ(step.selectDesignWindoContoller(), &back);
}

// Drawn to the full height and centred across.
TEST(PreviewStep, ThePreviewFillsTheHeightAndIsCentred)
{
    // The scale comes from the height: 300 / 1181 × 1748 gives a width of about 444.03. The
    // remaining 55.97 is halved, which puts x at about 27.98.
    const QRectF r = KTNetPrintDesignPreviewImageView::imageRectInBounds(QSizeF(1748, 1181), QSizeF(500, 300));
    EXPECT_NEAR(r.width(), 444.03, 0.01);
    EXPECT_NEAR(r.x(), 27.98, 0.01);
    EXPECT_EQ(r.height(), 300);
    // A file that cannot be read leaves a null image, but the step is still built with its Next
    // button.
    KTNetPrintDesignPreviewViewController unreadable(QStringLiteral("/nonexistent/preview.jpg"));
    EXPECT_TRUE(unreadable.designPreviewView()->image().isNull());
    EXPECT_NE(unreadable.findChild<QPushButton *>(QStringLiteral("nextButtonToNetPrint")), nullptr);
}

TEST(DesignOutputStep, ProgressIsIndeterminateWithoutATotal)
{
    KTNPDesignOutputViewController step;
    // A report that arrives before any total has nothing to be measured against. A maximum of 0,
    // with the minimum also 0, makes QProgressBar show a busy indicator.
    step.didOutputOneDesign();
    EXPECT_EQ(step.progressIndicator()->maximum(), 0);
    KTNPDesignOutputViewController counted;
    // The bar runs to 100 and not to the count of outputs, so 4 of 8 reads as 50.
    counted.setTotalOutputCount(8);
    for (int i = 0; i < 4; ++i)
        counted.didOutputOneDesign();
    EXPECT_EQ(counted.progressIndicator()->maximum(), 100);
    EXPECT_EQ(counted.progressIndicator()->value(), 50);
}

namespace {
// Keeps the delegate calls in order as text, so a test can check both which call came and that no
// second one followed.
struct EstimateHeard : KTCreateNetPrintEstimateViewControllerDelegate {
    QStringList heard;
    void didEndCreateEstimateProc(bool finished) override { heard << (finished ? "end:YES" : "end:NO"); }
    void errorCreateEstimate() override { heard << "error"; }
    void cancelLoginForEstimateView() override { heard << "cancelLogin"; }
};
} // namespace

// Sent bytes are summed whole, so many small reports add up; the display
// reads megabytes truncated to two decimals.
TEST(EstimateStep, ProgressCountsBytesNotRoundedMegabytes)
{
    KTCreateNetPrintEstimateViewController step(false, QStringLiteral("K"), true);
    EXPECT_EQ(step.progress().progressIndicator()->maximum(), 0) << "unknown total";
    // 100 × 10000 is 1,000,000 bytes, and divided by 1048576 that is 0.9537, shown as 0.95.
    // Truncating each report to two decimals first would make it 0.00 MB every time, and the sum
    // would stay at zero. The second figure is 0.00 because no total was set.
    for (int i = 0; i < 100; ++i)
        step.didSendBodyDataWith(10000);
    EXPECT_EQ(step.progress().totalBytesSent(), 1000000);
    EXPECT_EQ(step.progress().sendByteText(), QStringLiteral("0.95MB/0.00MB"));
}

// An order list without orders, or an order without images, is refused
// with the unknown-error alert and nothing is uploaded.
TEST(EstimateStep, AnEmptyOrderListIsRefused)
{
    // The first list has no orders, the second has one order without images, so the total order
    // count is 0 and then 1. A check on the count alone would let the second through.
    const QList<QList<QStringList>> lists{{}, {QStringList()}};
    for (const QList<QStringList> &paths : lists) {
        QWidget window;
        window.resize(400, 300);
        // The window is the parent and deletes the step at the end of each pass.
        auto *step = new KTCreateNetPrintEstimateViewController(false, QStringLiteral("K"), true, &window);
        EstimateHeard heard;
        step->delegate = &heard;
        step->setImagePaths(paths);
        step->setTotalOrderCount(paths.size());
        step->hide(); // shown, it would call the service itself
        // A child hidden explicitly stays hidden when its parent is shown, so the window can carry
        // the alert while the step remains inactive.
        window.show();
        // Plays the successful sign-in reply by hand, which is where the order list gets checked.
        // The loopback address keeps an upload started by mistake on this machine.
        step->successCallNetPrintAuthApi(QStringLiteral("https://127.0.0.1:1/upload"));
        auto *box = qobject_cast<QMessageBox *>(KTNPAttachedSheet(&window));
        // The cast gives null when no sheet is attached or when it is not a message box, and the
        // assertion stops the test before box is used.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), vp::localizedString(QStringLiteral("KTNetPrintUnknowError"), QStringLiteral("KTNetPrint")));
        box->buttons().first()->click();
        // The delegate may be told only after the box has closed, so the test waits for the report
        // and does not expect it from click() itself.
        ASSERT_TRUE(test_support::waitUntil([&] { return !heard.heard.isEmpty(); }));
        EXPECT_EQ(heard.heard, QStringList{QStringLiteral("error")});
        EXPECT_TRUE(step->bodyFolderPath().isEmpty());
    }
}

// An interruption while nothing is under way (an alert up, no call running)
// ends the step at once, so the window can close.
TEST(EstimateStep, AnInterruptionWithNothingRunningEndsTheStep)
{
    QWidget window;
    auto *step = new KTCreateNetPrintEstimateViewController(false, QStringLiteral("K"), true, &window);
    EstimateHeard heard;
    step->delegate = &heard;
    step->cancelOrderProc();
    // The end may be reported after cancelOrderProc has returned, so the test waits for it.
    ASSERT_TRUE(test_support::waitUntil([&] { return !heard.heard.isEmpty(); }));
    EXPECT_EQ(heard.heard, QStringList{QStringLiteral("end:NO")});
    // A late reply after that changes nothing.
    step->errorCallNetPrintOrderApi(QStringLiteral("late"));
    // The count is still 1: the step has already ended, and the late error must not reach the
    // delegate as a second outcome.
    EXPECT_EQ(heard.heard.size(), 1);
}
