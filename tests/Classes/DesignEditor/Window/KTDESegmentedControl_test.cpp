// The segmented control of buttons: select-one and momentary tracking, the
// segments' layout with shared borders, and out-of-range indexes.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"

#include <QPushButton>

namespace {

// A control over three buttons of widths 30, 40 and 50 in a container, as an
// interface file lays them out.
struct Control {
    QWidget container;
    KTDESegmentedControl control;
    QList<int> clicks; // the selected segment seen by each action
    explicit Control(int tag)
    {
        printtest::application();
        const int widths[] = {30, 40, 50};
        int x = 0;
        for (int i = 0; i < 3; ++i) {
            auto *b = new QPushButton(&container);
            b->setGeometry(x, 0, widths[i], 20);
            b->setProperty("tag", 100 + i);
            x += 200; // far apart: the control lays them out
        }
        control.setSubview(&container);
        control.setTag(tag);
        QObject::connect(&control, &KTDESegmentedControl::activated,
                         [this](KTDESegmentedControl *c) { clicks.append(c->selectedSegment()); });
        control.awakeFromNib();
    }
    void click(int i) { control.segment(i)->click(); }
};

} // namespace

TEST(KTDESegmentedControl, TagOneKeepsOneSegmentSelected)
{
    Control c(1);
    ASSERT_EQ(c.control.segmentCount(), 3);
    EXPECT_EQ(c.control.trackingMode(), KTDESegmentedControl::SelectOne);
    EXPECT_EQ(c.control.selectedSegment(), -1);
    c.click(1);
    c.click(1); // the selected segment stays on and sends the action again
    EXPECT_TRUE(c.control.segment(1)->isChecked());
    c.click(2);
    EXPECT_FALSE(c.control.segment(1)->isChecked());
    EXPECT_TRUE(c.control.segment(2)->isChecked());
    EXPECT_EQ(c.clicks, (QList<int>{1, 1, 2}));
    c.control.setSelectedSegment(0);
    EXPECT_EQ(c.control.selectedSegment(), 0);
    EXPECT_TRUE(c.control.segment(0)->isChecked());
    EXPECT_FALSE(c.control.segment(2)->isChecked());
    EXPECT_EQ(c.control.tagForSegment(2), 102);
}

TEST(KTDESegmentedControl, OtherTagsAreMomentary)
{
    Control c(0);
    EXPECT_EQ(c.control.trackingMode(), KTDESegmentedControl::Momentary);
    c.click(2);
    c.click(0);
    EXPECT_EQ(c.clicks, (QList<int>{2, 0}));
    EXPECT_EQ(c.control.selectedSegment(), -1);
    c.control.setSelectedSegment(1); // no effect
    EXPECT_EQ(c.control.selectedSegment(), -1);
    // A button that is not a segment does nothing.
    QPushButton stranger;
    c.control.performClick(&stranger);
    EXPECT_EQ(c.clicks.size(), 2);
}

TEST(KTDESegmentedControl, SegmentsShareOneBorderAndFollowTheHeight)
{
    Control c(1);
    c.control.setWidth(30, 0); // lays the segments out
    QList<int> xs;
    for (int i = 0; i < 3; ++i)
        xs.append(c.control.segment(i)->x());
    EXPECT_EQ(xs, (QList<int>{0, 29, 68}));
    c.control.setFrameSize(QSize(200, 33));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.control.segment(i)->height(), 33);
    EXPECT_EQ(c.control.widthForSegment(2), 50);

    // Out of range: nothing changes.
    c.control.setEnabled(false, -1);
    c.control.setEnabled(false, 3);
    c.control.setWidth(99, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(c.control.segment(i)->isEnabled());
    c.control.setEnabled(false, 1);
    EXPECT_FALSE(c.control.segment(1)->isEnabled());
    c.control.setEnabled(true);
    EXPECT_TRUE(c.control.segment(1)->isEnabled());
}
