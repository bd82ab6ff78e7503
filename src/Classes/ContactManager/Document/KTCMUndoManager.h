// The address book's undo manager: the platform undo manager plus the view
// state. At the start of every top-level group it asks the window for a
// snapshot of what the user sees (group, selection, card, scroll positions,
// edited cell) and registers, ahead of the group's own steps, a step that
// brings that view back; since a group runs last-registered-first, the view
// is restored after the data. The snapshot travels with its group (inside its
// undo step), so it cannot fall out of step when groups are cleared, dropped
// or trimmed, and it is plain values: it holds no pointer to any view.
//
// The manager also drives the owner's change count: closing, undoing and
// redoing a top-level group count as done, undone and redone, unless the
// group was opened right after setDoUpdateChangeCount(false).
#pragma once

#include "Platform/Foundation/UndoManager.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

// One view-state snapshot (the keys are the window's; the manager does not read them).
struct KTCMUndoInfo {
    QVariantMap viewState;
    bool doUpdateChangeCount = true;
};

// What the window offers the undo manager.
class KTCMViewStateProvider {
public:
    virtual ~KTCMViewStateProvider() = default;
    virtual QVariantMap captureViewState() = 0;
    virtual void restoreViewState(const QVariantMap &state) = 0;
    // Ends an edit in progress before undo or redo (registration is off then).
    virtual void commitEditing() {}
};

class KTCMUndoManager : public vp::UndoManager {
public:
    enum ChangeKind { ChangeDone = 0, ChangeUndone = 1, ChangeRedone = 5 };
    using ChangeCountHandler = std::function<void(ChangeKind)>;
    using ViewingModeQuery = std::function<bool()>;

    KTCMUndoManager();
    ~KTCMUndoManager() override;

    // The owner's change-count callback and its version-browsing state.
    void setChangeCountHandler(ChangeCountHandler handler) { m_changeCount = std::move(handler); }
    void setViewingModeQuery(ViewingModeQuery query) { m_viewingMode = std::move(query); }
    // The window's state source; the window sets null before it goes away.
    void setViewStateProvider(KTCMViewStateProvider *provider) { m_provider = provider; }
    KTCMViewStateProvider *viewStateProvider() const { return m_provider; }

    // One-shot: the next top-level group does not change the change count.
    void setDoUpdateChangeCount(bool on) { m_doUpdateChangeCount = on; }
    // The snapshot of the top-level group opened last (kept after it closes).
    std::shared_ptr<const KTCMUndoInfo> curUndoInfo() const { return m_curUndoInfo; }

    void beginUndoGrouping() override;
    void endUndoGrouping() override;
    // Ends the window's edit in progress before an undo or redo.
    bool beginReplay(bool redoing) override;
    // Registration switches only act while no group is open; the calls made
    // inside a group are ignored with their matching enable.
    void disableUndoRegistration() override;
    void enableUndoRegistration() override;
    void removeAllActions() override;

    // Runs f with undo registration really off (whatever the grouping level).
    void performWithoutUndoRegistration(const std::function<void()> &f);

private:
    using Slot = std::shared_ptr<std::shared_ptr<KTCMUndoInfo>>;
    void registerRestore(const Slot &slot);

    KTCMViewStateProvider *m_provider = nullptr;
    ChangeCountHandler m_changeCount;
    ViewingModeQuery m_viewingMode;
    bool m_doUpdateChangeCount = true;
    std::shared_ptr<KTCMUndoInfo> m_curUndoInfo;
    // The slot of the top-level group open now, filled when the group being
    // undone or redone hands its snapshot over.
    Slot m_openSlot;
    std::vector<bool> m_disablePassed;
};
