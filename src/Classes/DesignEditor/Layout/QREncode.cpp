// The QR Code encoder.
#include "Classes/DesignEditor/Layout/QREncode.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Error-correction codewords per block and block counts, by level (L, M, Q, H) and version.
constexpr int kEccPerBlock[4][41] = {
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr int kBlocks[4][41] = {
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Count bits by mode and version group, and the look-ahead thresholds.
constexpr int kCountBits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
constexpr int kInitDigitsByte[3] = {4, 4, 5};
constexpr int kInitDigitsAlnum[3] = {7, 8, 9};
constexpr int kInitAlnumByte[3] = {6, 7, 8};
constexpr int kByteEndDigits[3] = {6, 8, 9};
constexpr int kByteEndAlnum[3] = {11, 15, 16};
constexpr int kAlnumEndDigits[3] = {13, 15, 17};

int groupOf(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

// All codewords of a version (data and error correction).
int totalCodewords(int version)
{
    int bits = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        bits -= (25 * align - 10) * align - 55;
        if (version >= 7)
            bits -= 36;
    }
    return bits / 8;
}

int dataCodewords(int version, int level)
{
    return totalCodewords(version) - kEccPerBlock[level][version] * kBlocks[level][version];
}

int alignmentPositions(int version, int out[7])
{
    if (version == 1)
        return 0;
    const int count = version / 7 + 2;
    const int size = version * 4 + 17;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    out[0] = 6;
    for (int i = count - 1, pos = size - 7; i >= 1; --i, pos -= step)
        out[i] = pos;
    return count;
}

bool isDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

int alnumValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    static const char extra[] = " $%*+-./:";
    for (int i = 0; i < 9; ++i)
        if (c == static_cast<unsigned char>(extra[i]))
            return 36 + i;
    return -1;
}

bool isAlnumByte(unsigned char c) { return alnumValue(c) >= 0; }
bool isByteOnly(unsigned char c) { return !isAlnumByte(c); }

bool isKanjiPair(const unsigned char *d, int i, int length)
{
    if (i + 1 >= length)
        return false;
    const int v = (d[i] << 8) | d[i + 1];
    return ((v >= 0x8140 && v <= 0x9FFC) || (v >= 0xE040 && v <= 0xEBBF)) && d[i + 1] >= 0x40;
}

int runOf(const unsigned char *d, int i, int length, bool (*pred)(unsigned char))
{
    int j = i;
    while (j < length && pred(d[j]))
        ++j;
    return j - i;
}

// GF(256) with x^8 + x^4 + x^3 + x^2 + 1.
struct Field {
    unsigned char exp[512];
    unsigned char log[256];
    Field()
    {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<unsigned char>(x);
            log[x] = static_cast<unsigned char>(i);
            x <<= 1;
            if (x & 0x100)
                x ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i)
            exp[i] = exp[i - 255];
        log[0] = 0;
    }
    unsigned char mul(unsigned char a, unsigned char b) const
    {
        return (a == 0 || b == 0) ? 0 : exp[log[a] + log[b]];
    }
};

const Field &field()
{
    static const Field f;
    return f;
}

// The remainder of data(x) x^n divided by the generator of degree n.
void reedSolomon(const unsigned char *data, int dataLen, int n, unsigned char *out)
{
    const Field &f = field();
    unsigned char gen[70] = {0};
    gen[0] = 1; // coefficients, highest degree first, leading 1 implied at index 0
    int degree = 0;
    for (int i = 0; i < n; ++i) {
        // Multiply by (x - alpha^i).
        gen[degree + 1] = 0;
        for (int k = degree + 1; k >= 1; --k)
            gen[k] = gen[k] ^ f.mul(gen[k - 1], f.exp[i]);
        ++degree;
    }
    std::fill(out, out + n, 0);
    for (int i = 0; i < dataLen; ++i) {
        const unsigned char factor = data[i] ^ out[0];
        std::move(out + 1, out + n, out);
        out[n - 1] = 0;
        for (int k = 0; k < n; ++k)
            out[k] ^= f.mul(gen[k + 1], factor);
    }
}

constexpr unsigned char kFunction = 0x20, kDarkFunction = 0x10, kData = 0x02, kMasked = 0x01;

} // namespace

QREncode::QREncode() = default;

// ---------------------------------------------------------------- data stream

