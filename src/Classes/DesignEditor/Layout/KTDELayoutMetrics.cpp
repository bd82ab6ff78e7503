// The real font metrics of the layout engine (the drawing layer's fonts and
// its HarfBuzz text layout) and the fixed metrics of tests.
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"

#include "Classes/DesignEditor/Layout/KTDELayoutKeys.h"

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextLayout.h"

#include <QHash>

namespace {

struct WidthKey {
    QString fontName;
    double size;
    QString text;
    bool operator==(const WidthKey &o) const { return size == o.size && text == o.text && fontName == o.fontName; }
};

size_t qHash(const WidthKey &k, size_t seed = 0) { return qHashMulti(seed, k.fontName, k.size, k.text); }

// A width from a cache of at most 16,384 (emptied when full), measured when missing.
template <typename Key, typename Measure>
double cachedWidth(QHash<Key, double> &cache, const Key &key, const Measure &measure)
{
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const double width = measure();
    if (cache.size() >= 16384)
        cache.clear();
    cache.insert(key, width);
    return width;
}

class RealLayoutMetrics : public KTDELayoutMetrics {
public:
    std::optional<KTDEFontMetrics> metrics(const QString &fontName, double size) const override
    {
        const std::optional<KTDEFontMetrics> unit = unitMetrics(fontName);
        if (!unit)
            return std::nullopt;
        KTDEFontMetrics m = *unit;
        m.ascender *= size;
        m.descender *= size;
        m.maxAdvance *= size;
        m.leading *= size;
        return m;
    }

    double stringWidth(const QString &text, const QString &fontName, double size) const override
    {
        if (text.isEmpty() || size <= 0)
            return 0;
        // The layouts of a print run measure the same characters at the same
        // sizes page after page: each width is shaped once (a bounded cache,
        // asked before the font is looked up).
        return widthFor(text, fontName, size, [&] { return measureWidth(text, fontName, size); });
    }

    double stringWidthLaidOut(const QString &text, const QString &fontName, double size,
                              const vp::Font &laidOutFont, double laidOutWidth) const override
    {
        if (text.isEmpty() || size <= 0)
            return 0;
        // measureWidth would lay the same text out in the same way: only the
        // font has to be the one it would pick.
        const std::optional<vp::Font> &font = fontFor(fontName);
        if (!font || font->withSize(size) != laidOutFont)
            return stringWidth(text, fontName, size);
        return widthFor(text, fontName, size, [&] { return laidOutWidth; });
    }

    bool hasFont(const QString &fontName) const override { return vp::FontDatabase::resolve(fontName).has_value(); }

private:
    // The cached width of a text, measured when missing. A short text (a
    // cell's character or digit group) has a key of integers.
    template <typename Measure>
    double widthFor(const QString &text, const QString &fontName, double size, const Measure &measure) const
    {
        KTDEShortTextKey shortKey;
        if (KTDEShortTextKey::make(m_fontIndex.indexOf(fontName), size, text, 0, &shortKey))
            return cachedWidth(m_shortWidths, shortKey, measure);
        return cachedWidth(m_widths, WidthKey{fontName, size, text}, measure);
    }

    double measureWidth(const QString &text, const QString &fontName, double size) const
    {
        const std::optional<vp::Font> &font = fontFor(fontName);
        if (!font)
            return 0;
        vp::TextAttributes a;
        a.font = font->withSize(size);
        m_layout.setLineFragmentPadding(0);
        m_layout.setContainerSize(QSizeF(vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent));
        m_layout.setAttributedString(vp::AttributedString(text, a));
        return m_layout.usedRect().width();
    }

    // The font of a name, made once; the reference holds until the next new name.
    const std::optional<vp::Font> &fontFor(const QString &name) const
    {
        auto it = m_fonts.find(name);
        if (it == m_fonts.end())
            it = m_fonts.insert(name, vp::Font::withName(name, 100));
        return *it;
    }

    // Metrics of one point: they scale with the size. The font-size search
    // asks for one name hundreds of times in a row, so the last answer is
    // kept beside the table.
    std::optional<KTDEFontMetrics> unitMetrics(const QString &name) const
    {
        if (m_lastUnitValid && name == m_lastUnitName)
            return m_lastUnit;
        auto it = m_unit.find(name);
        if (it == m_unit.end())
            it = m_unit.insert(name, measureUnit(name));
        m_lastUnitName = name;
        m_lastUnit = *it;
        m_lastUnitValid = true;
        return m_lastUnit;
    }

    std::optional<KTDEFontMetrics> measureUnit(const QString &name) const
    {
        std::optional<KTDEFontMetrics> m;
        if (const std::optional<vp::Font> f = fontFor(name)) {
            KTDEFontMetrics u;
            u.ascender = f->ascender() / 100;
            u.descender = f->descender() / 100;
            u.leading = f->leading() / 100;
            // The widest advance of a Japanese text face is that of its full-width characters.
            u.maxAdvance = std::max(stringWidth(QStringLiteral("国"), name, 100),
                                    stringWidth(QStringLiteral("Ｍ"), name, 100)) / 100;
            m = u;
        }
        return m;
    }

    mutable QHash<QString, std::optional<vp::Font>> m_fonts;
    mutable QHash<QString, std::optional<KTDEFontMetrics>> m_unit;
    mutable QString m_lastUnitName;
    mutable std::optional<KTDEFontMetrics> m_lastUnit;
    mutable bool m_lastUnitValid = false;
    mutable QHash<WidthKey, double> m_widths;
    mutable KTDEFontNameIndex m_fontIndex;
    mutable QHash<KTDEShortTextKey, double> m_shortWidths;
    mutable vp::TextLayout m_layout;
};

} // namespace

std::shared_ptr<const KTDELayoutMetrics> KTDELayoutMetrics::createRealMetrics()
{
    return std::make_shared<RealLayoutMetrics>();
}

std::optional<KTDEFontMetrics> KTDEFixedLayoutMetrics::metrics(const QString &, double size) const
{
    KTDEFontMetrics m;
    m.ascender = 0.88 * size;
    m.descender = 0.12 * size;
    m.maxAdvance = size;
    return m;
}

double KTDEFixedLayoutMetrics::stringWidth(const QString &text, const QString &, double size) const
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text.at(i).isLowSurrogate())
            ++n;
    return double(n) * size;
}
