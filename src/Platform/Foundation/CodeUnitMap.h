// A text transform reduced to a table of single UTF-16 code units, for the
// texts of an address book: ASCII, the CJK symbols, kana, the unified
// ideographs and the full- and half-width forms. The table is made once from
// the transform itself (an ICU transliterator, a normaliser), by asking it
// about each code unit on its own, so a text of covered units maps exactly as
// the transform maps it, without the transform's own cost.
//
// Covered: U+0000 to U+007F, U+3000 to U+30FF and U+FF00 to U+FFEF, except
// the units the transform does not turn into at most one unit, the combining
// marks of those blocks (U+302A to U+302F, U+3099, U+309A: they act on the
// unit before them) and the units given as context-dependent; U+4E00 to
// U+9FFF map to themselves (no transform here changes them). The tests check
// every covered unit, and texts made of them, against the transform.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <initializer_list>

namespace vp {

class CodeUnitMap {
public:
    using Transform = std::function<QString(const QString &)>;
    struct Range {
        char16_t first, last;
    };
    // contextual: ranges of units left to the transform, whatever it makes of
    // them alone.
    explicit CodeUnitMap(const Transform &transform, std::initializer_list<Range> contextual = {});
    // The map of first and then of then, unit by unit: a unit is covered when
    // first covers it and then covers what first makes of it, so a text of
    // covered units maps as the two transforms one after the other map it.
    CodeUnitMap(const CodeUnitMap &first, const CodeUnitMap &then);

    // The mapped text; false (out untouched) when a unit is not covered.
    // An unchanged text is handed back shared, without a copy.
    bool map(const QString &text, QString &out) const;
    // The mapped text written to out, which has room for text.size() units:
    // the number of units written, or -1 when a unit is not covered.
    qsizetype map(QStringView text, char16_t *out) const;
    // Whether map() takes a text holding only this unit.
    bool covers(char16_t unit) const { return entry(unit) != NotCovered; }

private:
    static constexpr char16_t NotCovered = 0xFFFF;
    static constexpr char16_t Removed = 0xFFFE;
    char16_t entry(char16_t unit) const
    {
        if (unit < 0x80)
            return m_ascii[unit];
        if (unit >= 0x3000 && unit < 0x3100)
            return m_kana[unit - 0x3000];
        if (unit >= 0x4E00 && unit <= 0x9FFF)
            return unit;
        if (unit >= 0xFF00 && unit < 0xFFF0)
            return m_forms[unit - 0xFF00];
        return NotCovered;
    }

    std::array<char16_t, 0x80> m_ascii{};
    std::array<char16_t, 0x100> m_kana{};
    std::array<char16_t, 0xF0> m_forms{};
};

} // namespace vp
