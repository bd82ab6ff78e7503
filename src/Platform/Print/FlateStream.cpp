// Deflate with fixed codes: greedy LZ77 matching over a table of three-byte
// hashes (one position a hash), coded in a single block of type 1. Fixed
// codes because the streams are short: a block of dynamic codes must carry
// its code tables and have its trees built, a cost per stream that a
// kilobyte of page text does not pay back.
#include "Platform/Print/FlateStream.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vp {
namespace {

constexpr int HashBits = 12;
constexpr qsizetype MinMatch = 3, MaxMatch = 258;
// hashOf reads four bytes: a stream's last three are literals.
constexpr qsizetype HashReach = 4;
// A three-byte match farther back than this takes 24 bits or more (seven
// for its length, five and at least twelve for its distance): no fewer than
// the three literals it stands for.
constexpr qsizetype FarForShortMatch = 8192;
// The longest match whose inner positions are entered in the hash table.
constexpr qsizetype MaxInsertedMatch = 4;

// A Huffman code in the order deflate writes it: codes go most significant
// bit first into a stream that is filled from the low bits of each byte.
struct Code {
    quint16 bits;
    quint8 length;
};

constexpr Code reversed(quint32 code, int length)
{
    quint32 r = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        r = (r << 1) | (code & 1);
    return {quint16(r), quint8(length)};
}

// The fixed literal/length codes: 0-143 in eight bits from 00110000,
// 144-255 in nine from 110010000, 256-279 in seven from 0, 280-287 in eight
// from 11000000.
constexpr std::array<Code, 288> LiteralCodes = [] {
    std::array<Code, 288> codes{};
    for (quint32 s = 0; s < 288; ++s) {
        if (s < 144)
            codes[s] = reversed(0x30 + s, 8);
        else if (s < 256)
            codes[s] = reversed(0x190 + s - 144, 9);
        else if (s < 280)
            codes[s] = reversed(s - 256, 7);
        else
            codes[s] = reversed(0xC0 + s - 280, 8);
    }
    return codes;
}();

// The fixed distance codes: five bits each.
constexpr std::array<Code, 30> DistanceCodes = [] {
    std::array<Code, 30> codes{};
    for (quint32 d = 0; d < 30; ++d)
        codes[d] = reversed(d, 5);
    return codes;
}();

constexpr int EndOfBlock = 256;

class BitWriter {
public:
    explicit BitWriter(char *out) : m_at(out) {}
    // At most 32 bits.
    void put(quint64 bits, int count)
    {
        m_bits |= bits << m_count;
        m_count += count;
        if (m_count >= 32) {
            qToLittleEndian(quint32(m_bits), m_at);
            m_at += 4;
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    // The last bits, padded to a whole byte; where the output ends.
    char *finish()
    {
        for (; m_count > 0; m_count -= 8, m_bits >>= 8)
            *m_at++ = char(m_bits);
        m_count = 0;
        return m_at;
    }
    const char *at() const { return m_at; }

private:
    char *m_at;
    quint64 m_bits = 0;
    int m_count = 0;
};

// The hash of the three bytes at p, read as four (the fourth shifted out).
quint32 hashOf(const uchar *p)
{
    return (qFromLittleEndian<quint32>(p) << 8) * 2654435761u >> (32 - HashBits);
}

// How many bytes from here repeat those from earlier, at most most; eight
// at a time, the first that differs found from the lowest differing bit.
qsizetype matchLength(const uchar *earlier, const uchar *here, qsizetype most)
{
    qsizetype n = 0;
    for (; n + 8 <= most; n += 8) {
        const quint64 diff = qFromLittleEndian<quint64>(earlier + n) ^ qFromLittleEndian<quint64>(here + n);
        if (diff)
            return n + std::countr_zero(diff) / 8;
    }
    while (n < most && earlier[n] == here[n])
        ++n;
    return n;
}

void putLiteral(BitWriter &w, uchar c)
{
    w.put(LiteralCodes[c].bits, LiteralCodes[c].length);
}

// A length's symbol (257-285) and extra bits, then the distance's code and
// extra bits, in one write of at most 31 bits. Past the first codes of each
// kind, every two (distances) or four (lengths) codes double the span, so
// the code follows from the position of the value's highest bit.
void putMatch(BitWriter &w, qsizetype length, qsizetype distance)
{
    int symbol = 285, extraBits = 0;
    quint32 extra = 0;
    if (length < MaxMatch) {
        const quint32 x = quint32(length - MinMatch);
        if (x < 8) {
            symbol = 257 + int(x);
        } else {
            const int top = std::bit_width(x) - 1;
            extraBits = top - 2;
            symbol = 257 + 4 * (top - 1) + int((x >> extraBits) & 3);
            extra = x & ((1u << extraBits) - 1);
        }
    }
    const quint32 y = quint32(distance - 1);
    int distanceCode = int(y), distanceBits = 0;
    quint32 distanceExtra = 0;
    if (y >= 4) {
        const int top = std::bit_width(y) - 1;
        distanceBits = top - 1;
        distanceCode = 2 * top + int((y >> distanceBits) & 1);
        distanceExtra = y & ((1u << distanceBits) - 1);
    }
    const Code lc = LiteralCodes[symbol], dc = DistanceCodes[distanceCode];
    quint64 bits = lc.bits;
    int count = lc.length;
    bits |= quint64(extra) << count;
    count += extraBits;
    bits |= quint64(dc.bits) << count;
    count += dc.length;
    bits |= quint64(distanceExtra) << count;
    count += distanceBits;
    w.put(bits, count);
}

// Blocks of type 0: the data as it is, 65535 bytes a block at most, each
// with its length and that length's complement.
char *putStored(const uchar *in, qsizetype n, char *out)
{
    qsizetype p = 0;
    do {
        const qsizetype length = std::min<qsizetype>(65535, n - p);
        *out++ = char(p + length == n ? 1 : 0); // the final flag, type 0, padding
        const quint32 l = quint32(length), nl = ~l & 0xFFFF;
        const char header[4] = {char(l), char(l >> 8), char(nl), char(nl >> 8)};
        std::memcpy(out, header, 4);
        out += 4;
        if (length > 0) // an empty input may have no data at all
            std::memcpy(out, in + p, size_t(length));
        out += length;
        p += length;
    } while (p < n);
    return out;
}

#ifdef __SSE2__
// The sums of count 16-byte blocks at in added to a and b (both less than
// the modulus, the blocks at most a chunk of 5552 bytes): a gains the bytes;
// b gains a for every byte, and each byte as many times as bytes follow it,
// itself included. Sixteen bytes take a handful of vector instructions,
// rather than two additions each.
void addBlocks(const uchar *in, qsizetype count, quint64 &a, quint64 &b)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstHalf = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i secondHalf = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i sums = zero, sumsBefore = zero, weighted = zero;
    for (qsizetype k = 0; k < count; ++k, in += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        sumsBefore = _mm_add_epi64(sumsBefore, sums);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), firstHalf));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), secondHalf));
    }
    alignas(16) quint64 s[2], before[2];
    alignas(16) quint32 w[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(s), sums);
    _mm_store_si128(reinterpret_cast<__m128i *>(before), sumsBefore);
    _mm_store_si128(reinterpret_cast<__m128i *>(w), weighted);
    b += quint64(count) * 16 * a + 16 * (before[0] + before[1]) + w[0] + w[1] + w[2] + w[3];
    a += s[0] + s[1];
}
#endif

