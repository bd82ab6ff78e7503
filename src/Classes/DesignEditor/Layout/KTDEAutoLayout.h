// The layout engine the automatic items own: KTDELayoutCore's placement plus
// the drawing of the placed entries on any QPainter (canvas, printer, PDF,
// images) through the drawing layer's text layout, with vertical glyph forms,
// upright digit groups and the postal-code frame.
#pragma once

#include "Classes/DesignEditor/Layout/KTDELayoutCore.h"

#include <memory>

class QPainter;
class KTDEDesignViewInterface;
namespace vp {
class GlyphBatch;
}

class KTDEAutoLayout : public KTDELayoutCore {
public:
    explicit KTDEAutoLayout(qint64 layoutType);
    ~KTDEAutoLayout() override;

    // Draws the entries of the last layout, measuring and shaping in the
    // context (the calling thread's when none is given). When the font
    // "Osaka" is missing, posts "KTFatalErrorNotification" and draws nothing
    // (returns false).
    bool drawLayoutToView(KTDELayoutContext &context, QPainter &painter, KTDEDesignViewInterface *view) const;
    bool drawLayoutToView(QPainter &painter, KTDEDesignViewInterface *view) const;

    void SetSliderValue(qint64 value) { m_sliderValue = value; }
    qint64 sliderValue() const { return m_sliderValue; }

private:
    // Draws the frames and the joined contact lines of the entries and, when
    // given a batch, adds the glyphs of all other text to it.
    void drawEntries(KTDELayoutContext &ctx, QPainter &painter, vp::GlyphBatch *glyphs) const;
    // One code-9 entry: a contact line as one run turned across its column.
    void drawHUnionContactData(QPainter &painter, const QString &text, const AtRect &area, double width,
                               double height) const;
    qint64 m_sliderValue = 0;
    // The glyphs of the last drawing: an item that is the same on every card
    // (the sender block, its postcode) is measured and shaped once.
    struct DrawnGlyphs;
    mutable std::unique_ptr<DrawnGlyphs> m_drawn;
};

// Which characters take a vertical glyph form in vertical writing.
struct KTDEGlyphManipulator {
    static bool isNeedGetVirticalGlyph(char16_t c);
};
