// The width and kana conversions of text values. Searches, filters, sorting
// and duplicate checks pass contact texts through these so that full- and
// half-width forms, hiragana and katakana, small and large kana, voiced and
// unvoiced kana and the written forms of company types compare equal.
//
// Every operation takes a text and returns a new one; an absent (null) text
// gives an absent result. Lengths, indexes and ranges count UTF-16 code units.
// The operations are pure and may run on any thread. Search rules reach them
// by name through KTTextOperationRegistry.
#pragma once

#include <QList>
#include <QString>

// One pair of a transform table: the full-width form and its half-width form.
struct KTTransformPair {
    QString zenkaku;
    QString hankaku;
};
using KTTransformTable = QList<KTTransformPair>;

// Comparison options of the table transform (the values of the platform's
// string comparison options).
enum KTCompareOption : unsigned {
    KTCaseInsensitiveSearch = 1,
    KTLiteralSearch = 2,
};

// A range of code units.
struct KTTextRange {
    qsizetype location = 0;
    qsizetype length = 0;
};

class KTTextConversion {
public:
    // Full-width forms.
    static QString ktZenkakuValue(const QString &text);
    static QString ktZenkakuValueEx1(const QString &text);
    static QString ktZenkakuValueEx2(const QString &text);
    // The length of the full-width form (0 for an absent text).
    static qsizetype ktLengthOfZenkaku(const QString &text);

    // Builds the code-unit tables of the widening and the kana conversions
    // (on any thread, e.g. beside the first window), which the first
    // conversion would otherwise build.
    static void prepareTables();

    // Kana scripts, small and voiced kana.
    static QString ktHiraganaToKatakana(const QString &text);
    static QString ktKatakanaToHiragana(const QString &text);
    static QString ktOogakiValue(const QString &text);
    static QString ktSeionValue(const QString &text);

    // White space: the Unicode space separators (the ideographic space
    // included) and the tab; line breaks stay.
    static QString ktTrimWhiteSpaces(const QString &text);

    // Company-type words.
    static QString ktTrimCompanyTitleKana(const QString &text);
    static QString ktCompanyTitle(const QString &text);
    static QString ktDecomposedValue(const QString &text);
    static QString ktExpandParenthesisValue(const QString &text);
    static bool hasCompositeKabushikiGaisha(const QString &text);
    static QString ktFilterItemCompanyTitleValue(const QString &text);

    // Wildcards of a LIKE pattern: "*" and "?" inside the range get a
    // backslash in front; a range reaching outside the text is cut to it.
    static QString ktEscapeWildcardWithRange(const QString &text, KTTextRange range);

    // Filter items.
    static QString ktFilterItemValue(const QString &text);
    static QString ktNumberHankakuValue(const QString &text);
    static QString ktAlphabetHankakuValue(const QString &text);
    static QString ktSymbolHankakuValue(const QString &text);
    static QString ktKatakanaZenkakuValue(const QString &text);

    // The text through a table: each pair in table order replaces every
    // occurrence of its full-width form by its half-width form (or the other
    // way round when reverse is set).
    static QString ktTransformStringOptionsReverse(const QString &text, const KTTransformTable &table,
                                                   unsigned options, bool reverse);

    // The shared tables, built on first use.
    static const KTTransformTable &ktNumberTransformTable();
    static const KTTransformTable &ktAlphabetTransformTable();
    static const KTTransformTable &ktSymbolTransformTable();
    static const KTTransformTable &ktKatakanaTransformTable();

    // The platform width transforms (half- to full-width and back) over the
    // whole text.
    static QString widthTransformToFullwidth(const QString &text);
    static QString widthTransformToHalfwidth(const QString &text);
};
