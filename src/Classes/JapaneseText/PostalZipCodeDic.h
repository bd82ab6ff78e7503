// A simple postal search over two property-list arrays holding the rows of
// the postal service's published lists (addresses, and large business offices
// with codes of their own), each row an array of strings in the lists' column
// order: by postal-code prefix, by address text and by office name.
// Result rows hold six strings: code, prefecture, municipality, town, then
// street and office name for office rows (two empty strings for addresses).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

using ZipCodeRows = QList<QStringList>;

class ZipCodeDic {
public:
    // Loads both arrays (each replacing the previous one): false when the
    // address file does not load, else whether the office file loaded.
    bool openDictionaryFileJigyosyoCodeFileName(const QString &zipCodeFile, const QString &jigyosyoCodeFile);
    // Rows whose code begins with the digits (retried with five or seven
    // digits when nothing is found); none while an array is missing.
    std::optional<ZipCodeRows> searchDictionarySearchJigyosyo(const QString &digits, bool searchJigyosyo);
    // jigyosyoFirst: 1 offices first, 0 addresses first, other values give an
    // empty list; none while an array is missing.
    std::optional<ZipCodeRows> searchDictionaryByAddress2JigyosyoStrSearchJigyosyoFirst(
        const QString &address, const QString &jigyosyo, int jigyosyoFirst);
    std::optional<ZipCodeRows> searchDictionaryByAddressJigyosyoStrSearchJigyosyoFirst(
        const QString &address, const QString &jigyosyo, int jigyosyoFirst);

    // Half-width and full-width numbers 1 to 51 as kanji numerals.
    static QString normalizedNumbers(const QString &text);

private:
    struct Split {
        QString prefecture;
        QString rest;
    };
    Split splitAddress(const QString &address);
    ZipCodeRows officeMatches(const QString &jigyosyo) const;

    std::optional<ZipCodeRows> zipCodeArray;
    std::optional<ZipCodeRows> jigyosyoCodeArray;
    QStringList prefectureArray;
};
