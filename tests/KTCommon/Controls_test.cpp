/*
 * Drives the custom controls and the menu, toolbar and list helpers with synthetic events, then
 * compares their state, signals and rendered pixels with worked values. The mouse() and key()
 * helpers send events straight to a widget, so most tests need no shown window. The list view and
 * search field tests at the end do show theirs, since they type through QTest into a focused
 * widget. Tests of the segmented control share a fixture that counts its action signals.
 */
#include "KTCommon/KTAlignLeftSearchFieldCell.h"
#include "KTCommon/KTControlUtil.h"
#include "KTCommon/KTEndMouseDownEventSendAction.h"
#include "KTCommon/KTMenuUtil.h"
#include "KTCommon/KTNotMultipleSelectKeyDownCollectionView.h"
#include "KTCommon/KTTabSegmentedControl.h"
#include "KTCommon/KTToolbarItemUtil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace {

// Delivers the event synchronously, so the caller can check the widget's state on the next line.
// The position is in the widget's own coordinates.
void mouse(QWidget *w, QEvent::Type type, QPointF pos)
{
    // Qt reports the buttons still held after the event, so a release carries none, while a press
    // or move carries the left one.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Sends a press without a release and bypasses focus handling; the widget need not be active.
void key(QWidget *w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(w, &e);
}

// Three segments on a width of 300 give 100 each, which the positions in the tests rely on: x =
// 150 lies in segment 1 and x = 250 in segment 2.
struct TabControl : ::testing::Test {
    void SetUp() override
    {
        control.setSegmentCount(3);
        for (int i = 0; i < 3; ++i)
            control.setLabelForSegment(QStringLiteral("タブ%1").arg(i), i);
        control.resize(300, 24);
        QObject::connect(&control, &KTTabSegmentedControl::action, [this] { ++actions; });
    }
    KTTabSegmentedControl control;
    int actions = 0;
};

TEST_F(TabControl, SegmentsShareTheWidthAndFollowResizing)
{
    ASSERT_TRUE(control.segmentRects().has_value());
    const QList<QRectF> rects = *control.segmentRects();
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0], QRectF(0, 0, 100, 24));
    EXPECT_EQ(rects[1], QRectF(100, 0, 100, 24));
    EXPECT_EQ(rects[2], QRectF(200, 0, 100, 24));
    // The rectangles follow without another call: 360 / 3 = 120, so the last segment starts at
    // 240.
    control.resize(360, 24);
    EXPECT_EQ(control.segmentRects()->at(2), QRectF(240, 0, 120, 24));
    EXPECT_EQ(control.widthForSegment(0), 120);

    // Right and bottom edges are outside: 239.9 is still segment 1, while x = 360 and y = 24 hit
    // nothing and give -1.
    EXPECT_EQ(control.segmentAtPoint({240, 0}), 2); // left and top edges belong to the segment
    EXPECT_EQ(control.segmentAtPoint({239.9, 10}), 1);
    EXPECT_EQ(control.segmentAtPoint({360, 10}), -1);
    EXPECT_EQ(control.segmentAtPoint({10, 24}), -1);

    // The height is checked after awakeFromNib(); the width of 360 must survive it.
    control.setViewHeight(30);
    control.awakeFromNib();
    EXPECT_EQ(control.size(), QSize(360, 30));
}

TEST_F(TabControl, ReleasingOnAnotherSegmentChoosesNothing)
{
    // Pressed in segment 1 and released in segment 2: the dragged segment follows the pointer, but
    // nothing is sent or selected, and the pressed segment returns to -1.
    mouse(&control, QEvent::MouseButtonPress, {150, 10});
    EXPECT_EQ(control.mouseDownSegment(), 1);
    EXPECT_EQ(control.mouseDraggedSegment(), 1);
    mouse(&control, QEvent::MouseMove, {250, 10});
    EXPECT_EQ(control.mouseDraggedSegment(), 2);
    mouse(&control, QEvent::MouseButtonRelease, {250, 10});
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(control.selectedSegment(), -1);
    EXPECT_EQ(control.mouseDownSegment(), -1);

    // The pointer leaves segment 1 and comes back before the release. What counts is where it is
    // released, so this gesture does choose, and it moves the focus as well.
    mouse(&control, QEvent::MouseButtonPress, {150, 10});
    mouse(&control, QEvent::MouseMove, {250, 10});
    mouse(&control, QEvent::MouseMove, {120, 10});
    mouse(&control, QEvent::MouseButtonRelease, {120, 10});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(control.selectedSegment(), 1);
    EXPECT_EQ(control.focusSegment(), 1);
}

