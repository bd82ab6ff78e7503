// Address and contact-row rules (value type 12): postal code, special-number
// flag, address lines and the phone, messaging, e-mail, URL and social rows
// with their labels, at the contact's default print location (field code 31)
// or at home (32), the office (33) or the other location (34). The sub key
// picks the row; text operators match as text rules do, and the label
// operators (71 to 109) compare with the fixed label names.
#pragma once

#include "KTCMPredicCond.h"

#include <QStringList>

class KTCMPredicCondSelReceiverInf : public KTCMPredicCondClass<KTCMPredicCondSelReceiverInf> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelReceiverInf";

    qint64 getSearchSubKey() const override { return m_searchSubKey; }
    void setSearchSubKey(qint64 subKey) override { m_searchSubKey = subKey; }
    QVariant getValue1() const override { return m_rhValue; }
    void setValue1(const QVariant &value) override { m_rhValue = value; }
    bool getCaseSensitive() const override { return m_caseSensitive; }
    void setCaseSensitive(bool on) override { m_caseSensitive = on; }
    bool getCompanySensitive() const override { return m_companySensitive; }
    void setCompanySensitive(bool on) override { m_companySensitive = on; }
    bool getIgnoreWhiteSpaces() const override { return m_ignoreWhiteSpaces; }
    void setIgnoreWhiteSpaces(bool on) override { m_ignoreWhiteSpaces = on; }

    // The key paths of the sub key's row at the field code's location.
    QStringList searchKeyStrs(qint64 fieldCode) const;
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;

    void encodeWithCoder(vp::KeyedArchiver &archiver) const override;
    void initWithCoder(vp::KeyedUnarchiver &unarchiver) override;

private:
    qint64 m_searchSubKey = 0;
    QVariant m_rhValue;
    bool m_caseSensitive = false;
    bool m_companySensitive = false;
    bool m_ignoreWhiteSpaces = false;
};
