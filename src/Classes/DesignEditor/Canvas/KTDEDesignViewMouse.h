// The mouse on the canvas: a press chooses what the drag does (move, knob,
// rotation, rubber band, custom handle, the pen tool, or an item's own drag
// such as point editing) and starts its tracker; the following move and
// release events drive it, and without a button the cursor tells what a
// press would do there. No drag runs an event loop of its own.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"

#include <QPointF>
#include <functional>
#include <memory>
#include <vector>

class KTDEDesignView;
class KTDEDesignViewTracker;
class KTDEObject;
class QMouseEvent;

class KTDEDesignViewMouse {
public:
    // Posted with the canvas's item host as sender when a move or a resize
    // drag changed the selection.
    static constexpr const char *GraphicsDidMoveNotification = "KTDEDesignViewGraphicsDidMove";
    static constexpr const char *GraphicsDidResizeNotification = "KTDEDesignViewGraphicsDidResize";
    // A move starts once the mouse left the press point by this much on an axis.
    static constexpr double MoveThreshold = 2.0;

    explicit KTDEDesignViewMouse(KTDEDesignView &view);
    ~KTDEDesignViewMouse();

    // The canvas's mouse events.
    void mousePressEvent(QMouseEvent *e);
    void mouseDoubleClickEvent(QMouseEvent *e);
    void mouseMoveEvent(QMouseEvent *e);
    void mouseReleaseEvent(QMouseEvent *e);
    // Ends the current drag as on a release (the canvas was hidden).
    void finishTracker();
    bool isTracking() const { return m_tracker != nullptr; }

    // The drags the items start from their editing.
    void selectAndTrackMouseWithEvent(const KTDEEvent &e);
    void rotateByEvent(const KTDEEvent &e);
    void trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *item, const KTDEEvent &e);
    bool trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step);

    // State the trackers share with the canvas.
    QPointF dragOriginOffset() const { return m_dragOriginOffset; }
    void setDragOriginOffset(QPointF p) { m_dragOriginOffset = p; }
    bool rubberbandToggles() const { return m_rubberbandIsToggleSelecting; }
    void setRubberbandToggles(bool on) { m_rubberbandIsToggleSelecting = on; }
    // The rubber band of a selecting drag (drawn by the painter).
    KTDESelection &rubberBand() { return m_rubberBand; }
    // Whether a rotation drag runs.
    bool isRotating() const { return m_isRotating; }
    void setRotating(bool on) { m_isRotating = on; }

    // The event as the items see it, from a widget mouse event.
    KTDEEvent eventFromMouse(const QMouseEvent *e, KTDEEvent::Type type) const;

private:
    void handleLeftPress(const KTDEEvent &e);
    void handleRightPress(const KTDEEvent &e);
    void penToolMouseDown(const KTDEEvent &e);
    void updateCursorForPoint(const KTDEEvent &e);
    void startTracker(std::unique_ptr<KTDEDesignViewTracker> t, const KTDEEvent &press);
    void retireTracker(std::unique_ptr<KTDEDesignViewTracker> t);

    KTDEDesignView &m_view;
    std::unique_ptr<KTDEDesignViewTracker> m_tracker;
    std::vector<std::unique_ptr<KTDEDesignViewTracker>> m_retiredTrackers;
    KTDEEvent m_lastTrackEvent;
    QPointF m_dragOriginOffset;
    KTDESelection m_rubberBand;
    bool m_rubberbandIsToggleSelecting = false;
    bool m_isRotating = false;
};
