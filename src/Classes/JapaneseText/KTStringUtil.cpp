// String utilities over ICU (regular expressions, charset detection and the
// Shift_JIS converter) and Qt text drawing.
#include "Classes/JapaneseText/KTStringUtil.h"

#include "Classes/JapaneseText/KTTextSearch.h"

#include "Platform/Foundation/TextEncoding.h"

#include <QHash>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <unicode/regex.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <memory>

namespace {

// The hyphen-like characters: hyphen-minus, soft hyphen, hyphen, non-breaking
// hyphen, figure dash, en dash, em dash, horizontal bar, hyphen bullet, minus
// sign and full-width hyphen-minus.
const KTCharacterSet &hyphenCharacterSet()
{
    // Built once on first use and shared by later calls; the returned reference stays valid.
    static const KTCharacterSet set = KTCharacterSet::fromCharacters(
        QString::fromUtf16(u"\u002D\u00AD\u2010\u2011\u2012\u2013\u2014\u2015\u2043\u2212\uFF0D"));
    return set;
}

QTextCharFormat highlightAttribute()
{
    QTextCharFormat f;
    f.setForeground(QColor(Qt::white));
    return f;
}

// Gray is set as the text colour, not as a fill behind the text: the lower copy of the text is
// what forms the background.
QTextCharFormat backgroundAttribute()
{
    QTextCharFormat f;
    f.setForeground(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f));
    return f;
}

// Maps the number to an encoding before testing, so the answer follows fromNumber and not a
// comparison with one constant.
bool isShiftJIS(unsigned long encoding)
{
    return vp::TextEncoding::isShiftJIS(vp::TextEncoding::fromNumber(encoding));
}

} // namespace

// ---------------------------------------------------------------------------

QTextOption KTParagraphStyle::textOption() const
{
    QTextOption option(alignment);
    switch (lineBreakMode) {
    case KTLineBreakMode::ByWordWrapping:
        option.setWrapMode(QTextOption::WordWrap);
        break;
    case KTLineBreakMode::ByCharWrapping:
        option.setWrapMode(QTextOption::WrapAnywhere);
        break;
    // Clipping and the three truncating modes keep the text on one line; elideMode tells how a
    // truncated one is shortened.
    default:
        option.setWrapMode(QTextOption::NoWrap);
        break;
    }
    return option;
}

Qt::TextElideMode KTParagraphStyle::elideMode() const
{
    switch (lineBreakMode) {
    case KTLineBreakMode::ByTruncatingHead:
        return Qt::ElideLeft;
    case KTLineBreakMode::ByTruncatingTail:
        return Qt::ElideRight;
    case KTLineBreakMode::ByTruncatingMiddle:
        return Qt::ElideMiddle;
    default:
        return Qt::ElideNone;
    }
}

// ---------------------------------------------------------------------------

bool KTStringUtil::checkIfHasMatchWithOneOf(const QString &text, std::initializer_list<QString> candidates)
{
    if (text.isNull())
        return false;
    for (const QString &c : candidates) {
        // Tested before the comparison because Qt holds null and empty equal: an empty text would
        // otherwise match the end mark. With "a", null, "b" the text "b" is not found.
        if (c.isNull())
            break;
        if (c == text)
            return true;
    }
    return false;
}

// A null list matches nothing. Unlike the form above, a null entry does not end the search.
bool KTStringUtil::checkIfHasMatchWithOneOfWithArray(const QString &text, const QStringList *candidates)
{
    if (text.isNull() || !candidates)
        return false;
    return candidates->contains(text, Qt::CaseSensitive);
}

// An empty but present prefix matches every present text, whereas checkIfContains never finds an
// empty part.
bool KTStringUtil::checkIfStartsWith(const QString &text, const QString &prefix)
{
    if (text.isNull() || prefix.isNull() || text.size() < prefix.size())
        return false;
    return QStringView(text).left(prefix.size()) == prefix;
}

