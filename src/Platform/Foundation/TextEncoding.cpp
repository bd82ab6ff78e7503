// Text encodings through ICU converters. Shift_JIS is ICU's code page 932
// table. ICU's Japanese tables (Shift_JIS, EUC-JP, ISO-2022-JP) all follow
// the code page 932 choice of code points for seven JIS X 0208 characters
// (FULLWIDTH TILDE where JIS has WAVE DASH, FULLWIDTH HYPHEN-MINUS where it
// has MINUS SIGN...). On the way out they also take the JIS forms, so text
// typed with either form can be written; reading gives the table's form.
#include "Platform/Foundation/TextEncoding.h"

#include <QHash>
#include <QtGlobal>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>
#include <vector>

namespace vp {

namespace {

// Converts text to and from byte encodings through ICU converters, and guesses the encoding of
// unknown bytes. One table gives each encoding its converter name, its mark and whether it covers
// Unicode; an encoding without a name there is unsupported everywhere. Encoding goes through
// TextEncoder, which takes the text in pieces and keeps the converter, a held-back character and a
// failure flag between calls; TextEncoding::encode is the case of a single last piece. Decoding
// handles byte-order marks first and then converts the whole input at once. Detection works by
// trial decoding, so it relies on decode being strict by default.
struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The mark TextEncoder writes before its first output. Reading does not consult it; decode
// recognises marks by encoding.
enum class Bom { None, Unicode16, Unicode32 };

struct EncodingInfo {
    const char *icuName = nullptr; // nullptr: not supported
    Bom bom = Bom::None;
    // Lets the callers look only for unpaired surrogates, the one thing such an encoding cannot
    // write, instead of relying on a trial conversion.
    bool unicode = false;          // every scalar value is representable
};

// Gives an entry with a null name for anything not listed, which isSupported and the converting
// methods take as unsupported.
EncodingInfo infoFor(Encoding e)
{
    switch (e) {
    case Encoding::ASCII: return {"US-ASCII"};
    case Encoding::JapaneseEUC: return {"ibm-33722_P12A_P12A-2009_U2"};
    case Encoding::UTF8: return {"UTF-8", Bom::None, true};
    case Encoding::ISOLatin1: return {"ISO-8859-1"};
    // The three Shift_JIS forms share one table, so they differ in name and number but not in the
    // bytes they give.
    case Encoding::ShiftJIS:
    case Encoding::DOSJapanese:
    case Encoding::ShiftJIS_IANA: return {"ibm-943_P15A-2003"};
    case Encoding::ISOLatin2: return {"ISO-8859-2"};
    // Little-endian is the order for writing, with a mark to say so. decode replaces this name
    // according to the mark it finds.
    case Encoding::Unicode: return {"UTF-16LE", Bom::Unicode16, true};
    case Encoding::WindowsCP1251: return {"windows-1251"};
    case Encoding::WindowsCP1252: return {"windows-1252"};
    case Encoding::WindowsCP1253: return {"windows-1253"};
    case Encoding::WindowsCP1254: return {"windows-1254"};
    case Encoding::WindowsCP1250: return {"windows-1250"};
    case Encoding::ISO2022JP: return {"ISO_2022,locale=ja,version=0"};
    case Encoding::MacOSRoman: return {"macintosh"};
    case Encoding::UTF16BigEndian: return {"UTF-16BE", Bom::None, true};
    case Encoding::UTF16LittleEndian: return {"UTF-16LE", Bom::None, true};
    case Encoding::UTF32: return {"UTF-32LE", Bom::Unicode32, true};
    case Encoding::UTF32BigEndian: return {"UTF-32BE", Bom::None, true};
    case Encoding::UTF32LittleEndian: return {"UTF-32LE", Bom::None, true};
    default: return {};
    }
}

// The name must not be null: ICU would then open the platform's default converter instead of
// failing. The callers check icuName first.
Converter openConverter(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    return c;
}

// JIS X 0208 code points written with the code page 932 byte of their
// counterpart. One UTF-16 unit each way, so indexes do not move.
QString withShiftJISVariants(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x301C: c = QChar(0xFF5E); break; // WAVE DASH -> FULLWIDTH TILDE
        case 0x2212: c = QChar(0xFF0D); break; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
        case 0x2016: c = QChar(0x2225); break; // DOUBLE VERTICAL LINE -> PARALLEL TO
        case 0x2014: c = QChar(0x2015); break; // EM DASH -> HORIZONTAL BAR
        case 0x00A2: c = QChar(0xFFE0); break; // CENT SIGN -> FULLWIDTH CENT SIGN
        case 0x00A3: c = QChar(0xFFE1); break; // POUND SIGN -> FULLWIDTH POUND SIGN
        case 0x00AC: c = QChar(0xFFE2); break; // NOT SIGN -> FULLWIDTH NOT SIGN
        default: break;
        }
    }
    return out;
}

