// The formatter of the search-rule value fields: cuts a text to its limit of
// UTF-16 units, beeping at every display of an over-long text.
#pragma once

#include "Classes/Util/KTFormatter.h"

class RuleViewStringLengthFormatter : public KTFormatter {
    Q_OBJECT
public:
    explicit RuleViewStringLengthFormatter(qint64 maxLength, QObject *parent = nullptr)
        : KTFormatter(parent), m_MaxLength(maxLength) {}

    qint64 maxLength() const { return m_MaxLength; }
    void setMaxLength(qint64 n) { m_MaxLength = n; }

    QString stringForObjectValue(const QVariant &value) override;
    bool getObjectValue(QVariant *value, const QString &string, QString *error) override;

private:
    qint64 m_MaxLength;
};
