// The fill and stroke of an item: whether each is drawn, their colours, the
// line width and the gradient settings, each change undoable on the item's
// document. The item's drawsFill(), drawsStroke(), setFillColor() and
// setStrokeLineWidth() stay the kinds' own to override; this part stores
// what they answer by default.
#pragma once
#include "Platform/Graphics/Color.h"

#include <QString>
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

    // The stored switches (what the item's drawsFill()/drawsStroke() answer
    // unless its kind decides otherwise).
    bool drawsFillSetting() const { return m_drawsFill; }
    bool drawsStrokeSetting() const { return m_drawsStroke; }
    void setDrawsFill(bool on);
    void setDrawsStroke(bool on);
    KTDEColorRef fillColor() const { return m_fillColor; }
    // The base fill colour change; callers use the item's setFillColor.
    void setFillColor(const KTDEColorRef &color);
    // The fill colour, and the fill on exactly when there is a colour.
    void setBackgroundColor(const KTDEColorRef &color);
    KTDEColorRef strokeColor() const { return m_strokeColor; }
    // The stroke colour, and the stroke on exactly when there is a colour.
    void setStrokeColor(const KTDEColorRef &color);
    double strokeLineWidth() const { return m_lineWidth; }
    // The base width change; callers use the item's setStrokeLineWidth.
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
    double m_lineWidth = 1;
    KTDEColorRef m_fillColor;
    KTDEColorRef m_strokeColor;
    bool m_isGradiation = false;
    KTDEColorRef m_fillColor1, m_fillColor2;
    QString m_gradiationDirection;
    qint64 m_gradiationPattern = 0;
};
