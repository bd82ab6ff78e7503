/*
 * Text is converted to bytes and back through TextEncoding, with the expected bytes spelled out so
 * that a mistake made alike in both directions cannot cancel out. Strict conversion fails as a
 * whole and reports an error; lossy conversion puts in a replacement and goes on. Positions count
 * UTF-16 code units, so a character outside the BMP takes two. The last tests feed TextEncoder a
 * text in pieces: it carries shift state and half characters from one call to the next, and the
 * final call has to be marked so that it can finish them.
 */
#include "Platform/Foundation/TextEncoding.h"

#include <gtest/gtest.h>

using vp::Encoding;
using vp::Error;
using vp::TextEncoding;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must be in the namespace
// of the Qt types. These macros open it when Qt was built with one and do nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << qUtf8Printable(s) << '"'; }
// Printed as hexadecimal, because the bytes of these encodings are mostly not readable text.
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << b.toHex(' ').constData(); }
QT_END_NAMESPACE

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }
// The length is given because UTF-16 and UTF-32 data contain zero bytes, where a C string would
// end.
QByteArray bytes(const char *data, int n) { return QByteArray(data, n); }

TEST(TextEncoding, PlatformNumbers)
{
    // These are Foundation's NSStringEncoding numbers, so the enum's values are fixed from outside
    // and must not be renumbered.
    EXPECT_EQ(quint64(Encoding::ShiftJIS), 8u);
    EXPECT_EQ(quint64(Encoding::JapaneseEUC), 3u);
    EXPECT_EQ(quint64(Encoding::UTF8), 4u);
    EXPECT_EQ(quint64(Encoding::Unicode), 10u);
    EXPECT_EQ(quint64(Encoding::ISO2022JP), 21u);
    EXPECT_EQ(quint64(Encoding::ShiftJIS_IANA), 2147486209u);
    EXPECT_EQ(quint64(Encoding::Automatic), 4294967295u);
    EXPECT_EQ(TextEncoding::fromNumber(8), Encoding::ShiftJIS);
    EXPECT_EQ(TextEncoding::fromNumber(0x90000100), Encoding::UTF16BigEndian);
    EXPECT_EQ(TextEncoding::fromNumber(6), Encoding::Invalid);
    // The low 32 bits of this number are those of Automatic. Cutting it to 32 bits before the
    // lookup would accept it, so the whole value has to be compared.
    EXPECT_EQ(TextEncoding::fromNumber(0x1FFFFFFFFULL), Encoding::Invalid);
    EXPECT_TRUE(TextEncoding::isSupported(quint64(2147486209u)));
    // Automatic has a valid number but names no encoding to convert with; encoding or decoding
    // with it fails.
    EXPECT_FALSE(TextEncoding::isSupported(Encoding::Automatic));
    EXPECT_FALSE(TextEncoding::isSupported(Encoding::Invalid));
    // Whatever the list offers must be usable and have both names, so an encoding added to it
    // needs all three.
    for (Encoding e : TextEncoding::availableEncodings()) {
        EXPECT_TRUE(TextEncoding::isSupported(e)) << quint64(e);
        EXPECT_FALSE(TextEncoding::localizedName(e).isEmpty()) << quint64(e);
        EXPECT_FALSE(TextEncoding::ianaName(e).isEmpty()) << quint64(e);
    }
    EXPECT_TRUE(TextEncoding::isShiftJIS(Encoding::ShiftJIS_IANA));
    EXPECT_FALSE(TextEncoding::isShiftJIS(Encoding::JapaneseEUC));
}

TEST(TextEncoding, ShiftJISIsCodePage932)
{
    struct Case {
        const char *text;
        QByteArray sjis;
    };
    const Case cases[] = {
        {"あア亜", bytes("\x82\xA0\x83\x41\x88\x9F", 6)},
        {"ｱｲ", bytes("\xB1\xB2", 2)},
        {"①", bytes("\x87\x40", 2)},    // NEC special characters
        {"髙", bytes("\xFB\xFC", 2)},    // IBM extension
        {"ⅰ", bytes("\xFA\x40", 2)},    // small Roman numeral
        {"～", bytes("\x81\x60", 2)},   // FULLWIDTH TILDE
        {"－", bytes("\x81\x7C", 2)},   // FULLWIDTH HYPHEN-MINUS
        {"\\~", bytes("\x5C\x7E", 2)},  // ASCII stays ASCII
        {"", QByteArray()},
    };
    for (const Case &c : cases) {
        // All three Shift JIS values must give identical bytes. They differ as numbers, not in
        // their conversion table.
        for (Encoding e : {Encoding::ShiftJIS, Encoding::ShiftJIS_IANA, Encoding::DOSJapanese}) {
            Error error;
            EXPECT_EQ(TextEncoding::encode(u(c.text), e, &error), c.sjis) << c.text;
            EXPECT_TRUE(error.isNull());
            EXPECT_EQ(TextEncoding::decode(c.sjis, e, &error), u(c.text)) << c.text;
            EXPECT_TRUE(error.isNull());
        }
    }
    // Null data can mean failure, so even a null string has to give data that is empty but not
    // null.
    EXPECT_FALSE(TextEncoding::encode(QString(), Encoding::ShiftJIS).isNull()) << "empty text, empty data, no error";
}

