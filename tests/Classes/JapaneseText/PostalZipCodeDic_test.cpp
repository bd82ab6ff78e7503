// The property-list postal search over small lists written here in the
// column order of the postal service's address and office lists.
#include "Classes/JapaneseText/PostalZipCodeDic.h"

#include "Platform/Foundation/PropertyList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Wraps each row in a variant of its own, so that the written property list is an array of arrays.
// Columns carry no names, only positions, so a row must hold an empty string for each column
// without a value.
QVariantList rows(const QList<QStringList> &list)
{
    QVariantList out;
    for (const QStringList &r : list)
        out << QVariant(QVariantList(r.begin(), r.end()));
    return out;
}

// Address row: 0 local code, 1 old code, 2 code, 3-5 readings, 6 prefecture, 7 municipality, 8 town.
QStringList addressRow(const QString &code, const QString &pref, const QString &city, const QString &town)
{
    // The old code is the first three digits of the code, so 1000005 gives 100. The readings stay
    // empty because no expectation here depends on them.
    return {QStringLiteral("13101"), code.left(3), code, QString(), QString(), QString(), pref, city, town};
}

// Office row: 0 local code, 1 reading, 2 name, 3 prefecture, 4 municipality, 5 town, 6 street, 7 code.
QStringList officeRow(const QString &name, const QString &pref, const QString &city, const QString &town,
                      const QString &street, const QString &code)
{
    // The code stands last here but third in an address row, so the two kinds of row cannot stand
    // in for each other.
    return {QStringLiteral("13101"), QString(), name, pref, city, town, street, code};
}