// Lossy reading: every bad sequence becomes one U+FFFD (ICU's own
// substitute is U+001A for some tables).
void U_CALLCONV toUnicodeReplacement(const void *, UConverterToUnicodeArgs *args, const char *, int32_t,
                                     UConverterCallbackReason reason, UErrorCode *err)
{
    // Higher reasons are notices that the converter is being reset, closed or cloned, not bad
    // input, and writing output for them would be wrong. For bad input the error is cleared before
    // the write, because the ICU writer does nothing while a failure is set.
    if (reason > UCNV_IRREGULAR)
        return;
    *err = U_ZERO_ERROR;
    static const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// Only the Japanese tables may get the replaced characters. In ISO Latin 1, for example, U+00A2
// has a code of its own, but the U+FFE0 put in its place would have none.
bool takesJISVariants(Encoding e)
{
    return TextEncoding::isShiftJIS(e) || e == Encoding::JapaneseEUC || e == Encoding::ISO2022JP;
}

// Index of the first unpaired surrogate, or -1.
qsizetype firstLoneSurrogate(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                ++i;
                continue;
            }
            return i;
        }
        if (QChar::isLowSurrogate(c))
            return i;
    }
    return -1;
}

// Ends because U+FFFD is not a surrogate, so each round leaves one fewer. The length stays the
// same and indexes still match the original text.
QString withoutLoneSurrogates(const QString &text)
{
    QString out = text;
    for (qsizetype i = firstLoneSurrogate(out); i >= 0; i = firstLoneSurrogate(out))
        out[i] = QChar(QChar::ReplacementCharacter);
    return out;
}

// Converts with a stop callback. On an unmappable or illegal character,
// *badIndex receives its UTF-16 index and the result is empty. Without
// flush the converter keeps its state (a stateful encoding's shift) for
// the text that follows.
QByteArray fromUnicode(UConverter *cnv, const QString &text, bool lossy, qsizetype *badIndex, bool *otherError,
                       bool flush = true)
{
    // The settings are made again on each call, as TextEncoder uses one converter for many pieces.
    // They do not reset its shift state.
    UErrorCode status = U_ZERO_ERROR;
    if (lossy) {
        // Lossy output may also use the table's one-way approximations. Strict output turns them
        // off, so a character that would not read back the same counts as unmappable.
        ucnv_setFallback(cnv, true);
        ucnv_setSubstChars(cnv, "?", 1, &status);
        // Setting "?" may fail for a converter whose characters cannot be one byte long, such as
        // UTF-16; it then keeps its own substitute, and the error must not stop the conversion.
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    } else {
        ucnv_setFallback(cnv, false);
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    if (U_FAILURE(status)) {
        *otherError = true;
        return {};
    }
    const UChar *const begin = reinterpret_cast<const UChar *>(text.utf16());
    const UChar *src = begin;
    const UChar *const end = begin + text.size();
    QByteArray out;
    std::vector<char> buf(4096);
    for (;;) {
        char *target = buf.data();
        status = U_ZERO_ERROR;
        // ICU moves src past what it has read and target past what it has written. What was
        // written is appended before the status is looked at, and a full buffer just means another
        // round from the new src.
        ucnv_fromUnicode(cnv, &target, buf.data() + buf.size(), &src, end, nullptr, flush, &status);
        out.append(buf.data(), target - buf.data());
        if (status == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (U_SUCCESS(status))
            return out;
        if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND || status == U_TRUNCATED_CHAR_FOUND) {
            UChar bad[8];
            int8_t len = sizeof bad / sizeof bad[0];
            UErrorCode s2 = U_ZERO_ERROR;
            // src already stands after the refused character, so its length is taken off again.
            // For "a" and U+3042 written in ASCII, src is at 2 and the length 1, giving index 1. A
            // surrogate pair has length 2, so the index is that of its first half.
            ucnv_getInvalidUChars(cnv, bad, &len, &s2);
            if (U_FAILURE(s2))
                len = 1;
            *badIndex = qMax<qsizetype>(0, (src - begin) - len);
            return {};
        }
        *otherError = true;
        return {};
    }
}

// The index is stored in the error's info as a number as well as in the message, so a caller can
// find the character without parsing text.
Error encodeError(Encoding enc, qsizetype index)
{
    QVariantMap info;
    info.insert(QString::fromLatin1(UnconvertibleIndexKey), qlonglong(index));
    return Error(QString::fromLatin1(CocoaErrorDomain), FileWriteInapplicableStringEncodingError,
                 QStringLiteral("The text cannot be written in %1: the character at %2 has no code in it.")
                     .arg(TextEncoding::ianaName(enc))
                     .arg(index),
                 info);
}

// The offset counts bytes from the start of the caller's data, including a byte-order mark that
// was removed before decoding.
Error decodeError(Encoding enc, qsizetype offset)
{
    QVariantMap info;
    info.insert(QStringLiteral("VPByteOffset"), qlonglong(offset));
    return Error(QString::fromLatin1(CocoaErrorDomain), FileReadInapplicableStringEncodingError,
                 QStringLiteral("The data cannot be read as %1: invalid bytes at offset %2.")
                     .arg(TextEncoding::ianaName(enc))
                     .arg(offset),
                 info);
}

Error unsupportedError(quint64 number)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), FileReadUnknownStringEncodingError,
                 QStringLiteral("The text encoding %1 is not supported.").arg(number));
}