TEST(TextEncoding, JISFormsOfTheSevenDisagreeingCharactersAreWrittenToo)
{
    // Written with the code page 932 byte; read back as the code page 932 character.
    const std::tuple<const char *, QByteArray, const char *> cases[] = {
        {"〜", bytes("\x81\x60", 2), "～"}, // WAVE DASH
        {"−", bytes("\x81\x7C", 2), "－"},  // MINUS SIGN
        {"‖", bytes("\x81\x61", 2), "∥"},
        {"—", bytes("\x81\x5C", 2), "―"},
        {"¢", bytes("\x81\x91", 2), "￠"},
        {"£", bytes("\x81\x92", 2), "￡"},
        {"¬", bytes("\x81\xCA", 2), "￢"},
    };
    // These characters do not survive a round trip: a wave dash is written as 81 60 and comes back
    // as a fullwidth tilde. Comparing a text with its own decoded bytes is therefore no test of
    // whether it could be written.
    for (const auto &[jis, sjis, cp932] : cases) {
        EXPECT_EQ(TextEncoding::encode(u(jis), Encoding::ShiftJIS), sjis) << jis;
        // The search has to accept the same substitutes as encode(), or a text that can be written
        // would be reported as unwritable.
        EXPECT_EQ(TextEncoding::firstUnconvertible(u(jis), Encoding::ShiftJIS), -1) << jis;
        EXPECT_EQ(TextEncoding::decode(sjis, Encoding::ShiftJIS), u(cp932)) << jis;
    }
    // The same character in the other two Japanese encodings: EUC sets the high bit of each JIS
    // byte, so 21 41 becomes A1 C1, while ISO-2022-JP keeps 21 41, which is "!A", between the
    // escapes into and out of JIS X 0208.
    EXPECT_EQ(TextEncoding::encode(u("〜"), Encoding::JapaneseEUC), bytes("\xA1\xC1", 2));
    EXPECT_EQ(TextEncoding::encode(u("〜"), Encoding::ISO2022JP), QByteArray("\x1B$B!A\x1B(B"));
}

TEST(TextEncoding, FirstUnconvertibleCharacter)
{
    struct Case {
        const char *text;
        Encoding encoding;
        qsizetype index;
    };
    // The index is that of the first failing character, so two emoji after two kanji still give 2,
    // and -1 means the whole text converts. An empty text has nothing that could fail and gives -1
    // as well.
    const Case cases[] = {
        {"日本語の住所", Encoding::ShiftJIS, -1},
        {"ab😀c", Encoding::ShiftJIS, 2},     // an emoji at the third code unit
        {"住所😀😀", Encoding::ShiftJIS, 2},
        {"𠮷野家", Encoding::ShiftJIS, 0},    // outside the BMP and not in code page 932
        {"ab¥", Encoding::ShiftJIS, 2},      // YEN SIGN: only a fallback to 0x5C
        {"한국", Encoding::ShiftJIS, 0},
        {"abc", Encoding::ASCII, -1},
        {"café", Encoding::ASCII, 3},
        {"café", Encoding::ISOLatin1, -1},
        {"日本", Encoding::ISOLatin1, 0},
        {"住所😀", Encoding::UTF8, -1},
        {"①", Encoding::JapaneseEUC, -1},
        {"ア😀", Encoding::ISO2022JP, 1},
        {"ｱ", Encoding::ISO2022JP, 0},       // no half-width katakana in ISO-2022-JP
        {"", Encoding::ShiftJIS, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextEncoding::firstUnconvertible(u(c.text), c.encoding), c.index) << c.text;
        EXPECT_EQ(TextEncoding::canBeConverted(u(c.text), c.encoding), c.index < 0) << c.text;
    }
    QString lone = QStringLiteral("ab");
    // A high surrogate with no partner is no character, so even UTF-8, which can hold every real
    // one, stops at index 2.
    lone.append(QChar(0xD800));
    EXPECT_EQ(TextEncoding::firstUnconvertible(lone, Encoding::UTF8), 2);
    EXPECT_EQ(TextEncoding::firstUnconvertible(lone, Encoding::ShiftJIS), 2);
    // Plain "a" would fit any encoding, but Automatic is not one, so the answer is no.
    EXPECT_FALSE(TextEncoding::canBeConverted(u("a"), Encoding::Automatic));
}

