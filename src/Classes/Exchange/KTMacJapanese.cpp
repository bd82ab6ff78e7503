/*
 * Converts between bytes and text through two lookups built from one mapping table. Decoding goes
 * from a code to its row; encoding goes from a text to a code and knows the canonical rows only,
 * so codes that read alike are written back as one. Both lookups are built on first use and only
 * read afterwards.
 */
#include "KTMacJapanese.h"

#include "KTMacJapaneseTable.h"

#include <QHash>

#include <vector>

namespace {

// Index of each code's row in the table, -1 where the code is not defined.
const std::vector<int> &codeIndex()
{
    static const std::vector<int> index = [] {
        // One entry for every 16-bit code, so a joined lead and trail byte can index it without a
        // range check.
        std::vector<int> v(0x10000, -1);
        for (int i = 0; i < kMacJapaneseTableSize; ++i)
            v[kMacJapaneseTable[i].code] = i;
        return v;
    }();
    return index;
}

// The code of each text that writing gives back, and the longest such text.
struct Reverse {
    QHash<QString, uint16_t> codes;
    int longest = 1;
};

const Reverse &reverse()
{
    static const Reverse r = [] {
        Reverse out;
        for (int i = 0; i < kMacJapaneseTableSize; ++i) {
            const KTMacJapaneseMapping &m = kMacJapaneseTable[i];
            if (!m.canonical)
                continue;
            out.codes.insert(QString(reinterpret_cast<const QChar *>(m.text), m.length), m.code);
            out.longest = std::max(out.longest, int(m.length));
        }
        return out;
    }();
    return r;
}

} // namespace

QString KTMacJapanese::decode(const char *bytes, qsizetype size, bool *ok)
{
    const std::vector<int> &index = codeIndex();
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    QString out;
    out.reserve(size);
    bool clean = true;
    for (qsizetype i = 0; i < size; ++i) {
        int row = -1;
        // A lead byte at the very end, or one whose pair has no row, gives one U+FFFD and uses up
        // one byte only; the byte after it is then read afresh as the start of a code.
        if (isLeadByte(b[i]) && i + 1 < size) {
            row = index[(b[i] << 8) | b[i + 1]];
            if (row >= 0)
                ++i;
        } else if (!isLeadByte(b[i])) {
            row = index[b[i]];
        }
        if (row < 0) {
            out += QChar(QChar::ReplacementCharacter);
            clean = false;
            continue;
        }
        const KTMacJapaneseMapping &m = kMacJapaneseTable[row];
        out.append(reinterpret_cast<const QChar *>(m.text), m.length);
    }
    if (ok)
        *ok = clean;
    return out;
}

QByteArray KTMacJapanese::encode(const QString &text, bool *ok)
{
    const Reverse &r = reverse();
    QByteArray out;
    out.reserve(text.size() * 2);
    bool clean = true;
    for (qsizetype i = 0; i < text.size();) {
        int taken = 0;
        // Longest match first: some codes read as a character with a marker.
        for (int n = int(std::min<qsizetype>(r.longest, text.size() - i)); n >= 1 && !taken; --n) {
            const auto it = r.codes.constFind(text.mid(i, n));
            if (it == r.codes.cend())
                continue;
            // A code above 0xFF goes out lead byte first: 0x8140 as 0x81, 0x40.
            if (*it > 0xFF)
                out += char(*it >> 8);
            out += char(*it & 0xFF);
            taken = n;
        }
        if (!taken) {
            out += '?';
            clean = false;
            // A surrogate pair is one character and gives one "?"; a lone surrogate moves on by
            // one unit.
            taken = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        }
        i += taken;
    }
    if (ok)
        *ok = clean;
    return out;
}
