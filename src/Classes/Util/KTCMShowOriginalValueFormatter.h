// The formatter of an edited display-item title: shows the earlier title for an
// empty entry and, in its attributed form, the earlier title in grey beside a new one.
#pragma once

#include "Classes/Util/KTFormatter.h"

class KTCMShowOriginalValueFormatter : public KTFormatter {
    Q_OBJECT
public:
    // Titles are cut to this many user-visible characters.
    static constexpr qsizetype MaxTitleLength = 20;

    explicit KTCMShowOriginalValueFormatter(QObject *parent = nullptr) : KTFormatter(parent) {}

    const QString &orignalValue() const { return m_orignalValue; }
    void setOrignalValue(const QString &value) { m_orignalValue = value; }

    QString stringForObjectValue(const QVariant &value) override;
    KTAttributedText attributedStringForObjectValue(const QVariant &value,
                                                    const QTextCharFormat &defaultAttributes) override;
    bool getObjectValue(QVariant *value, const QString &string, QString *error) override;
    const QString &lastStringValue() const { return m_lastStringValue; }

private:
    QString m_orignalValue;
    QString m_lastStringValue;
};
