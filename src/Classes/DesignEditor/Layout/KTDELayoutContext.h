// The working state of address layouts: the character buffer the items fill,
// the sender-block part being laid out, the font measurement with its caches
// and the shaped glyphs the drawing reuses. A layout reads and writes only
// the context it is given, so layouts in different contexts (a print run on a
// worker thread beside the canvas) share nothing. One context serves one
// thread at a time.
#pragma once

#include "Classes/DesignEditor/Layout/KTDELayoutTypes.h"

#include <memory>

class KTDELayoutMetrics;
class KTDELayoutShapeCache;

class KTDELayoutContext {
public:
    // With the real font metrics (a measuring layout of its own).
    KTDELayoutContext();
    explicit KTDELayoutContext(std::shared_ptr<const KTDELayoutMetrics> metrics);
    ~KTDELayoutContext();
    KTDELayoutContext(const KTDELayoutContext &) = delete;
    KTDELayoutContext &operator=(const KTDELayoutContext &) = delete;

    // The buffer cleared (every text empty, the side-arrange and join flags 2).
    AtLayChar &getLayoutCharBuf();
    // The buffer as it stands (what the current layout reads).
    AtLayChar &charBuf() { return m_buffer; }

    // The sender-block part being laid out (0 postcode, 1 address, 2 name,
    // 3 contact lines); 0 at the start of every layout.
    qint16 currentPart() const { return m_currentPart; }
    void setCurrentPart(qint16 part) { m_currentPart = part; }

    const KTDELayoutMetrics &metrics() const { return *m_metrics; }
    // nullptr: real metrics again.
    void setMetrics(std::shared_ptr<const KTDELayoutMetrics> metrics);
    KTDELayoutShapeCache &shapeCache() const { return *m_shapes; }
    // Font sizes fitted to cells (KTDELayoutCore::GetFontSizeSub): the size
    // before any percentage and the glyph box it gives, by the font name and
    // the cell. The same cells come back on every card of a print run.
    struct FittedSize {
        double size = 0;
        AtPoint box;
    };
    bool findFittedSize(const QString &fontName, const AtPoint &cell, FittedSize *out) const;
    void keepFittedSize(const QString &fontName, const AtPoint &cell, const FittedSize &fit);

    // A number no other context shares, new with every change of metrics:
    // glyphs kept from a drawing in this context are valid while it holds.
    quint64 identity() const { return m_identity; }

    // The context of the calling thread, made on its first use there: what
    // items lay out and draw with unless they are given one.
    static KTDELayoutContext &forCurrentThread();

private:
    AtLayChar m_buffer;
    qint16 m_currentPart = 0;
    std::shared_ptr<const KTDELayoutMetrics> m_metrics;
    std::unique_ptr<KTDELayoutShapeCache> m_shapes;
    struct FittedSizes;
    std::unique_ptr<FittedSizes> m_fitted;
    quint64 m_identity;
};
