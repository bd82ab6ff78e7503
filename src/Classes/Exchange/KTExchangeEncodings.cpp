/*
 * Converts text to and from bytes, choosing one of three routes by encoding: the Mac Japanese
 * table, iconv for Shift_JIS X0213, or the platform layer for the rest. Each function tests for
 * the two special encodings first and passes on what remains. Failure is told only by a null
 * result, so an empty but valid X0213 conversion is made non-null before it is returned.
 * firstUnconvertible relies on this when it tries characters through encode.
 */
#include "KTExchangeEncodings.h"

#include "KTMacJapanese.h"

#include <iconv.h>

#include <cerrno>

namespace {

// One conversion through glibc iconv; false when a character does not convert.
bool iconvConvert(const char *to, const char *from, const QByteArray &in, QByteArray *out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    // Four bytes for each input byte leave room for growth: a one-byte half-width katakana takes
    // two bytes in UTF-16. The extra 16 serve empty input and the final flush.
    QByteArray buffer(in.size() * 4 + 16, Qt::Uninitialized);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = buffer.data();
    size_t dstLeft = size_t(buffer.size());
    bool ok = true;
    while (srcLeft > 0) {
        // Any error ends the conversion, including a sequence cut short at the end of the input,
        // and *out is then left untouched.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
            ok = false;
            break;
        }
    }
    // iconv can hold back a last character that might combine with a following one. The call
    // without input writes it out; without this step the end of the text could be lost.
    if (ok)
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    iconv_close(cd);
    if (!ok)
        return false;
    buffer.truncate(qsizetype(dst - buffer.data()));
    *out = buffer;
    return true;
}

QByteArray utf16(const QString &text)
{
    // Gives the units in the machine's byte order, without a byte order mark, which matches
    // "UTF-16LE" on little-endian machines. The size is in bytes, two for each unit.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

vp::Encoding KTExchangeEncodings::fromNumber(quint64 number)
{
    if (number == MacJapaneseNumber)
        return MacJapanese;
    if (number == ShiftJISX0213Number)
        return ShiftJISX0213;
    return vp::TextEncoding::fromNumber(number);
}

bool KTExchangeEncodings::isSupported(vp::Encoding encoding)
{
    return encoding == MacJapanese || encoding == ShiftJISX0213 || vp::TextEncoding::isSupported(encoding);
}

QString KTExchangeEncodings::localizedName(vp::Encoding encoding)
{
    if (encoding == MacJapanese)
        return QStringLiteral("日本語 (Mac OS)");
    if (encoding == ShiftJISX0213)
        return QStringLiteral("日本語 (Shift JIS X0213)");
    return vp::TextEncoding::localizedName(encoding);
}

QString KTExchangeEncodings::decode(const QByteArray &bytes, vp::Encoding encoding)
{
    if (encoding == MacJapanese) {
        bool ok = false;
        const QString text = KTMacJapanese::decode(bytes, &ok);
        return ok ? text : QString();
    }
    if (encoding == ShiftJISX0213) {
        QByteArray units;
        if (!iconvConvert("UTF-16LE", "SHIFT_JISX0213", bytes, &units))
            return {};
        QString text(reinterpret_cast<const QChar *>(units.constData()), units.size() / 2);
        // Empty input is valid and must not look like a failure, so a null string is replaced by
        // an empty one.
        return text.isNull() ? QString(QLatin1String("")) : text;
    }
    vp::Error error;
    return vp::TextEncoding::decode(bytes, encoding, &error);
}

qsizetype KTExchangeEncodings::firstUnconvertible(const QString &text, vp::Encoding encoding)
{
    if (encoding != MacJapanese && encoding != ShiftJISX0213)
        return vp::TextEncoding::firstUnconvertible(text, encoding);
    // Character by character: the first one that does not convert alone.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tried as a whole, since half of it is no character. The index
        // returned is that of its first unit.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (encode(text.mid(i, n), encoding).isNull())
            return i;
        // Steps over the second half: for a pair at 3 and 4, i becomes 4 here and the loop goes on
        // at 5.
        i += n - 1;
    }
    return -1;
}

QByteArray KTExchangeEncodings::encode(const QString &text, vp::Encoding encoding)
{
    if (encoding == MacJapanese) {
        bool ok = false;
        const QByteArray bytes = KTMacJapanese::encode(text, &ok);
        return ok ? bytes : QByteArray();
    }
    if (encoding == ShiftJISX0213) {
        QByteArray bytes;
        if (!iconvConvert("SHIFT_JISX0213", "UTF-16LE", utf16(text), &bytes))
            return {};
        return bytes.isNull() ? QByteArray("") : bytes;
    }
    // The error detail is dropped; callers get only the returned bytes.
    vp::Error error;
    return vp::TextEncoding::encode(text, encoding, &error);
}
