// Shaping of the layout drawing's texts through the drawing layer's text layout.
#include "Classes/DesignEditor/Layout/KTDELayoutShapeCache.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Platform/Graphics/AttributedString.h"

#include <algorithm>

// Shapes texts into glyphs plus a draw offset and keeps the results, so a repeated text costs a
// hash lookup instead of a new layout. Both public lookups go through find, which tries a compact
// key, then a full one, and calls shape on a miss; shapedRun then adds a measured width to the
// same entry. shape reuses one of two long-lived layouts, horizontal or vertical, and copies the
// result out before the next text replaces it. Returned references point into the hashes, so a
// later lookup that inserts or clears can invalidate them.
KTDELayoutShapeCache::KTDELayoutShapeCache()
    : m_horizontal(std::make_unique<vp::TextLayout>()), m_vertical(std::make_unique<vp::TextLayout>())
{
    m_horizontal->setLineFragmentPadding(0);
    m_horizontal->setContainerSize(
        QSizeF(vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent));
    m_vertical->setOrientation(vp::TextOrientation::Vertical);
    m_vertical->setLineFragmentPadding(0);
    m_vertical->setContainerSize(QSizeF(10000, 1000));
}

KTDELayoutShapeCache::~KTDELayoutShapeCache() = default;

vp::Font KTDELayoutShapeCache::fontNamed(const QString &name, double size)
{
    auto it = m_fonts.find(name);
    if (it == m_fonts.end()) {
        // Each name is resolved once, at 12 points, and resized per call. The system font is
        // stored under the requested name as well, so a failed lookup is not repeated.
        const std::optional<vp::Font> f = vp::Font::withName(name, 12);
        it = m_fonts.insert(name, f ? *f : KTDEFonts::systemFontOfSize(12));
    }
    return it->withSize(size > 0 ? size : 12);
}

const KTDELayoutShapeCache::ShapedText &KTDELayoutShapeCache::shaped(const QString &fontName, double size,
                                                                     QStringView text, bool verticalForm)
{
    return find(fontName, size, text, verticalForm);
}

const KTDELayoutShapeCache::ShapedText &KTDELayoutShapeCache::shapedRun(const QString &fontName, double size,
                                                                        QStringView text,
                                                                        const KTDELayoutMetrics &metrics)
{
    ShapedText &t = find(fontName, size, text, false);
    if (!t.width) {
        // At 200 points the glyphs are shaped at 200 but the width is measured at 127. Only when
        // both sizes agree can the width already shaped be handed to the metrics.
        const double at = std::min(size, 127.0);
        t.width = at == size
                      ? metrics.stringWidthLaidOut(text.toString(), fontName, at, fontNamed(fontName, size), t.laidOutWidth)
                      : metrics.stringWidth(text.toString(), fontName, at);
    }
    return t;
}

KTDELayoutShapeCache::ShapedText &KTDELayoutShapeCache::find(const QString &fontName, double size, QStringView text,
                                                             bool verticalForm)
{
    // Bounded: a long run keeps a flat footprint.
    if (m_shapes.size() + m_shortShapes.size() >= 8192) {
        // Emptying comes before the lookup, so the reference returned below belongs to a live
        // entry.
        m_shapes.clear();
        m_shortShapes.clear();
    }
    KTDEShortTextKey shortKey;
    if (KTDEShortTextKey::make(m_fontIndex.indexOf(fontName), size, text, verticalForm ? 1 : 0, &shortKey)) {
        auto it = m_shortShapes.find(shortKey);
        if (it == m_shortShapes.end())
            it = m_shortShapes.insert(shortKey, shape(fontName, size, text.toString(), verticalForm));
        return *it;
    }
    // Reached when no short key could be made. The key owns a copy of the text, since the caller's
    // view may not outlive the call.
    const Key key{fontName, size, text.toString(), verticalForm};
    auto it = m_shapes.find(key);
    if (it == m_shapes.end())
        it = m_shapes.insert(key, shape(fontName, size, key.text, verticalForm));
    return *it;
}

KTDELayoutShapeCache::ShapedText KTDELayoutShapeCache::shape(const QString &fontName, double size, const QString &text,
                                                             bool verticalForm)
{
    vp::TextLayout &L = verticalForm ? *m_vertical : *m_horizontal;
    vp::TextAttributes a;
    a.font = fontNamed(fontName, size);
    L.setAttributedString(vp::AttributedString(text, a));
    ShapedText out;
    if (!L.lines().isEmpty()) {
        // A text that yields no lines keeps no glyphs and a zero offset, and is cached like the
        // others.
        out.glyphs = L.glyphs();
        // A vertical form is centred on the draw point. A horizontal run is lifted by its first
        // baseline: with a baseline of 10 the offset is (0, -10).
        out.offset = verticalForm ? -L.pageRectFromLineRect(L.usedRect()).center()
                                  : QPointF(0, -L.lines().first().baseline);
        if (!verticalForm)
            out.laidOutWidth = L.usedRect().width();
    }
    return out;
}