TEST_F(TabControl, ArrowsWrapTheFocusAndSpaceAlwaysSends)
{
    // From the last segment, Right wraps to 0, and Left from 0 wraps back to 2.
    control.setFocusSegment(2);
    key(&control, Qt::Key_Right);
    EXPECT_EQ(control.focusSegment(), 0);
    key(&control, Qt::Key_Left);
    EXPECT_EQ(control.focusSegment(), 2);
    key(&control, Qt::Key_Space);
    EXPECT_EQ(control.selectedSegment(), 2);
    // Segment 2 is already selected, yet Space sends again, hence two actions.
    key(&control, Qt::Key_Space);
    EXPECT_EQ(actions, 2);

    // With no segments there is no count to wrap by; the focus must still end at 0.
    KTTabSegmentedControl empty;
    key(&empty, Qt::Key_Right);
    EXPECT_EQ(empty.focusSegment(), 0);
}

TEST_F(TabControl, NoBorderWithoutWidthAndSeparatorsOnTheirOwnSwitch)
{
    control.setBorderColor(Qt::red);
    control.setNotSelectSegmentedBackgroundColor(Qt::white);
    // Empty labels keep glyphs out of the image, so the count below covers lines alone.
    control.setLabelForSegment(QString(), 0);
    control.setLabelForSegment(QString(), 1);
    control.setLabelForSegment(QString(), 2);
    // Renders off screen and counts pixels that are exactly red. A blended or antialiased line
    // would not count, so the total also proves that the lines are sharp.
    auto redPixels = [this] {
        QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        control.render(&image);
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(Qt::red);
        return red;
    };
    // Width 0 must remove the dividing lines along with the frame.
    control.setBorderWidth(0);
    EXPECT_EQ(redPixels(), 0);
    control.setBorderWidth(1);
    // The upright lines count 22 rows rather than 24, because the top and bottom lines already
    // cover one row each. The sum is 600 + 44 + 44 = 688.
    const int withBorder = redPixels();
    // The frame (2 * 300 + 2 * 22) and two dividing lines of 22 points.
    EXPECT_EQ(withBorder, 2 * 300 + 2 * 22 + 2 * 22);
}

// Exposes where the slider's handle is.
class ProbeSlider : public KTEndMouseDownEventSendActionSlider {
public:
    ProbeSlider() : KTEndMouseDownEventSendActionSlider(Qt::Horizontal) {}
    // Asks the style for the handle's rectangle, as its place depends on style, range and value.
    // initStyleOption() is protected, which is why a subclass is needed.
    QPoint handleCenter()
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
    }
};

TEST(KTEndMouseDownEventSendActionSlider, ReleaseSendsOneMoreActionWithStatusTwo)
{
    ProbeSlider slider;
    slider.setRange(0, 100);
    slider.resize(200, 24);
    QList<unsigned> statuses;
    QObject::connect(&slider, &KTEndMouseDownEventSendActionSlider::action,
                     [&] { statuses << slider.mouseDownEventStatus(); });
    // The press has to land on the handle to start a drag; on the groove a slider may page or jump
    // instead.
    const QPoint start = slider.handleCenter();
    mouse(&slider, QEvent::MouseButtonPress, start);
    mouse(&slider, QEvent::MouseMove, start + QPoint(40, 0));
    mouse(&slider, QEvent::MouseMove, start + QPoint(80, 0));
    mouse(&slider, QEvent::MouseButtonRelease, start + QPoint(80, 0));
    // At least one action comes from the drag and one from the release. How many the moves produce
    // is left open.
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses.last(), 2u);
    // Status 2 marks the end of the gesture, so it must occur once and come last; all earlier
    // actions carry 1. A receiver can tell the final value from the interim ones by it.
    EXPECT_EQ(statuses.count(2u), 1);
    for (qsizetype i = 0; i + 1 < statuses.size(); ++i)
        EXPECT_EQ(statuses[i], 1u);
    // The status is back to 0 after the release; otherwise the key press below would look like
    // part of a drag.
    EXPECT_EQ(slider.mouseDownEventStatus(), 0u);

    statuses.clear();
    key(&slider, Qt::Key_Right);
    EXPECT_EQ(statuses, QList<unsigned>({0u}));
}

// A key step happens outside a mouse gesture, so its single action has status 0.
TEST(KTEndMouseDownEventSendActionStepper, KeyboardStepsCarryStatusZero)
{
    KTEndMouseDownEventSendActionStepper stepper;
    QList<unsigned> statuses;
    QObject::connect(&stepper, &KTEndMouseDownEventSendActionStepper::action,
                     [&] { statuses << stepper.mouseDownEventStatus(); });
    key(&stepper, Qt::Key_Up);
    EXPECT_EQ(statuses, QList<unsigned>({0u}));
    EXPECT_EQ(stepper.value(), 1);
}

