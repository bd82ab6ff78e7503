/*
 * Compares the percent-encoding helpers with literal expected bytes. A whole query keeps its
 * separators, while a single value has them escaped so that it cannot split a pair.
 */
#include "Platform/Net/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

// One input with its expected form as a whole query and as a single value.
struct Case {
    const char *text;
    const char *query;
    const char *value;
};

TEST(PercentEncoding, QueryAndValueSetsTable)
{
    // The two columns differ only in the third row, where & = + and ; are escaped for a value.
    const Case cases[] = {
        {"abcXYZ019", "abcXYZ019", "abcXYZ019"},
        {"2022/09/03 14:05:09", "2022/09/03%2014:05:09", "2022/09/03%2014:05:09"},
        {"a&b=c+d;e", "a&b=c+d;e", "a%26b%3Dc%2Bd%3Be"},
        {"-._~!$'()*,:@/?", "-._~!$'()*,:@/?", "-._~!$'()*,:@/?"},
        {"#%[]\"<>\\^`{|}", "%23%25%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D", "%23%25%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(vp::percentEncodeQuery(text), QByteArray(c.query)) << c.text;
        EXPECT_EQ(vp::percentEncodeQueryValue(text), QByteArray(c.value)) << c.text;
    }
}

TEST(PercentEncoding, JapaneseTextBecomesUpperCaseUtf8Escapes)
{
    EXPECT_EQ(vp::percentEncodeQueryValue(QStringLiteral("白紙デザイン")),
              QByteArray("%E7%99%BD%E7%B4%99%E3%83%87%E3%82%B6%E3%82%A4%E3%83%B3"));
}

TEST(PercentEncoding, DecodeRoundTripsAndLeavesBadEscapes)
{
    const QString text = QStringLiteral("a&b=白 紙%");
    EXPECT_EQ(vp::percentDecode(vp::percentEncodeQueryValue(text)), text);
    // "zz" is not hexadecimal and "%4" lacks a digit, so both stay as they are.
    EXPECT_EQ(vp::percentDecode("%zz%4"), QStringLiteral("%zz%4"));
    EXPECT_EQ(vp::percentDecode("%41%62"), QStringLiteral("Ab"));
}

TEST(PercentEncoding, URLWithQueryEscapesEveryPairOnItsOwn)
{
    // A null value still yields "b=".
    EXPECT_EQ(vp::encodedURLWithQuery("http://h/op", {{"a", "1&x=2"}, {"b", QString()}}),
              QByteArray("http://h/op?a=1%26x%3D2&b="));
    // The base already has a query, so the pair is joined with & instead of a second question
    // mark.
    EXPECT_EQ(vp::encodedURLWithQuery("http://h/op?k=v", {{"a", "1"}}), QByteArray("http://h/op?k=v&a=1"));
}

} // namespace
