// The kept layouts of drawn text items.
#include "Classes/DesignEditor/Items/KTDEDrawnTextLayouts.h"

#include "Classes/DesignEditor/Items/KTDEVerticalLayoutManager.h"
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/GlyphBatch.h"
#include "Platform/Graphics/TextLayout.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

namespace KTDEDrawnTextLayouts {
namespace {

// Keeps one laid-out text per item so that redrawing unchanged text needs neither a new layout nor
// new glyphs. layoutFor returns the kept layout or refills it when an input differs, and draw then
// paints that layout through a glyph batch made on first use. Both work on one shared map keyed by
// the item's address, which is never dereferenced here.
struct DrawnLayout {
    vp::AttributedString text;
    QSizeF container;
    bool vertical = false;
    bool allCharHalfWidth = false;
    std::unique_ptr<vp::TextLayout> layout;
    // The layout's glyphs placed at glyphsOrigin, once drawn.
    std::optional<vp::GlyphBatch> glyphs;
    QPointF glyphsOrigin;
};

constexpr size_t kKept = 256;

std::unordered_map<const KTDEObject *, DrawnLayout> &drawnLayouts()
{
    // Never destroyed, as the items' class layouts: its glyphs must not
    // outlive Qt's font engines at exit.
    static auto *drawn = new std::unordered_map<const KTDEObject *, DrawnLayout>;
    return *drawn;
}

bool hasUnderlines(const vp::AttributedString &text)
{
    const QList<vp::AttributedString::Run> runs = text.runs();
    return std::any_of(runs.begin(), runs.end(), [](const vp::AttributedString::Run &r) {
        // An unset style counts as no underline.
        return r.attributes.underlineStyle.value_or(0) != 0;
    });
}

} // namespace

vp::TextLayout &layoutFor(const KTDEObject *item, const vp::AttributedString &text, const QSizeF &container,
                          bool vertical, bool allCharHalfWidth)
{
    auto *drawn = &drawnLayouts();
    auto it = drawn->find(item);
    // Every input of the layout is compared, so a new item at a deleted one's address cannot get
    // stale text.
    if (it != drawn->end() && it->second.vertical == vertical && it->second.allCharHalfWidth == allCharHalfWidth &&
        it->second.container == container && it->second.text == text)
        return *it->second.layout;
    if (it == drawn->end()) {
        // Dropping everything bounds the map: a 257th item empties it and is then stored alone.
        // This destroys the other items' layouts, so a reference from an earlier layoutFor call
        // must not be held across a later one.
        if (drawn->size() >= kKept)
            drawn->clear();
        it = drawn->emplace(item, DrawnLayout{}).first;
    }
    DrawnLayout &d = it->second;
    // A change of text or container alone reuses the layout object; direction or half-width
    // setting needs a new one.
    if (!d.layout || d.vertical != vertical || d.allCharHalfWidth != allCharHalfWidth) {
        if (vertical) {
            auto manager = std::make_unique<KTDEVerticalLayoutManager>();
            manager->setIsAllCharHalfWidth(allCharHalfWidth);
            d.layout = std::move(manager);
        } else {
            d.layout = std::make_unique<vp::TextLayout>();
        }
    }
    d.vertical = vertical;
    d.allCharHalfWidth = allCharHalfWidth;
    d.container = container;
    d.text = text;
    // The old glyphs show the previous layout and would otherwise be drawn again at an unchanged
    // origin.
    d.glyphs.reset();
    d.layout->setContainerSize(container);
    d.layout->setAttributedString(text);
    return *d.layout;
}

void draw(const KTDEObject *item, const vp::TextLayout &layout, QPainter &painter, const QPointF &origin)
{
    auto it = drawnLayouts().find(item);
    // The batch path is taken just for the very layout object kept for this item; a different one,
    // or underlined text, is drawn directly.
    if (it == drawnLayouts().end() || it->second.layout.get() != &layout || hasUnderlines(it->second.text)) {
        layout.draw(painter, origin);
        return;
    }
    DrawnLayout &d = it->second;
    // Glyphs are stored already placed, so a moved origin means building the batch again.
    if (!d.glyphs || d.glyphsOrigin != origin) {
        d.glyphs.emplace();
        d.glyphs->add(layout, origin);
        d.glyphsOrigin = origin;
    }
    // Drawing empties a batch: a copy is drawn.
    vp::GlyphBatch glyphs = *d.glyphs;
    glyphs.draw(painter);
}

} // namespace KTDEDrawnTextLayouts