TEST(TextEncoding, UnconvertibleTextFailsUnlessLossy)
{
    Error error;
    // Strict conversion gives nothing at all, not the "ab" that would have fitted, so a shortened
    // text cannot be mistaken for the whole.
    EXPECT_TRUE(TextEncoding::encode(u("ab😀c"), Encoding::ShiftJIS, &error).isEmpty());
    EXPECT_EQ(error.domain(), vp::CocoaErrorDomain);
    EXPECT_EQ(error.code(), vp::FileWriteInapplicableStringEncodingError);
    // The same index that firstUnconvertible() gives, so a caller can point at the character
    // without searching again.
    EXPECT_EQ(error.userInfo().value(vp::UnconvertibleIndexKey).toLongLong(), 2);

    // One question mark stands for the emoji, although it takes two code units.
    EXPECT_EQ(TextEncoding::encode(u("ab😀c"), Encoding::ShiftJIS, nullptr, true), QByteArray("ab?c"));
    EXPECT_EQ(TextEncoding::encode(u("café"), Encoding::ASCII, nullptr, true), QByteArray("caf?"));
    QString lone = QStringLiteral("a");
    lone.append(QChar(0xDC00));
    EXPECT_TRUE(TextEncoding::encode(lone, Encoding::UTF8, &error).isEmpty());
    // UTF-8 has a replacement character of its own, so the result ends in U+FFFD, which is EF BF
    // BD, and not in a question mark.
    EXPECT_EQ(TextEncoding::encode(lone, Encoding::UTF8, nullptr, true), QByteArray("a\xEF\xBF\xBD"));

    // The failures above left this error set, and the check below would pass on it even if the
    // next call reported nothing.
    error = Error();
    // The encoding has a number but no converter, so even "a" fails.
    EXPECT_TRUE(TextEncoding::encode(u("a"), Encoding::NEXTSTEP, &error).isEmpty());
    EXPECT_FALSE(error.isNull());
}

TEST(TextEncoding, InvalidBytesGiveAnError)
{
    struct Case {
        QByteArray data;
        Encoding encoding;
    };
    // Covers sequences that are cut off, malformed, or well formed but outside Unicode. ED A0 80
    // would decode to the surrogate D800, 00 D8 00 00 is a high surrogate followed by no low one,
    // and 00 11 00 00 is one past the last code point.
    const Case cases[] = {
        {bytes("\x82", 1), Encoding::ShiftJIS},           // a lead byte cut off
        {bytes("ab\x82\x20", 4), Encoding::ShiftJIS},     // a bad trail byte
        {bytes("\x80", 1), Encoding::ShiftJIS},
        {bytes("\xFD", 1), Encoding::ShiftJIS},
        {bytes("\xC3\x28", 2), Encoding::UTF8},
        {bytes("\xE3\x81", 2), Encoding::UTF8},
        {bytes("\xED\xA0\x80", 3), Encoding::UTF8},       // an encoded surrogate
        {bytes("\x80", 1), Encoding::ASCII},
        {bytes("\xA4", 1), Encoding::JapaneseEUC},
        {bytes("\x1B$B\x7F\x7F", 5), Encoding::ISO2022JP},
        {bytes("\x00\xD8\x00\x00", 4), Encoding::UTF16LittleEndian},
        {bytes("\x61", 1), Encoding::UTF16BigEndian},      // half a unit
        {bytes("\x00\x11\x00\x00", 4), Encoding::UTF32BigEndian}, // beyond U+10FFFF
    };
    for (const Case &c : cases) {
        Error error;
        const QString text = TextEncoding::decode(c.data, c.encoding, &error);
        // The string must be null and not merely empty, which is what tells a failure from data
        // that held no text.
        EXPECT_TRUE(text.isNull()) << c.data.toHex().constData();
        EXPECT_EQ(error.code(), vp::FileReadInapplicableStringEncodingError) << c.data.toHex().constData();
    }
    // Lossy decoding keeps the good text before the damage and marks the bad spot. What becomes of
    // the byte after the lead byte is left open here.
    EXPECT_EQ(TextEncoding::decode(bytes("ab\x82\x20", 4), Encoding::ShiftJIS, nullptr, true).left(2), "ab");
    EXPECT_TRUE(TextEncoding::decode(bytes("ab\x82\x20", 4), Encoding::ShiftJIS, nullptr, true)
                    .contains(QChar(QChar::ReplacementCharacter)));
    Error error;
    EXPECT_TRUE(TextEncoding::decode("abc", Encoding::Automatic, &error).isNull());
    // A code of its own: the bytes are not at fault, the encoding is unknown.
    EXPECT_EQ(error.code(), vp::FileReadUnknownStringEncodingError);
}