// Takes the length explicitly because the UTF-32 marks contain zero bytes, at which a plain C
// string would end.
bool startsWith(const QByteArray &b, const char *prefix, int n)
{
    return b.size() >= n && memcmp(b.constData(), prefix, size_t(n)) == 0;
}

} // namespace

bool TextEncoding::isSupported(Encoding encoding)
{
    return infoFor(encoding).icuName != nullptr;
}

bool TextEncoding::isSupported(quint64 encodingNumber)
{
    return isSupported(fromNumber(encodingNumber));
}

// Turns an outside number into an Encoding, with Invalid for anything not listed. Some listed
// values, such as NEXTSTEP and Automatic, have no converter, so a valid result does not mean that
// isSupported is true.
Encoding TextEncoding::fromNumber(quint64 n)
{
    // Checked before the cast, which would cut 0x100000001 down to 1 and let it pass for another
    // encoding.
    if (n > 0xFFFFFFFFULL)
        return Encoding::Invalid;
    const auto e = static_cast<Encoding>(quint32(n));
    switch (e) {
    case Encoding::ASCII: case Encoding::NEXTSTEP: case Encoding::JapaneseEUC: case Encoding::UTF8:
    case Encoding::ISOLatin1: case Encoding::NonLossyASCII: case Encoding::ShiftJIS: case Encoding::ISOLatin2:
    case Encoding::Unicode: case Encoding::WindowsCP1251: case Encoding::WindowsCP1252:
    case Encoding::WindowsCP1253: case Encoding::WindowsCP1254: case Encoding::WindowsCP1250:
    case Encoding::ISO2022JP: case Encoding::MacOSRoman: case Encoding::UTF16BigEndian:
    case Encoding::UTF16LittleEndian: case Encoding::UTF32: case Encoding::UTF32BigEndian:
    case Encoding::UTF32LittleEndian: case Encoding::DOSJapanese: case Encoding::ShiftJIS_IANA:
    case Encoding::Automatic:
        return e;
    default:
        return Encoding::Invalid;
    }
}

bool TextEncoding::isShiftJIS(Encoding e)
{
    return e == Encoding::ShiftJIS || e == Encoding::ShiftJIS_IANA || e == Encoding::DOSJapanese;
}

QByteArray TextEncoding::encode(const QString &text, Encoding encoding, Error *error, bool allowLossy)
{
    // The whole text is one last piece.
    return TextEncoder(encoding, allowLossy).encode(text, true, error);
}

