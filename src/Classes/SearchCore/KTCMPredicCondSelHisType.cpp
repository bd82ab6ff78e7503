/*
 * Builds one subquery over a contact's greeting history from three inputs: a year derived from the
 * field code, a state derived from the operator and a category derived from the sub key. All three
 * must hold for the same history item, and one such item is enough. The sub key is the only field
 * added to the base state.
 */
#include "KTCMPredicCondSelHisType.h"

#include "Platform/Foundation/KeyedArchiver.h"

// With a current year of 2024, code 49 gives 2025 and 54 gives 2020. Code 50 and unknown codes
// give 2024.
int KTCMPredicCondSelHisType::searchYear(qint64 fieldCode, const KTCMPredicateContext &context)
{
    const int year = context.currentYear();
    switch (fieldCode) {
    case 49: return year + 1;
    case 51: return year - 1;
    case 52: return year - 2;
    case 53: return year - 3;
    case 54: return year - 4;
    default: return year;
    }
}

QString KTCMPredicCondSelHisType::categoryFromSearchSubKey(qint64 subKey)
{
    static const char *names[] = {"年賀状", "年賀状メール", "暑中見舞", "暑中見舞メール", "その他", "その他メール"};
    // The range test protects the array index and lets a null string mark "no category".
    return subKey >= 1 && subKey <= 6 ? QString::fromUtf8(names[subKey - 1]) : QString();
}

vp::Predicate KTCMPredicCondSelHisType::makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const
{
    // Operators 56 to 61 test what was sent, 62 to 67 what was received; in
    // each half, pairs of "is" and "is not" for sent (1), mourning (2), nothing (0).
    const qint64 op = getOperatorType();
    // Stays in force for operators outside 56 to 67, where the state is null too.
    QString term = QStringLiteral("$s.sent == %@");
    QVariant state;
    if (op >= 56 && op <= 67) {
        static const int states[] = {1, 1, 2, 2, 0, 0};
        // Operator 65 gives i = 9: the second half, so received; odd, so "!="; and states[3] is 2.
        // It finds items received that were not mourning notices.
        const qint64 i = op - 56;
        term = QStringLiteral("$s.%1 %2 %@")
                   .arg(i < 6 ? QStringLiteral("sent") : QStringLiteral("recieved"),
                        i % 2 == 0 ? QStringLiteral("==") : QStringLiteral("!="));
        state = qint64(states[i % 6]);
    }
    const QString category = categoryFromSearchSubKey(m_searchSubKey);
    // The arguments must follow the order of the %@ marks: year, state, category. An "is not" rule
    // still needs an existing item, so a contact without history for that year and category does
    // not match.
    return vp::Predicate::format(
        QStringLiteral("SUBQUERY(historyGreetingItems, $s, $s.year == %@ AND %1 AND $s.historyGreetingCategory.name == %@).@count > 0")
            .arg(term),
        {qint64(searchYear(fieldCode, context)), state, category.isNull() ? QVariant() : QVariant(category)});
}

void KTCMPredicCondSelHisType::encodeWithCoder(vp::KeyedArchiver &a) const
{
    KTCMPredicCond::encodeWithCoder(a);
    a.encodeInt64(m_searchSubKey, QStringLiteral("coderKey_searchSubKey"));
}

void KTCMPredicCondSelHisType::initWithCoder(vp::KeyedUnarchiver &u)
{
    KTCMPredicCond::initWithCoder(u);
    m_searchSubKey = u.decodeInt32(QStringLiteral("coderKey_searchSubKey"));
}