TEST(TextEncoding, ByteOrderMarks)
{
    // Unicode and UTF32 write a byte order mark and then little-endian units. The variants that
    // name their byte order write no mark.
    EXPECT_EQ(TextEncoding::encode(u("a"), Encoding::Unicode), bytes("\xFF\xFE\x61\x00", 4));
    EXPECT_EQ(TextEncoding::encode(u("a"), Encoding::UTF16BigEndian), bytes("\x00\x61", 2));
    EXPECT_EQ(TextEncoding::encode(u("a"), Encoding::UTF32), bytes("\xFF\xFE\x00\x00\x61\x00\x00\x00", 8));
    EXPECT_EQ(TextEncoding::encode(u("😀"), Encoding::UTF32BigEndian), bytes("\x00\x01\xF6\x00", 4));

    // A mark decides the byte order and is not part of the text. Without one, Unicode is read as
    // big-endian although it is written little-endian, so the mark must stay with the data: 61 00
    // alone would read as U+6100 and not as "a".
    const std::pair<QByteArray, Encoding> reads[] = {
        {bytes("\xFF\xFE\x61\x00", 4), Encoding::Unicode},
        {bytes("\xFE\xFF\x00\x61", 4), Encoding::Unicode},
        {bytes("\x00\x61", 2), Encoding::Unicode}, // no mark: big-endian
        {bytes("\xFE\xFF\x00\x61", 4), Encoding::UTF16BigEndian},
        {bytes("\xFF\xFE\x00\x00\x61\x00\x00\x00", 8), Encoding::UTF32},
        {bytes("\x00\x00\xFE\xFF\x00\x00\x00\x61", 8), Encoding::UTF32},
        {bytes("\xEF\xBB\xBF\x61", 4), Encoding::UTF8},
        {bytes("\x61", 1), Encoding::UTF8},
    };
    for (const auto &[data, enc] : reads)
        EXPECT_EQ(TextEncoding::decode(data, enc), "a") << data.toHex().constData();
}

TEST(TextEncoding, RoundTrips)
{
    const QString japanese = u("〒100-0001 東京都千代田区千代田1-1 ｶﾅ ① 髙橋");
    const QString everything = japanese + u(" café 😀 𠮷");
    // Each text keeps to what its encoding can hold and return unchanged. The ISO-2022-JP one has
    // no half-width kana, and no text contains a wave dash, which Shift JIS would bring back as
    // another character.
    const std::pair<Encoding, QString> cases[] = {
        {Encoding::ShiftJIS, japanese},      {Encoding::JapaneseEUC, u("〒100-0001 東京都千代田区 ｶﾅ ①")},
        {Encoding::ISO2022JP, u("東京都千代田区 ①")}, {Encoding::UTF8, everything},
        {Encoding::Unicode, everything},     {Encoding::UTF16LittleEndian, everything},
        {Encoding::UTF16BigEndian, everything}, {Encoding::UTF32, everything},
        {Encoding::UTF32LittleEndian, everything}, {Encoding::ISOLatin1, u("café ÿ")},
        {Encoding::WindowsCP1252, u("€ café")}, {Encoding::MacOSRoman, u("café")},
        {Encoding::ASCII, u("plain text\r\n")},
    };
    for (const auto &[enc, text] : cases) {
        Error error;
        const QByteArray data = TextEncoding::encode(text, enc, &error);
        // Stops at the first encoding that fails, since there would be no bytes worth decoding.
        ASSERT_TRUE(error.isNull()) << quint64(enc) << " " << qPrintable(error.localizedDescription());
        EXPECT_EQ(TextEncoding::decode(data, enc, &error), text) << quint64(enc);
        EXPECT_TRUE(error.isNull());
    }
}

