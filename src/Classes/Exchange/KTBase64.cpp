/*
 * Turns bytes into base64 text and back with plain bit shifting and no state between calls.
 * Encoding packs three bytes into a 24-bit number and cuts it into four 6-bit indexes into the
 * alphabet; decoding collects 6-bit values until four of them make three bytes again. The line
 * feeds and padding that the encoder writes have no value in the decoder's lookup, so its output
 * reads back unchanged.
 */
#include "KTBase64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Must stay the inverse of kAlphabet: the position of a character there is its value here. The
// result -1 makes the decoder skip the character.
int valueOf(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

QString KTBase64::encodeBase64(const QByteArray &data)
{
    QString out;
    // The largest multiple of three that fits: 50 bytes give 48 here and leave a rest of 2.
    const qsizetype whole = data.size() / 3 * 3;
    out.reserve(data.size() * 4 / 3 + data.size() / 48 + 8);
    for (qsizetype i = 0; i < whole; i += 3) {
        // The uchar casts matter where char is signed: a byte from 0x80 up would otherwise be
        // sign-extended and overwrite the bits of its neighbours.
        const uint v = uint(uchar(data[i])) << 16 | uint(uchar(data[i + 1])) << 8 | uint(uchar(data[i + 2]));
        for (int shift = 18; shift >= 0; shift -= 6)
            out += QLatin1Char(kAlphabet[(v >> shift) & 63]);
        if ((i + 3) % 48 == 0)
            out += u'\n';
    }
    // Closes a partly filled line; after a multiple of 48 bytes the loop has already written the
    // line feed.
    if (whole % 48 != 0)
        out += u'\n';
    const qsizetype rest = data.size() - whole;
    if (rest > 0) {
        if (whole % 48 == 0)
            out += u'\n';
        const uint v = uint(uchar(data[whole])) << 16 | (rest == 2 ? uint(uchar(data[whole + 1])) << 8 : 0u);
        out += QLatin1Char(kAlphabet[(v >> 18) & 63]);
        out += QLatin1Char(kAlphabet[(v >> 12) & 63]);
        out += rest == 2 ? QLatin1Char(kAlphabet[(v >> 6) & 63]) : QLatin1Char('=');
        out += QLatin1Char('=');
    }
    return out;
}

QByteArray KTBase64::decodeBase64(const QString &text)
{
    // Checked before any decoding, so a refused text yields no partial result.
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return {};
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    uint acc = 0;
    int count = 0;
    for (QChar c : text) {
        const int v = valueOf(c.unicode());
        if (v < 0)
            continue;
        acc = acc << 6 | uint(v);
        if (++count == 4) {
            out += char(acc >> 16);
            out += char(acc >> 8);
            out += char(acc);
            acc = 0;
            count = 0;
        }
    }
    // Two left-over characters carry 12 bits, of which the upper 8 are a byte; three carry 18 bits
    // and give two bytes. The spare low bits are dropped. QQ== thus gives the single byte 0x41.
    if (count == 2) {
        out += char(acc >> 4);
    } else if (count == 3) {
        out += char(acc >> 10);
        out += char(acc >> 2);
    }
    return out;
}
