/*
 * Checks how UndoManager collects undo steps into groups and moves those groups between its undo
 * and redo stacks. The tests change plain integers through a setter that registers its own
 * inverse, let the event loop turn to close the event's group, then undo or redo and compare the
 * integers. Others drive the grouping calls by hand, watch notifications or log lines, or replay a
 * group in parts. The manager reports to a notification center owned by the fixture, and the
 * automatic closing of groups depends on a running QCoreApplication.
 */
#include "Platform/Foundation/UndoManager.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <tuple>

using vp::NotificationCenter;
using vp::UndoManager;

namespace {

class UndoManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process, so one that already exists is used as it
        // is.
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv for as long as it lives. It is
            // never deleted here, so they have to be static.
            static int argc = 1;
            static char name[] = "UndoManager_test";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override { undo.setNotificationCenter(&center); }

    // Sets a value and registers the step that restores the old one, like the
    // model's undoable setters do.
    void set(int &slot, int value, const void *target = nullptr)
    {
        // Read before the assignment below, since the step has to restore the value from before
        // the change.
        const int old = slot;
        // Running the step calls set() again, which registers the opposite step and so makes redo
        // possible. With slot at 1, set(slot, 3) registers set(slot, 1), and undoing that
        // registers set(slot, 3). The integer is captured by reference, so it must outlive the
        // last undo or redo of the test.
        undo.registerUndo(target, [this, &slot, old, target] { set(slot, old, target); });
        slot = value;
    }

    // Runs the queued call that closes the event's group. Without it, changes made one after the
    // other would stay in one group and be undone together.
    void endEvent() { QCoreApplication::processEvents(); }

    // Declared before the manager, so it is destroyed after it and the pointer handed over in
    // SetUp stays valid for the manager's whole life.
    NotificationCenter center;
    UndoManager undo;
};

// The first turn takes (a, b) from (0, 0) to (1, 2), the second takes a to 3. The two undo calls
// therefore land on (1, 2) and then (0, 0), and redo walks the same stations forward.
TEST_F(UndoManagerTest, RegistrationsOfOneEventLoopTurnFormOneGroup)
{
    int a = 0, b = 0;
    set(a, 1);
    set(b, 2);
    EXPECT_EQ(undo.groupingLevel(), 1) << "the first registration opens the event's group";
    endEvent();
    EXPECT_EQ(undo.groupingLevel(), 0);

    set(a, 3);
    endEvent();

    undo.undo();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    undo.undo();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(undo.canUndo());

    undo.redo();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    undo.redo();
    EXPECT_EQ(a, 3);
    EXPECT_FALSE(undo.canRedo());
}

// The newest group of the undo stack keeps the serial it had while open, so
// that an editor can tell whether its step is still the newest one.
TEST_F(UndoManagerTest, TheNewestGroupKeepsItsSerial)
{
    int a = 0;
    // Zero stands for an empty undo stack, so a real group must never get it as its serial.
    EXPECT_EQ(undo.newestUndoGroupSerial(), 0u);
    set(a, 1);
    // Has to be read before endEvent(), while the group is still open.
    const quint64 first = undo.openGroupSerial();
    EXPECT_NE(first, 0u);
    endEvent();
    EXPECT_EQ(undo.newestUndoGroupSerial(), first);
    set(a, 2);
    const quint64 second = undo.openGroupSerial();
    endEvent();
    EXPECT_NE(second, first);
    EXPECT_EQ(undo.newestUndoGroupSerial(), second);
    undo.undo();
    EXPECT_EQ(undo.newestUndoGroupSerial(), first) << "the undone group left the undo stack";
}