TEST(KTMenuUtil, FittedSizeIsTheFirstToCrossTheHeight)
{
    const QFont font(QStringLiteral("IPAMincho"), 12);
    // The text is lower than 20 at 12 points, so the size grows. The result is the first size to
    // reach the height: 0.01 points less must still fall short.
    const double size = KTMenuUtil::fontSizeWithAttributedStrFixHeight(QStringLiteral("明朝体"), font, 20);
    QFont fitted = font;
    fitted.setPointSizeF(size);
    QFont smaller = font;
    smaller.setPointSizeF(size - 0.01);
    EXPECT_GE(KTMenuUtil::layoutHeight(QStringLiteral("明朝体"), fitted), 20.0);
    EXPECT_LT(KTMenuUtil::layoutHeight(QStringLiteral("明朝体"), smaller), 20.0);
    EXPECT_GT(size, 12.0);

    // Starting from 40 points the search runs downwards and stops at the first size that fits, so
    // here 0.01 points more must be too high. The growing and shrinking results need not be equal.
    const double shrunk = KTMenuUtil::fontSizeWithAttributedStrFixHeight(QStringLiteral("明朝体"), QFont(font.family(), 40), 20);
    QFont shrunkFont = font;
    shrunkFont.setPointSizeF(shrunk);
    QFont aboveShrunk = font;
    aboveShrunk.setPointSizeF(shrunk + 0.01);
    EXPECT_LE(KTMenuUtil::layoutHeight(QStringLiteral("明朝体"), shrunkFont), 20.0);
    EXPECT_GT(KTMenuUtil::layoutHeight(QStringLiteral("明朝体"), aboveShrunk), 20.0);
    // A text with no height keeps its size instead of growing without end.
    EXPECT_DOUBLE_EQ(KTMenuUtil::fontSizeWithAttributedStrFixHeight(QString(), font, 20), 12.0);

    // The test owns the returned action and deletes it through the unique_ptr.
    std::unique_ptr<QAction> item(KTMenuUtil::createAttributeTitleMenuItemFontNameAttributedTitleHeight(
        QStringLiteral("明朝体"), font.family(), 20));
    EXPECT_EQ(item->text(), QStringLiteral("明朝体"));
    // The menu title is drawn at the fitted size, equal to the one found from 12 points above,
    // while the font kept in the action's data stays at 12. Code that applies the chosen font must
    // read the data, not the action's font.
    EXPECT_NEAR(item->font().pointSizeF(), size, 0.001);
    EXPECT_EQ(item->data().value<QFont>().pointSizeF(), 12.0);
    EXPECT_EQ(item->data().value<QFont>().family(), font.family());

    // Here the shown font and the chosen font differ: the title uses the display font at the given
    // 15.5 points, with no fitting, and the data names the other family.
    std::unique_ptr<QAction> display(KTMenuUtil::createAttributeTitleMenuItemDisplayFontNameDisplayFontSizeFontName(
        QStringLiteral("表示"), font.family(), 15.5, QStringLiteral("Noto Sans CJK JP")));
    EXPECT_EQ(display->font().pointSizeF(), 15.5);
    EXPECT_EQ(display->data().value<QFont>().family(), QStringLiteral("Noto Sans CJK JP"));
}

// Answers through both validation interfaces, with separately set results, so a test can see which
// one is followed.
struct Target : QObject, KTToolbarItemValidation, KTUserInterfaceValidation {
    bool toolbarAnswer = true;
    bool uiAnswer = true;
    bool hasUi = true;
    bool validateToolbarItem(QAction *) override { return toolbarAnswer; }
    bool validateUserInterfaceItem(QAction *) override { return uiAnswer; }
};

// Has the toolbar interface alone, so validation has no user interface answer to prefer.
struct ToolbarOnlyTarget : QObject, KTToolbarItemValidation {
    bool answer = false;
    bool validateToolbarItem(QAction *) override { return answer; }
};

