// The snapping of a canvas. While items are moved, resized by a knob or a
// line end is dragged, the dragged rectangle's edges and centre lines are
// pulled onto the nearest edge or centre line of another item, or onto a
// guide of the rulers, when they come within the snapping distance. One set
// of rules serves all three drags; the state of one drag step (the nearest
// distance so far, which axes and centre lines snapped, the feedback tokens
// and the snap lines to draw, keyed "SnapLineLeft" … "SnapLineVerticalCenter")
// lives here. Each canvas (KTDEDesignViewInterface) owns one and supplies the
// targets: its items, its selection and its rulers' guides.
#pragma once
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <initializer_list>

class KTDEDesignViewInterface;
class KTDEObject;

// An alignment feedback token granted by snapping; 0 means none.
using KTDEHapticToken = int;

class KTDESnapEngine {
public:
    // The lines of a rectangle that snap: three on the horizontal axis (x),
    // three on the vertical axis (y).
    enum class Line { Left, Right, HorizontalCenter, Top, Bottom, VerticalCenter };

    explicit KTDESnapEngine(KTDEDesignViewInterface &view) : m_view(view) {}
    KTDESnapEngine(const KTDESnapEngine &) = delete;
    KTDESnapEngine &operator=(const KTDESnapEngine &) = delete;

    // ---- State of one drag step.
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
    void setSnapLineDic(const QMap<QString, QRectF> &lines) { m_snapLines = lines; }

    // ---- The rules. O is the item's own rectangle, D the dragged one, T a
    // target's, m the running move (D's offset from O once snapped).
    // The token when the candidate distance is within the limit and the
    // canvas's feedback filter grants one, else 0.
    KTDEHapticToken isItemSnapRange(double own, double target, double dragged, double minMove, double minMovedLimit,
                                    bool horizontal);
    QPointF snapPositionCalcOfHorizontal(double own, double target, QPointF minMove, QPointF move,
                                         KTDEHapticToken token);
    QPointF snapPositionCalcOfVertical(double own, double target, QPointF minMove, QPointF move,
                                       KTDEHapticToken token);
    // One line of D against the three lines of the target on its axis.
    QPointF calcSnapDistance(Line line, const QRectF &O, const QRectF &T, const QRectF &D, QPointF m);
    // Lines of one axis against the rulers' guides (only while the rulers
    // show); accepted tells whether one snapped.
    QPointF snapToGuides(std::initializer_list<Line> lines, const QRectF &O, const QRectF &D, QPointF m,
                         bool *accepted = nullptr);
    // One line of an item being resized against every other item that is
    // neither selected nor unselectable, then against the guides.
    QPointF snapLineOfItem(Line line, const KTDEObject &item, const QRectF &O, const QRectF &D, QPointF m);
    // The step of a move of these items from S towards D: every line against
    // every other selectable item and the guides; an axis that snapped
    // nowhere follows the mouse. Plays the feedback of what snapped.
    QPointF snapMove(const QList<KTDEObject *> &moved, const QRectF &S, const QRectF &D, QPointF step);
    // Whether a move of these items snaps (the user's setting, no mask group
    // being edited, the Control key not held: that clears the snap lines).
    bool isSnapToGraphics(const QList<KTDEObject *> &moved, bool controlKey);
    // Keeps the snap lines that still lie on the selection's edges.
    void confirmSnapLines(const QRectF &selection);
    void clearSnapLines() { m_snapLines.clear(); }
    // Plays the feedback tokens collected in this step (none when nothing changed).
    void performCollectedFeedback(bool changed = true);

    // ---- Line ends. The new centre of a line whose end P is dragged about
    // its fixed end F, snapped onto the targets by the rules above.
    QPointF lineSnapping(QPointF P, QPointF F, bool fixedRatio, qint64 knob, const QRectF &bounds,
                         const QRectF &oldBounds, QPointF oldCenter, QPointF newCenter, const QRectF &O,
                         const QRectF &N, double currentAngle, KTDEObject &line);
    // Which of its lines a line at this angle snaps with its dragged knob.
    static bool isSnappingLeft(double angle, const KTDEObject &line);
    static bool isSnappingRight(double angle, const KTDEObject &line);
    static bool isSnappingTop(double angle, const KTDEObject &line);
    static bool isSnappingBottom(double angle, const KTDEObject &line);
    static bool isLineSnapToObject(KTDEObject &line);
    static double angleAndKnobCalc(double angle, double currentAngle, KTDEObject &line);
    static bool isSnapChangeRect(const KTDEObject &line, QPointF newCenter, const QRectF &oldBounds);
    static QRectF boundsRoundFloat(const QRectF &r, unsigned precision);

private:
    QPointF lineEndPass(Line line, QPointF Q, const QRectF &O, const QRectF &N, bool fixedRatio, KTDEObject &g);
    // The outer bounds of the selectable items that are not excluded; empty
    // ones grown to a hair so that the snap lines can span them.
    QList<QRectF> targetRects(const QList<KTDEObject *> &excluded, bool growEmpty) const;

    KTDEDesignViewInterface &m_view;
    QPointF m_minMoved{100, 100};
    double m_minResized = 100;
    bool m_hSnap = false, m_vSnap = false, m_hCenter = false, m_vCenter = false;
    KTDEHapticToken m_hToken = 0, m_vToken = 0;
    QMap<QString, QRectF> m_snapLines;
};