// Both changes share the open group, so a single undo takes a from 2 over 1 to 0.
TEST_F(UndoManagerTest, UndoClosesTheOpenEventGroupFirst)
{
    int a = 0;
    set(a, 1);
    set(a, 2);
    undo.undo(); // same turn: the event group is closed and undone at once
    EXPECT_EQ(a, 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    endEvent(); // the queued close finds nothing to do
    // The late close must not disturb the redo stack that the undo has just filled.
    EXPECT_TRUE(undo.canRedo());
}

// A nested group takes the place in its parent where it was closed, so its step runs between
// "last" and "second".
TEST_F(UndoManagerTest, UndoRunsStepsInReverseOrder)
{
    QStringList log;
    undo.beginUndoGrouping();
    undo.registerUndo([&] { log << "first"; });
    undo.registerUndo([&] { log << "second"; });
    undo.beginUndoGrouping();
    undo.registerUndo([&] { log << "nested"; });
    undo.endUndoGrouping();
    undo.registerUndo([&] { log << "last"; });
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_EQ(log, (QStringList{"last", "nested", "second", "first"}));
    EXPECT_FALSE(undo.canUndo()) << "the nested group folded into its parent: one undo step";
}

// With event groups off, a registration outside a group is lost, though the value itself still
// changes. That is why the undo ends at 1, the value before the grouped change, and not at 0.
TEST_F(UndoManagerTest, ManualGroupingWithoutEventGroups)
{
    undo.setGroupsByEvent(false);
    int a = 0;
    set(a, 1); // no group open: dropped with a warning
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_FALSE(undo.canUndo());

    undo.beginUndoGrouping();
    set(a, 2);
    undo.endUndoGrouping();
    endEvent();
    EXPECT_EQ(undo.groupingLevel(), 0);
    undo.undo();
    EXPECT_EQ(a, 1);
}

TEST_F(UndoManagerTest, UnbalancedCallsAreIgnored)
{
    undo.endUndoGrouping(); // warned, no crash
    EXPECT_EQ(undo.groupingLevel(), 0);
    // Enabling without a disable before it must leave registration on.
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());

    int a = 0;
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    set(a, 1);
    undo.undo(); // two groups open: refused
    EXPECT_EQ(a, 1);
    EXPECT_EQ(undo.groupingLevel(), 2);
    // The inner group folds into the outer one and leaves one group open, the deepest level at
    // which undo() still accepts the call.
    undo.endUndoGrouping();
    undo.undo(); // level 1: closed, then undone
    EXPECT_EQ(a, 0);
}

// Level 1 is the group the event opened, level 2 the one opened by hand. Closing the event's group
// under the open one would break the nesting, so it waits for a later turn. Both changes then end
// up in one undo step.
TEST_F(UndoManagerTest, EventGroupWaitsForNestedGroupsLeftOpen)
{
    int a = 0;
    set(a, 1);
    undo.beginUndoGrouping();
    set(a, 2);
    endEvent(); // warned: a nested group is still open
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    endEvent(); // the next turn closes the event's group
    EXPECT_EQ(undo.groupingLevel(), 0);
    undo.undo();
    EXPECT_EQ(a, 0);
}

// What a step registers during an undo becomes a redo group, and the other way round. Redoing one
// of two groups must leave the other in place, while a change from outside empties the redo stack.
TEST_F(UndoManagerTest, StepsRegisteredWhileUndoingAndRedoingGoToTheOtherStack)
{
    int a = 0;
    set(a, 1);
    endEvent();
    set(a, 2);
    endEvent();

    undo.undo();
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_EQ(a, 2);
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    undo.undo();
    EXPECT_EQ(a, 0);
    undo.redo();
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(undo.canRedo()) << "redo keeps the rest of the redo stack";

    set(a, 5); // a new change outside undo and redo
    // Checked before the turn ends: the registration itself discards the redo groups, not the
    // closing of its group.
    EXPECT_FALSE(undo.canRedo());
    endEvent();
    undo.undo();
    EXPECT_EQ(a, 1);
}

TEST_F(UndoManagerTest, StateFlagsDuringUndoAndRedo)
{
    std::vector<std::pair<bool, bool>> seen;
    int levelDuringUndo = -1;
    undo.beginUndoGrouping();
    // Registers itself again on each run, so that redo finds a step to run and the undo stack is
    // filled again after the redo.
    std::function<void()> step = [&] {
        seen.emplace_back(undo.isUndoing(), undo.isRedoing());
        levelDuringUndo = undo.groupingLevel();
        undo.registerUndo(step);
    };
    undo.registerUndo(step);
    undo.endUndoGrouping();

    EXPECT_FALSE(undo.isUndoing());
    undo.undo();
    undo.redo();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_EQ(levelDuringUndo, 1) << "undo runs the steps inside the inverse group";
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_FALSE(undo.isRedoing());
    EXPECT_TRUE(undo.canUndo());
}

// Two disable calls need two enable calls. The changes to 1 and 2 leave no step behind, so the one
// undo goes from 3 back to 2.
TEST_F(UndoManagerTest, DisabledRegistrationIsCounted)
{
    int a = 0;
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    set(a, 1);
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    set(a, 2);
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_EQ(undo.groupingLevel(), 0) << "an ignored registration opens no group";
    EXPECT_FALSE(undo.canUndo());
    set(a, 3);
    endEvent();
    undo.undo();
    EXPECT_EQ(a, 2);
}