// Strict decoding stops at the first bad sequence and returns a null string with an error,
// discarding what was already read. Lossy decoding goes on and leaves U+FFFD in place of each bad
// sequence.
QString TextEncoding::decode(const QByteArray &bytes, Encoding encoding, Error *error, bool allowLossy)
{
    EncodingInfo info = infoFor(encoding);
    if (!info.icuName) {
        setError(error, unsupportedError(quint64(encoding)));
        return {};
    }
    // Work on a copy: the length of the original is needed below to turn an offset into one the
    // caller can use.
    QByteArray data = bytes;
    // Byte-order marks: honoured for the encodings that carry one, dropped
    // for UTF-8 and the fixed-order forms when they match.
    switch (encoding) {
    case Encoding::UTF8:
        if (startsWith(data, "\xEF\xBB\xBF", 3))
            data.remove(0, 3);
        break;
    case Encoding::Unicode:
        // The mark chooses the byte order and is removed, so it does not show up as U+FEFF in the
        // text. Without a mark the data is read as big-endian, although encode writes
        // little-endian with a mark.
        if (startsWith(data, "\xFF\xFE", 2)) {
            data.remove(0, 2);
            info.icuName = "UTF-16LE";
        } else if (startsWith(data, "\xFE\xFF", 2)) {
            data.remove(0, 2);
            info.icuName = "UTF-16BE";
        } else {
            info.icuName = "UTF-16BE";
        }
        break;
    case Encoding::UTF32:
        if (startsWith(data, "\xFF\xFE\x00\x00", 4)) {
            data.remove(0, 4);
            info.icuName = "UTF-32LE";
        } else if (startsWith(data, "\x00\x00\xFE\xFF", 4)) {
            data.remove(0, 4);
            info.icuName = "UTF-32BE";
        } else {
            info.icuName = "UTF-32BE";
        }
        break;
    // The order is fixed by the encoding here, so only the matching mark is dropped. The bytes FF
    // FE do not switch the order.
    case Encoding::UTF16BigEndian:
        if (startsWith(data, "\xFE\xFF", 2))
            data.remove(0, 2);
        break;
    case Encoding::UTF16LittleEndian:
        if (startsWith(data, "\xFF\xFE", 2))
            data.remove(0, 2);
        break;
    case Encoding::UTF32BigEndian:
        if (startsWith(data, "\x00\x00\xFE\xFF", 4))
            data.remove(0, 4);
        break;
    case Encoding::UTF32LittleEndian:
        if (startsWith(data, "\xFF\xFE\x00\x00", 4))
            data.remove(0, 4);
        break;
    default:
        break;
    }

    Converter cnv = openConverter(info.icuName);
    if (!cnv) {
        setError(error, unsupportedError(quint64(encoding)));
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv.get(), allowLossy ? toUnicodeReplacement : UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr,
                        nullptr, &status);
    if (U_FAILURE(status)) {
        setError(error, unsupportedError(quint64(encoding)));
        return {};
    }
    QString out;
    out.reserve(data.size());
    const char *const begin = data.constData();
    const char *src = begin;
    const char *const end = begin + data.size();
    std::vector<UChar> buf(4096);
    for (;;) {
        UChar *target = buf.data();
        status = U_ZERO_ERROR;
        // The flush argument is true because this is the whole input: a multi-byte sequence cut
        // off at the end then counts as bad rather than waiting for more bytes.
        ucnv_toUnicode(cnv.get(), &target, buf.data() + buf.size(), &src, end, nullptr, true, &status);
        out.append(reinterpret_cast<const QChar *>(buf.data()), target - buf.data());
        if (status == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (U_SUCCESS(status))
            break;
        char badBytes[32];
        int8_t len = sizeof badBytes;
        UErrorCode s2 = U_ZERO_ERROR;
        // The bad bytes have been read already, so their count is taken off, and the length of a
        // removed mark is added. For EF BB BF 41 FF read as UTF-8, src is at 2 in the shortened
        // data, less 1 is 1, plus 3 gives offset 4, where FF stands.
        ucnv_getInvalidChars(cnv.get(), badBytes, &len, &s2);
        if (U_FAILURE(s2))
            len = 0;
        const qsizetype offset = qMax<qsizetype>(0, (src - begin) - len) + (data.size() < bytes.size() ? bytes.size() - data.size() : 0);
        setError(error, decodeError(encoding, offset));
        return {};
    }
    // Failures return a null string, so a successful empty result is made non-null to be told
    // apart from them.
    if (out.isNull())
        out = QString(QLatin1String(""));
    return out;
}

bool TextEncoding::canBeConverted(const QString &text, Encoding encoding)
{
    // Support has to be checked as well, since firstUnconvertible gives -1 for an unsupported
    // encoding too.
    return isSupported(encoding) && firstUnconvertible(text, encoding) < 0;
}

qsizetype TextEncoding::firstUnconvertible(const QString &text, Encoding encoding)
{
    const EncodingInfo info = infoFor(encoding);
    if (!info.icuName || text.isEmpty())
        return -1;
    // The same replacement as in TextEncoder, so the answer agrees with what encoding will do. It
    // keeps the length, and the index found is valid in the caller's text.
    const QString source = takesJISVariants(encoding) ? withShiftJISVariants(text) : text;
    if (info.unicode)
        return firstLoneSurrogate(source);
    Converter cnv = openConverter(info.icuName);
    if (!cnv)
        return -1;
    qsizetype bad = -1;
    bool other = false;
    fromUnicode(cnv.get(), source, false, &bad, &other);
    return bad;
}

// Goes from the strongest evidence to the weakest: a byte-order mark, zero bytes, pure ASCII,
// valid UTF-8, a score for the decoded text, and last the usual high bytes of Japanese UTF-16. A
// mark is believed whatever was suggested; the later steps need a suggestion, though any UTF-16
// form there allows either byte order as the answer.
Encoding TextEncoding::detect(const QByteArray &bytes, const QList<Encoding> &suggestions)
{
    if (bytes.isEmpty())
        return Encoding::Invalid;
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return Encoding::UTF8;
    // Has to come before the two-byte test, because the little-endian UTF-32 mark FF FE 00 00
    // begins with the UTF-16 mark FF FE.
    if (startsWith(bytes, "\xFF\xFE\x00\x00", 4) || startsWith(bytes, "\x00\x00\xFE\xFF", 4))
        return Encoding::UTF32;
    if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2))
        return Encoding::Unicode;

    auto isUnicode16 = [](Encoding e) {
        return e == Encoding::Unicode || e == Encoding::UTF16BigEndian || e == Encoding::UTF16LittleEndian;
    };
    // True for a supported encoding in which plain ASCII bytes stand for themselves. The wide
    // encodings are left out for their zero bytes, ISO-2022-JP because its escape sequences give
    // ASCII bytes other meanings.
    auto asciiCompatible = [&](Encoding e) {
        const EncodingInfo s = infoFor(e);
        return s.icuName && s.bom == Bom::None && !isUnicode16(e) && e != Encoding::UTF32BigEndian &&
               e != Encoding::UTF32LittleEndian && e != Encoding::ISO2022JP;
    };

    // UTF-16 without a mark: text of mostly Latin or Japanese letters has
    // zero bytes at the high half of many units; pick the order they show.
    bool wants16 = false;
    for (Encoding e : suggestions)
        wants16 = wants16 || isUnicode16(e);
    if (wants16 && bytes.size() % 2 == 0) {
        qsizetype zeroEven = 0, zeroOdd = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes.at(i) == 0)
                (i % 2 == 0 ? zeroEven : zeroOdd)++;
        }
        const qsizetype units = bytes.size() / 2;
        // More than about a quarter of the units must have a zero byte. For 00 61 00 62 00 63 00
        // 64 there are 4 units, so 2 zeros are needed; all 4 are at even places, which gives
        // big-endian. The guess still has to decode without an error.
        if (zeroEven + zeroOdd >= units / 4 + 1) {
            const Encoding guess = zeroEven >= zeroOdd ? Encoding::UTF16BigEndian : Encoding::UTF16LittleEndian;
            Error err;
            decode(bytes, guess, &err);
            if (err.isNull())
                return guess;
        }
    }

    bool ascii = true, hasEscape = false;
    for (char c : bytes) {
        // A zero byte also rules out ASCII, as it points to a wide encoding or binary data.
        if (uchar(c) >= 0x80 || c == 0)
            ascii = false;
        if (c == 0x1B)
            hasEscape = true;
    }
    if (ascii) {
        // ISO-2022-JP uses only seven-bit bytes and would pass for ASCII; the escape character
        // that switches its character sets gives it away.
        if (hasEscape && suggestions.contains(Encoding::ISO2022JP)) {
            Error err;
            decode(bytes, Encoding::ISO2022JP, &err);
            if (err.isNull())
                return Encoding::ISO2022JP;
        }
        // The bytes read the same in all of these, so the order of the suggestions decides.
        for (Encoding e : suggestions) {
            if (asciiCompatible(e))
                return e;
        }
        return suggestions.contains(Encoding::ISO2022JP) ? Encoding::ISO2022JP : Encoding::Invalid;
    }

    // Non-ASCII bytes: valid UTF-8 with multi-byte sequences is almost never
    // an accident; otherwise the Japanese encodings compete on how Japanese
    // the decoded text looks.
    if (suggestions.contains(Encoding::UTF8)) {
        Error err;
        decode(bytes, Encoding::UTF8, &err);
        if (err.isNull())
            return Encoding::UTF8;
    }
    Encoding best = Encoding::Invalid;
    qsizetype bestScore = 0;
    for (Encoding e : suggestions) {
        // UTF-8 is skipped because it has already been tried above and failed if it was suggested.
        if (!asciiCompatible(e) || e == Encoding::UTF8)
            continue;
        Error err;
        const QString text = decode(bytes, e, &err);
        if (!err.isNull())
            continue;
        // Kana, kanji, Japanese punctuation and full-width forms add 2; half-width katakana,
        // private-use characters and C1 controls, typical of a wrong table, take off 1. The bytes
        // 82 A0 are one hiragana letter in Shift_JIS and score 3, while windows-1252 reads two
        // neutral characters and scores 1.
        qsizetype score = 1;
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) ||
                (u >= 0xFF01 && u <= 0xFF5E))
                score += 2;
            else if ((u >= 0xFF61 && u <= 0xFF9F) || (u >= 0xE000 && u <= 0xF8FF) || (u >= 0x80 && u < 0xA0))
                score -= 1;
        }
        // The first encoding that decodes is taken whatever its score, which may be negative.
        // After that only a higher score wins, so a tie keeps the earlier suggestion.
        if (best == Encoding::Invalid || score > bestScore) {
            best = e;
            bestScore = score;
        }
    }
    if (best != Encoding::Invalid || !wants16 || bytes.size() % 2 != 0)
        return best;

    // Last, UTF-16 without a mark and without zero bytes (Japanese text): the
    // high halves of kana and kanji units fall in a few ranges.
    auto highLike = [](uchar b) { return b == 0x00 || b == 0x30 || (b >= 0x4E && b <= 0x9F) || b == 0xFF; };
    qsizetype evenHigh = 0, oddHigh = 0;
    // Counts for each byte position how often it looks like a high half. For 65 E5 67 2C, two
    // kanji in big-endian order, the even places give 2 and the odd ones 0.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenHigh += highLike(uchar(bytes.at(i)));
        oddHigh += highLike(uchar(bytes.at(i + 1)));
    }
    const qsizetype units = bytes.size() / 2;
    const bool bigEndian = evenHigh >= oddHigh;
    // Integer form of "at least 80 percent of the units". With 2 matches in 2 units, 20 is not
    // below 16, and the guess goes on to the trial decoding.
    if (qMax(evenHigh, oddHigh) * 10 < units * 8)
        return Encoding::Invalid;
    const Encoding guess = bigEndian ? Encoding::UTF16BigEndian : Encoding::UTF16LittleEndian;
    Error err;
    decode(bytes, guess, &err);
    return err.isNull() ? guess : Encoding::Invalid;
}