TEST(TextEncoding, NamesAndDetection)
{
    // Letter case does not matter. "Shift_JIS" and "windows-31j" lead to different enum values,
    // though both convert alike.
    const std::pair<const char *, Encoding> names[] = {
        {"Shift_JIS", Encoding::ShiftJIS_IANA}, {"shift_jis", Encoding::ShiftJIS_IANA},
        {"windows-31j", Encoding::ShiftJIS},    {"CP932", Encoding::ShiftJIS},
        {"UTF-8", Encoding::UTF8},              {"EUC-JP", Encoding::JapaneseEUC},
        {"ISO-2022-JP", Encoding::ISO2022JP},   {"utf-16le", Encoding::UTF16LittleEndian},
        {"US-ASCII", Encoding::ASCII},          {"klingon", Encoding::Invalid},
        {"", Encoding::Invalid},
    };
    for (const auto &[name, enc] : names)
        EXPECT_EQ(TextEncoding::fromIANAName(name), enc) << name;
    // The name does not lead back to the same value: fromIANAName("Shift_JIS") gives
    // ShiftJIS_IANA, so a number and not the name has to be kept where the two must stay apart.
    EXPECT_EQ(TextEncoding::ianaName(Encoding::ShiftJIS), "Shift_JIS");

    // The order counts. Plain ASCII is valid in the first three of these, and the earliest
    // suggestion wins.
    const QList<Encoding> suggested = {Encoding::ShiftJIS, Encoding::JapaneseEUC, Encoding::UTF8, Encoding::Unicode};
    const QString text = u("山田太郎,やまだたろう,東京都千代田区");
    // Little-endian UTF-16 without a mark is recognised although it is not among the suggestions.
    // Bytes that fit nothing, and no bytes at all, give Invalid and not the first suggestion.
    const std::pair<QByteArray, Encoding> detections[] = {
        {TextEncoding::encode(text, Encoding::ShiftJIS), Encoding::ShiftJIS},
        {TextEncoding::encode(text, Encoding::JapaneseEUC), Encoding::JapaneseEUC},
        {TextEncoding::encode(text, Encoding::UTF8), Encoding::UTF8},
        {TextEncoding::encode(text, Encoding::Unicode), Encoding::Unicode},
        {TextEncoding::encode(text, Encoding::UTF16LittleEndian), Encoding::UTF16LittleEndian},
        {QByteArray("name,phone\r\n"), Encoding::ShiftJIS}, // plain ASCII: the first suggestion
        {bytes("\xFF\xFF\xFF", 3), Encoding::Invalid},
        {QByteArray(), Encoding::Invalid},
    };
    for (const auto &[data, enc] : detections)
        EXPECT_EQ(TextEncoding::detect(data, suggested), enc) << data.toHex().constData();
}


// The bytes of a text given in pieces: each piece as encode() of the encoder,
// the last one marked.
QByteArray inPieces(const QString &text, Encoding enc, bool lossy, const QList<qsizetype> &cuts)
{
    // One encoder serves all pieces, since it holds the state between them. The cuts are positions
    // in the whole text and must not decrease; two equal ones give an empty piece, which has to be
    // harmless.
    vp::TextEncoder encoder(enc, lossy);
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        Error error;
        const QByteArray piece = encoder.encode(text.mid(from, cut - from), false, &error);
        EXPECT_TRUE(error.isNull()) << qPrintable(error.localizedDescription());
        out += piece;
        from = cut;
    }
    // Made even when no text is left, because only the marked call writes what is pending, such as
    // the shift back to ASCII.
    out += encoder.encode(text.mid(from), true);
    return out;
}