TEST(KTValidateToolbarItem, UserInterfaceAnswerWins)
{
    KTValidateToolbarItem item(QStringLiteral("印刷"));
    // Without a target the item stays enabled.
    item.validate();
    EXPECT_TRUE(item.isEnabled());
    Target both;
    // The two answers are made to disagree, then swapped. The item follows uiAnswer both times,
    // which rules out a plain "and" or "or" of the two.
    both.toolbarAnswer = false;
    both.uiAnswer = true;
    item.setTarget(&both);
    item.validate();
    EXPECT_TRUE(item.isEnabled());
    both.toolbarAnswer = true;
    both.uiAnswer = false;
    item.validate();
    EXPECT_FALSE(item.isEnabled());
    ToolbarOnlyTarget toolbarOnly;
    // With no user interface answer, the toolbar answer of false disables the item.
    item.setTarget(&toolbarOnly);
    item.validate();
    EXPECT_FALSE(item.isEnabled());
    // A target with neither interface enables the item again, so the earlier refusal does not
    // stick.
    QObject plain;
    item.setTarget(&plain);
    item.validate();
    EXPECT_TRUE(item.isEnabled());
}

TEST(KTToolbarItemUtil, MenuFormTriggersTheItem)
{
    QAction item(QStringLiteral("検索"));
    int triggered = 0;
    QObject::connect(&item, &QAction::triggered, [&] { ++triggered; });
    // The menu form is a separate action that carries the item's text. Triggering it has to
    // trigger the item, so receivers connect to the item alone.
    QAction *menuForm = KTToolbarItemUtil::setupToolbarItemOnlyLabelMenu(&item);
    ASSERT_NE(menuForm, nullptr);
    EXPECT_EQ(KTToolbarItemUtil::menuFormRepresentation(&item), menuForm);
    EXPECT_EQ(menuForm->text(), QStringLiteral("検索"));
    menuForm->trigger();
    EXPECT_EQ(triggered, 1);
}

TEST(KTControlUtil, SelectionHelpersPickTheFirstMatchOrNothing)
{
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("一般"));
    tabs.addTab(new QWidget, QStringLiteral("詳細"));
    // The label at index 2 repeats that of index 1, so the selection below shows that the first
    // match wins.
    tabs.addTab(new QWidget, QStringLiteral("詳細"));
    KTControlUtil::selectTabViewItemWithLabel(&tabs, QStringLiteral("詳細"));
    EXPECT_EQ(tabs.currentIndex(), 1);
    // An unknown label leaves the current tab as it was instead of clearing the selection.
    KTControlUtil::selectTabViewItemWithLabel(&tabs, QStringLiteral("なし"));
    EXPECT_EQ(tabs.currentIndex(), 1);

    QComboBox popUp;
    popUp.addItem(QStringLiteral("A"));
    popUp.addItem(QStringLiteral("B"));
    // The identifier is stored under its own item role, apart from the visible text, so lookup
    // does not depend on the title "B".
    popUp.setItemData(1, QStringLiteral("id-b"), KTControlUtil::IdentifierRole);
    KTControlUtil::selectItemWithIdentifir(&popUp, QStringLiteral("id-b"));
    EXPECT_EQ(popUp.currentIndex(), 1);
    // As with tabs, a miss keeps the current entry.
    KTControlUtil::selectItemWithIdentifir(&popUp, QStringLiteral("id-z"));
    EXPECT_EQ(popUp.currentIndex(), 1);

    KTTabSegmentedControl segments;
    segments.setSegmentCount(2);
    segments.setLabelForSegment(QStringLiteral("カード"), 0);
    segments.setLabelForSegment(QStringLiteral("リスト"), 1);
    KTControlUtil::selectSegmentWithLabel(&segments, QStringLiteral("リスト"));
    EXPECT_EQ(segments.selectedSegment(), 1);

    QLineEdit field(QStringLiteral("text"));
    KTControlUtil::clearText(&field);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(KTControlUtil::isEmpty(QString()));
    EXPECT_TRUE(KTControlUtil::isEmpty(QStringLiteral("")));
    // A single space counts as content; the text is not trimmed.
    EXPECT_FALSE(KTControlUtil::isEmpty(QStringLiteral(" ")));
    EXPECT_EQ(KTControlUtil::fontAttributes(&field).value(QStringLiteral("NSFont")).value<QFont>(), field.font());
}

TEST(KTControlUtil, ListHelpers)
{
    const QList<int> two{1, 2};
    // An index equal to the size is already out of range, and so is a negative one. In an empty
    // list even 0 is.
    EXPECT_TRUE(isOutOfRangeIndex(two, 2));
    EXPECT_FALSE(isOutOfRangeIndex(two, 1));
    EXPECT_TRUE(isOutOfRangeIndex(QList<int>(), 0));
    EXPECT_TRUE(isOutOfRangeIndex(two, -1));
    QList<int> list{1, 2, 3};
    // Fetching also removes: the 2 at index 1 is returned and the list shrinks to 1, 3, so later
    // indexes shift down by one.
    EXPECT_EQ(fetchObjectAtIndex(list, 1), 2);
    EXPECT_EQ(list, QList<int>({1, 3}));
}