namespace {
// Built on the first call and shared afterwards. The keys must be in lower case, because
// fromIANAName lowers the name before looking it up.
const QHash<QString, Encoding> &ianaTable()
{
    static const QHash<QString, Encoding> table = {
        {"us-ascii", Encoding::ASCII}, {"ascii", Encoding::ASCII}, {"ansi_x3.4-1968", Encoding::ASCII},
        {"utf-8", Encoding::UTF8}, {"utf8", Encoding::UTF8},
        {"shift_jis", Encoding::ShiftJIS_IANA}, {"shift-jis", Encoding::ShiftJIS_IANA},
        {"sjis", Encoding::ShiftJIS_IANA}, {"ms_kanji", Encoding::ShiftJIS_IANA},
        {"csshiftjis", Encoding::ShiftJIS_IANA},
        {"windows-31j", Encoding::ShiftJIS}, {"cp932", Encoding::ShiftJIS}, {"ms932", Encoding::ShiftJIS},
        {"x-sjis", Encoding::ShiftJIS}, {"x-ms-cp932", Encoding::ShiftJIS}, {"cswindows31j", Encoding::ShiftJIS},
        {"euc-jp", Encoding::JapaneseEUC}, {"eucjp", Encoding::JapaneseEUC}, {"x-euc-jp", Encoding::JapaneseEUC},
        {"cseucpkdfmtjapanese", Encoding::JapaneseEUC},
        {"iso-2022-jp", Encoding::ISO2022JP}, {"csiso2022jp", Encoding::ISO2022JP},
        {"iso-8859-1", Encoding::ISOLatin1}, {"iso_8859-1", Encoding::ISOLatin1}, {"latin1", Encoding::ISOLatin1},
        {"l1", Encoding::ISOLatin1}, {"iso-8859-2", Encoding::ISOLatin2}, {"latin2", Encoding::ISOLatin2},
        {"utf-16", Encoding::Unicode}, {"utf-16be", Encoding::UTF16BigEndian},
        {"utf-16le", Encoding::UTF16LittleEndian}, {"utf-32", Encoding::UTF32},
        {"utf-32be", Encoding::UTF32BigEndian}, {"utf-32le", Encoding::UTF32LittleEndian},
        {"windows-1250", Encoding::WindowsCP1250}, {"windows-1251", Encoding::WindowsCP1251},
        {"windows-1252", Encoding::WindowsCP1252}, {"windows-1253", Encoding::WindowsCP1253},
        {"windows-1254", Encoding::WindowsCP1254}, {"cp1252", Encoding::WindowsCP1252},
        {"macintosh", Encoding::MacOSRoman}, {"x-mac-roman", Encoding::MacOSRoman}, {"mac", Encoding::MacOSRoman},
    };
    return table;
}
} // namespace

