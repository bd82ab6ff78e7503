// String utilities, validation, display-width ordering and character tests.
#include "Classes/JapaneseText/KTCharacterUtility.h"
#include "Classes/JapaneseText/KTStringLengthComparator.h"
#include "Classes/JapaneseText/KTStringUtil.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "Platform/Foundation/TextEncoding.h"

#include <gtest/gtest.h>

using U = KTStringUtil;

TEST(StringUtil, MatchTests)
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    EXPECT_TRUE(U::checkIfHasMatchWithOneOf(b, {a, b, QString()}));
    // The null first entry ends the list at once, so the empty string behind it is not compared.
    EXPECT_FALSE(U::checkIfHasMatchWithOneOf(QStringLiteral(""), {QString(), QStringLiteral("")}));
    EXPECT_FALSE(U::checkIfHasMatchWithOneOf(b, {a, QString(), b})); // the list ends at the absent value
    EXPECT_FALSE(U::checkIfHasMatchWithOneOf(QString(), {a, b}));
    const QStringList list {a, b};
    EXPECT_TRUE(U::checkIfHasMatchWithOneOfWithArray(b, list));
    // A missing list is passed as a null pointer and matches nothing.
    EXPECT_FALSE(U::checkIfHasMatchWithOneOfWithArray(b, nullptr));
    EXPECT_FALSE(U::checkIfHasMatchWithOneOfWithArray(QStringLiteral("B"), list));
}

TEST(StringUtil, PrefixAndSuffixTests)
{
    const QString abc = QStringLiteral("abc");
    struct {
        const char *text, *part;
        bool starts, ends;
    } cases[] = {
        {"abc", "abc", true, true}, {"abc", "abcd", false, false}, {"abc", "", true, true},
        {"abc", "bc", false, true}, {"abc", "ab", true, false},    {"", "", true, true},
        {"abc", "ABC", false, false},
    };
    // An empty part starts and ends any text, even an empty one, and letter case counts.
    for (const auto &c : cases) {
        EXPECT_EQ(U::checkIfStartsWith(QString::fromLatin1(c.text), QString::fromLatin1(c.part)), c.starts)
            << c.text << " / " << c.part;
        EXPECT_EQ(U::checkIfEndsWith(QString::fromLatin1(c.text), QString::fromLatin1(c.part)), c.ends)
            << c.text << " / " << c.part;
    }
    // A null text starts with nothing, not even an empty part, so null and empty must not be
    // exchanged before this call.
    EXPECT_FALSE(U::checkIfStartsWith(QString(), QStringLiteral("")));
    EXPECT_TRUE(U::checkIfStartsWithAny(abc, {QStringLiteral("x"), QStringLiteral("ab")}));
    EXPECT_FALSE(U::checkIfStartsWithAny(abc, {}));
    EXPECT_TRUE(U::checkIfEndsWithOneOf(abc, {QStringLiteral("x"), QStringLiteral("c"), QString()}));
    // The suffix list ends at a null entry too, so the matching c behind it is not reached.
    EXPECT_FALSE(U::checkIfEndsWithOneOf(abc, {QString(), QStringLiteral("c")}));
}

TEST(StringUtil, ContainsUsesTheOrdinarySearch)
{
    EXPECT_TRUE(U::checkIfContains(QStringLiteral("山田太郎"), QStringLiteral("田太")));
    // An empty search text is not found, although the same text counts as a prefix and a suffix
    // above.
    EXPECT_FALSE(U::checkIfContains(QStringLiteral("abc"), QStringLiteral("")));
    EXPECT_FALSE(U::checkIfContains(QString(), QStringLiteral("a")));
    // A base letter followed by a combining mark is another character.
    EXPECT_FALSE(U::checkIfContains(QString::fromUtf16(u"カ\u3099"), QStringLiteral("カ")));
}

