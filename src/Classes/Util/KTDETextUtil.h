// Application-wide text helpers: hyphen-like characters, full- and half-width
// conversion, postal-code normalisation, and counting and cutting strings by
// characters the way length limits count them.
#pragma once
#include <QString>

namespace vp {
class TextLayout;
}

class KTDETextUtil {
public:
    static bool isHyphen(char16_t unit);
    // Half-width to full-width; the empty string for a null string.
    static QString zenkaku(const QString &s);
    // The full-width form of one half-width unit (ASCII or half-width
    // katakana) as zenkaku gives it for that unit alone, from a table, so
    // that laying out digits and letters needs no transliterator; any other
    // unit is returned as it is.
    static char16_t zenkakuUnit(char16_t unit);
    // Full-width to half-width; a null string stays null.
    static QString hankaku(const QString &s);
    // hankaku, then every hyphen-like unit replaced by "-"; "" for null.
    static QString toPostCode(const QString &s);
    static qint64 numOfChars(const QString &s);
    // Null for null, "" for n = 0, the whole string when n covers it.
    static QString substringWithNumOfChars(const QString &s, qint64 n);
    // The height of the first laid-out line (measured without a height limit).
    static double heightOfFirstLineForLayout(const vp::TextLayout &layout);
    // True when at least one whole line fits the rectangle the text uses.
    static bool shouldDrawGlyphsForLayout(const vp::TextLayout &layout);
};