int QREncode::getInitDataMode(const unsigned char *d, int length, int g)
{
    if (length >= 2 && isKanjiPair(d, 0, length))
        return ModeKanji;
    if (isByteOnly(d[0]))
        return ModeByte;
    if (isDigitByte(d[0])) {
        for (int k = 0; k < std::min(kInitDigitsByte[g], length); ++k)
            if (isByteOnly(d[k]))
                return ModeByte;
        for (int k = 0; k < std::min(kInitDigitsAlnum[g], length); ++k)
            if (isAlnumByte(d[k]) && !isDigitByte(d[k]))
                return ModeAlphanumeric;
        return ModeNumeric;
    }
    for (int k = 0; k < std::min(kInitAlnumByte[g], length); ++k)
        if (isByteOnly(d[k]))
            return ModeByte;
    return ModeAlphanumeric;
}

void QREncode::setBitStream(int value, int bits)
{
    if (m_overflow || m_ncDataCodeWordBit + bits > MaxDataBits) {
        m_overflow = true;
        return;
    }
    for (int i = bits - 1; i >= 0; --i) {
        const int bit = (value >> i) & 1;
        const int pos = m_ncDataCodeWordBit++;
        if (bit)
            m_byDataCodeWord[size_t(pos >> 3)] |= static_cast<unsigned char>(0x80 >> (pos & 7));
    }
}

bool QREncode::encodeSourceData(const unsigned char *d, int length, int g)
{
    m_byDataCodeWord.fill(0);
    m_ncDataCodeWordBit = 0;
    m_overflow = false;
    int pos = 0;
    while (pos < length && !m_overflow) {
        const int mode = getInitDataMode(d + pos, length - pos, g);
        int end = pos;
        switch (mode) {
        case ModeNumeric:
            end = pos + runOf(d, pos, length, isDigitByte);
            break;
        case ModeAlphanumeric:
            end = pos + 1;
            while (end < length && isAlnumByte(d[end]) && runOf(d, end, length, isDigitByte) < kAlnumEndDigits[g])
                ++end;
            break;
        case ModeByte:
            end = pos + 1;
            while (end < length && !isKanjiPair(d, end, length) &&
                   runOf(d, end, length, isDigitByte) < kByteEndDigits[g] &&
                   runOf(d, end, length, isAlnumByte) < kByteEndAlnum[g])
                ++end;
            break;
        case ModeKanji:
            end = pos;
            while (isKanjiPair(d, end, length))
                end += 2;
            break;
        }
        const int count = mode == ModeKanji ? (end - pos) / 2 : end - pos;
        const int countBits = kCountBits[mode][g];
        if (count >= (1 << countBits)) { // the count field cannot hold it: no version of this group fits
            m_overflow = true;
            break;
        }
        setBitStream(1 << mode, 4);
        setBitStream(count, countBits);
        switch (mode) {
        case ModeNumeric:
            for (int i = pos; i < end; i += 3) {
                const int n = std::min(3, end - i);
                int v = 0;
                for (int k = 0; k < n; ++k)
                    v = v * 10 + (d[i + k] - '0');
                setBitStream(v, n == 3 ? 10 : n == 2 ? 7 : 4);
            }
            break;
        case ModeAlphanumeric:
            for (int i = pos; i < end; i += 2) {
                if (i + 1 < end)
                    setBitStream(alnumValue(d[i]) * 45 + alnumValue(d[i + 1]), 11);
                else
                    setBitStream(alnumValue(d[i]), 6);
            }
            break;
        case ModeByte:
            for (int i = pos; i < end; ++i)
                setBitStream(d[i], 8);
            break;
        case ModeKanji:
            for (int i = pos; i < end; i += 2) {
                int v = (d[i] << 8) | d[i + 1];
                v -= v <= 0x9FFC ? 0x8140 : 0xC140;
                setBitStream((v >> 8) * 0xC0 + (v & 0xFF), 13);
            }
            break;
        }
        pos = end;
    }
    return !m_overflow;
}

int QREncode::getEncodeVersion(int version, const unsigned char *d, int length)
{
    for (int g = version > 0 ? groupOf(version) : 0; g <= 2; ++g) {
        if (!encodeSourceData(d, length, g))
            continue;
        const int needed = (m_ncDataCodeWordBit + 7) / 8;
        const int first = g == 0 ? 1 : g == 1 ? 10 : 27;
        const int last = g == 0 ? 9 : g == 1 ? 26 : 40;
        for (int v = first; v <= last; ++v)
            if (dataCodewords(v, m_nLevel) >= needed)
                return v;
    }
    return 0;
}

