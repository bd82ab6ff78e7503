// The undo manager's view snapshots and change counting.
#include "KTCMUndoManager.h"

#include <gtest/gtest.h>

namespace {

// Drives the undo manager by hand, with FakeView standing in for the book's view: it hands out
// whatever state a test has set and keeps a list of the states it is told to restore. Grouping by
// event is switched off first, so each test opens and closes its own groups. A handler adds 1 for
// a change and takes 1 off for an undone one, which lets a single sum show what was counted.
struct FakeView : KTCMViewStateProvider {
    QVariantMap state{{QStringLiteral("group"), 0}};
    QList<QVariantMap> restored;
    QVariantMap captureViewState() override { return state; }
    void restoreViewState(const QVariantMap &s) override { restored << s; }
};

} // namespace

TEST(KTCMUndoManager, SnapshotsRestoreTheViewOfTheChangeAfterTheData)
{
    KTCMUndoManager undo;
    undo.setGroupsByEvent(false);
    // The test owns the view and the manager gets a bare pointer, so the two must be parted before
    // the view is destroyed.
    auto view = std::make_unique<FakeView>();
    undo.setViewStateProvider(view.get());
    int changes = 0;
    undo.setChangeCountHandler([&](KTCMUndoManager::ChangeKind k) { changes += k == KTCMUndoManager::ChangeUndone ? -1 : 1; });
    int value = 0;
    QList<QString> order;
    // The lambda receives itself so that its undo action can call it again. Setting 1 registers a
    // return to 0; running that registers a return to 1, which is what redo then performs.
    auto setValue = [&](auto &&self, int v) -> void {
        const int old = value;
        value = v;
        undo.registerUndo([&, old, self] {
            order << QStringLiteral("data");
            self(self, old);
        });
    };
    view->state = {{QStringLiteral("group"), 4}};
    undo.beginUndoGrouping();
    undo.beginUndoGrouping(); // nested: one snapshot
    setValue(setValue, 1);
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(changes, 1);
    // Moved away from 4 so that the restored state can be told from the one at the time of the
    // undo.
    view->state = {{QStringLiteral("group"), 9}};
    undo.undo();
    EXPECT_EQ(value, 0);
    ASSERT_EQ(view->restored.size(), 1);
    EXPECT_EQ(view->restored.last().value(QStringLiteral("group")).toInt(), 4);
    EXPECT_EQ(changes, 0);
    view->state = {{QStringLiteral("group"), 2}};
    undo.redo();
    EXPECT_EQ(value, 1);
    ASSERT_EQ(view->restored.size(), 2);
    // Redo also goes back to 4, where the change was made, and not to 2, where the view stood when
    // redo was called.
    EXPECT_EQ(view->restored.last().value(QStringLiteral("group")).toInt(), 4);
    EXPECT_EQ(changes, 1);

    // The view goes away: undo still works and restores nothing.
    undo.setViewStateProvider(nullptr);
    // Destroyed only after the provider is cleared, or the manager would hold a dangling pointer.
    view.reset();
    undo.undo();
    EXPECT_EQ(value, 0);
}

TEST(KTCMUndoManager, GroupsWithoutChangeCountAndRegistrationInsideGroups)
{
    KTCMUndoManager undo;
    undo.setGroupsByEvent(false);
    int changes = 0;
    undo.setChangeCountHandler([&](KTCMUndoManager::ChangeKind k) { changes += k == KTCMUndoManager::ChangeUndone ? -1 : 1; });
    undo.setDoUpdateChangeCount(false);
    undo.beginUndoGrouping();
    undo.registerUndo([] {});
    undo.endUndoGrouping();
    undo.undo();
    undo.redo();
    // With counting on, the change, undo and redo would add up to 1 (+1, -1, +1).
    EXPECT_EQ(changes, 0);

    // Inside a group the switches do nothing, and stay paired.
    undo.beginUndoGrouping();
    undo.disableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    undo.enableUndoRegistration();
    undo.endUndoGrouping();
    // Outside a group the same switch does take effect.
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());

    // Trimmed and cleared groups take their snapshots with them.
    undo.setLevelsOfUndo(2);
    // Five groups against a limit of two force trimming before everything is cleared.
    for (int i = 0; i < 5; ++i) {
        undo.beginUndoGrouping();
        undo.registerUndo([] {});
        undo.endUndoGrouping();
    }
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    undo.beginUndoGrouping();
    undo.registerUndo([] {});
    undo.endUndoGrouping();
    EXPECT_TRUE(undo.curUndoInfo());
}
