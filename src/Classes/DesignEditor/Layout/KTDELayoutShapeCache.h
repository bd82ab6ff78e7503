// Glyphs of the texts a layout draws, shaped once per font, size and form:
// the same characters come back on every page of a print run (one character
// per cell). Owned by a layout context, so it is never shared between threads.
#pragma once

#include "Classes/DesignEditor/Layout/KTDELayoutKeys.h"
#include "Platform/Graphics/TextLayout.h"

#include <QHash>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

class KTDELayoutMetrics;

class KTDELayoutShapeCache {
public:
    // One text shaped: its glyphs relative to the container's corner and
    // where the container goes relative to the point it is drawn at
    // (horizontal runs by the top of their first line, vertical forms by the
    // centre of the page rectangle they use).
    struct ShapedText {
        QList<vp::TextLayout::PlacedGlyph> glyphs;
        QPointF offset;
        // The typeset width the layout measures for a horizontal run (see
        // shapedRun), once it was asked for.
        std::optional<double> width;
        // The width of the shaped line (horizontal runs): what the metrics
        // would measure when they shape with the same font.
        double laidOutWidth = 0;
    };

    KTDELayoutShapeCache();
    ~KTDELayoutShapeCache();

    const ShapedText &shaped(const QString &fontName, double size, QStringView text, bool verticalForm);
    // A horizontal run with its width as the metrics measure it at the size
    // (127 points at most), measured once: a cache serves one set of metrics.
    const ShapedText &shapedRun(const QString &fontName, double size, QStringView text,
                                const KTDELayoutMetrics &metrics);
    // The font of a name at a size (the system font when the name resolves to none).
    vp::Font fontNamed(const QString &name, double size);

private:
    ShapedText &find(const QString &fontName, double size, QStringView text, bool verticalForm);
    ShapedText shape(const QString &fontName, double size, const QString &text, bool verticalForm);

    struct Key {
        QString fontName;
        double size;
        QString text;
        bool verticalForm;
        bool operator==(const Key &o) const
        {
            return size == o.size && verticalForm == o.verticalForm && text == o.text && fontName == o.fontName;
        }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.fontName, k.size, k.text, k.verticalForm); }

    QHash<QString, vp::Font> m_fonts;
    QHash<Key, ShapedText> m_shapes;
    KTDEFontNameIndex m_fontIndex;
    QHash<KTDEShortTextKey, ShapedText> m_shortShapes;
    std::unique_ptr<vp::TextLayout> m_horizontal, m_vertical;
};
