// What the layout engine measures of fonts: the metrics of a font name at a
// size and the typeset width of a text. The real metrics come from the
// drawing layer's fonts and text layout; tests give a layout context fixed
// metrics so that placements can be checked by hand.
#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace vp {
class Font;
}

struct KTDEFontMetrics {
    double ascender = 0;   // up, positive
    double descender = 0;  // magnitude
    double maxAdvance = 0; // widest advance
    double leading = 0;
    double lineHeight() const { return ascender + descender; }
};

class KTDELayoutMetrics {
public:
    virtual ~KTDELayoutMetrics() = default;
    // None when the name resolves to no font.
    virtual std::optional<KTDEFontMetrics> metrics(const QString &fontName, double size) const = 0;
    virtual double stringWidth(const QString &text, const QString &fontName, double size) const = 0;
    // The same width for a text the caller has already laid out on one line
    // with the drawing layer's text layout (no padding, a large container):
    // metrics that measure with that layout and that font take the caller's
    // width instead of laying the text out again.
    virtual double stringWidthLaidOut(const QString &text, const QString &fontName, double size,
                                      const vp::Font & /*laidOutFont*/, double /*laidOutWidth*/) const
    {
        return stringWidth(text, fontName, size);
    }
    // True when a font of the name is really installed or mapped (not merely
    // a substitute the drawing layer would pick).
    virtual bool hasFont(const QString &fontName) const = 0;

    // New real metrics with caches of their own (a layout context's; they
    // are not safe to share between threads).
    static std::shared_ptr<const KTDELayoutMetrics> createRealMetrics();
};

// Metrics proportional to the size: ascender 0.88, descender 0.12, widest
// advance 1 and every character 1 em wide, for every font name.
class KTDEFixedLayoutMetrics : public KTDELayoutMetrics {
public:
    std::optional<KTDEFontMetrics> metrics(const QString &fontName, double size) const override;
    double stringWidth(const QString &text, const QString &fontName, double size) const override;
    bool hasFont(const QString &) const override { return true; }
};
