// Text tests, white space, Shift_JIS checks, hyphen normalisation, mail and
// phone validation and two drawing helpers. All operations are class
// operations; lengths, indexes and positions count UTF-16 code units. An absent
// text is a null QString.
#pragma once

#include "Classes/JapaneseText/KTCharacterUtility.h"
#include "Classes/JapaneseText/KTTextConversion.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include <initializer_list>

class QPainter;
class QTextDocument;

// Line-break modes of a paragraph style.
enum class KTLineBreakMode {
    ByWordWrapping = 0,
    ByCharWrapping,
    ByClipping,
    ByTruncatingHead,
    ByTruncatingTail,
    ByTruncatingMiddle,
};

// A paragraph style: the default one is natural alignment and word wrapping.
struct KTParagraphStyle {
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignTop;
    KTLineBreakMode lineBreakMode = KTLineBreakMode::ByWordWrapping;

    // The Qt text option of the style (truncating modes do not wrap).
    QTextOption textOption() const;
    // How a truncating mode elides a line that is too long; ElideNone otherwise.
    Qt::TextElideMode elideMode() const;
};

class KTStringUtil {
public:
    // Encoding numbers of the platform.
    static constexpr unsigned long JapaneseEUCStringEncoding = 3;
    static constexpr unsigned long UTF8StringEncoding = 4;
    static constexpr unsigned long ShiftJISStringEncoding = 8;
    static constexpr unsigned long UnicodeStringEncoding = 10;
    // The encoding number registered under the IANA name "Shift_JIS".
    static constexpr unsigned long ShiftJISIANAStringEncoding = 0x80000A01;

    // --- text tests (exact code-unit comparison; an absent text matches nothing)
    // The candidates end at the first absent one.
    static bool checkIfHasMatchWithOneOf(const QString &text, std::initializer_list<QString> candidates);
    static bool checkIfHasMatchWithOneOfWithArray(const QString &text, const QStringList *candidates);
    static bool checkIfHasMatchWithOneOfWithArray(const QString &text, const QStringList &candidates)
    {
        return checkIfHasMatchWithOneOfWithArray(text, &candidates);
    }
    static bool checkIfStartsWith(const QString &text, const QString &prefix);
    static bool checkIfStartsWithAny(const QString &text, const QStringList &prefixes);
    static bool checkIfEndsWith(const QString &text, const QString &suffix);
    static bool checkIfEndsWithOneOf(const QString &text, std::initializer_list<QString> suffixes);
    // The ordinary (non-literal) search; an empty part is never found.
    static bool checkIfContains(const QString &text, const QString &part);

    // --- white space and character content
    // Without any space U+0020 and ideographic space U+3000.
    static QString excludeAllWhiteSpaces(const QString &text);
    static bool isEmpty(const QString &text);
    static bool containsHankakuKatakana(const QString &text);
    // U+FF61 to U+FFA0.
    static const KTCharacterSet &hankakuKatakanaCharacterset();

    // --- encodings and hyphens
    // The detected encoding number among Shift_JIS, EUC-JP, UTF-8 and UTF-16,
    // 0 when none was determined: a byte-order mark decides; else valid UTF-8
    // is UTF-8; else the Japanese encodings the data reads in, told apart by
    // ICU's charset detector and the bytes.
    static unsigned long detectEncoding(const QByteArray &data);
    // For a Shift_JIS target: U+FF0D made U+2212; else unchanged.
    static QString replaceStringForEncodingEncoding(const QString &text, unsigned long encoding);
    static QString replacebadHyphensFrom(const QString &text);
    // Every hyphen-like character replaced once by the replacement.
    static QString stringByReplaceHyphensWithFrom(const QString &replacement, const QString &text);
    // The index of the first code unit Shift_JIS cannot represent, or -1.
    static qsizetype invalidSJISCharacterPosition(const QString &text);
    // For Shift_JIS: the first character Shift_JIS cannot represent (both
    // halves of a surrogate pair), absent when there is none; for any other
    // encoding: absent.
    static QString lossCharacterWithEncodingFromString(unsigned long encoding, const QString &text);

    // --- validation
    static bool validateStringWithRegularExpression(const QString &text, const QString &pattern);
    static bool validateMailAddress(const QString &text);
    static bool validatePhoneNumber(const QString &text);

    // --- drawing
    // Draws the document's text in rect with the range highlighted: a gray
    // copy one unit lower, the range in white on top. The range keeps the
    // white colour afterwards.
    static void drawHighlightedStringRectRange(QPainter *painter, QTextDocument *text, const QRectF &rect,
                                               KTTextRange range);
    static KTParagraphStyle lineBreakByTruncatingTailParagraphStyleWithMode(KTLineBreakMode mode);
};
