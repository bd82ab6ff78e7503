/*
 * Resolves a font name once and keeps the result as a base font, from which the text and heading
 * fonts are copied with their own sizes. The lookup is repeated only when a different name is set,
 * so changing the size or asking for a font costs no lookup. Name and base font must change
 * together, since the name is what gets stored and the base font is what gets drawn.
 */
#include "KTCMPrintTextStyle.h"

#include "KTCMPrintOptionParts.h"

#include "Classes/Util/KTFontUtil.h"
#include "Platform/Graphics/Font.h"

#include <cmath>

namespace {

// The 12 is only a size to look the face up with; font() and sectionFont() each replace it in
// their copy.
QFont resolvedFont(const QString &displayName)
{
    QFont f = KTFontUtil::fontFromLocalizedFontNameSize(displayName, 12).toQFont();
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

} // namespace

// The base font is resolved from m_fontName, which works because that member is declared first and
// so is initialized first.
KTCMPrintTextStyle::KTCMPrintTextStyle() : m_fontName(availableDefaultFontName()), m_baseFont(resolvedFont(m_fontName))
{
}

void KTCMPrintTextStyle::setFontSize(double size)
{
    // A size of zero or below would divide every height by zero.
    if (std::isfinite(size) && size > 0)
        m_fontSize = size;
}

// The name is taken as given. Whether such a font exists is checked by
// availableFontNameWithSuggestedName(), not here.
bool KTCMPrintTextStyle::setFontName(const QString &name)
{
    if (name == m_fontName)
        return false;
    m_fontName = name;
    m_baseFont = resolvedFont(name);
    return true;
}

QFont KTCMPrintTextStyle::font() const
{
    QFont f = m_baseFont;
    f.setPointSizeF(m_fontSize);
    return f;
}

// Headings are twice the text size but stop at 72 points: 10 gives 20, while 40 gives 72.
QFont KTCMPrintTextStyle::sectionFont() const
{
    QFont f = m_baseFont;
    f.setPointSizeF(sectionFontSize());
    return f;
}

QString KTCMPrintTextStyle::availableDefaultFontName()
{
    return KTFontUtil::firstMatchingAvailableFontNameInFontNames(
        {QStringLiteral("Morvek人名ゴシック体L1-M"), QStringLiteral("ヒラギノ角ゴ ProN W3")});
}

QString KTCMPrintTextStyle::availableFontNameWithSuggestedName(const QString &name)
{
    return !name.isEmpty() && vp::Font::withName(name, 12) ? name : availableDefaultFontName();
}

// The size is stored in single precision, so a size such as 10.1 reads back slightly different
// from the value in memory.
QVariantMap KTCMPrintTextStyle::dictionary() const
{
    return {{QStringLiteral("FontName"), m_fontName},
            {QStringLiteral("FontSize"), double(float(m_fontSize))},
            {QStringLiteral("FontColor"), archivedColor(m_fontColor)}};
}
