// The page controller: one view per identifier, made when first shown and
// shown again for every entry with that identifier; the user's transitions
// reach the delegate, setSelectedIndex and out-of-range moves do not.
#include "Platform/UI/PageController.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct Pages : vp::PageController::Delegate {
    QStringList made, transitions;
    int ended = 0;
    QWidget *pageControllerViewControllerForIdentifier(vp::PageController *, const QString &identifier) override
    {
        made.append(identifier);
        return new QLabel(identifier);
    }
    void pageControllerDidTransitionToObject(vp::PageController *, const QString &object) override
    {
        transitions.append(object);
    }
    void pageControllerDidEndLiveTransition(vp::PageController *) override { ++ended; }
};

} // namespace

TEST(PageController, ViewsPerIdentifierAndTheUsersTransitions)
{
    Pages pages;
    vp::PageController controller;
    controller.setDelegate(&pages);
    controller.setArrangedObjects({"2", "1", "2", "1"});
    controller.setSelectedIndex(1);
    EXPECT_EQ(pages.made, QStringList{"1"});
    EXPECT_TRUE(pages.transitions.isEmpty());
    EXPECT_EQ(qobject_cast<QLabel *>(controller.selectedView())->text(), QStringLiteral("1"));

    controller.navigateForward();
    EXPECT_EQ(controller.selectedIndex(), 2);
    controller.navigateForward();
    EXPECT_EQ(controller.selectedIndex(), 3);
    // Entry 3 is "1" again: its view is the one made for entry 1.
    EXPECT_EQ(pages.made, QStringList({"1", "2"}));
    EXPECT_EQ(controller.selectedView(), controller.viewForIdentifier(QStringLiteral("1")));
    EXPECT_EQ(pages.transitions, QStringList({"2", "1"}));
    EXPECT_EQ(pages.ended, 2);

    // Past either end nothing moves and the delegate hears nothing.
    controller.navigateForward();
    controller.navigateToIndex(-1);
    EXPECT_EQ(controller.selectedIndex(), 3);
    EXPECT_EQ(pages.ended, 2);
    controller.navigateToIndex(0);
    EXPECT_EQ(controller.selectedView(), controller.viewForIdentifier(QStringLiteral("2")));
    EXPECT_EQ(pages.transitions.last(), QStringLiteral("2"));
}
