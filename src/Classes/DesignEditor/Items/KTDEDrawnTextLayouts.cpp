// The kept layouts of drawn text items.
#include "Classes/DesignEditor/Items/KTDEDrawnTextLayouts.h"

#include "Classes/DesignEditor/Items/KTDEVerticalLayoutManager.h"
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/TextLayout.h"

#include <memory>
#include <unordered_map>

namespace KTDEDrawnTextLayouts {
namespace {

struct DrawnLayout {
    vp::AttributedString text;
    QSizeF container;
    bool vertical = false;
    bool allCharHalfWidth = false;
    std::unique_ptr<vp::TextLayout> layout;
};

constexpr size_t kKept = 256;

} // namespace

vp::TextLayout &layoutFor(const KTDEObject *item, const vp::AttributedString &text, const QSizeF &container,
                          bool vertical, bool allCharHalfWidth)
{
    // Never destroyed, as the items' class layouts: its glyphs must not
    // outlive Qt's font engines at exit.
    static auto *drawn = new std::unordered_map<const KTDEObject *, DrawnLayout>;
    auto it = drawn->find(item);
    if (it != drawn->end() && it->second.vertical == vertical && it->second.allCharHalfWidth == allCharHalfWidth &&
        it->second.container == container && it->second.text == text)
        return *it->second.layout;
    if (it == drawn->end()) {
        if (drawn->size() >= kKept)
            drawn->clear();
        it = drawn->emplace(item, DrawnLayout{}).first;
    }
    DrawnLayout &d = it->second;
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
    d.layout->setContainerSize(container);
    d.layout->setAttributedString(text);
    return *d.layout;
}

} // namespace KTDEDrawnTextLayouts
