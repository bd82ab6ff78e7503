// The pieces text and address rules share: the fold chain of fuzzy matching,
// the left side of a comparison (a contact key path, a membership's key path
// inside the group subquery, or every greeting memo), and the escaped
// patterns of exact matching.
#pragma once

#include "Platform/Store/Predicate.h"

#include <QString>
#include <QStringList>

namespace KTCMTextMatch {

using Op = vp::Predicate::Operator;
constexpr int kCD = vp::Predicate::CaseInsensitive | vp::Predicate::DiacriticInsensitive;
constexpr int kD = vp::Predicate::DiacriticInsensitive;

// ".ktZenkakuValue.ktOogakiValue.ktHiraganaToKatakana.ktSeionValue"
const QString &foldChain();
// The value passed through the fold chain.
QString fold(const QString &value);

struct Side {
    QString keyPath;      // with its white-space and company-title steps
    bool inGroup = false; // a key path of "$s" inside the group subquery
    bool any = false;     // ANY over a collection (the greeting memos)

    vp::Expression expr(const QString &chain) const;
    vp::Predicate cmp(const QString &chain, Op op, const QVariant &value, int options = 0) const;
    // None or the empty text.
    vp::Predicate isEmpty() const;
};

// The exact pattern of an operator: the value's full-width form (Ex2) with
// the user's "*" and "?" escaped, leaving the pattern's own outer wildcards.
QString escapedPattern(qsizetype op, const QString &pattern);
// The value compared with, by operator: exact patterns get their wildcards.
QString rhValue(qsizetype op, const QString &value, bool exact);

// Numbered key paths "stem1" ... "stemN".
QStringList numbered(const char *stem, int from, int to);

} // namespace KTCMTextMatch