quint32 adler32(const uchar *in, qsizetype n)
{
    quint64 a = 1, b = 0;
    while (n > 0) {
        // The most bytes after which b cannot yet have overflowed 32 bits.
        const qsizetype chunk = std::min<qsizetype>(n, 5552);
        qsizetype i = 0;
#ifdef __SSE2__
        addBlocks(in, chunk / 16, a, b);
        i = chunk / 16 * 16;
#endif
        for (; i < chunk; ++i) {
            a += in[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        in += chunk;
        n -= chunk;
    }
    return quint32(b << 16 | a);
}

} // namespace

FlateStream::FlateStream() : m_head(std::make_unique<qint64[]>(size_t(1) << HashBits))
{
    std::fill_n(m_head.get(), size_t(1) << HashBits, qint64(-1));
}

FlateStream::~FlateStream() = default;

QByteArray FlateStream::compress(QByteArrayView data)
{
    const auto *in = reinterpret_cast<const uchar *>(data.data());
    const qsizetype n = data.size();
    const qsizetype storedBlocks = std::max<qsizetype>(1, (n + 65534) / 65535);
    const qsizetype storedSize = 2 + n + 5 * storedBlocks + 4;
    // Room for the stored form, and for the few bytes that the fixed form
    // writes past it before it is given up.
    QByteArray out(storedSize + 8, Qt::Uninitialized);
    char *const start = out.data();
    // Deflate with a 32 KB window, the fastest level; the second byte makes
    // the pair a multiple of 31.
    start[0] = char(0x78);
    start[1] = char(0x01);
    const char *const limit = start + storedSize - 4;

    // In a local: the output is written through char pointers, which could
    // otherwise alias the member and have it read again for every byte.
    qint64 *const heads = m_head.get();
    const qint64 base = m_base;
    m_base += n;
    BitWriter w(start + 2);
    w.put(1 | 1 << 1, 3); // the final block, type 1
    qsizetype p = 0;
    bool fits = true;
    for (; p + HashReach <= n && fits; fits = w.at() <= limit) {
        qint64 &head = heads[hashOf(in + p)];
        const qint64 earlier = head - base; // negative: from an earlier stream
        head = base + p;
        qsizetype length = 0;
        if (earlier >= 0 && p - earlier <= Window) {
            length = matchLength(in + earlier, in + p, std::min(MaxMatch, n - p));
            if (length == MinMatch && p - earlier > FarForShortMatch)
                length = 0;
        }
        if (length < MinMatch) {
            putLiteral(w, in[p++]);
            continue;
        }
        putMatch(w, length, p - earlier);
        // The positions inside a short match are entered too, for later
        // matches; those inside a longer one are left out (as zlib's fastest
        // level does): hashing them costs more than the matches they find.
        if (length <= MaxInsertedMatch) {
            const qsizetype last = std::min(p + length, n - HashReach + 1);
            for (qsizetype q = p + 1; q < last; ++q)
                heads[hashOf(in + q)] = base + q;
        }
        p += length;
    }
    char *end = nullptr;
    if (fits) {
        for (; p < n; ++p)
            putLiteral(w, in[p]);
        w.put(LiteralCodes[EndOfBlock].bits, LiteralCodes[EndOfBlock].length);
        end = w.finish();
    }
    if (!fits || end > limit)
        end = putStored(in, n, start + 2);

    const quint32 check = adler32(in, n);
    for (int shift = 24; shift >= 0; shift -= 8)
        *end++ = char(check >> shift);
    out.truncate(end - start);
    return out;
}

} // namespace vp