// GoogleTest builds a new fixture for each test, so each has its own folder, lists and opened
// dictionary. The folder is declared before the dictionary and is therefore removed after it.
class PostalZipCodeDic : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_RESOURCES", QByteArray(VP_SOURCE_DIR "/resources"));
        // Codes are kept as text, which preserves the leading zero of 0600042. Three rows share
        // 千代田区, so that a partial search has several rows to return; the results expected below
        // keep the order written here.
        const QList<QStringList> addresses = {
            addressRow(QStringLiteral("1000005"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("丸の内")),
            addressRow(QStringLiteral("1000004"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("大手町")),
            addressRow(QStringLiteral("1000001"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("千代田（皇居）")),
            addressRow(QStringLiteral("0600042"), QStringLiteral("北海道"), QStringLiteral("札幌市中央区"), QStringLiteral("大通西")),
            addressRow(QStringLiteral("9800811"), QStringLiteral("宮城県"), QStringLiteral("仙台市青葉区"), QStringLiteral("一番町")),
        };
        // Both names begin with 見本商事 but lie in different prefectures, so a result with both shows
        // that the address did not narrow the office search.
        const QList<QStringList> offices = {
            officeRow(QStringLiteral("見本商事　株式会社"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                      QStringLiteral("丸の内"), QStringLiteral("１－１"), QStringLiteral("1008601")),
            officeRow(QStringLiteral("見本商事　大阪支店"), QStringLiteral("大阪府"), QStringLiteral("大阪市北区"),
                      QStringLiteral("梅田"), QString(), QStringLiteral("5308601")),
        };
        zipFile = dir.filePath(QStringLiteral("zip.plist"));
        officeFile = dir.filePath(QStringLiteral("office.plist"));
        // A failed assertion ends SetUp, and GoogleTest then skips the test body, so nothing is
        // searched without its lists.
        ASSERT_TRUE(vp::PropertyList::writeFile(zipFile, rows(addresses)));
        ASSERT_TRUE(vp::PropertyList::writeFile(officeFile, rows(offices)));
        ASSERT_TRUE(dic.openDictionaryFileJigyosyoCodeFileName(zipFile, officeFile));
    }
    QTemporaryDir dir;
    QString zipFile, officeFile;
    ZipCodeDic dic;
};

// Keeps the code column of each result row. An absent result and a result without rows both become
// an empty list, so a test that must tell them apart checks has_value() itself.
QStringList codes(const std::optional<ZipCodeRows> &result)
{
    QStringList out;
    if (result)
        for (const QStringList &r : *result)
            out << r.value(0);
    return out;
}

} // namespace

TEST_F(PostalZipCodeDic, CodeSearchWithFallbacks)
{
    struct Case {
        const char *digits;
        bool offices;
        QStringList found;
    };
    // No row has 1000009, so its first five digits, 10000, are searched and find three rows.
    // 1008601 without offices stays empty even then, because no address code begins with 10086.
    // When both lists answer, address rows come before office rows.
    const Case cases[] = {
        {"1000005", false, {QStringLiteral("1000005")}},
        {"100", true, {QStringLiteral("1000005"), QStringLiteral("1000004"), QStringLiteral("1000001"), QStringLiteral("1008601")}},
        {"1000009", false, {QStringLiteral("1000005"), QStringLiteral("1000004"), QStringLiteral("1000001")}},   // first five
        {"10000051", false, {QStringLiteral("1000005")}},                                                     // first seven
        {"1008601", false, {}},
        {"1008601", true, {QStringLiteral("1008601")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(dic.searchDictionarySearchJigyosyo(QString::fromLatin1(c.digits), c.offices)), c.found) << c.digits;
    const ZipCodeRows office = *dic.searchDictionarySearchJigyosyo(QStringLiteral("1008601"), true);
    // A result row has its own column order: code, prefecture, municipality, town, street, name,
    // which are columns 7, 3, 4, 5, 6 and 2 of the office row. value(0) of an empty result is an
    // empty row, so a miss fails the comparison and does not read out of bounds.
    EXPECT_EQ(office.value(0), (QStringList {QStringLiteral("1008601"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                                            QStringLiteral("丸の内"), QStringLiteral("１－１"), QStringLiteral("見本商事　株式会社")}));
    const ZipCodeRows address = *dic.searchDictionarySearchJigyosyo(QStringLiteral("0600042"), false);
    // An address has no street or office name, yet its row is still six columns wide.
    EXPECT_EQ(address.value(0), (QStringList {QStringLiteral("0600042"), QStringLiteral("北海道"), QStringLiteral("札幌市中央区"),
                                             QStringLiteral("大通西"), QString(), QString()}));
}

TEST_F(PostalZipCodeDic, AddressSearches)
{
    struct Case {
        const char16_t *address, *office;
        // With 1, matching offices replace the address rows, and the address is searched only when
        // no office matches. With 0, an empty office text leaves the search to the address.
        int first;
        bool second;   // the Address2 search instead
        QStringList found;
    };
    // The two searches compare in opposite directions. The first wants the row's municipality and
    // town inside the given address; the Address2 search accepts a partial municipality, so 仙台市
    // finds 仙台市青葉区.
    const Case cases[] = {
        // the rest 千代田区丸の内三 after normalisation contains municipality and town
        {u"東京都千代田区丸の内３", u"", 0, false, {QStringLiteral("1000005")}},
        {u"東京都千代田区千代田", u"", 0, false, {QStringLiteral("1000001")}},   // town before its parenthesis
        {u"北海道千代田区", u"", 0, false, {}},                                // another prefecture
        {u"", u"見本商事", 0, false, {QStringLiteral("1008601"), QStringLiteral("5308601")}},
        {u"東京都千代田区丸の内", u"見本商事", 1, false, {QStringLiteral("1008601"), QStringLiteral("5308601")}},
        {u"東京都千代田区丸の内", u"該当なし", 1, false, {QStringLiteral("1000005")}},
        {u"千代田区", u"", 0, true, {QStringLiteral("1000005"), QStringLiteral("1000004"), QStringLiteral("1000001")}},
        {u"宮城県仙台市", u"", 0, true, {QStringLiteral("9800811")}},
        {u"宮城県仙台市", u"見本商事", 1, true, {QStringLiteral("1008601"), QStringLiteral("5308601")}},
        {u"宮城県仙台市", u"", 2, true, {}},
    };
    for (const Case &c : cases) {
        const QString address = QString::fromUtf16(c.address), office = QString::fromUtf16(c.office);
        const auto result = c.second ? dic.searchDictionaryByAddress2JigyosyoStrSearchJigyosyoFirst(address, office, c.first)
                                     : dic.searchDictionaryByAddressJigyosyoStrSearchJigyosyoFirst(address, office, c.first);
        // codes() would hide an absent result, so this line proves that a case expecting no rows
        // was really searched.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(codes(result), c.found) << qPrintable(address + u'|' + office);
    }
}

// Half-width and full-width digits become kanji numerals by value, not digit by digit: 12 is 十二
// and ２０ is 二十. A lone 0 is left as it was.
TEST_F(PostalZipCodeDic, NumberNormalisation)
{
    EXPECT_EQ(ZipCodeDic::normalizedNumbers(QStringLiteral("丸の内３")), QStringLiteral("丸の内三"));
    EXPECT_EQ(ZipCodeDic::normalizedNumbers(QStringLiteral("北12条西5")), QStringLiteral("北十二条西五"));
    EXPECT_EQ(ZipCodeDic::normalizedNumbers(QStringLiteral("２０丁目")), QStringLiteral("二十丁目"));
    EXPECT_EQ(ZipCodeDic::normalizedNumbers(QStringLiteral("0番")), QStringLiteral("0番"));
}

TEST_F(PostalZipCodeDic, MissingListsGiveNone)
{
    // A separate object, since the fixture's own dictionary is already open; only the fixture's
    // files are used here.
    ZipCodeDic empty;
    EXPECT_FALSE(empty.searchDictionarySearchJigyosyo(QStringLiteral("100"), true).has_value());
    EXPECT_FALSE(empty.openDictionaryFileJigyosyoCodeFileName(dir.filePath(QStringLiteral("none.plist")), officeFile));
    EXPECT_FALSE(empty.searchDictionaryByAddressJigyosyoStrSearchJigyosyoFirst(QStringLiteral("東京都"), QString(), 0).has_value());
    // The address list alone: the office list is reported missing.
    EXPECT_FALSE(empty.openDictionaryFileJigyosyoCodeFileName(zipFile, dir.filePath(QStringLiteral("none.plist"))));
    // The address list was readable this time, but without the office list the search still
    // answers none, not an empty result.
    EXPECT_FALSE(empty.searchDictionaryByAddress2JigyosyoStrSearchJigyosyoFirst(QStringLiteral("東京都"), QString(), 0).has_value());
}
