// Maximum-length formatters of name, address and memo fields: an over-long text
// is shown cut to its limit of user-visible characters, with one beep per value.
#pragma once

#include "Classes/Util/KTFormatter.h"

class KTCMStringFormatter : public KTFormatter {
    Q_OBJECT
public:
    // No limit (-1).
    explicit KTCMStringFormatter(QObject *parent = nullptr) : KTFormatter(parent) {}
    explicit KTCMStringFormatter(qint64 maxLength, QObject *parent = nullptr)
        : KTFormatter(parent), m_maxLength(maxLength) {}

    // Makes a formatter and attaches it to the field.
    static KTCMStringFormatter *setMaxLengthOnControl(qint64 maxLength, QLineEdit *field);

    QString stringForObjectValue(const QVariant &value) override;
    bool getObjectValue(QVariant *value, const QString &string, QString *error) override;

    qint64 maxLength() const { return m_maxLength; }
    void setMaxLength(qint64 n) { m_maxLength = n; }
    const QString &lastStringValue() const { return m_lastStringValue; }

protected:
    qint64 m_maxLength = -1;
    QString m_lastStringValue;
};

// The same display, and it says what text to store: the value cut to the limit.
class KTCMStringFormatter2 : public KTCMStringFormatter, public KTCMFormattedStringProtocol {
    Q_OBJECT
public:
    explicit KTCMStringFormatter2(QObject *parent = nullptr) : KTCMStringFormatter(parent) {}
    explicit KTCMStringFormatter2(qint64 maxLength, QObject *parent = nullptr)
        : KTCMStringFormatter(maxLength, parent) {}
    QString formattedStringForObject(const QVariant &value) override;
};
