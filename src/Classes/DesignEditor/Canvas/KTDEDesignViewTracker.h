// The mouse trackers of the canvas (private to the canvas library): one
// object per drag, fed the drag and release events by the canvas until the
// button goes up.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"

#include <functional>
#include <memory>

class KTDEDesignView;

class KTDEDesignViewTracker {
public:
    explicit KTDEDesignViewTracker(KTDEDesignView &view) : m_view(view) {}
    virtual ~KTDEDesignViewTracker() = default;
    virtual void begin(const KTDEEvent &press) { (void)press; }
    // A left-button drag; answers false when the tracking stops here.
    virtual bool drag(const KTDEEvent &e) = 0;
    // The left button went up (or the tracking was cut short).
    virtual void finish(const KTDEEvent &up) = 0;

protected:
    KTDEDesignView &m_view;
};

std::unique_ptr<KTDEDesignViewTracker> makeMoveTracker(KTDEDesignView &view);
std::unique_ptr<KTDEDesignViewTracker> makeKnobTracker(KTDEDesignView &view, qint64 knob, KTDEObject *item);
std::unique_ptr<KTDEDesignViewTracker> makeCustomHandleTracker(KTDEDesignView &view, KTDEObject *item);
std::unique_ptr<KTDEDesignViewTracker> makeRubberBandTracker(KTDEDesignView &view);
std::unique_ptr<KTDEDesignViewTracker> makeRotateTracker(KTDEDesignView &view, KTDEObject *item, bool hitHandle);
// Hands the drag and release events to an item's own step (point editing,
// the pen tool) while the item lives; with undoOff the steps register no undo.
std::unique_ptr<KTDEDesignViewTracker> makeItemDragTracker(KTDEDesignView &view, std::weak_ptr<KTDEObject> item,
                                                           std::function<bool(const KTDEEvent &)> step, bool undoOff);
// Swallows the drag (a Shift-press that deselected an item never moves it).
std::unique_ptr<KTDEDesignViewTracker> makeConsumeTracker(KTDEDesignView &view);