int QREncode::getEncodeVersionWithData(const QByteArray &data, int level, int)
{
    if (data.isEmpty() || level < 0 || level > 3)
        return 0;
    m_nLevel = level;
    const int saved = m_nVersion;
    const int v = getEncodeVersion(0, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    m_nVersion = saved;
    return v;
}

// ---------------------------------------------------------------- encoding

bool QREncode::encodeData(const QByteArray &data, int level, int version, bool autoExtend, int maskNo)
{
    if (data.isEmpty() || level < 0 || level > 3 || version < 0 || version > MaxVersion || maskNo < -1 ||
        maskNo > 7)
        return false;
    const auto *d = reinterpret_cast<const unsigned char *>(data.constData());
    const int length = int(data.size());
    const int savedLevel = m_nLevel;
    m_nLevel = level;
    const int found = getEncodeVersion(version, d, length);
    if (found == 0) {
        m_nLevel = savedLevel;
        return false;
    }
    int use = found;
    if (version > 0) {
        if (version >= found)
            use = version;
        else if (!autoExtend) {
            m_nLevel = savedLevel;
            return false;
        }
    }
    // The stream was built with the count widths of the found version's group.
    if (groupOf(use) != groupOf(found) && !encodeSourceData(d, length, groupOf(use))) {
        m_nLevel = savedLevel;
        return false;
    }
    m_nMaskingNo = maskNo;

    // Terminator, byte alignment and pad codewords.
    const int capacity = dataCodewords(use, level);
    const int capacityBits = capacity * 8;
    const int streamBits = m_ncDataCodeWordBit;
    setBitStream(0, std::min(4, capacityBits - m_ncDataCodeWordBit));
    int bytes = (m_ncDataCodeWordBit + 7) / 8;
    for (int i = 0; bytes < capacity; ++i, ++bytes)
        m_byDataCodeWord[size_t(bytes)] = (i % 2 == 0) ? 0xEC : 0x11;
    m_ncDataCodeWordBit = streamBits; // the data bits alone, for callers that report them

    // Blocks, error correction and interleaving.
    const int total = totalCodewords(use);
    const int blocks = kBlocks[level][use];
    const int ecc = kEccPerBlock[level][use];
    const int shortBlocks = blocks - total % blocks;
    const int shortLen = total / blocks;
    unsigned char eccOut[81][32];
    int offsets[81];
    int lens[81];
    for (int b = 0, off = 0; b < blocks; ++b) {
        lens[b] = shortLen - ecc + (b < shortBlocks ? 0 : 1);
        offsets[b] = off;
        reedSolomon(&m_byDataCodeWord[size_t(off)], lens[b], ecc, eccOut[b]);
        off += lens[b];
    }
    int k = 0;
    const int maxLen = shortLen - ecc + 1;
    for (int i = 0; i < maxLen; ++i)
        for (int b = 0; b < blocks; ++b)
            if (i < lens[b])
                m_byAllCodeWord[size_t(k++)] = m_byDataCodeWord[size_t(offsets[b] + i)];
    for (int i = 0; i < ecc; ++i)
        for (int b = 0; b < blocks; ++b)
            m_byAllCodeWord[size_t(k++)] = eccOut[b][i];
    m_ncAllCodeWord = k;

    m_nVersion = use;
    m_nSymbleSize = use * 4 + 17;
    formatModule();
    return true;
}

void QREncode::formatModule()
{
    for (auto &column : m_byModuleData)
        column.fill(0);
    setFunctionModule();
    setCodeWordPattern();
    if (m_nMaskingNo < 0) {
        int best = 0, bestScore = -1;
        for (int mask = 0; mask < 8; ++mask) {
            setMaskingPattern(mask);
            const int score = countPenalty();
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                best = mask;
            }
        }
        m_nMaskingNo = best;
    }
    setMaskingPattern(m_nMaskingNo);
    setFormatInfoPattern(m_nMaskingNo);
    for (int x = 0; x < m_nSymbleSize; ++x)
        for (int y = 0; y < m_nSymbleSize; ++y) {
            unsigned char &m = m_byModuleData[size_t(x)][size_t(y)];
            m = (m & (kDarkFunction | kMasked)) ? 1 : 0;
        }
}

void QREncode::setFinderPatternAt(int cx, int cy)
{
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = cx + dx, y = cy + dy;
            if (x < 0 || y < 0 || x >= m_nSymbleSize || y >= m_nSymbleSize)
                continue;
            const int dist = std::max(std::abs(dx), std::abs(dy));
            const bool dark = dist != 2 && dist != 4;
            m_byModuleData[size_t(x)][size_t(y)] = dark ? (kFunction | kDarkFunction) : kFunction;
        }
}

