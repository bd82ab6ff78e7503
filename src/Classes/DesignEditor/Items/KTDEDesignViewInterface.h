// What the design items ask of the canvas that shows them: zoom, redraws,
// editing and pen-tool state, the tracking of an item's own drags, the ruler
// echo and the snapping state of a knob drag. The canvas implements this
// interface; the items never depend on the canvas class itself. Operations
// have harmless defaults so that a view stub needs only what it uses.
// Each canvas owns a snap engine (KTDESnapEngine) with the one set of
// snapping rules and the state of a drag step.
#pragma once
#include "Classes/DesignEditor/Items/KTDETextAreaEditorDisplay.h"
#include "Classes/DesignEditor/Items/KTDESnapEngine.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

class KTDEObject;
class KTDEDocument;
class KTDETextAreaInPlaceEditor;

// A mouse event as the items see it: location in view (sheet) coordinates.
struct KTDEEvent {
    enum Type { LeftMouseDown, LeftMouseDragged, LeftMouseUp, RightMouseDown, MouseMoved };
    Type type = LeftMouseDown;
    QPointF location;
    int clickCount = 1;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    bool shift() const { return modifiers & Qt::ShiftModifier; }
    // The platform's Command key is Qt's Control, its Control key Qt's Meta.
    bool command() const { return modifiers & Qt::ControlModifier; }
    bool control() const { return modifiers & Qt::MetaModifier; }
    bool option() const { return modifiers & Qt::AltModifier; }
};

class KTDEDesignViewInterface {
public:
    KTDEDesignViewInterface() : m_snapEngine(*this) {}
    virtual ~KTDEDesignViewInterface() = default;
    KTDEDesignViewInterface(const KTDEDesignViewInterface &) = delete;
    KTDEDesignViewInterface &operator=(const KTDEDesignViewInterface &) = delete;

    // Zoom factor of the canvas (1 = 100 %).
    virtual double adjustedScaleFactor() const { return 1.0; }
    virtual bool isEditMode() const { return false; }
    virtual bool hasRuler() const { return false; }
    virtual bool isRotating() const { return false; }
    virtual bool isExportingToJPEG() const { return false; }
    virtual bool isPenToolMode() const { return false; }
    // Aligns a rectangle to device pixels.
    virtual QRectF centerScanRect(const QRectF &r) const { return r; }
    // Where a sheet rectangle lies in the canvas widget's own pixels (for a
    // child widget such as the in-place text editor); the canvas adds its
    // scrolling and the sheet's position.
    virtual QRectF widgetRectForSheetRect(const QRectF &r) const
    {
        const double s = adjustedScaleFactor() > 0 ? adjustedScaleFactor() : 1.0;
        return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
    }
    virtual KTDEDocument *drawDocument() const { return nullptr; }
    // Where an in-place text editor placed on this canvas shows: a widget
    // canvas makes a child widget for it; the default, none (the editor
    // works without one).
    virtual std::unique_ptr<KTDETextAreaEditorDisplay> newTextEditorDisplay(KTDETextAreaInPlaceEditor *editor)
    {
        (void)editor;
        return nullptr;
    }

    // Redraws.
    virtual void invalidateGraphic(KTDEObject *) {}
    virtual void setNeedsDisplayInRect(const QRectF &) {}
    virtual void setNeedsDisplay() {}
    virtual void resetCursorRects() {}

    // Editing and selection.
    virtual KTDEObject *editingGraphic() const { return nullptr; }
    virtual void setEditingGraphic(KTDEObject *, void *editorView) { (void)editorView; }
    virtual void endEditing() {}
    virtual void selectGraphic(KTDEObject *) {}
    virtual void deselectGraphic(KTDEObject *) {}
    // Default bounds in millimetres of a new item of the item's kind.
    virtual QRectF newBoundsForGraphic(KTDEObject *) { return QRectF(); }
    // A sender item was pressed: a double-click shows the sender chooser next to it.
    virtual void showSenderPopoverIfNeededWithEvent(const KTDEEvent *event, KTDEObject *item)
    {
        (void)event;
        (void)item;
    }
    virtual void startPenToolWithItem(KTDEObject *) {}
    virtual void endPenTool() {}
    virtual void selectAndTrackMouseWithEvent(const KTDEEvent &) {}
    virtual void rotateByEvent(const KTDEEvent &) {}
    virtual void trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *, const KTDEEvent &) { (void)knob; }
    virtual bool isHitRotateHandleWithPoint(KTDEObject *, QPointF) { return false; }

    // Drags of an item's own editing (point editing, the pen tool): the
    // canvas hands the press's following drag events and its release to
    // step, one at a time as they arrive, until step answers false or the
    // button goes up; it stops calling once the item is gone. Answers false
    // when no drag can follow (no visible canvas): the caller ends at once.
    virtual bool trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step)
    {
        (void)item;
        (void)step;
        return false;
    }
    virtual void autoscroll(const KTDEEvent &) {}

    // Ruler echo.
    virtual void beginEchoingMoveToRulers(const QRectF &) {}
    virtual void continueEchoingMoveToRulers(const QRectF &) {}
    virtual void stopEchoingMoveToRulers() {}

    // Snapping targets: every item in drawing order, the selected ones, and
    // whether an item may be selected.
    virtual QList<KTDEObject *> graphics() const { return {}; }
    virtual QList<KTDEObject *> selectedGraphics() const { return {}; }
    virtual bool canSelectGraphic(KTDEObject *) const { return true; }
    virtual QList<float> rulerHorizMarkers() const { return {}; }
    virtual QList<float> rulerVertMarkers() const { return {}; }
    virtual bool isHapticFeedbackButton() const { return false; }
    // Plays the collected feedback (performance time 2: when drawing completes).
    virtual void performFeedback(const QList<KTDEHapticToken> &tokens, int performanceTime)
    {
        (void)tokens;
        (void)performanceTime;
    }
    // Asks the alignment feedback filter for a token. The filter stand-in
    // grants one when the dragged position lies within snapThreshold() of
    // the aligned one, as the platform's filter does on screen.
    virtual KTDEHapticToken requestAlignmentToken(double previous, double aligned, double dragged, bool horizontal)
    {
        (void)previous;
        (void)horizontal;
        const double d = dragged > aligned ? dragged - aligned : aligned - dragged;
        return d <= snapThreshold() ? 1 : 0;
    }
    // The snapping distance: 6 screen points.
    virtual double snapThreshold() const
    {
        const double s = adjustedScaleFactor();
        return 6.0 / (s > 0 ? s : 1.0);
    }
    // Removes every snap guide that no longer lies on the selection's edges.
    virtual void snapLineConfirm() {}

    // The snapping rules and the state of the current drag step.
    KTDESnapEngine &snapEngine() { return m_snapEngine; }
    const KTDESnapEngine &snapEngine() const { return m_snapEngine; }

private:
    KTDESnapEngine m_snapEngine;
};