bool KTStringUtil::checkIfStartsWithAny(const QString &text, const QStringList &prefixes)
{
    for (const QString &p : prefixes)
        if (checkIfStartsWith(text, p))
            return true;
    return false;
}

bool KTStringUtil::checkIfEndsWith(const QString &text, const QString &suffix)
{
    if (text.isNull() || suffix.isNull() || text.size() < suffix.size())
        return false;
    return QStringView(text).right(suffix.size()) == suffix;
}

bool KTStringUtil::checkIfEndsWithOneOf(const QString &text, std::initializer_list<QString> suffixes)
{
    for (const QString &s : suffixes) {
        // A null suffix ends the list, so suffixes after it are not tried.
        if (s.isNull())
            break;
        if (checkIfEndsWith(text, s))
            return true;
    }
    return false;
}

bool KTStringUtil::checkIfContains(const QString &text, const QString &part)
{
    if (text.isNull())
        return false;
    return kt_text_detail::ordinaryIndexOf(text, part) >= 0;
}

// Tabs, line breaks and other space characters stay, so isEmpty is false for a text holding only a
// tab.
QString KTStringUtil::excludeAllWhiteSpaces(const QString &text)
{
    QString out = text;
    out.remove(QChar(0x0020));
    out.remove(QChar(0x3000));
    return out;
}

bool KTStringUtil::isEmpty(const QString &text)
{
    return text.isNull() || excludeAllWhiteSpaces(text).isEmpty();
}

bool KTStringUtil::containsHankakuKatakana(const QString &text)
{
    return KTCharacterUtility::isStringContainsCharacterSet(text, hankakuKatakanaCharacterset());
}

const KTCharacterSet &KTStringUtil::hankakuKatakanaCharacterset()
{
    static const KTCharacterSet set = KTCharacterSet::fromRange(0xFF61, 0xFFA0);
    return set;
}

namespace {

// Asks for both no error and a present text, so a decoder that reports a problem in either way
// counts as a failure.
bool decodesCleanly(const QByteArray &data, vp::Encoding encoding)
{
    vp::Error error;
    const QString text = vp::TextEncoding::decode(data, encoding, &error);
    return error.isNull() && !text.isNull();
}

// ICU's confidence (0 to 100) in each charset it considers, by name.
QHash<QByteArray, int> detectorConfidence(const QByteArray &data)
{
    QHash<QByteArray, int> out;
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector *detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return out;
    // The detector reads the caller's bytes in place, so data has to outlive it. At most 1,048,576
    // bytes are examined, which also keeps the length within int32_t.
    ucsdet_setText(detector, data.constData(), int32_t(qMin<qsizetype>(data.size(), 1 << 20)), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = U_SUCCESS(status) ? ucsdet_detectAll(detector, &count, &status) : nullptr;
    for (int32_t i = 0; matches && U_SUCCESS(status) && i < count; ++i) {
        UErrorCode s = U_ZERO_ERROR;
        const char *name = ucsdet_getName(matches[i], &s);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &s);
        // ICU lists the best match first, so the first entry of a name is its highest confidence.
        // The key is a copy of the name and stays valid after the detector is closed.
        if (U_SUCCESS(s) && name && !out.contains(name))
            out.insert(name, confidence);
    }
    // The matches belong to the detector, so it is closed only after they were read. On an ICU
    // failure the table stays empty and each lookup gives 0.
    ucsdet_close(detector);
    return out;
}

} // namespace

