// Address text preparation for the layout engine: line-break and hyphen
// clean-up, prefecture removal, rebalancing and splitting of the address
// lines, joining short addresses, the printed form of a line (full width,
// numeral and hyphen notations, upright digit groups), the number of cells a
// line takes, character counts and postal-code normalisation. Surrogate pairs
// are always one character.
#pragma once

#include <QString>
#include <QStringList>

namespace KTDELayoutText {

// Numeral notations (engine codes).
enum Notation { KanjiWithPlaces = 1, KanjiDigits = 2, UprightGroups = 3, AsWritten = 4 };

bool isDigit(char16_t c);       // ASCII or full-width
bool isAsciiDigit(char16_t c);
bool isSoundMark(char16_t c);   // U+3099-U+309C
bool isHalfWidth(char16_t c);   // U+0001-U+007F, U+FF61-U+FF9F
bool isHyphen(char16_t c);

// At most maxUnits UTF-16 units of the text, never splitting a surrogate
// pair or a base character from its combining marks.
QString cutAtCharacterBoundary(const QString &text, qsizetype maxUnits);
// Removes U+0009-U+000D, U+0085, U+2028, U+2029 (or turns them into spaces).
QString removeLineBreaks(const QString &text, bool remove = true);
// Every hyphen-like character becomes "-".
QString unifyHyphens(const QString &text);
// Removes U+202A-U+202E, which the engine uses as separators.
QString stripSeparators(const QString &text);

// The prefecture names tried in order ("prefectures.plist"); empty when the
// resource is missing. Tests may install their own list.
QStringList prefectureNames();
void setPrefectureNames(const QStringList &names);
QString omitPrefecture(const QString &line1);

// Characters, sound marks U+FF9E, U+FF9F, U+309B, U+309C not counted.
int characterCount(const QString &text);
// Cells a line takes.
int displayLength(const QString &text, bool kanjiWithPlaces, bool upright, int numHyphen);
// Full-width form with composed kana sound marks.
QString fullWidth(const QString &text);

// Fills gaps upwards and splits a long line 1.
void rebalanceAndSplit(QString &line1, QString &line2, QString &line3, bool vertical, int adrs1Num, int numHyphen,
                       int prefDisp);
// The end of a line's first chain of house numbers when the rest after it
// takes more than f / 5 cells, else -1.
qsizetype houseNumberEnd(const QString &line, int f, int numHyphen, bool kanji, bool upright);
// Where a line of display length f would be split (a position inside it).
qsizetype splitPosition(const QString &line, int f, int numHyphen, bool kanji, bool upright);
// Where the building's part of an address may break: at its last space, else
// before its closing floor or room number ("12階", "1205号室"); -1 when it
// has neither, so the name stays whole.
qsizetype buildingBreak(const QString &part);
// Joins the lines into line 1 when together they take at most 18 cells.
void joinShortAddress(QString &line1, QString &line2, QString &line3, bool vertical, int adrs1Num, int numHyphen);

// The printed form of a line. Returns the upright-group flags (1: a group of
// three characters, 2: a group of four).
int convertLine(QString &destination, const QString &source, bool vertical, int notation, int numHyphen,
                int hyphenNotation, bool fullWidthFlag);

// A postal code as digits: 3, 5 or 7 of them, "-" after the third when
// hyphen is set, padded with spaces when pad is set; digits past the seventh
// go to overflow (at most 4) when given.
QString normalizePostCode(const QString &postCode, QString *overflow, bool hyphen, bool pad);

// The kanji numeral of a digit; other characters unchanged.
QChar digitToKanji(QChar c);

} // namespace KTDELayoutText
