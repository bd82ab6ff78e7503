// The font, size and colour of one text item, whatever its kind keeps them
// in: the automatic items (one font, colour and size percentage), sender
// blocks (all their parts), text areas (all their characters), fields and
// dates (points). Writers hold values inside the limits below.
#pragma once
#include "Platform/Graphics/Color.h"

#include <QString>

#include <optional>

class KTDEAutoLayoutItem;
class KTDEObject;

namespace KTDEItemFont {

// Point sizes and percentages the writers take (anything else is held at
// the nearer edge).
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 500;
constexpr int kMinPercent = 10;
constexpr int kMaxPercent = 400;

// The automatic items that keep one font, colour and percentage, else none.
KTDEAutoLayoutItem *autoItem(const KTDEObject *item);

QString fontNameFromItem(const KTDEObject *item);
// Points or percentage; 0 for an item without a size, -1 for a sender
// whose parts differ.
double fontSizeFromItem(const KTDEObject *item);
int fontSizeRatioFromItem(const KTDEObject *item);
// None when the item has no single colour.
std::optional<vp::Color> fontColorFromItem(const KTDEObject *item);
// The percentage range of an item kind that has a size ratio.
bool fontSizeRange(const KTDEObject *item, int *smallest, int *largest);

void setFontNameForItem(KTDEObject *item, const QString &fontName);
void setFontSizeForItem(KTDEObject *item, double fontSize);
void setFontSizeForItemWithFontSizeRatio(KTDEObject *item, int ratio);
void setFontColorForItem(KTDEObject *item, const vp::Color &color);

} // namespace KTDEItemFont
