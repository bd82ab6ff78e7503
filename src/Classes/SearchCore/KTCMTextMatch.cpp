/*
 * Builds the two sides of a text comparison so that they can match. For fuzzy matching, foldChain
 * extends the key path on the left while fold converts the value on the right; for exact matching,
 * rhValue adds the wildcards and escapedPattern escapes what lies between them. Side turns a key
 * path into the left expression and the finished predicate.
 */
#include "KTCMTextMatch.h"

#include "Classes/JapaneseText/KTTextConversion.h"

namespace KTCMTextMatch {

using vp::Expression;
using vp::Predicate;
using C = KTTextConversion;

const QString &foldChain()
{
    static const QString chain = QStringLiteral(".ktZenkakuValue.ktOogakiValue.ktHiraganaToKatakana.ktSeionValue");
    return chain;
}

// Applies the steps of foldChain in the same order, innermost call first. A change to one must be
// made in the other, or stored text and search value would be converted differently.
QString fold(const QString &v)
{
    return C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(v))));
}

Expression Side::expr(const QString &chain) const
{
    if (inGroup)
        return Expression::keyPath(Expression::variable(QStringLiteral("s")),
                                   QStringLiteral("groupInfo.") + keyPath + chain);
    return Expression::keyPath(keyPath + chain);
}

Predicate Side::cmp(const QString &chain, Op op, const QVariant &value, int options) const
{
    return Predicate::comparison(expr(chain), op, Expression::constant(value), options,
                                 any ? Predicate::Modifier::Any : Predicate::Modifier::Direct);
}

Predicate Side::isEmpty() const
{
    return Predicate::orPredicate({cmp({}, Op::EqualTo, QVariant()), cmp({}, Op::EqualTo, QString(QLatin1String("")))});
}

// The range covers the user's text without the outer wildcards that rhValue adds. For "*ab*" with
// operator 1, n is 4 and the range is {1, 2}; for "ab*" with operator 5 it is {0, 2}. It is
// measured on the converted text, and qMax keeps the length from going negative on very short
// patterns.
QString escapedPattern(qsizetype op, const QString &pattern)
{
    const QString ex2 = C::ktZenkakuValueEx2(pattern);
    const qsizetype n = ex2.size();
    KTTextRange range{0, n};
    switch (op) {
    case 1:
    case 2: range = {1, qMax<qsizetype>(0, n - 2)}; break;
    case 5:
    case 94: range = {0, qMax<qsizetype>(0, n - 1)}; break;
    case 6: range = {1, qMax<qsizetype>(0, n - 1)}; break;
    default: break;
    }
    return C::ktEscapeWildcardWithRange(ex2, range);
}

QString rhValue(qsizetype op, const QString &value, bool exact)
{
    if (op == 92 || op == 93)
        return QString(QLatin1String(""));
    if (!exact)
        return value;
    switch (op) {
    case 1:
    case 2: return QLatin1Char('*') + value + QLatin1Char('*');
    case 5:
    case 94: return value + QLatin1Char('*');
    case 6: return QLatin1Char('*') + value;
    default: return value;
    }
}

// Both ends are included: from 1 to 3 gives three paths, and from above to gives an empty list.
QStringList numbered(const char *stem, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::fromLatin1(stem) + QString::number(i);
    return out;
}

} // namespace KTCMTextMatch
