// The property-list postal search.
#include "Classes/JapaneseText/PostalZipCodeDic.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <functional>

namespace {

// No value means the file could not be read or its root is not an array; an empty array still
// counts as loaded. The searches rely on this difference.
std::optional<ZipCodeRows> loadRows(const QString &path)
{
    const vp::Result<QVariant> value = vp::PropertyList::readFile(path);
    if (!value.ok() || value.value().typeId() != QMetaType::QVariantList)
        return std::nullopt;
    ZipCodeRows rows;
    for (const QVariant &row : value.value().toList()) {
        QStringList cells;
        for (const QVariant &cell : row.toList())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// A row too short for the index gives an empty string, so malformed rows need no check in the
// searches.
QString column(const QStringList &row, int index) { return row.value(index); }

// Moves the code and the three address parts to the front and pads to six strings, so that callers
// can read address and office rows alike.
QStringList fromAddressRow(const QStringList &r)
{
    return {column(r, 2), column(r, 6), column(r, 7), column(r, 8), QString(QLatin1String("")),
            QString(QLatin1String(""))};
}

// Office rows keep their code in column 7 and the office name in column 2; the name goes last in
// the result.
QStringList fromOfficeRow(const QStringList &r)
{
    return {column(r, 7), column(r, 3), column(r, 4), column(r, 5), column(r, 6), column(r, 2)};
}

// Valid for 0 to 99, as tens indexes the ten digits. A single ten is written without a leading
// one: 10 gives 十, 14 gives 十四 and 21 gives 二十一. Zero gives an empty string.
QString kanjiNumber(int n)
{
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    QString out;
    const int tens = n / 10, units = n % 10;
    if (tens > 0) {
        if (tens > 1)
            out += digits.at(tens);
        out += QStringLiteral("十");
    }
    if (units > 0)
        out += digits.at(units);
    return out;
}

} // namespace

bool ZipCodeDic::openDictionaryFileJigyosyoCodeFileName(const QString &zipCodeFile, const QString &jigyosyoCodeFile)
{
    // Both files are read before either result is tested, so that a failed address file does not
    // leave the office rows of an earlier call in place.
    zipCodeArray = loadRows(zipCodeFile);
    jigyosyoCodeArray = loadRows(jigyosyoCodeFile);
    if (!zipCodeArray)
        return false;
    return jigyosyoCodeArray.has_value();
}

std::optional<ZipCodeRows> ZipCodeDic::searchDictionarySearchJigyosyo(const QString &digits, bool searchJigyosyo)
{
    if (!zipCodeArray || !jigyosyoCodeArray)
        return std::nullopt;
    auto search = [&](const QString &d) {
        ZipCodeRows out;
        for (const QStringList &r : *zipCodeArray)
            if (column(r, 2).startsWith(d))
                out << fromAddressRow(r);
        if (searchJigyosyo)
            for (const QStringList &r : *jigyosyoCodeArray)
                if (column(r, 7).startsWith(d))
                    out << fromOfficeRow(r);
        return out;
    };
    ZipCodeRows rows = search(digits);
    // Only one retry is made, chosen by the length of the digits as given: 1234567 is tried again
    // as 12345, and 12345678 as 1234567 but not as 12345. Other lengths are not shortened.
    if (rows.isEmpty() && digits.size() == 7)
        rows = search(digits.left(5));
    if (rows.isEmpty() && digits.size() >= 8)
        rows = search(digits.left(7));
    return rows;
}

// The first name in the list's order that occurs anywhere in the address wins, and text in front
// of it is dropped: with 東京都 in the list, 東京都港区 splits into 東京都 and 港区. If the list cannot be
// read, the whole address comes back as the rest with no prefecture.
ZipCodeDic::Split ZipCodeDic::splitAddress(const QString &address)
{
    const vp::Result<QVariant> list = vp::PropertyList::readFile(vp::Paths::findResource(QStringLiteral("prefectures.plist")));
    prefectureArray.clear();
    if (list.ok())
        for (const QVariant &v : list.value().toList())
            prefectureArray << v.toString();
    for (const QString &name : prefectureArray) {
        // An empty name would be found at position 0 of every address.
        if (name.isEmpty())
            continue;
        const qsizetype at = address.indexOf(name);
        if (at >= 0)
            return {name, address.mid(at + name.size())};
    }
    return {QString(QLatin1String("")), address};
}

ZipCodeRows ZipCodeDic::officeMatches(const QString &jigyosyo) const
{
    ZipCodeRows out;
    // Every office name contains the empty string, so an empty search would return the whole list.
    if (!jigyosyoCodeArray || jigyosyo.isEmpty())
        return out;
    for (const QStringList &r : *jigyosyoCodeArray)
        if (column(r, 2).contains(jigyosyo))
            out << fromOfficeRow(r);
    return out;
}

std::optional<ZipCodeRows> ZipCodeDic::searchDictionaryByAddress2JigyosyoStrSearchJigyosyoFirst(
    const QString &address, const QString &jigyosyo, int jigyosyoFirst)
{
    if (!zipCodeArray || !jigyosyoCodeArray)
        return std::nullopt;
    if (jigyosyoFirst != 0 && jigyosyoFirst != 1)
        return ZipCodeRows();
    const Split split = splitAddress(address);
    auto addressMatches = [&] {
        ZipCodeRows out;
        // Only the municipality is compared, not the town. An address that is just a prefecture
        // leaves an empty rest, which matches every row of that prefecture.
        for (const QStringList &r : *zipCodeArray)
            if ((split.prefecture.isEmpty() || split.prefecture == column(r, 6)) && column(r, 7).contains(split.rest))
                out << fromAddressRow(r);
        return out;
    };
    ZipCodeRows rows;
    if (jigyosyoFirst == 1) {
        rows = officeMatches(jigyosyo);
        if (rows.isEmpty() && !address.isEmpty())
            rows = addressMatches();
    } else {
        if (!address.isEmpty())
            rows = addressMatches();
        if (rows.isEmpty() && !jigyosyo.isEmpty())
            rows = officeMatches(jigyosyo);
    }
    return rows;
}

std::optional<ZipCodeRows> ZipCodeDic::searchDictionaryByAddressJigyosyoStrSearchJigyosyoFirst(
    const QString &address, const QString &jigyosyo, int jigyosyoFirst)
{
    if (!zipCodeArray || !jigyosyoCodeArray)
        return std::nullopt;
    if (jigyosyoFirst != 0 && jigyosyoFirst != 1)
        return ZipCodeRows();
    const Split split = splitAddress(address);
    // Tests the municipality and town joined together, within the prefecture if one was found.
    // With townBeforeParenthesis the town loses its full-width parenthesis and all after it, so
    // 丸の内（高層棟） is compared as 丸の内; the result row still carries the full town.
    auto matching = [&](const std::function<bool(const QString &)> &test, bool townBeforeParenthesis) {
        ZipCodeRows out;
        for (const QStringList &r : *zipCodeArray) {
            if (!split.prefecture.isEmpty() && split.prefecture != column(r, 6))
                continue;
            QString town = column(r, 8);
            if (townBeforeParenthesis) {
                const qsizetype p = town.indexOf(QStringLiteral("（"));
                if (p >= 0)
                    town.truncate(p);
            }
            if (test(column(r, 7) + town))
                out << fromAddressRow(r);
        }
        return out;
    };
    ZipCodeRows rows;
    if (jigyosyoFirst == 1) {
        rows = officeMatches(jigyosyo);
        if (rows.isEmpty() && !address.isEmpty()) {
            rows = matching([&](const QString &t) { return t.contains(split.rest); }, false);
            if (rows.isEmpty()) {
                // Digits are turned into kanji numerals only when the text as typed found nothing.
                const QString n = normalizedNumbers(split.rest);
                rows = matching([&](const QString &t) { return t.contains(n); }, false);
            }
        }
    } else {
        // Tests the rest and not the address, unlike the branch above: a prefecture alone does not
        // list all its rows here but goes on to the office search.
        if (!split.rest.isEmpty()) {
            rows = matching([&](const QString &t) { return t.contains(split.rest); }, true);
            if (rows.isEmpty()) {
                const QString n = normalizedNumbers(split.rest);
                // The second test lets an address longer than the row match: 千代田区丸の内1丁目 becomes
                // 千代田区丸の内一丁目, which contains the row's 千代田区丸の内. An empty row text is excluded
                // because every address contains it.
                rows = matching([&](const QString &t) { return t.contains(n) || (!t.isEmpty() && n.contains(t)); }, true);
            }
        }
        if (rows.isEmpty() && !jigyosyo.isEmpty())
            rows = officeMatches(jigyosyo);
    }
    return rows;
}

QString ZipCodeDic::normalizedNumbers(const QString &text)
{
    QString out = text;
    // Two-digit numbers go first; otherwise 12 would become 一二 instead of 十二. Numbers above 51 are
    // left to the next loop, which writes them digit by digit: 52 gives 五二.
    for (int n = 10; n <= 51; ++n)
        out.replace(QString::number(n), kanjiNumber(n));
    for (int n = 1; n <= 9; ++n)
        out.replace(QString::number(n), kanjiNumber(n));
    auto wide = [](int n) {
        QString s = QString::number(n);
        // The full-width digits lie 0xFEE0 above the ASCII ones, so 1 (U+0031) becomes １ (U+FF11).
        for (QChar &c : s)
            c = QChar(c.unicode() + 0xFEE0);
        return s;
    };
    for (int n = 10; n <= 51; ++n)
        out.replace(wide(n), kanjiNumber(n));
    for (int n = 1; n <= 9; ++n)
        out.replace(wide(n), kanjiNumber(n));
    return out;
}