TEST_F(UndoManagerTest, EmptyGroupsAreDropped)
{
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    // Naming a group does not make it count as filled: it is still dropped, and the name with it.
    undo.setActionName(QStringLiteral("Nothing"));
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), QString());
}

TEST_F(UndoManagerTest, ActionNamesFollowTheGroupsBetweenStacks)
{
    int a = 0;
    set(a, 1);
    // Names the group that is still open in this turn.
    undo.setActionName(QStringLiteral("Move"));
    endEvent();
    set(a, 2);
    endEvent();
    undo.setActionName(QStringLiteral("Resize")); // names the last closed group
    EXPECT_EQ(undo.undoActionName(), "Resize");
    // The menu title is the bare action name, with no verb in front.
    EXPECT_EQ(undo.undoMenuItemTitle(), "Resize");

    undo.undo();
    EXPECT_EQ(undo.undoActionName(), "Move");
    EXPECT_EQ(undo.redoActionName(), "Resize");
    EXPECT_EQ(undo.redoMenuItemTitle(), "Resize");
    undo.undo();
    EXPECT_EQ(undo.undoActionName(), QString());
    EXPECT_EQ(undo.redoActionName(), "Move");
    undo.redo();
    EXPECT_EQ(undo.undoActionName(), "Move");
}

// Four turns make the groups 0 to 1, 1 to 2, 2 to 3 and 3 to 4. With a limit of two the first two
// go, so undoing all that is left ends at 2.
TEST_F(UndoManagerTest, LevelsOfUndoDropTheOldestGroups)
{
    undo.setLevelsOfUndo(2);
    int a = 0;
    for (int v = 1; v <= 4; ++v) {
        set(a, v);
        endEvent();
    }
    undo.undo();
    undo.undo();
    EXPECT_EQ(a, 2);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, RemovingActions)
{
    int a = 0, b = 0;
    // Only the addresses matter, as the identity of each target.
    int targetA = 0, targetB = 0;
    set(a, 1, &targetA);
    set(b, 1, &targetB);
    endEvent();
    set(a, 2, &targetA);
    endEvent();

    // The first group holds a step for each target, the second only one for targetA. Removal thins
    // out the first and leaves the second empty, so the next undo reaches b at once.
    undo.removeAllActionsWithTarget(&targetA);
    EXPECT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(a, 2) << "the steps of targetA are gone";
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(undo.canUndo()) << "the group left empty went too";

    undo.disableUndoRegistration();
    undo.beginUndoGrouping();
    // Also closes the open group and cancels the disabled registration, as the checks below show.
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
}

TEST_F(UndoManagerTest, PostsChangeNotificationsWithTheManagerAsSender)
{
    QStringList names;
    UndoManager other;
    other.setNotificationCenter(&center);
    (void)center.addObserver(QString(), &undo, [&](const vp::Notification &n) {
        names << QString(n.name).remove(QStringLiteral("NSUndoManager")).remove(QStringLiteral("Notification"));
    });
    other.beginUndoGrouping(); // another manager's notifications are not ours
    other.endUndoGrouping();

    int a = 0;
    set(a, 1);
    // Closes the event's group directly, without a turn of the event loop.
    undo.processEndOfEvent();
    EXPECT_EQ(names, (QStringList{"Checkpoint", "DidOpenUndoGroup", "Checkpoint", "WillCloseUndoGroup",
                                  "DidCloseUndoGroup"}));
    names.clear();
    undo.undo();
    // The open and close notifications between the Will and Did pair belong to the inverse group
    // that collects the redo steps.
    EXPECT_EQ(names, (QStringList{"Checkpoint", "WillUndoChange", "DidOpenUndoGroup", "Checkpoint",
                                  "WillCloseUndoGroup", "DidCloseUndoGroup", "DidUndoChange"}));
    names.clear();
    undo.redo();
    EXPECT_EQ(names.first(), "Checkpoint");
    EXPECT_EQ(names.at(1), "WillRedoChange");
    EXPECT_EQ(names.last(), "DidRedoChange");
}

