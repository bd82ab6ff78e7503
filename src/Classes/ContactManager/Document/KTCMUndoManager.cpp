/*
 * Wraps the platform's undo groups so that a top-level one carries a view snapshot and can report
 * a change when it closes. Opening a group makes a shared slot: a new edit fills it at once, while
 * undo and redo leave it empty until the replayed group's restore step passes its own snapshot on.
 * Closing the group reads the slot to decide whether to report. In viewing mode groups open and
 * close without either.
 */
#include "KTCMUndoManager.h"

KTCMUndoManager::KTCMUndoManager() = default;
KTCMUndoManager::~KTCMUndoManager() = default;

void KTCMUndoManager::registerRestore(const Slot &slot)
{
    // Runs last when its group is undone or redone: hands the snapshot to the
    // inverse group being built, then restores the view.
    vp::UndoManager::registerUndo(this, [this, slot] {
        const std::shared_ptr<KTCMUndoInfo> info = *slot;
        if (m_openSlot && !*m_openSlot)
            *m_openSlot = info;
        if (info && m_provider)
            m_provider->restoreViewState(info->viewState);
    });
}

void KTCMUndoManager::beginUndoGrouping()
{
    vp::UndoManager::beginUndoGrouping();
    // The platform has already opened the group, so level 1 here is the top-level one.
    if (groupingLevel() > 1 || (m_viewingMode && m_viewingMode()))
        return;
    auto slot = std::make_shared<std::shared_ptr<KTCMUndoInfo>>();
    if (!isUndoing() && !isRedoing()) {
        auto info = std::make_shared<KTCMUndoInfo>();
        if (m_provider)
            info->viewState = m_provider->captureViewState();
        info->doUpdateChangeCount = m_doUpdateChangeCount;
        *slot = info;
        m_curUndoInfo = info;
    }
    m_doUpdateChangeCount = true;
    m_openSlot = slot;
    if (isUndoRegistrationEnabled())
        registerRestore(slot);
}

void KTCMUndoManager::endUndoGrouping()
{
    if (groupingLevel() == 0) {
        vp::UndoManager::endUndoGrouping();
        return;
    }
    const bool topLevel = groupingLevel() == 1;
    if (topLevel && !(m_viewingMode && m_viewingMode())) {
        const Slot slot = m_openSlot;
        m_openSlot.reset();
        const std::shared_ptr<KTCMUndoInfo> info = slot ? *slot : nullptr;
        if (info && (isUndoing() || isRedoing()))
            m_curUndoInfo = info;
        if (info && info->doUpdateChangeCount && m_changeCount)
            m_changeCount(isUndoing() ? ChangeUndone : isRedoing() ? ChangeRedone : ChangeDone);
    }
    vp::UndoManager::endUndoGrouping();
}

bool KTCMUndoManager::beginReplay(bool redoing)
{
    // Undo and redo, at once or in parts, come here first.
    if (m_provider)
        performWithoutUndoRegistration([this] { m_provider->commitEditing(); });
    return vp::UndoManager::beginReplay(redoing);
}

void KTCMUndoManager::disableUndoRegistration()
{
    const bool pass = groupingLevel() == 0;
    // Remembers whether this call went through, so that the matching enable does the same: a call
    // made inside a group pushes false, and its enable is dropped even if the group has closed by
    // then.
    m_disablePassed.push_back(pass);
    if (pass)
        vp::UndoManager::disableUndoRegistration();
}

void KTCMUndoManager::enableUndoRegistration()
{
    if (m_disablePassed.empty()) {
        vp::UndoManager::enableUndoRegistration(); // lets the platform warn
        return;
    }
    const bool passed = m_disablePassed.back();
    m_disablePassed.pop_back();
    if (passed)
        vp::UndoManager::enableUndoRegistration();
}

void KTCMUndoManager::performWithoutUndoRegistration(const std::function<void()> &f)
{
    // Calls the platform directly, since the override would ignore the call inside a group.
    vp::UndoManager::disableUndoRegistration();
    f();
    vp::UndoManager::enableUndoRegistration();
}

void KTCMUndoManager::removeAllActions()
{
    // With the slot gone, closing a group that is still open reports no change.
    m_openSlot.reset();
    m_disablePassed.clear();
    vp::UndoManager::removeAllActions();
}
