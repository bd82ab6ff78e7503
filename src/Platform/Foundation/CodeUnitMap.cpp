// Building the code-unit table from the transform, and mapping texts with it.
#include "Platform/Foundation/CodeUnitMap.h"

#include <algorithm>

namespace vp {

namespace {

// Fills three lookup tables, either by asking a transform about each code unit or by chaining two
// finished maps, and then maps texts by lookup alone. Two marker values share the tables with real
// results: one for units left to the transform, one for units that vanish. Both map() overloads
// give up at the first unit left to the transform, so the caller can run it on the whole text.
bool isCombiningMark(char16_t unit)
{
    return (unit >= 0x302A && unit <= 0x302F) || unit == 0x3099 || unit == 0x309A;
}

} // namespace

CodeUnitMap::CodeUnitMap(const Transform &transform, std::initializer_list<Range> contextual)
{
    auto fill = [&](char16_t *table, char16_t first, int count) {
        for (int i = 0; i < count; ++i) {
            const char16_t unit = char16_t(first + i);
            // Stands unless a result below replaces it, so skipped units and results of several
            // units or a surrogate stay uncovered.
            table[i] = NotCovered;
            if (isCombiningMark(unit) || std::any_of(contextual.begin(), contextual.end(), [unit](Range r) {
                    return unit >= r.first && unit <= r.last;
                }))
                continue;
            const QString mapped = transform(QString(QChar(unit)));
            if (mapped.isEmpty())
                table[i] = Removed;
            else if (mapped.size() == 1 && !mapped.front().isSurrogate() && mapped.front().unicode() < Removed)
                table[i] = mapped.front().unicode();
        }
    };
    // The start values must match the offsets entry() subtracts, or lookups would read another
    // unit's result.
    fill(m_ascii.data(), 0x0000, int(m_ascii.size()));
    fill(m_kana.data(), 0x3000, int(m_kana.size()));
    fill(m_forms.data(), 0xFF00, int(m_forms.size()));
}

CodeUnitMap::CodeUnitMap(const CodeUnitMap &first, const CodeUnitMap &then)
{
    auto fill = [&](char16_t *table, char16_t from, int count) {
        for (int i = 0; i < count; ++i) {
            const char16_t e = first.entry(char16_t(from + i));
            // Markers pass through unchanged, since they are not text for the second map. If first
            // turns U+FF21 into A and then turns A into a, U+FF21 maps straight to a.
            table[i] = (e == NotCovered || e == Removed) ? e : then.entry(e);
        }
    };
    fill(m_ascii.data(), 0x0000, int(m_ascii.size()));
    fill(m_kana.data(), 0x3000, int(m_kana.size()));
    fill(m_forms.data(), 0xFF00, int(m_forms.size()));
}

// On -1, out may already hold the units mapped before the uncovered one.
qsizetype CodeUnitMap::map(QStringView text, char16_t *out) const
{
    qsizetype k = 0;
    for (const QChar c : text) {
        const char16_t e = entry(c.unicode());
        if (e == NotCovered)
            return -1;
        if (e != Removed)
            out[k++] = e;
    }
    return k;
}

bool CodeUnitMap::map(const QString &text, QString &out) const
{
    const QChar *in = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t unit = in[i].unicode();
        const char16_t e = entry(unit);
        if (e == NotCovered)
            return false;
        if (e != unit)
            break;
    }
    if (i == n) {
        out = text;
        return true;
    }
    // Room for n units is enough, as each unit yields at most one. out is assigned only at the
    // end, so a later uncovered unit leaves it untouched.
    QString result(n, Qt::Uninitialized);
    QChar *dst = result.data();
    std::copy(in, in + i, dst);
    qsizetype k = i;
    for (; i < n; ++i) {
        const char16_t e = entry(in[i].unicode());
        if (e == NotCovered)
            return false;
        if (e != Removed)
            dst[k++] = QChar(e);
    }
    result.truncate(k);
    out = std::move(result);
    return true;
}

} // namespace vp
