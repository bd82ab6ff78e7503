// The layout engine the automatic items own: KTDELayoutCore's placement plus
// the drawing of the placed entries on any QPainter (canvas, printer, PDF,
// images) through the drawing layer's text layout, with vertical glyph forms,
// upright digit groups and the postal-code frame.
#pragma once

#include "Classes/DesignEditor/Layout/KTDELayoutCore.h"

class QPainter;
class KTDEDesignViewInterface;

class KTDEAutoLayout : public KTDELayoutCore {
public:
    explicit KTDEAutoLayout(qint64 layoutType) : KTDELayoutCore(layoutType) {}

    // Draws the entries of the last layout, measuring and shaping in the
    // context (the calling thread's when none is given). When the font
    // "Osaka" is missing, posts "KTFatalErrorNotification" and draws nothing
    // (returns false).
    bool drawLayoutToView(KTDELayoutContext &context, QPainter &painter, KTDEDesignViewInterface *view) const;
    bool drawLayoutToView(QPainter &painter, KTDEDesignViewInterface *view) const;

    void SetSliderValue(qint64 value) { m_sliderValue = value; }
    qint64 sliderValue() const { return m_sliderValue; }

private:
    // One code-9 entry: a contact line as one run turned across its column.
    void drawHUnionContactData(QPainter &painter, const QString &text, const AtRect &area, double width,
                               double height) const;
    qint64 m_sliderValue = 0;
};

// Which characters take a vertical glyph form in vertical writing.
struct KTDEGlyphManipulator {
    static bool isNeedGetVirticalGlyph(char16_t c);
};