TEST(TextEncoder, PiecesGiveTheBytesOfTheWholeTextAtEveryCut)
{
    // Kanji, kana, ASCII runs and full-width letters meet at each cut, so the
    // shifts into and out of JIS X 0208 fall on both sides of it. Half-width
    // kana, which ISO-2022-JP lacks, go through its lossy form.
    const QString kanji = u("ab 東京アナ1-2 ア高x  ＡＢ〜ーッ end。");
    const QString halfWidth = u("ab 東京ｶﾞﾅ1-2 ｱ高x  ＡＢ〜ーｯ end。");
    const QString unicode = halfWidth + u("😀𠮷z");
    const std::tuple<Encoding, bool, QString> cases[] = {
        {Encoding::ISO2022JP, false, kanji},    {Encoding::ISO2022JP, true, halfWidth},
        {Encoding::ShiftJIS, false, halfWidth}, {Encoding::JapaneseEUC, false, halfWidth},
        {Encoding::UTF8, false, unicode},       {Encoding::Unicode, false, unicode},
        {Encoding::UTF32, false, unicode},
    };
    for (const auto &[enc, lossy, text] : cases) {
        SCOPED_TRACE(quint64(enc));
        const QByteArray whole = TextEncoding::encode(text, enc, nullptr, lossy);
        // Without this, a failed conversion would give empty bytes on both sides and the
        // comparisons would pass.
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_EQ(inPieces(text, enc, lossy, {}), whole);
        // One cut anywhere, two cuts anywhere, and a piece per character.
        QList<qsizetype> each;
        // Both ends are included, so the first or the last piece can be empty. Cuts fall between
        // code units, so in the Unicode texts some split a surrogate pair. Unicode and UTF32 must
        // also write their mark once and not at the start of each piece.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            EXPECT_EQ(inPieces(text, enc, lossy, {i}), whole) << i;
            for (qsizetype j = i; j <= text.size(); ++j)
                ASSERT_EQ(inPieces(text, enc, lossy, {i, j}), whole) << i << " " << j;
            each << i;
        }
        // The list now holds every position, so each piece is a single code unit.
        EXPECT_EQ(inPieces(text, enc, lossy, each), whole);
    }
}

TEST(TextEncoder, ShiftStateCarriesAcrossPieces)
{
    // "aあ", "い", "b": one shift into JIS X 0208 for both kana and one back
    // before "b", none between the pieces.
    vp::TextEncoder encoder(Encoding::ISO2022JP);
    QByteArray out = encoder.encode(u("aあ"), false);
    out += encoder.encode(u("い"), false);
    out += encoder.encode(u("b"), false);
    // The text already ended in ASCII, so finishing adds no bytes. The total is 1 for "a", 3 for
    // the shift in, 2 for each kana, 3 for the shift back and 1 for "b", which makes 12.
    out += encoder.encode(QString(), true);
    EXPECT_EQ(out, bytes("a\x1b$B$\"$$\x1b(Bb", 12));
    // A text ending in kana shifts back at its end only.
    vp::TextEncoder ending(Encoding::ISO2022JP);
    QByteArray kana = ending.encode(u("あ"), false);
    kana += ending.encode(u("い"), false);
    // More kana could still follow, so a shift back at this point would be too early.
    EXPECT_FALSE(kana.contains("\x1b(B"));
    EXPECT_EQ(kana + ending.encode(QString(), true), bytes("\x1b$B$\"$$\x1b(B", 10));
}

TEST(TextEncoder, ErrorsAreCountedInTheirPieceAndStopTheText)
{
    vp::TextEncoder encoder(Encoding::ShiftJIS);
    QByteArray out = encoder.encode(u("東京"), false);
    Error error;
    EXPECT_TRUE(encoder.encode(u("ab😀c"), false, &error).isNull());
    EXPECT_EQ(error.code(), vp::FileWriteInapplicableStringEncodingError);
    // Counted within this piece: 2, where the position in the whole text would be 4. A caller that
    // needs the latter has to add the length of the earlier pieces.
    EXPECT_EQ(error.userInfo().value(QString::fromLatin1(vp::UnconvertibleIndexKey)).toLongLong(), 2);
    // After an error the encoder stays failed, so even "d" gives null and no text with a hole in
    // it can come out.
    EXPECT_TRUE(encoder.encode(u("d"), true).isNull());
    // A surrogate pair split between pieces is one character; a high
    // surrogate that ends the text is an unpaired one.
    vp::TextEncoder utf8(Encoding::UTF8);
    const QString emoji = u("😀");
    // This piece is only the high surrogate. It is held back until the low one arrives, and the
    // two together give the four bytes of the emoji.
    QByteArray pair = utf8.encode(emoji.left(1), false);
    pair += utf8.encode(emoji.mid(1), true);
    EXPECT_EQ(pair, emoji.toUtf8());
    vp::TextEncoder lone(Encoding::UTF8);
    // Not an error yet, because the next piece could still bring the other half.
    EXPECT_FALSE(lone.encode(u("a") + emoji.left(1), false).isNull());
    // With the end marked, no other half can come, so an empty last piece is where the error
    // appears.
    EXPECT_TRUE(lone.encode(QString(), true, &error).isNull());
    EXPECT_EQ(error.code(), vp::FileWriteInapplicableStringEncodingError);
}

} // namespace