TEST(StringUtil, WhiteSpaceAndHalfwidthKatakana)
{
    // Only the ASCII space and the ideographic space U+3000 are removed. Tabs and line breaks
    // stay, which is why a lone tab is not empty below.
    EXPECT_EQ(U::excludeAllWhiteSpaces(QStringLiteral(" 山\u3000田\t\n")), QStringLiteral("山田\t\n"));
    EXPECT_TRUE(U::isEmpty(QStringLiteral(" \u3000 ")));
    EXPECT_TRUE(U::isEmpty(QString()));
    EXPECT_FALSE(U::isEmpty(QStringLiteral("\t")));
    EXPECT_TRUE(U::containsHankakuKatakana(QStringLiteral("ｱ")));
    EXPECT_FALSE(U::containsHankakuKatakana(QStringLiteral("ア")));
    // These three lines fix the limits of the range: U+FF65, the half-width middle dot, and U+FFA0
    // count as inside, U+FFA1 is outside.
    EXPECT_TRUE(U::containsHankakuKatakana(QString(QChar(0xFF65))));
    EXPECT_TRUE(U::containsHankakuKatakana(QString(QChar(0xFFA0))));
    EXPECT_FALSE(U::containsHankakuKatakana(QString(QChar(0xFFA1))));
}

TEST(StringUtil, HyphensAndEncodings)
{
    const QString fw = QString(QChar(0xFF0D)), minus = QString(QChar(0x2212));
    // The full-width hyphen U+FF0D becomes the minus sign U+2212 for the two Shift JIS encodings
    // only; UTF-8 text keeps it.
    EXPECT_EQ(U::replaceStringForEncodingEncoding(fw, U::UTF8StringEncoding), fw);
    EXPECT_EQ(U::replaceStringForEncodingEncoding(fw, U::ShiftJISStringEncoding), minus);
    EXPECT_EQ(U::replaceStringForEncodingEncoding(fw, U::ShiftJISIANAStringEncoding), minus);
    EXPECT_EQ(U::replacebadHyphensFrom(QStringLiteral("1") + fw + QStringLiteral("2")),
              QStringLiteral("1") + minus + QStringLiteral("2"));
    EXPECT_TRUE(U::replacebadHyphensFrom(QString()).isNull());

    // Eleven different hyphens, dashes and minus signs, one code unit each, so the result must be
    // eleven plain hyphens. The replacement is the first argument and the text the second.
    const QString all = QString::fromUtf16(u"\u002D\u00AD\u2010\u2011\u2012\u2013\u2014\u2015\u2043\u2212\uFF0D");
    EXPECT_EQ(U::stringByReplaceHyphensWithFrom(QStringLiteral("-"), all), QString(11, u'-'));
    // A replacement that itself holds hyphens is not replaced again.
    EXPECT_EQ(U::stringByReplaceHyphensWithFrom(QStringLiteral("--"), QStringLiteral("1-2")), QStringLiteral("1--2"));
    // An empty replacement removes the hyphens, which leaves the bare digits of a telephone
    // number.
    EXPECT_EQ(U::stringByReplaceHyphensWithFrom(QStringLiteral(""), QStringLiteral("03-1234")), QStringLiteral("031234"));
}

TEST(StringUtil, ShiftJISCheck)
{
    EXPECT_EQ(U::invalidSJISCharacterPosition(QStringLiteral("漢字山田東京")), -1);
    // Positions count UTF-16 units from 0, and -1 means that every character can be encoded. The
    // emoji follows two kana, hence 2.
    EXPECT_EQ(U::invalidSJISCharacterPosition(QStringLiteral("あい😀う")), 2);
    EXPECT_EQ(U::invalidSJISCharacterPosition(QStringLiteral("")), -1);
    EXPECT_EQ(U::invalidSJISCharacterPosition(QStringLiteral("ab\u00E9")), 2);
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape. A surrogate without its partner is reported at its own position.
    EXPECT_EQ(U::invalidSJISCharacterPosition(QString::fromUtf16(u"a\xD800" "b")), 1);
    // The lost character comes back whole, as both halves of its surrogate pair, and null means
    // that nothing is lost.
    EXPECT_EQ(U::lossCharacterWithEncodingFromString(U::ShiftJISStringEncoding, QStringLiteral("あい😀う")),
              QStringLiteral("😀"));
    EXPECT_TRUE(U::lossCharacterWithEncodingFromString(U::ShiftJISStringEncoding, QStringLiteral("あい")).isNull());
    EXPECT_TRUE(U::lossCharacterWithEncodingFromString(U::UTF8StringEncoding, QStringLiteral("😀")).isNull());
}