unsigned long KTStringUtil::detectEncoding(const QByteArray &data)
{
    if (data.isEmpty())
        return 0;
    // A byte-order mark decides.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return UnicodeStringEncoding;
    if (data.startsWith("\xEF\xBB\xBF"))
        return UTF8StringEncoding;
    // Valid UTF-8 (plain ASCII included) is taken as UTF-8: other encodings
    // rarely form its multi-byte sequences.
    if (decodesCleanly(data, vp::Encoding::UTF8))
        return UTF8StringEncoding;
    const QHash<QByteArray, int> confidence = detectorConfidence(data);
    // UTF-16 without a mark only when the detector is sure of it.
    if (confidence.value("UTF-16LE") >= 50 || confidence.value("UTF-16BE") >= 50)
        return UnicodeStringEncoding;
    const bool sjis = decodesCleanly(data, vp::Encoding::ShiftJIS);
    const bool euc = decodesCleanly(data, vp::Encoding::JapaneseEUC);
    // When just one of the two encodings can read the data, that one is the answer and no
    // confidence is needed.
    if (sjis != euc)
        return sjis ? ShiftJISStringEncoding : JapaneseEUCStringEncoding;
    // Both flags are equal here, so a false sjis means that neither encoding reads the data.
    if (!sjis)
        return 0;
    // Both read: the detector's confidence, then the bytes. Shift_JIS lead
    // bytes 0x81 to 0x9F (but for EUC-JP's single shifts 0x8E and 0x8F) never
    // occur in EUC-JP text.
    const int cs = confidence.value("Shift_JIS"), ce = confidence.value("EUC-JP");
    // A charset the detector did not list counts as 0, so one listed with 10 wins over a missing
    // one; equal values go on to the byte test.
    if (cs != ce)
        return cs > ce ? ShiftJISStringEncoding : JapaneseEUCStringEncoding;
    for (char c : data) {
        // char may be signed, in which case 0x83 would be negative and fail the range test without
        // this cast.
        const uchar u = uchar(c);
        if (u >= 0x81 && u <= 0x9F && u != 0x8E && u != 0x8F)
            return ShiftJISStringEncoding;
    }
    // Reached when no byte tells them apart: the bytes A4 A2 read in both encodings and hold no
    // Shift_JIS lead byte, so a tie ends as EUC-JP.
    return JapaneseEUCStringEncoding;
}

QString KTStringUtil::replaceStringForEncodingEncoding(const QString &text, unsigned long encoding)
{
    QString out = text;
    // One code unit replaces one code unit, so lengths and indexes into the text stay valid.
    if (isShiftJIS(encoding))
        out.replace(QChar(0xFF0D), QChar(0x2212));
    return out;
}

QString KTStringUtil::replacebadHyphensFrom(const QString &text)
{
    if (text.isNull())
        return {};
    QString out = text;
    out.replace(QChar(0xFF0D), QChar(0x2212));
    return out;
}

// Each hyphen is replaced on its own, so "a--b" with "_" becomes "a__b"; an empty replacement
// deletes them. The inserted text is not scanned again and may itself contain a hyphen.
QString KTStringUtil::stringByReplaceHyphensWithFrom(const QString &replacement, const QString &text)
{
    if (text.isNull())
        return {};
    const KTCharacterSet &set = hyphenCharacterSet();
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (set.contains(c))
            out += replacement;
        else
            out += c;
    }
    return out;
}

qsizetype KTStringUtil::invalidSJISCharacterPosition(const QString &text)
{
    // A null or empty text has nothing that could fail, so it reports -1 like a fully convertible
    // one.
    if (text.isEmpty())
        return -1;
    // The code page 932 converter of the platform, without fallback mappings;
    // an unpaired surrogate counts as a character it cannot hold.
    return vp::TextEncoding::firstUnconvertible(text, vp::Encoding::ShiftJIS);
}

QString KTStringUtil::lossCharacterWithEncodingFromString(unsigned long encoding, const QString &text)
{
    // Only the number 8 is accepted here, unlike replaceStringForEncodingEncoding, which goes
    // through isShiftJIS.
    if (encoding != ShiftJISStringEncoding)
        return {};
    const qsizetype at = invalidSJISCharacterPosition(text);
    if (at < 0)
        return {};
    // The position is that of the high half, so both units are returned to give a whole character:
    // D83D DE00 comes back as two units. An unpaired surrogate comes back alone.
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return text.mid(at, 2);
    return text.mid(at, 1);
}