void QREncode::setAlignmentPatternAt(int cx, int cy)
{
    if (m_byModuleData[size_t(cx)][size_t(cy)] & kFunction)
        return;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const bool dark = std::max(std::abs(dx), std::abs(dy)) != 1;
            m_byModuleData[size_t(cx + dx)][size_t(cy + dy)] = dark ? (kFunction | kDarkFunction) : kFunction;
        }
}

void QREncode::setVersionPattern()
{
    if (m_nVersion < 7)
        return;
    int rem = m_nVersion;
    for (int i = 0; i < 12; ++i)
        rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
    const int bits = (m_nVersion << 12) | rem;
    for (int i = 0; i < 18; ++i) {
        const bool dark = (bits >> i) & 1;
        const int a = m_nSymbleSize - 11 + i % 3, b = i / 3;
        const unsigned char v = dark ? (kFunction | kDarkFunction) : kFunction;
        m_byModuleData[size_t(b)][size_t(a)] = v; // column i, row side - 11 + j
        m_byModuleData[size_t(a)][size_t(b)] = v;
    }
}

void QREncode::setFunctionModule()
{
    const int s = m_nSymbleSize;
    // Finder patterns with their separators (the 9 x 9 squares clipped to the symbol).
    setFinderPatternAt(3, 3);
    setFinderPatternAt(s - 4, 3);
    setFinderPatternAt(3, s - 4);
    // Format information areas, reserved light.
    for (int i = 0; i < 9; ++i) {
        m_byModuleData[8][size_t(i)] |= kFunction;
        m_byModuleData[size_t(i)][8] |= kFunction;
    }
    for (int i = 0; i < 8; ++i) {
        m_byModuleData[size_t(s - 1 - i)][8] |= kFunction;
        m_byModuleData[8][size_t(s - 1 - i)] |= kFunction;
    }
    setVersionPattern();
    int pos[7];
    const int n = alignmentPositions(m_nVersion, pos);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            setAlignmentPatternAt(pos[i], pos[j]);
    for (int i = 8; i <= s - 9; ++i) {
        const unsigned char v = (i % 2 == 0) ? (kFunction | kDarkFunction) : kFunction;
        m_byModuleData[size_t(i)][6] = v;
        m_byModuleData[6][size_t(i)] = v;
    }
}

void QREncode::setCodeWordPattern()
{
    const int s = m_nSymbleSize;
    const int totalBits = m_ncAllCodeWord * 8;
    int i = 0;
    for (int right = s - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int vert = 0; vert < s; ++vert)
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                const bool upward = ((right + 1) & 2) == 0;
                const int y = upward ? s - 1 - vert : vert;
                unsigned char &m = m_byModuleData[size_t(x)][size_t(y)];
                if (m & kFunction)
                    continue;
                if (i < totalBits && ((m_byAllCodeWord[size_t(i >> 3)] >> (7 - (i & 7))) & 1))
                    m = kData;
                else
                    m = 0;
                ++i;
            }
    }
}

void QREncode::setMaskingPattern(int mask)
{
    const int s = m_nSymbleSize;
    for (int j = 0; j < s; ++j)     // column
        for (int i = 0; i < s; ++i) { // row
            unsigned char &m = m_byModuleData[size_t(j)][size_t(i)];
            if (m & kFunction)
                continue;
            bool flip = false;
            switch (mask) {
            case 0: flip = (i + j) % 2 == 0; break;
            case 1: flip = i % 2 == 0; break;
            case 2: flip = j % 3 == 0; break;
            case 3: flip = (i + j) % 3 == 0; break;
            case 4: flip = (i / 2 + j / 3) % 2 == 0; break;
            case 5: flip = (i * j) % 2 + (i * j) % 3 == 0; break;
            case 6: flip = ((i * j) % 2 + (i * j) % 3) % 2 == 0; break;
            case 7: flip = ((i + j) % 2 + (i * j) % 3) % 2 == 0; break;
            }
            const bool data = m & kData;
            m = static_cast<unsigned char>((data ? kData : 0) | ((data != flip) ? kMasked : 0));
        }
}