Encoding TextEncoding::fromIANAName(const QString &name)
{
    return ianaTable().value(name.trimmed().toLower(), Encoding::Invalid);
}

// Shift_JIS is the name of both ShiftJIS and ShiftJIS_IANA, and fromIANAName turns it into the
// latter. The text converts the same way, as both use one ICU table.
QString TextEncoding::ianaName(Encoding e)
{
    switch (e) {
    case Encoding::ASCII: return QStringLiteral("US-ASCII");
    case Encoding::JapaneseEUC: return QStringLiteral("EUC-JP");
    case Encoding::UTF8: return QStringLiteral("UTF-8");
    case Encoding::ISOLatin1: return QStringLiteral("ISO-8859-1");
    case Encoding::ShiftJIS: return QStringLiteral("Shift_JIS");
    case Encoding::ShiftJIS_IANA: return QStringLiteral("Shift_JIS");
    case Encoding::DOSJapanese: return QStringLiteral("windows-31j");
    case Encoding::ISOLatin2: return QStringLiteral("ISO-8859-2");
    case Encoding::Unicode: return QStringLiteral("UTF-16");
    case Encoding::WindowsCP1250: return QStringLiteral("windows-1250");
    case Encoding::WindowsCP1251: return QStringLiteral("windows-1251");
    case Encoding::WindowsCP1252: return QStringLiteral("windows-1252");
    case Encoding::WindowsCP1253: return QStringLiteral("windows-1253");
    case Encoding::WindowsCP1254: return QStringLiteral("windows-1254");
    case Encoding::ISO2022JP: return QStringLiteral("ISO-2022-JP");
    case Encoding::MacOSRoman: return QStringLiteral("macintosh");
    case Encoding::UTF16BigEndian: return QStringLiteral("UTF-16BE");
    case Encoding::UTF16LittleEndian: return QStringLiteral("UTF-16LE");
    case Encoding::UTF32: return QStringLiteral("UTF-32");
    case Encoding::UTF32BigEndian: return QStringLiteral("UTF-32BE");
    case Encoding::UTF32LittleEndian: return QStringLiteral("UTF-32LE");
    default: return {};
    }
}

