// The formatter of postal-code fields: keeps ASCII digits (and hyphens when
// allowed) and cuts the code to its maximum length.
#pragma once

#include "Classes/Util/KTFormatter.h"

class KTCMPostCodeFormatter : public KTFormatter, public KTCMFormattedStringProtocol {
    Q_OBJECT
public:
    // Length 13, hyphens not allowed.
    explicit KTCMPostCodeFormatter(QObject *parent = nullptr);
    // Length n, hyphens allowed.
    explicit KTCMPostCodeFormatter(qint64 maxLength, QObject *parent = nullptr);
    // What a field defined in a window layout does after loading: allow hyphens.
    void awakeFromNib() { m_allowHyphen = true; }

    // Makes a formatter and attaches it to the field.
    static KTCMPostCodeFormatter *setMaxLengthOnControl(qint64 maxLength, QLineEdit *field, bool allowHyphen);

    QString stringForObjectValue(const QVariant &value) override;
    bool getObjectValue(QVariant *value, const QString &string, QString *error) override;
    QString formattedStringForObject(const QVariant &value) override;

    qint64 maxLength() const { return m_maxLength; }
    void setMaxLength(qint64 n) { m_maxLength = n; }
    bool allowHyphen() const { return m_allowHyphen; }
    void setAllowHyphen(bool allow) { m_allowHyphen = allow; }
    const QString &lastStringValue() const { return m_lastStringValue; }

private:
    qint64 m_maxLength = 13;
    QString m_lastStringValue;
    bool m_allowHyphen = false;
};
