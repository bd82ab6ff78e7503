// Internal: FreeType faces and HarfBuzz fonts of installed faces, made once and
// kept for the life of the program, shared by font metrics and text layout.
#pragma once

#include "Platform/Graphics/Font.h"

#include <QMutex>
#include <QRawFont>

#include <hb.h>

namespace vp::detail {

struct ShapingFace {
    hb_font_t *hbFont = nullptr;
    // HarfBuzz positions per em (its x scale): a position p is p / perEm em.
    double positionsPerEm = 64000;
    double unitsPerEm = 1000;
    double ascender = 880;         // font units, positive
    double descender = 120;        // font units, positive
    double lineGap = 0;
    // A raw font from a QFont of the same face: drawing it embeds the font with
    // its ToUnicode map in PDF output. rawMatches tells whether its glyph
    // indexes are those of the shaped face; when not, fileRawFont (loaded from
    // the file, drawn as outlines) is used instead.
    QRawFont qtRawFont;
    QRawFont fileRawFont;
    bool rawMatches = false;
    bool rawChecked = false;

    // The raw font drawing uses (qtRawFont when it matches, else
    // fileRawFont) at pixelSize; invalid when there is none. A sized copy
    // clones Qt's font engine, so each thread keeps the last few it made
    // (a font engine is not shared between threads).
    QRawFont rawFontAt(double pixelSize) const;
};

// The shaping face of an installed face, or null when the file cannot be read.
const ShapingFace *shapingFace(const FontFace &face);

// Held around calls that read or change fontconfig's current configuration
// (fonts are registered from a background thread at launch).
QMutex &fontconfigMutex();
// Forgets the cached look-ups and face list after the installed set changed.
void dropCachedFaces();
// The program's configuration file loaded last (empty before the first load).
QString configurationPath();
// The faces of a font file (several for a collection); empty when unreadable.
QList<FontFace> facesOfFile(const QString &path);

} // namespace vp::detail
