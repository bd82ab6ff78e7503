// A number formatter that never shows an empty field: an empty value shows the
// last number it wrote.
#pragma once

#include "Classes/Util/KTFormatter.h"

#include <QMutex>

class KTCMRequiredNumberFormatter : public KTFormatter {
    Q_OBJECT
public:
    explicit KTCMRequiredNumberFormatter(QObject *parent = nullptr) : KTFormatter(parent) {}

    QString stringForObjectValue(const QVariant &value) override;
    // Reads a number in the neutral locale; a text that is no number fails.
    bool getObjectValue(QVariant *value, const QString &string, QString *error) override;

    QString lastStringValue() const;
    void setLastStringValue(const QString &value);

    // The text the number formatter writes for a number.
    static QString numberString(double number);

private:
    mutable QMutex m_lock;
    QString m_lastStringValue;
};
