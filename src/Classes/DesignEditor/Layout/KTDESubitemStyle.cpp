// The text style of the single-field item and its stored attribute form.
#include "Classes/DesignEditor/Layout/KTDESubitemStyle.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Platform/Graphics/AttributedString.h"

#include <algorithm>
#include <cmath>

vp::TextAttributes KTDESubitemStyle::textAttributes() const
{
    vp::TextAttributes a;
    a.font = KTDEFonts::fontWithName(fontName, 12).value_or(vp::Font::named(fontName, 12));
    a.foregroundColor = fontColor;
    a.kern = kern;
    vp::ParagraphStyle paragraph;
    paragraph.alignment = vp::TextAlignment(alignment);
    paragraph.lineSpacing = lineSpacing;
    a.paragraphStyle = paragraph;
    return a;
}

void KTDESubitemStyle::applyTextAttributes(const vp::TextAttributes &a)
{
    if (a.font && !a.font->postScriptName().isEmpty())
        fontName = a.font->postScriptName();
    if (a.foregroundColor)
        fontColor = *a.foregroundColor;
    kern = a.kern && std::isfinite(*a.kern) ? std::clamp(*a.kern, -kKernLimit, kKernLimit) : 0.0;
    alignment = 0;
    lineSpacing = 0;
    if (a.paragraphStyle) {
        const qint64 stored = qint64(a.paragraphStyle->alignment);
        alignment = stored >= 0 && stored <= 4 ? stored : 0;
        if (std::isfinite(a.paragraphStyle->lineSpacing))
            lineSpacing = std::clamp(a.paragraphStyle->lineSpacing, -kLineSpacingLimit, kLineSpacingLimit);
    }
}