// A subclass that hooks the group operations, as the address-book document's
// manager does, sees the inverse groups of undo and redo through them.
class RecordingUndoManager : public UndoManager {
public:
    void beginUndoGrouping() override
    {
        // The base class goes first here, so that level 1 means a top-level group has just been
        // opened. Nested groups are not logged.
        UndoManager::beginUndoGrouping();
        if (groupingLevel() == 1)
            log << QString(isUndoing() ? "begin undoing" : isRedoing() ? "begin redoing" : "begin");
    }
    void endUndoGrouping() override
    {
        // Read before the base call, which lowers the level. Afterwards the group being closed
        // could no longer be told from its parent.
        if (groupingLevel() == 1)
            log << QString(isUndoing() ? "end undoing" : isRedoing() ? "end redoing" : "end");
        UndoManager::endUndoGrouping();
    }
    QStringList log;
};

TEST_F(UndoManagerTest, SubclassesSeeEveryTopLevelGroup)
{
    RecordingUndoManager m;
    m.setNotificationCenter(&center);
    int a = 0;
    // The undo step sets a to 0 and registers the redo step, which sets it to 1 but registers
    // nothing further.
    m.registerUndo([&] { a = 0; m.registerUndo([&] { a = 1; }); });
    a = 1;
    endEvent();
    m.undo();
    m.redo();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(m.log, (QStringList{"begin", "end", "begin undoing", "end undoing", "begin redoing", "end redoing"}));
}

TEST_F(UndoManagerTest, QueuedCloseIsSafeAfterTheManagerIsGone)
{
    {
        UndoManager shortLived;
        shortLived.setNotificationCenter(&center);
        // Opens an event group, so a close is queued when the scope ends.
        shortLived.registerUndo([] {});
    }
    endEvent(); // the queued end-of-event call died with the manager
    SUCCEED();
}

} // namespace

namespace {

// A group replayed in parts, as a window does over several turns of its
// event loop: the same steps in the same order as one undo, the flag held
// meanwhile, the inverse group one redo step that keeps the group's mark.
TEST_F(UndoManagerTest, AGroupReplayedInPartsIsOneUndoAndOneRedo)
{
    int a = 0, b = 0, c = 0;
    undo.beginUndoGrouping();
    set(a, 1);
    set(b, 2);
    set(c, 3);
    // Set while the group is open, so the mark belongs to this group and not to the ordinary one
    // that follows.
    undo.markGroupMadeInParts();
    undo.endUndoGrouping();
    undo.setActionName(QStringLiteral("three"));
    set(a, 9); // a later, ordinary step
    endEvent();
    // The argument picks the stack: false asks about undo, true about redo. The ordinary step is
    // on top here, and one undo uncovers the marked group.
    EXPECT_FALSE(undo.nextReplayIsMadeInParts(false));
    undo.undo();
    ASSERT_EQ(a, 1);

    ASSERT_TRUE(undo.nextReplayIsMadeInParts(false));
    EXPECT_EQ(undo.replayableActionCount(false), 3);
    ASSERT_TRUE(undo.beginReplay(false));
    EXPECT_TRUE(undo.isReplaying());
    // Runs up to the given number of steps and returns how many remain, here 2 of 3.
    EXPECT_EQ(undo.replayActions(1), 2);
    EXPECT_EQ(std::tie(a, b, c), std::make_tuple(1, 2, 0)) << "the newest step first";
    // This turn must neither close the inverse group nor clear the undoing flag.
    endEvent(); // a turn of the event loop between the parts
    EXPECT_TRUE(undo.isUndoing());
    EXPECT_FALSE(undo.beginReplay(false)) << "no second replay while one runs";
    // Asking for more than remains runs the two steps left and returns 0.
    EXPECT_EQ(undo.replayActions(5), 0);
    undo.endReplay();
    EXPECT_FALSE(undo.isReplaying());
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_EQ(std::tie(a, b, c), std::make_tuple(0, 0, 0));

    EXPECT_EQ(undo.redoActionName(), QStringLiteral("three"));
    EXPECT_TRUE(undo.nextReplayIsMadeInParts(true));
    ASSERT_TRUE(undo.beginReplay(true));
    EXPECT_TRUE(undo.isRedoing());
    // No step was run since beginReplay(), so endReplay() runs all three itself before it closes
    // the group.
    undo.endReplay();
    EXPECT_EQ(std::tie(a, b, c), std::make_tuple(1, 2, 3));
    EXPECT_TRUE(undo.nextReplayIsMadeInParts(false));
    EXPECT_FALSE(undo.nextReplayIsMadeInParts(true)) << "the ordinary step's redo is next";
    undo.redo();
    EXPECT_EQ(a, 9);
    EXPECT_FALSE(undo.beginReplay(true)) << "nothing left to redo";
}

} // namespace