// The labels are fixed Japanese text and do not follow the user's language. An encoding without a
// converter gets a null string.
QString TextEncoding::localizedName(Encoding e)
{
    switch (e) {
    case Encoding::ASCII: return QStringLiteral("欧米 (ASCII)");
    case Encoding::JapaneseEUC: return QStringLiteral("日本語 (EUC)");
    case Encoding::UTF8: return QStringLiteral("Unicode (UTF-8)");
    case Encoding::ISOLatin1: return QStringLiteral("欧米 (ISO Latin 1)");
    case Encoding::ShiftJIS: return QStringLiteral("日本語 (Shift JIS)");
    case Encoding::ShiftJIS_IANA: return QStringLiteral("日本語 (Shift JIS X0208)");
    case Encoding::DOSJapanese: return QStringLiteral("日本語 (Windows, DOS)");
    case Encoding::ISOLatin2: return QStringLiteral("中欧 (ISO Latin 2)");
    case Encoding::Unicode: return QStringLiteral("Unicode (UTF-16)");
    case Encoding::WindowsCP1250: return QStringLiteral("中欧 (Windows Latin 2)");
    case Encoding::WindowsCP1251: return QStringLiteral("キリル (Windows)");
    case Encoding::WindowsCP1252: return QStringLiteral("欧米 (Windows Latin 1)");
    case Encoding::WindowsCP1253: return QStringLiteral("ギリシャ (Windows)");
    case Encoding::WindowsCP1254: return QStringLiteral("トルコ語 (Windows Latin 5)");
    case Encoding::ISO2022JP: return QStringLiteral("日本語 (ISO 2022-JP)");
    case Encoding::MacOSRoman: return QStringLiteral("欧米 (Mac OS Roman)");
    case Encoding::UTF16BigEndian: return QStringLiteral("Unicode (UTF-16BE)");
    case Encoding::UTF16LittleEndian: return QStringLiteral("Unicode (UTF-16LE)");
    case Encoding::UTF32: return QStringLiteral("Unicode (UTF-32)");
    case Encoding::UTF32BigEndian: return QStringLiteral("Unicode (UTF-32BE)");
    case Encoding::UTF32LittleEndian: return QStringLiteral("Unicode (UTF-32LE)");
    default: return {};
    }
}