void QREncode::setFormatInfoPattern(int mask)
{
    static const int levelBits[4] = {1, 0, 3, 2};
    const int info = (levelBits[m_nLevel] << 3) | mask;
    int rem = info;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    const int bits = ((info << 10) | rem) ^ 0x5412;
    const int s = m_nSymbleSize;
    auto put = [&](int x, int y, int bit) {
        m_byModuleData[size_t(x)][size_t(y)] = ((bits >> bit) & 1) ? (kFunction | kDarkFunction) : kFunction;
    };
    for (int i = 0; i <= 5; ++i)
        put(8, i, i);
    put(8, 7, 6);
    put(8, 8, 7);
    put(7, 8, 8);
    for (int i = 9; i < 15; ++i)
        put(14 - i, 8, i);
    for (int i = 0; i < 8; ++i)
        put(s - 1 - i, 8, i);
    for (int i = 8; i < 15; ++i)
        put(8, s - 15 + i, i);
    m_byModuleData[8][size_t(s - 8)] = kFunction | kDarkFunction;
}

int QREncode::countPenalty() const
{
    const int s = m_nSymbleSize;
    auto dark = [&](int x, int y) { return (m_byModuleData[size_t(x)][size_t(y)] & (kDarkFunction | kMasked)) != 0; };
    int score = 0;
    for (int line = 0; line < s; ++line)
        for (const bool rows : {true, false}) {
            auto at = [&](int k) { return rows ? dark(k, line) : dark(line, k); };
            // Runs of one colour.
            for (int pos = 0; pos < s - 4;) {
                int len = 1;
                while (pos + len < s && at(pos + len) == at(pos))
                    ++len;
                if (len >= 5)
                    score += 3 + (len - 5);
                pos += len;
            }
            // Finder-like dark, light, dark, dark, dark, light, dark.
            for (int k = 0; k + 7 <= s; ++k)
                if (at(k) && !at(k + 1) && at(k + 2) && at(k + 3) && at(k + 4) && !at(k + 5) && at(k + 6) &&
                    (k == 0 || !at(k - 1)) && (k + 7 == s || !at(k + 7)))
                    score += 40;
        }
    for (int x = 0; x + 1 < s; ++x)
        for (int y = 0; y + 1 < s; ++y) {
            const bool c = dark(x, y);
            if (dark(x + 1, y) == c && dark(x, y + 1) == c && dark(x + 1, y + 1) == c)
                score += 3;
        }
    int light = 0;
    for (int x = 0; x < s; ++x)
        for (int y = 0; y < s; ++y)
            if (!dark(x, y))
                ++light;
    const int percent = 100 * light / (s * s);
    score += 10 * (std::abs(50 - percent) / 5);
    return score;
}

// ---------------------------------------------------------------- output

std::optional<QImage> QREncode::encodeWithData(const QByteArray &data, int level, int version, bool autoExtend,
                                               int maskNo, int margin, double scale)
{
    if (!encodeData(data, level, version, autoExtend, maskNo) || scale <= 0 || margin < 0 || margin > 100)
        return std::nullopt;
    const int side = int(std::ceil(scale * (m_nSymbleSize + 2 * margin)));
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int x = 0; x < m_nSymbleSize; ++x)
        for (int y = 0; y < m_nSymbleSize; ++y)
            if (isDark(x, y))
                p.fillRect(QRectF(scale * (margin + x), scale * (margin + y), scale, scale), Qt::black);
    return image;
}

std::optional<QByteArray> QREncode::encodeWithDataToPostScript(const QByteArray &data, int level, int version,
                                                               bool autoExtend, int maskNo, int margin)
{
    if (!encodeData(data, level, version, autoExtend, maskNo) || margin < 0 || margin > 100)
        return std::nullopt;
    const int full = m_nSymbleSize + 2 * margin;
    QByteArray out = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + QByteArray::number(full) + ' ' +
                     QByteArray::number(full) + "\n/size " + QByteArray::number(m_nSymbleSize) + " def\n/margin " +
                     QByteArray::number(margin) + " def\n1 setgray 0 0 " + QByteArray::number(full) + ' ' +
                     QByteArray::number(full) + " rectfill 0 setgray\n/rows [\n";
    for (int y = 0; y < m_nSymbleSize; ++y) {
        out += "(";
        for (int x = 0; x < m_nSymbleSize; ++x) {
            if (x)
                out += ' ';
            out += isDark(x, y) ? '1' : '0';
        }
        out += ")\n";
    }
    out += "] def\n0 1 size 1 sub { /y exch def rows y get /r exch def\n"
           "0 1 size 1 sub { /x exch def r x 2 mul get 49 eq {\n"
           "x margin add size 1 sub y sub margin add 1 1 rectfill } if } for } for\n%%EOF\n";
    return out;
}
