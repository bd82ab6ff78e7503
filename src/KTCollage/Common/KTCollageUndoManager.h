// The collage's own undo history, apart from the design document's. Groups
// are explicit (no grouping per event); a group that ends without a single
// step registered while registration was on leaves nothing on the stack.
#pragma once

#include "Platform/Foundation/UndoManager.h"

class KTCollageUndoManager : public vp::UndoManager {
public:
    KTCollageUndoManager();

    // The one manager every collage object registers on; the collage window
    // controller hands it out as its collageUndoManager.
    static KTCollageUndoManager &shared();

    void registerUndo(Action action) override;
    void registerUndo(const void *target, Action action) override;
    void endUndoGrouping() override;

    bool isEmptyUndoing() const { return m_isEmptyUndoing; }
    bool haveReceivedInvocationPreparation() const { return m_haveReceivedInvocationPreparation; }

private:
    bool m_isEmptyUndoing = false;
    bool m_haveReceivedInvocationPreparation = false;
};

// Opens one undo group for a user action on the collage and closes it at the
// end of the scope.
class KTCollageUndoGroup {
public:
    explicit KTCollageUndoGroup(KTCollageUndoManager &manager = KTCollageUndoManager::shared()) : m_manager(manager)
    {
        m_manager.beginUndoGrouping();
    }
    ~KTCollageUndoGroup() { m_manager.endUndoGrouping(); }
    KTCollageUndoGroup(const KTCollageUndoGroup &) = delete;
    KTCollageUndoGroup &operator=(const KTCollageUndoGroup &) = delete;

private:
    KTCollageUndoManager &m_manager;
};

// Turns registration off for a scope (the "NoUndo" variants).
class KTCollageUndoRegistrationOff {
public:
    explicit KTCollageUndoRegistrationOff(KTCollageUndoManager &manager = KTCollageUndoManager::shared())
        : m_manager(manager)
    {
        m_manager.disableUndoRegistration();
    }
    ~KTCollageUndoRegistrationOff() { m_manager.enableUndoRegistration(); }
    KTCollageUndoRegistrationOff(const KTCollageUndoRegistrationOff &) = delete;
    KTCollageUndoRegistrationOff &operator=(const KTCollageUndoRegistrationOff &) = delete;

private:
    KTCollageUndoManager &m_manager;
};
