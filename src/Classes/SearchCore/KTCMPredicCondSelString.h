// Text rules (value type 1) of a rule set: which contact values a field code
// searches, and the query of one rule. Fuzzy matching folds both sides to
// full width, large kana, katakana and unvoiced kana and ignores case and
// diacritics; exact matching is a whole-text pattern match over the full-width
// forms in which the user's own "*" and "?" stay literal. With company-title
// sensitivity off, the company-type words of both sides are taken to one
// written form before comparing.
//
// Operators: 1 contains, 2 does not contain, 3 equals, 4 does not equal,
// 5 begins with, 6 ends with, 92 is empty, 93 is not empty, 94 does not begin
// with, 95 equals after filter normalisation.
#pragma once

#include "Platform/Store/Predicate.h"

#include <QString>
#include <QStringList>

class KTCMPredicCondSelString {
public:
    struct Options {
        bool caseSensitive = false;    // exact matching
        bool companySensitive = false; // company-type words as written
        bool ignoreWhiteSpaces = false;
    };

    // The contact key paths a field code searches (field code 1, all items, has none).
    static QStringList searchKeyStrs(int fieldCode);
    // Makes the text conversions ("ktZenkakuValue", ...) reachable as key-path
    // components of the queries (once per process; the queries made here do it).
    static void registerTextOperations();
    static bool isTextOperator(int operatorType);

    // The query of one text rule; an operator that is not a text operator, or
    // field code 1 (which the rule set expands), gives FALSEPREDICATE.
    static vp::Predicate makePredicate(int fieldCode, int operatorType, const QString &value, const Options &options);
    // The all-items query (field code 1): the text rules of every searched
    // name, organisation, memo, reading, hobby, greeting memo and group field,
    // joined by OR (for operators 2 and 4, its negation).
    static vp::Predicate makePredicateAllItemSearchKey(int operatorType, const QString &value, const Options &options);
};