TEST(KTControlUtil, ShuffleMovesEveryElement)
{
    // The fixed seed keeps the rounds repeatable from run to run.
    vp::RandomSource random(42);
    const QList<QString> pair{"a", "b"};
    const QList<QString> three{"a", "b", "c"};
    for (int round = 0; round < 50; ++round) {
        // No element may keep its place, so a pair has one possible result, the swap, in every
        // round.
        EXPECT_EQ(fisherYatesShuffle(pair, random), QList<QString>({"b", "a"}));
        const QList<QString> s = fisherYatesShuffle(three, random);
        // Of the six orders of three elements, these two are the ones that leave none in place. An
        // ordinary shuffle would soon give one of the other four within 50 rounds.
        EXPECT_TRUE(s == QList<QString>({"b", "c", "a"}) || s == QList<QString>({"c", "a", "b"})) << qPrintable(s.join(""));
    }
    // A single element has nowhere to go and stays, an exception to the rule above.
    EXPECT_EQ(fisherYatesShuffle(QList<QString>{"x"}, random), QList<QString>({"x"}));
    EXPECT_TRUE(fisherYatesShuffle(QList<QString>(), random).isEmpty());
    // The shuffle works on a copy; the list passed in keeps its order.
    EXPECT_EQ(pair, QList<QString>({"a", "b"}));
}

} // namespace

// The tests written below main() run as well, because TEST registers them during static
// initialization, before main() starts.
int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Arrow keys move the one selection of the list; with Shift they do nothing,
// neither extending the selection nor moving it. Other keys stay the list's.
TEST(KTNotMultipleSelectKeyDownCollectionView, ShiftArrowsNeverExtendTheSelection)
{
    KTNotMultipleSelectKeyDownCollectionView list;
    QStringListModel model({QStringLiteral("年賀状"), QStringLiteral("暑中見舞"), QStringLiteral("寒中見舞"),
                            QStringLiteral("喪中")});
    list.setModel(&model);
    // In this mode a plain Qt list would extend the selection on Shift with an arrow, so the steps
    // below would fail without the view's own key handling.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.resize(200, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    // Starting at row 1 leaves a neighbour on both sides, so an unwanted move up or down would
    // show.
    list.setCurrentIndex(model.index(1, 0));
    // Each row gives the expected position after its key, and the steps build on one another: four
    // Shift presses stay at 1, Down goes to 2, Shift+Down stays there, Up returns to 1 and End
    // jumps to 3, the last row.
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } steps[] = {
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 1}, {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, 1},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, 1}, {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, 1},
        {"Down", Qt::Key_Down, Qt::NoModifier, 2},           {"Shift+Down again", Qt::Key_Down, Qt::ShiftModifier, 2},
        {"Up", Qt::Key_Up, Qt::NoModifier, 1},               {"End", Qt::Key_End, Qt::NoModifier, 3},
    };
    for (const auto &step : steps) {
        // Names the step in a failure message, since all steps share the same checks.
        SCOPED_TRACE(step.name);
        QTest::keyClick(&list, step.key, step.modifiers);
        EXPECT_EQ(list.currentIndex().row(), step.row);
        // Has to be an ASSERT: first() on an empty list is not allowed.
        ASSERT_EQ(list.selectionModel()->selectedIndexes().size(), 1);
        EXPECT_EQ(list.selectionModel()->selectedIndexes().first().row(), step.row);
    }
}

// The search field's text and placeholder begin at its left edge, empty or
// filled, even after someone asked for another alignment; the clear button
// comes with text, as on the platform's search field.
TEST(KTAlignLeftSearchFieldCell, TextAndPlaceholderStayAtTheLeftEdge)
{
    KTAlignLeftSearchFieldCell field;
    field.setPlaceholderText(QStringLiteral("名前・よみ・会社"));
    field.resize(240, 24);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    EXPECT_TRUE(field.isClearButtonEnabled());
    EXPECT_EQ(field.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // Asks for centred text on purpose. The alignment is read after a repaint, so the test
    // requires it to be left again once the field has been painted, not at the moment of the call.
    field.setAlignment(Qt::AlignCenter);
    field.repaint();
    EXPECT_EQ(field.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("yamada"));
    // The filled field is painted too, as the checks before this cover just the empty one.
    field.repaint();
    EXPECT_EQ(field.text(), QStringLiteral("yamada"));
    EXPECT_EQ(field.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}
