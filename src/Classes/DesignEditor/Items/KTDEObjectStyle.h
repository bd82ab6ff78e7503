// The fill and stroke of an item: whether each is drawn, their colours, the
// line width and the gradient settings, each change undoable on the item's
// document. Kinds that never draw a fill or a stroke say so once, and kinds
// that take a fill colour otherwise (as their text colour, or not at all)
// install what takes it.
#pragma once
#include "Platform/Graphics/Color.h"

#include <QString>
#include <functional>
#include <memory>

class KTDEObject;
class QPainter;
namespace vp {
class BezierPath;
}

// Colours are shared values compared by identity; nullptr means no colour.
using KTDEColorRef = std::shared_ptr<const vp::Color>;
inline KTDEColorRef KTDEMakeColor(const vp::Color &c) { return std::make_shared<const vp::Color>(c); }

class KTDEObjectStyle {
public:
    explicit KTDEObjectStyle(KTDEObject &item);
    KTDEObjectStyle(const KTDEObjectStyle &) = delete;
    KTDEObjectStyle &operator=(const KTDEObjectStyle &) = delete;

    // Whether the fill and the stroke are drawn: the stored switch, unless
    // the kind never draws it.
    bool drawsFill() const { return m_fillDrawable && m_drawsFill; }
    bool drawsStroke() const { return m_strokeDrawable && m_drawsStroke; }
    void setDrawsFill(bool on);
    void setDrawsStroke(bool on);
    // Set once by kinds that never draw a fill (lines) or a stroke (text,
    // pictures, the automatic items); the stored switch still saves as set.
    void setFillDrawable(bool on) { m_fillDrawable = on; }
    void setStrokeDrawable(bool on) { m_strokeDrawable = on; }
    KTDEColorRef fillColor() const { return m_fillColor; }
    // The fill colour change, or what the kind's taker does with the colour.
    void setFillColor(const KTDEColorRef &color);
    using FillColorTaker = std::function<void(const KTDEColorRef &color)>;
    void setFillColorTaker(FillColorTaker taker) { m_fillColorTaker = std::move(taker); }
    // The fill colour, and the fill on exactly when there is a colour.
    void setBackgroundColor(const KTDEColorRef &color);
    KTDEColorRef strokeColor() const { return m_strokeColor; }
    // The stroke colour, and the stroke on exactly when there is a colour.
    void setStrokeColor(const KTDEColorRef &color);
    double strokeLineWidth() const { return m_lineWidth; }
    // A negative width turns the stroke off. A thinner stroke repaints what
    // the wider one covered.
    void setStrokeLineWidth(double width);

    void setGradiation(bool on) { m_isGradiation = on; }
    bool isGradiation() const { return m_isGradiation; }
    void setFillColor1(const KTDEColorRef &c) { m_fillColor1 = c; }
    KTDEColorRef fillColor1() const { return m_fillColor1; }
    void setFillColor2(const KTDEColorRef &c) { m_fillColor2 = c; }
    KTDEColorRef fillColor2() const { return m_fillColor2; }
    void setGradiationDirection(const QString &d) { m_gradiationDirection = d; }
    QString gradiationDirection() const { return m_gradiationDirection; }
    void setGradiationPattern(qint64 p) { m_gradiationPattern = p; }
    qint64 gradiationPattern() const { return m_gradiationPattern; }

    // Fills the path and strokes it as the item draws (the base drawing).
    void drawPath(QPainter &painter, const vp::BezierPath &path) const;
    // Takes the other item's fill and stroke (no undo; copies of items).
    void copyFrom(const KTDEObjectStyle &other);

private:
    KTDEObject &m_item;
    bool m_drawsFill = false;
    bool m_drawsStroke = true;
    bool m_fillDrawable = true;
    bool m_strokeDrawable = true;
    FillColorTaker m_fillColorTaker;
    double m_lineWidth = 1;
    KTDEColorRef m_fillColor;
    KTDEColorRef m_strokeColor;
    bool m_isGradiation = false;
    KTDEColorRef m_fillColor1, m_fillColor2;
    QString m_gradiationDirection;
    qint64 m_gradiationPattern = 0;
};
