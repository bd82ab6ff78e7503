// The cross handle of a text area: when the item's last drawing had to
// leave characters out, a selected item shows a cross in place of one knob
// (the bottom one; the left one of vertical text), and a click on it fits
// the box to the text with the corner where the text starts kept in place.
// The item owns one (KTDETextArea::crossHandle()).
#pragma once
#include <QPointF>
#include <QRectF>

class KTDETextArea;
class KTDEDesignViewInterface;
class QPainter;
struct KTDEEvent;

class KTDETextAreaCrossHandle {
public:
    explicit KTDETextAreaCrossHandle(KTDETextArea &item) : m_item(item) {}
    KTDETextAreaCrossHandle(const KTDETextAreaCrossHandle &) = delete;
    KTDETextAreaCrossHandle &operator=(const KTDETextAreaCrossHandle &) = delete;

    // Whether the last drawing left characters out (the drawing sets it).
    bool hasHiddenChars() const { return m_hasHiddenChars; }
    void setHasHiddenChars(bool on) { m_hasHiddenChars = on; }

    bool prv_isEventInCrossHandle(const KTDEEvent &event, KTDEDesignViewInterface *view) const;
    QPointF prv_crossHandlePositionInGraphicBounds(const QRectF &bounds) const;
    // The handle's square about a point of the unrotated box, on the canvas's
    // scale; none without a canvas.
    QRectF prv_corssHandleRectAtPoint(QPointF point, KTDEDesignViewInterface *view) const;
    void drawCrossHandleAtPoint(QPainter &painter, QPointF point, KTDEDesignViewInterface *view) const;
    // The knobs, the cross handle standing for the one of hidden text.
    void drawKnobsInView(QPainter &painter, KTDEDesignViewInterface *view) const;

    // ---- Resizing with a corner kept in place (knob 1 upper left, 3 upper right).
    static QPointF prv_knobLocationForBounds(const QRectF &bounds, qint64 knob);
    // The proposed bounds moved so that the knob's corner stays where it is
    // on the sheet, in the item's rotation.
    static QRectF prv_calcEdgeFixedBoundsWithOldBounds(const QRectF &oldBounds, const QRectF &proposedBounds,
                                                       double angle, qint64 knob);

private:
    KTDETextArea &m_item;
    bool m_hasHiddenChars = false;
};