// Holds the same encodings as infoFor. A new encoding has to be added in both, and also in
// fromNumber, ianaTable, ianaName and localizedName.
QList<Encoding> TextEncoding::availableEncodings()
{
    return {Encoding::ShiftJIS,      Encoding::JapaneseEUC,   Encoding::ISO2022JP,     Encoding::UTF8,
            Encoding::Unicode,       Encoding::UTF16BigEndian, Encoding::UTF16LittleEndian, Encoding::UTF32,
            Encoding::UTF32BigEndian, Encoding::UTF32LittleEndian, Encoding::ASCII,   Encoding::ISOLatin1,
            Encoding::ISOLatin2,     Encoding::MacOSRoman,    Encoding::WindowsCP1250, Encoding::WindowsCP1251,
            Encoding::WindowsCP1252, Encoding::WindowsCP1253, Encoding::WindowsCP1254, Encoding::ShiftJIS_IANA,
            Encoding::DOSJapanese};
}

// What has to survive between pieces. The converter is part of it, since it remembers the current
// shift of a stateful encoding such as ISO-2022-JP.
struct TextEncoder::State {
    Encoding encoding = Encoding::Invalid;
    EncodingInfo info;
    bool lossy = false;
    Converter converter;
    bool started = false;
    // Once set it stays set: after an error part of the text is missing, so further output would
    // not continue what came before.
    bool failed = false;
    // A high surrogate that ended the previous piece, waiting for its pair.
    QString carried;
};

// Cannot report an error itself. An unsupported encoding leaves the converter null, and the first
// encode call reports it.
TextEncoder::TextEncoder(Encoding encoding, bool allowLossy)
    : d(std::make_unique<State>())
{
    d->encoding = encoding;
    d->info = infoFor(encoding);
    d->lossy = allowLossy;
    if (d->info.icuName)
        d->converter = openConverter(d->info.icuName);
}

TextEncoder::~TextEncoder() = default;

QByteArray TextEncoder::encode(const QString &piece, bool last, Error *error)
{
    if (!d->converter || d->failed) {
        d->failed = true;
        setError(error, unsupportedError(quint64(d->encoding)));
        return {};
    }
    // The held-back text was replaced when it arrived, so only the new piece goes through the
    // replacement.
    QString source = d->carried + (takesJISVariants(d->encoding) ? withShiftJISVariants(piece) : piece);
    const qsizetype carried = d->carried.size();
    d->carried.clear();
    // The last character of a piece waits for the next one: a surrogate pair
    // may be split between them, and the converter writes the final shift
    // of a stateful encoding only when the last piece has a character.
    if (!last && !source.isEmpty()) {
        // Two units are held back when the piece ends in a complete pair, otherwise one. A pair is
        // thus not torn apart, and a high surrogate whose partner comes in the next piece is not
        // taken for a lone one.
        const qsizetype n = source.size() >= 2 && source.back().isLowSurrogate() &&
                                    source.at(source.size() - 2).isHighSurrogate()
                                ? 2
                                : 1;
        d->carried = source.right(n);
        source.chop(n);
    }
    // The index is counted from the start of the current piece, so the held-back units are taken
    // off. If the bad character is itself a held-back one, the result would be negative and 0 is
    // reported.
    auto failAt = [&](qsizetype bad) {
        d->failed = true;
        setError(error, encodeError(d->encoding, qMax<qsizetype>(0, bad - carried)));
        return QByteArray();
    };
    // Unpaired surrogates are dealt with before the converter sees the text: replaced by U+FFFD
    // when lossy, otherwise reported with their index.
    if (d->info.unicode) {
        if (d->lossy)
            source = withoutLoneSurrogates(source);
        else if (qsizetype bad = firstLoneSurrogate(source); bad >= 0)
            return failAt(bad);
    }
    qsizetype bad = -1;
    bool other = false;
    // (ICU refuses an empty piece that does not end the text.)
    QByteArray out = source.isEmpty() && !last
                         ? QByteArray()
                         : fromUnicode(d->converter.get(), source, d->lossy, &bad, &other, last);
    if (bad >= 0)
        return failAt(bad);
    if (other) {
        d->failed = true;
        setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                              QStringLiteral("The text could not be converted.")));
        return {};
    }
    // The mark goes before the first result even if no character has come out yet. Encoding "A" as
    // Unicode in a piece that is not the last gives just FF FE, as the letter is held back; an
    // empty last piece then gives 41 00.
    if (!d->started) {
        d->started = true;
        if (d->info.bom == Bom::Unicode16)
            out.prepend("\xFF\xFE", 2);
        else if (d->info.bom == Bom::Unicode32)
            out.prepend("\xFF\xFE\x00\x00", 4);
    }
    // A failure returns a null array, so a piece that merely produced no bytes returns an empty
    // one that is not null.
    if (out.isNull())
        out = QByteArray("", 0);
    return out;
}

} // namespace vp
