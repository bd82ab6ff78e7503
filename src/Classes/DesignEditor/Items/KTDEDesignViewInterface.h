// What the design items ask of the canvas that shows them: zoom, redraws,
// editing and pen-tool state, the tracking of an item's own drags, the ruler
// echo and the snapping state of a knob drag. The canvas implements this
// interface; the items never depend on the canvas class itself. Operations
// have harmless defaults so that a view stub needs only what it uses.
// The snapping bookkeeping (calcSnapDistance..., snapPositionCalc...) is
// implemented here once, so every canvas shares the same rules.
#pragma once
#include "Classes/DesignEditor/Items/KTDETextAreaEditorDisplay.h"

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

// An alignment feedback token granted by snapping; 0 means none.
using KTDEHapticToken = int;

class KTDEDesignViewInterface {
public:
    virtual ~KTDEDesignViewInterface() = default;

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
    bool hasSnapTargetRectToSelectedRect(const QList<KTDEObject *> &selected, KTDEObject *item) const
    {
        return selected.contains(item);
    }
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

    // Snapping state of one knob-drag step.
    QPointF minMoved() const { return m_minMoved; }
    void setMinMoved(QPointF p) { m_minMoved = p; }
    double minResized() const { return m_minResized; }
    void setMinResized(double v) { m_minResized = v; }
    bool isHorizontalSnapMode() const { return m_hSnap; }
    void setIsHorizontalSnapMode(bool on) { m_hSnap = on; }
    bool isVerticalSnapMode() const { return m_vSnap; }
    void setIsVerticalSnapMode(bool on) { m_vSnap = on; }
    bool isSnappingHorizontalCenter() const { return m_hCenter; }
    void setIsSnappingHorizontalCenter(bool on) { m_hCenter = on; }
    bool isSnappingVerticalCenter() const { return m_vCenter; }
    void setIsSnappingVerticalCenter(bool on) { m_vCenter = on; }
    KTDEHapticToken horizontalHapticFeedBack() const { return m_hToken; }
    void setHorizontalHapticFeedBack(KTDEHapticToken t) { m_hToken = t; }
    KTDEHapticToken verticalHapticFeedBack() const { return m_vToken; }
    void setVerticalHapticFeedBack(KTDEHapticToken t) { m_vToken = t; }
    const QMap<QString, QRectF> &snapLineDic() const { return m_snapLines; }
    virtual void setSnapLineDic(const QMap<QString, QRectF> &lines) { m_snapLines = lines; }

    // The token when the candidate distance is within the limit and the
    // feedback filter grants one, else 0.
    KTDEHapticToken isItemSnapRange(double own, double target, double dragged, double minMove, double minMovedLimit,
                                    bool horizontal);
    QPointF snapPositionCalcOfHorizontal(double own, double target, QPointF minMove, QPointF move,
                                         KTDEHapticToken token);
    QPointF snapPositionCalcOfVertical(double own, double target, QPointF minMove, QPointF move,
                                       KTDEHapticToken token);
    // The edge and centre-line snaps of a dragged rectangle D against a
    // target T; O is the item's own rectangle, m the running move.
    QPointF calcSnapDistanceLeft(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m);
    QPointF calcSnapDistanceRight(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m);
    QPointF calcSnapDistanceTop(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m);
    QPointF calcSnapDistanceBottom(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m);
    QPointF calcSnapDistanceHorizontalCenter(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m);
    QPointF calcSnapDistanceVerticalCenter(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m);

private:
    enum class Line { MinX, MaxX, MidX, MinY, MaxY, MidY };
    QPointF calcSnap(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m, Line line, const QString &key);

    QPointF m_minMoved{100, 100};
    double m_minResized = 100;
    bool m_hSnap = false, m_vSnap = false, m_hCenter = false, m_vCenter = false;
    KTDEHapticToken m_hToken = 0, m_vToken = 0;
    QMap<QString, QRectF> m_snapLines;
};
