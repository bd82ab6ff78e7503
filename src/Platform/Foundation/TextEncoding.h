// Text encodings by the platform's encoding numbers, converted through ICU.
// Shift_JIS is the code page 932 form (ICU "ibm-943_P15A-2003", windows-31j)
// under both of its numbers. The Japanese encodings write both the JIS X 0208
// and the code page 932 form of the seven characters the two disagree on
// (WAVE DASH U+301C and FULLWIDTH TILDE U+FF5E, MINUS SIGN U+2212 and
// FULLWIDTH HYPHEN-MINUS U+FF0D, U+2016/U+2225, U+2014/U+2015, ¢ £ ¬ and their
// full-width forms); reading gives the code page 932 form. Conversions never guess: a character the target
// cannot hold, or bytes that are not valid in the source, give an error unless
// a lossy conversion was asked for.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace vp {

// The platform's string-encoding numbers (64-bit values in the platform's API;
// every number here fits in 32 bits).
enum class Encoding : quint32 {
    Invalid = 0,
    ASCII = 1,
    NEXTSTEP = 2,
    JapaneseEUC = 3,  // EUC-JP
    UTF8 = 4,
    ISOLatin1 = 5,
    NonLossyASCII = 7,
    ShiftJIS = 8,     // code page 932
    ISOLatin2 = 9,
    Unicode = 10,     // UTF-16 with a byte-order mark
    WindowsCP1251 = 11,
    WindowsCP1252 = 12,
    WindowsCP1253 = 13,
    WindowsCP1254 = 14,
    WindowsCP1250 = 15,
    ISO2022JP = 21,
    MacOSRoman = 30,
    UTF16BigEndian = 0x90000100,
    UTF16LittleEndian = 0x94000100,
    UTF32 = 0x8c000100, // with a byte-order mark
    UTF32BigEndian = 0x98000100,
    UTF32LittleEndian = 0x9c000100,
    // Encodings the platform numbers through its lower-level encoding table
    // (0x80000000 + that table's value).
    DOSJapanese = 0x80000421,       // same table as ShiftJIS (8)
    ShiftJIS_IANA = 0x80000A01,     // the encoding registered under the IANA name "Shift_JIS"
    // "No particular encoding": readers detect the encoding (4294967295).
    Automatic = 0xFFFFFFFF,
};

inline constexpr quint64 EncodingAutomaticValue = 0xFFFFFFFFULL;

// Error codes of conversions, in CocoaErrorDomain: 517 (a character cannot be
// written in the encoding), 261 (bytes cannot be read in the encoding).
inline constexpr long FileWriteInapplicableStringEncodingError = 517;
inline constexpr long FileReadInapplicableStringEncodingError = 261;

class TextEncoding {
public:
    // True for the numbers above that can be converted (not Invalid/Automatic).
    static bool isSupported(Encoding encoding);
    static bool isSupported(quint64 encodingNumber);
    // The number as an Encoding; Invalid when it is not one this module knows.
    static Encoding fromNumber(quint64 encodingNumber);
    static quint64 number(Encoding encoding) { return static_cast<quint64>(encoding); }
    // True for both numbers of Shift_JIS (8 and the IANA one) and DOSJapanese.
    static bool isShiftJIS(Encoding encoding);

    // Text to bytes. UTF-16 and UTF-32 with a byte-order mark start with the
    // mark, then little-endian units. Without allowLossy, a character the
    // encoding cannot hold (or an unpaired surrogate) fails with error code 517
    // and the character's index under UnconvertibleIndexKey in the user info;
    // with it, such characters become "?" (or a close fallback where the table
    // has one).
    static QByteArray encode(const QString &text, Encoding encoding, Error *error = nullptr, bool allowLossy = false);
    // Bytes to text. A leading byte-order mark is honoured and removed for
    // UTF-8, UTF-16 and UTF-32 (UTF-16/32 without one are read big-endian).
    // Bytes that are not valid or not mapped in the encoding fail with error
    // code 261 (and a null string); with allowLossy they become U+FFFD.
    static QString decode(const QByteArray &bytes, Encoding encoding, Error *error = nullptr, bool allowLossy = false);

    // True when every character of the text can be written without loss.
    static bool canBeConverted(const QString &text, Encoding encoding);
    // The UTF-16 index of the first character the encoding cannot hold (an
    // unpaired surrogate counts as one), or -1 when there is none. No
    // fallback mappings are used. -1 also for an unsupported encoding.
    static qsizetype firstUnconvertible(const QString &text, Encoding encoding);

    // Guesses the encoding of data from a list of suggestions (tried in order of
    // preference). A byte-order mark decides at once; else a suggestion is only
    // chosen when the data decodes in it without error. Answers Invalid when
    // nothing fits (or the data is empty).
    static Encoding detect(const QByteArray &bytes, const QList<Encoding> &suggestions);

    // IANA / common charset names ("Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP",
    // "windows-31j", "cp932", "utf-16le", ...; case-insensitive) to a number;
    // Invalid when unknown. "Shift_JIS" gives ShiftJIS_IANA, as on the platform;
    // "windows-31j"/"cp932"/"x-sjis" give ShiftJIS (8).
    static Encoding fromIANAName(const QString &name);
    // The preferred IANA name of an encoding ("Shift_JIS", "UTF-8"), empty when none.
    static QString ianaName(Encoding encoding);
    // A name for menus, in Japanese ("日本語 (Shift JIS)", "Unicode (UTF-8)").
    static QString localizedName(Encoding encoding);
    // Every supported encoding, in a stable order.
    static QList<Encoding> availableEncodings();
};

// Text to bytes piece by piece, for texts too large to hold whole: the
// converter's state carries from one piece to the next (ISO-2022-JP's escape
// sequences, a surrogate pair split between two pieces), so the bytes of all
// the pieces, the last one marked, are the bytes TextEncoding::encode gives
// for the whole text, byte-order mark and final shift back included. Errors
// are those of encode(), the index counted in the piece; after one, every
// later piece fails too.
class TextEncoder {
public:
    explicit TextEncoder(Encoding encoding, bool allowLossy = false);
    ~TextEncoder();
    TextEncoder(const TextEncoder &) = delete;
    TextEncoder &operator=(const TextEncoder &) = delete;

    // The bytes of the next piece (possibly none yet); last ends the text.
    // A null array with the error when the piece cannot be written.
    QByteArray encode(const QString &piece, bool last, Error *error = nullptr);

private:
    struct State;
    std::unique_ptr<State> d;
};

// The userInfo key of encode()'s error that holds the index of the first
// character that could not be written (an integer).
inline constexpr const char *UnconvertibleIndexKey = "VPUnconvertibleIndex";

} // namespace vp
