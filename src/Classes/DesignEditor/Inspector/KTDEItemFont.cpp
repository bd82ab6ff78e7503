// How each kind of text item keeps its font, size and colour.
#include "Classes/DesignEditor/Inspector/KTDEItemFont.h"

#include "Classes/DesignEditor/Inspector/KTDEFontSizeRatio.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Platform/Graphics/Font.h"

#include <algorithm>
#include <cmath>

using KTDEItemKinds::isExactly;

namespace KTDEItemFont {

namespace {

// Reads and writes the font name, size and colour of a design item by testing its class name
// against each known kind in turn. For another kind the readers give a neutral answer (empty name,
// 0 or black) and the writers do nothing. Sizes are percentages for the automatic items and the
// sender block but points for text areas, subitems and dates, so a bare size means little without
// its item. The percentage kinds can also be read and set by a ratio, which kRanges ties to the
// smallest and largest percentage of the kind.
struct Range {
    const char *className;
    int smallest;
    int largest;
};
// The percentages each kind's ratio runs over.
constexpr Range kRanges[] = {
    {"KTDEAutoPostalCode", 80, 110}, {"KTDEAutoAddress", 80, 120}, {"KTDEAutoName", 80, 120},
    {"KTDEAutoSenderPostalCode", 80, 110}, {"KTDESender", 80, 120},
};


// The class name test is what makes the static_cast valid, so the name and the cast type must stay
// a pair here and in the three helpers below. The const_cast lets readers and writers share one
// helper; readers must not change the item through it.
KTDESender *senderBlock(const KTDEObject *item)
{
    return isExactly(item, "KTDESender") ? static_cast<KTDESender *>(const_cast<KTDEObject *>(item)) : nullptr;
}
KTDETextArea *textArea(const KTDEObject *item)
{
    return isExactly(item, "KTDETextArea") ? static_cast<KTDETextArea *>(const_cast<KTDEObject *>(item)) : nullptr;
}
KTDESubitem *subitem(const KTDEObject *item)
{
    return isExactly(item, "KTDESubitem") ? static_cast<KTDESubitem *>(const_cast<KTDEObject *>(item)) : nullptr;
}
KTDEDate *date(const KTDEObject *item)
{
    return isExactly(item, "KTDEDate") ? static_cast<KTDEDate *>(const_cast<KTDEObject *>(item)) : nullptr;
}

// Gives a whole percentage from 10 to 400: 99.9 becomes 99, 5 becomes 10 and 1000 becomes 400.
// Infinity and NaN have no integer value, so they are caught before the conversion and give 10.
qint64 clampedPercent(double value)
{
    if (!std::isfinite(value))
        return kMinPercent;
    return std::clamp<qint64>(qint64(std::floor(value)), kMinPercent, kMaxPercent);
}

} // namespace

// KTDESender is left out although it has a percentage too, because it is not handled as a
// KTDEAutoLayoutItem. Code that serves all percentage kinds has to ask senderBlock() as well.
KTDEAutoLayoutItem *autoItem(const KTDEObject *item)
{
    for (const char *c : {"KTDEAutoPostalCode", "KTDEAutoAddress", "KTDEAutoName", "KTDEAutoSenderPostalCode"})
        if (isExactly(item, c))
            return static_cast<KTDEAutoLayoutItem *>(const_cast<KTDEObject *>(item));
    return nullptr;
}

// A date yields its font's PostScript name, or an empty string when it has no font. This differs
// from the display name that setFontNameForItem() stores in it.
QString fontNameFromItem(const KTDEObject *item)
{
    if (KTDEAutoLayoutItem *a = autoItem(item))
        return a->fontName();
    if (KTDESender *s = senderBlock(item))
        return s->allFontName();
    if (KTDETextArea *t = textArea(item))
        return t->attributes().fontName();
    if (KTDESubitem *f = subitem(item))
        return f->fontName();
    if (KTDEDate *d = date(item)) {
        const std::optional<vp::Font> font = d->font();
        return font ? font->postScriptName() : QString();
    }
    return QString();
}

double fontSizeFromItem(const KTDEObject *item)
{
    if (KTDEAutoLayoutItem *a = autoItem(item))
        return double(a->detailFontSize());
    if (KTDESender *s = senderBlock(item))
        return double(s->allDetailFontSize());
    // A text area that reports no font size reads as 0, the same answer as an item without a size.
    if (KTDETextArea *t = textArea(item))
        return t->attributes().fontSize().value_or(0);
    if (KTDESubitem *f = subitem(item))
        return f->fontSize();
    if (KTDEDate *d = date(item))
        return d->fontSize();
    return 0;
}

// Writes the two outputs only when it returns true, so callers set them beforehand. Both postal
// code kinds end at 110, the other kinds at 120.
bool fontSizeRange(const KTDEObject *item, int *smallest, int *largest)
{
    for (const Range &r : kRanges)
        if (isExactly(item, r.className)) {
            *smallest = r.smallest;
            *largest = r.largest;
            return true;
        }
    return false;
}

// Kinds without a row in kRanges give kNoRatio. For the others the stored percentage is converted
// within the kind's own range, so the same percentage can give different ratios for a postal code
// and a name.
int fontSizeRatioFromItem(const KTDEObject *item)
{
    int lo = 0, hi = 0;
    if (!fontSizeRange(item, &lo, &hi))
        return KTDEFontSizeRatio::kNoRatio;
    return KTDEFontSizeRatio::calcFontSizeRatio(fontSizeFromItem(item), hi, lo);
}

// An item of an unknown kind reads as black, which keeps the empty result free for items that have
// a colour setting but no single colour.
std::optional<vp::Color> fontColorFromItem(const KTDEObject *item)
{
    if (KTDEAutoLayoutItem *a = autoItem(item))
        return a->fontColor();
    if (KTDESender *s = senderBlock(item))
        return s->allFontColor();
    if (KTDETextArea *t = textArea(item))
        return t->attributes().fontColor();
    if (KTDESubitem *f = subitem(item))
        return f->fontColor();
    if (KTDEDate *d = date(item))
        return d->fontColor();
    return vp::Color::black();
}

// For a date the name is first looked up as a font; the size 12 serves only that lookup and is not
// written to the item. A name that finds no font leaves the date as it was.
void setFontNameForItem(KTDEObject *item, const QString &fontName)
{
    if (KTDEAutoLayoutItem *a = autoItem(item))
        a->setFontName(fontName);
    else if (KTDESender *s = senderBlock(item))
        s->setAllFontName(fontName);
    else if (KTDETextArea *t = textArea(item))
        t->attributes().applyFontNameForAllCharacters(fontName);
    else if (KTDESubitem *f = subitem(item))
        f->setFontName(fontName);
    else if (KTDEDate *d = date(item)) {
        // A date keeps its font by display name.
        if (const std::optional<vp::Font> font = vp::Font::withName(fontName, 12))
            d->setFontName(font->displayName());
    }
}

void setFontSizeForItem(KTDEObject *item, double fontSize)
{
    // std::clamp would let NaN through, since its comparisons are all false, so such values are
    // dropped here and the item keeps its size.
    if (!std::isfinite(fontSize))
        return;
    // The limits depend on the unit: 600 becomes 400 percent on an automatic item but 500 points
    // on a date. Percentages also lose their fraction, while points keep it.
    if (KTDEAutoLayoutItem *a = autoItem(item))
        a->setDetailFontSize(clampedPercent(fontSize));
    else if (KTDESender *s = senderBlock(item))
        s->setAllDetailFontSize(clampedPercent(fontSize));
    else if (KTDETextArea *t = textArea(item))
        t->attributes().applyFontSizeForAllCharacters(std::clamp(fontSize, kMinFontSize, kMaxFontSize));
    else if (KTDESubitem *f = subitem(item))
        f->setFontSize(std::clamp(fontSize, kMinFontSize, kMaxFontSize));
    else if (KTDEDate *d = date(item))
        d->setFontSize(std::clamp(fontSize, kMinFontSize, kMaxFontSize));
}

// Sets the size from a ratio of 0 to 100; a ratio of 130 counts as 100. Text areas, subitems and
// dates have no range and are left alone. The result is floored because the percentage setters are
// given whole numbers.
void setFontSizeForItemWithFontSizeRatio(KTDEObject *item, int ratio)
{
    int lo = 0, hi = 0;
    if (!fontSizeRange(item, &lo, &hi))
        return;
    // The ratio stays inside the kind's range.
    const qint64 percent = qint64(std::floor(KTDEFontSizeRatio::calcFontSize(std::clamp(ratio, 0, 100), hi, lo)));
    if (KTDESender *s = senderBlock(item))
        s->setAllDetailFontSize(percent);
    else if (KTDEAutoLayoutItem *a = autoItem(item))
        a->setDetailFontSize(percent);
}

void setFontColorForItem(KTDEObject *item, const vp::Color &color)
{
    if (KTDEAutoLayoutItem *a = autoItem(item))
        a->setFontColor(color);
    else if (KTDESender *s = senderBlock(item))
        s->setAllFontColor(color);
    else if (KTDETextArea *t = textArea(item))
        t->attributes().applyFontColorForAllCharacters(color);
    else if (KTDESubitem *f = subitem(item))
        f->setFontColor(color);
    else if (KTDEDate *d = date(item))
        d->setFontColor(color);
}

} // namespace KTDEItemFont
