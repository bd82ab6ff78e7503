// The formatter of the birth-date and anniversary fields: refuses dates outside
// year 1 to 9999, reads a short month/day text into the placeholder year and
// shows a year-omitted date as "MM/dd".
#pragma once

#include "Classes/Util/KTFormatter.h"
#include "Platform/Foundation/DateFormatter.h"

#include <QMutex>

class KTCMDateFormater : public KTFormatter {
    Q_OBJECT
public:
    explicit KTCMDateFormater(QObject *parent = nullptr);
    KTCMDateFormater(const QString &pattern, const QString &localeIdentifier, QObject *parent = nullptr);

    // The date formatter underneath, whose pattern, locale and zone the creator sets.
    vp::DateFormatter &dateFormatter() { return m_formatter; }

    // Dates are QDateTime values.
    QString stringForObjectValue(const QVariant &value) override;
    bool getObjectValue(QVariant *value, const QString &string, QString *error) override;

    // The bounds, in seconds since 1970: 0001-01-01 and 9999-01-01 00:00:00 JST.
    static double lowerBound();
    static double upperBound();

private:
    bool readBase(const QString &text, QVariant *value) const;
    vp::DateFormatter m_formatter;
};

// A date formatter that clamps what it reads into [minimumDate, maximumDate].
class KTRangedDateFormatter : public KTFormatter {
    Q_OBJECT
public:
    explicit KTRangedDateFormatter(QObject *parent = nullptr);
    vp::DateFormatter &dateFormatter() { return m_formatter; }

    std::optional<QDateTime> minimumDate() const;
    void setMinimumDate(const std::optional<QDateTime> &date);
    std::optional<QDateTime> maximumDate() const;
    void setMaximumDate(const std::optional<QDateTime> &date);

    QString stringForObjectValue(const QVariant &value) override;
    bool getObjectValue(QVariant *value, const QString &string, QString *error) override;

private:
    vp::DateFormatter m_formatter;
    mutable QMutex m_lock;
    std::optional<QDateTime> m_minimumDate;
    std::optional<QDateTime> m_maximumDate;
};
