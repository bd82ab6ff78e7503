// Text rules (value type 1): which contact values a field code searches, and
// the query of one rule. Fuzzy matching folds both sides to full width, large
// kana, katakana and unvoiced kana and ignores case and diacritics; exact
// matching is a whole-text pattern match over the full-width forms in which
// the user's own "*" and "?" stay literal. With company-title sensitivity off,
// the company-type words of both sides are taken apart before comparing.
//
// Operators: 1 contains, 2 does not contain, 3 equals, 4 does not equal,
// 5 begins with, 6 ends with, 92 is empty, 93 is not empty, 94 does not begin
// with, 95 equals after filter normalisation. Field code 1 searches all items.
#pragma once

#include "KTCMPredicCond.h"

#include <QStringList>

class KTCMPredicCondSelString : public KTCMPredicCondClass<KTCMPredicCondSelString> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelString";

    QVariant getValue1() const override { return m_rhValue.isNull() ? QVariant() : QVariant(m_rhValue); }
    void setValue1(const QVariant &value) override { m_rhValue = value.isValid() ? value.toString() : QString(); }
    bool getCaseSensitive() const override { return m_caseSensitive; }
    void setCaseSensitive(bool on) override { m_caseSensitive = on; }
    bool getCompanySensitive() const override { return m_companySensitive; }
    void setCompanySensitive(bool on) override { m_companySensitive = on; }
    bool getIgnoreWhiteSpaces() const override { return m_ignoreWhiteSpaces; }
    void setIgnoreWhiteSpaces(bool on) override { m_ignoreWhiteSpaces = on; }

    // The contact key paths a field code searches (field code 1 has none).
    static QStringList searchKeyStrs(qint64 fieldCode);
    static bool isTextOperator(qint64 operatorType);
    // Makes the text conversions ("ktZenkakuValue", ...) reachable as key-path
    // steps of the queries (once per process; the queries made here do it).
    static void registerTextOperations();

    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
    // The all-items query (field code 1): the OR of the 58 item rules (for
    // operators 2 and 4, its negation).
    vp::Predicate makePredicateAllItemSearchKey(const KTCMPredicateContext &context) const;

    void encodeWithCoder(vp::KeyedArchiver &archiver) const override;
    void initWithCoder(vp::KeyedUnarchiver &unarchiver) override;

private:
    QString m_rhValue;
    bool m_caseSensitive = false;
    bool m_companySensitive = false;
    bool m_ignoreWhiteSpaces = false;
    bool m_excludeWhiteSpaces = false; // archived and kept; changes no query
};