TEST(StringUtil, DetectEncoding)
{
    const QString csv = QStringLiteral("山田太郎,やまだたろう,東京都千代田区丸の内一丁目,03-1234-5678\n"
                                       "鈴木花子,すずきはなこ,大阪府大阪市北区梅田二丁目,06-9876-5432\n");
    // The short texts matter most, because they give the detection only a few bytes to decide on.
    // Each text is encoded in turn as UTF-8, Shift JIS and, with one exception, EUC.
    for (const QString &text : {csv, QStringLiteral("山田太郎"), QStringLiteral("やまだ"), QStringLiteral("ﾔﾏﾀﾞ商店")}) {
        EXPECT_EQ(U::detectEncoding(text.toUtf8()), U::UTF8StringEncoding) << text.toStdString();
        EXPECT_EQ(U::detectEncoding(vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS)), U::ShiftJISStringEncoding)
            << text.toStdString();
        if (!text.contains(QStringLiteral("ﾔ"))) { // half-width katakana alone reads in both
            EXPECT_EQ(U::detectEncoding(vp::TextEncoding::encode(text, vp::Encoding::JapaneseEUC)),
                      U::JapaneseEUCStringEncoding)
                << text.toStdString();
        }
    }
    // Plain ASCII has the same bytes in UTF-8 and Shift JIS, and UTF-8 is the answer chosen for
    // it.
    EXPECT_EQ(U::detectEncoding("name,phone\nyamada,03-1234\n"), U::UTF8StringEncoding);
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop. The byte order mark FF FE decides the answer.
    EXPECT_EQ(U::detectEncoding(QByteArray("\xFF\xFE" "a\0", 4)), U::UnicodeStringEncoding);
    EXPECT_EQ(U::detectEncoding(QByteArray("\xEF\xBB\xBF" "a")), U::UTF8StringEncoding);
    // 0 stands for no encoding found, for empty data as well as for bytes that fit none.
    EXPECT_EQ(U::detectEncoding(QByteArray()), 0u);
    EXPECT_EQ(U::detectEncoding(QByteArray("\x00\x01\xff\xfe\x80\x81\xff", 7)), 0u);
}

TEST(StringUtil, PhoneNumbers)
{
    // An empty number passes, so a caller that requires one must test for that itself. Hyphens are
    // optional: 0312345678 is accepted without them.
    for (const char *ok : {"090-1234-5678", "03-1234-5678", "050-1234-5678", "0312345678", "", "080-9999-0000"})
        EXPECT_TRUE(U::validatePhoneNumber(QString::fromLatin1(ok))) << ok;
    // Each number departs from an accepted one in a single way: a 0 after the mobile prefix, no
    // leading 0, a letter, nine digits instead of ten, and twelve instead of eleven.
    for (const char *bad : {"090-0234-5678", "12-3456-7890", "0312345678a", "03-1234-567", "090-1234-56789"})
        EXPECT_FALSE(U::validatePhoneNumber(QString::fromLatin1(bad))) << bad;
}

TEST(StringUtil, MailAddresses)
{
    for (const char *ok : {"taro.yamada@example.jp", "a_b-c@mail-host.co.jp", ""})
        EXPECT_TRUE(U::validateMailAddress(QString::fromLatin1(ok))) << ok;
    // The domain's last part must be in lower case and longer than one letter, so example.JP and
    // b.c both fail.
    for (const char *bad : {"taro@example.JP", "taro@example", "@example.jp", "taro example@example.jp", "a@b.c"})
        EXPECT_FALSE(U::validateMailAddress(QString::fromLatin1(bad))) << bad;
    // A pattern that does not compile counts as no match instead of raising an error.
    EXPECT_FALSE(U::validateStringWithRegularExpression(QStringLiteral("a"), QStringLiteral("(")));
    EXPECT_TRUE(U::validateStringWithRegularExpression(QStringLiteral("abc"), QStringLiteral("b*abc")));
    // The pattern must cover the whole text; finding abc at the start of abcabc is not enough.
    EXPECT_FALSE(U::validateStringWithRegularExpression(QStringLiteral("abcabc"), QStringLiteral("abc")));
}