// Searches for the first match and accepts the text only when that match is as long as the text.
// The pattern "a|ab" therefore rejects "ab", because the first match is just "a". A null pattern
// or one that does not compile gives false.
bool KTStringUtil::validateStringWithRegularExpression(const QString &text, const QString &pattern)
{
    if (pattern.isNull())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const icu::UnicodeString p(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()));
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(p, 0, parseError, status));
    if (U_FAILURE(status) || !compiled)
        return false;
    // The matcher refers to this string and to the compiled pattern without owning them, so both
    // are named locals declared before it and destroyed after it.
    const icu::UnicodeString input(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return false;
    qsizetype matchLength = 0;
    if (matcher->find(0, status) && U_SUCCESS(status)) {
        const int32_t b = matcher->start(status);
        const int32_t e = matcher->end(status);
        if (U_SUCCESS(status))
            matchLength = e - b;
    }
    // The lengths are compared even for patterns ending in $, since ICU lets $ match before a
    // final line break; a text with such a break is longer than its match and fails.
    return matchLength == text.size();
}

bool KTStringUtil::validateMailAddress(const QString &text)
{
    // The last two characters have to be lower-case a to z. A longer ending passes because the
    // part before them takes the rest: "com" is read as "c" and "om", while "JP" fails.
    return validateStringWithRegularExpression(
        text, QStringLiteral(R"(^([\w\.\-_]+)@([\w_\-]+)\.([\w_\.\-]*)[a-z]{2}$)"));
}

bool KTStringUtil::validatePhoneNumber(const QString &text)
{
    QString digits = text;
    // Only hyphen-minus is dropped, wherever it stands; other hyphen-like characters stay and make
    // the match fail.
    digits.remove(u'-');
    // The first two forms have 11 digits (050, or 060 to 090 in steps of ten, then a non-zero
    // digit and seven more), the third has 10. 03-1234-5678 becomes 0312345678 and fits the third.
    return validateStringWithRegularExpression(
        digits, QStringLiteral(R"(^(050[1-9]\d{7}|0[6-9]0[1-9]\d{7}|0[1-9]\d{8})$)"));
}

void KTStringUtil::drawHighlightedStringRectRange(QPainter *painter, QTextDocument *text, const QRectF &rect,
                                                  KTTextRange range)
{
    if (!painter || !text)
        return;
    const qsizetype length = text->characterCount() - 1; // without the final paragraph separator
    // Both ends are forced into the text, since QTextCursor cannot be set past its end. With 5
    // characters, location 3 and length 10 give 3 to 5; a negative length gives an empty range.
    const qsizetype begin = std::clamp<qsizetype>(range.location, 0, length);
    const qsizetype end = std::clamp<qsizetype>(range.location + qMax<qsizetype>(0, range.length), begin, length);
    // Changes the document itself, and only between begin and end. Text outside the range keeps
    // its own colour and is drawn in both passes.
    auto recolour = [&](const QTextCharFormat &format) {
        QTextCursor cursor(text);
        cursor.setPosition(int(begin));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        QTextCharFormat cleared;
        cleared.clearForeground();
        cursor.mergeCharFormat(cleared);
        cursor.mergeCharFormat(format);
    };
    auto draw = [&](const QRectF &r) {
        // The document draws from its own origin, so the painter is moved to the rectangle's
        // corner and the clip is given relative to it. Saving and restoring keeps the second pass
        // from adding to the first shift.
        painter->save();
        painter->translate(r.topLeft());
        text->drawContents(painter, QRectF(QPointF(0, 0), r.size()));
        painter->restore();
    };
    // The gray pass comes first so that the white one covers it, leaving a gray edge one unit
    // below. Each pass recolours before drawing because both use the same document.
    recolour(backgroundAttribute());
    draw(rect.translated(0, 1.0));
    recolour(highlightAttribute());
    draw(rect);
}

// The mode comes from the caller and may be any of them, not just tail truncation; the alignment
// keeps its default.
KTParagraphStyle KTStringUtil::lineBreakByTruncatingTailParagraphStyleWithMode(KTLineBreakMode mode)
{
    KTParagraphStyle style;
    style.lineBreakMode = mode;
    return style;
}