TEST(StringUtil, DisplayWidthOrdering)
{
    const KTStringLengthComparator cmp = KTStringLengthComparator::stringLengthComparator();
    // Half-width characters count 1 and others 2, so ｱｲ and あ are equally wide and compare as 0,
    // while ABC with 3 is wider than あ with 2.
    EXPECT_EQ(KTStringLengthComparator::prv_dispLength(QStringLiteral("ｱｲ")), 2);
    EXPECT_EQ(KTStringLengthComparator::prv_dispLength(QStringLiteral("あ")), 2);
    EXPECT_EQ(KTStringLengthComparator::prv_dispLength(QString(QChar(0))), 2);
    EXPECT_EQ(cmp.compareToObject(QStringLiteral("ｱｲ"), QStringLiteral("あ")), 0);
    EXPECT_EQ(cmp.compareToObject(QStringLiteral("ABC"), QStringLiteral("あ")), 1);
    EXPECT_EQ(cmp.compareToObject(QStringLiteral("あ"), QStringLiteral("ABC")), -1);
    // Null sorts before an empty text although both have no width, and swapping the two turns the
    // sign, as a sort needs.
    EXPECT_EQ(cmp.compareToObject(QString(), QStringLiteral("")), -1);
    EXPECT_EQ(cmp.compareToObject(QStringLiteral(""), QString()), 1);
    EXPECT_EQ(cmp.compareToObject(QString(), QString()), 0);
}

TEST(StringUtil, CharacterClasses)
{
    using C = KTCharacterUtility;
    EXPECT_TRUE(C::isNumericCharacter(QStringLiteral("123")));
    EXPECT_FALSE(C::isNumericCharacter(QStringLiteral("12a")));
    // These tests look for a character outside the class, so an empty text passes them.
    EXPECT_TRUE(C::isNumericCharacter(QStringLiteral("")));
    EXPECT_FALSE(C::isNumericCharacter(QStringLiteral("１")));
    EXPECT_TRUE(C::isAlphabetCharacter(QStringLiteral("abcXYZ")));
    EXPECT_FALSE(C::isAlphabetCharacter(QStringLiteral("ab1")));
    EXPECT_TRUE(C::isHiraganaCharacter(QStringLiteral("ひらがなー")));
    EXPECT_TRUE(C::isHiraganaCharacter(QStringLiteral("じろう〜")));
    EXPECT_FALSE(C::isHiraganaCharacter(QStringLiteral("カ")));
    EXPECT_FALSE(C::isHiraganaCharacter(QStringLiteral("ゎ")));
    EXPECT_TRUE(C::isKatakanaCharacter(QStringLiteral("カタカナー")));
    // This one asks whether at least one character is in the set. With the inverted set it finds
    // non-digits, of which 123 has none.
    EXPECT_TRUE(C::isStringContainsCharacterSet(QStringLiteral("ab3"), C::numericCharacterSet()));
    EXPECT_FALSE(C::isStringContainsCharacterSet(QStringLiteral("123"), C::invertedNumericCharacterSet()));
}

TEST(StringUtil, HighlightedDrawingLeavesTheRangeWhite)
{
    int argc = 1;
    char arg0[] = "test";
    char *argv[] = {arg0, nullptr};
    // Qt needs the application object before fonts can be used, and it keeps a reference to argc,
    // so both must outlive the drawing.
    QGuiApplication app(argc, argv);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("山田太郎"));
    QImage image(200, 50, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The range is a start and a length, so {1, 2} covers 田太.
    U::drawHighlightedStringRectRange(&painter, &doc, QRectF(0, 0, 200, 50), {1, 2});
    painter.end();
    QTextCursor cursor(&doc);
    // charFormat() describes the character before the cursor: position 2 reads 田, inside the
    // range, and position 4 reads 郎, outside it.
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::white));
    cursor.setPosition(4);
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    // The range was drawn brighter than its gray shadow.
    int brightest = 0;
    // The image was filled with black, so any brightness found here comes from the drawing.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = qMax(brightest, qGray(image.pixel(x, y)));
    EXPECT_GT(brightest, 160);
    // A range beyond the text is cut to it.
    U::drawHighlightedStringRectRange(nullptr, &doc, QRectF(), {100, 5});
    QPainter p2(&image);
    // Starting at 3, only the last of the four characters remains of the hundred asked for.
    U::drawHighlightedStringRectRange(&p2, &doc, QRectF(0, 0, 200, 50), {3, 100});
    EXPECT_EQ(U::lineBreakByTruncatingTailParagraphStyleWithMode(KTLineBreakMode::ByTruncatingTail).elideMode(),
              Qt::ElideRight);
}
