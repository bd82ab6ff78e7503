// Time zones by identifier ("Asia/Tokyo"), by the platform's abbreviations
// ("JST" is Asia/Tokyo) or by a fixed offset, and the program's default
// ("local") zone, which tests can set.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>

namespace vp {

class TimeZone {
public:
    // An invalid zone (the "no zone" of the callers).
    TimeZone() = default;

    // An identifier of the zone database ("Asia/Tokyo", "UTC", "GMT"), an
    // abbreviation of abbreviationDictionary() ("JST", "PST"), or a fixed offset
    // written "GMT+0900", "GMT-05:30", "UTC+9". An unknown name gives an invalid zone.
    static TimeZone named(const QString &name);
    // Only the abbreviations of abbreviationDictionary(); else invalid.
    static TimeZone withAbbreviation(const QString &abbreviation);
    // A zone with a constant offset east of GMT, named like "GMT+0900";
    // offsets beyond ±18 hours give an invalid zone.
    static TimeZone forSecondsFromGMT(int seconds);
    static TimeZone utc();   // "UTC"
    static TimeZone gmt();   // "GMT"
    static TimeZone japan(); // "Asia/Tokyo"

    // The host's zone (the TZ variable, else the system setting).
    static TimeZone system();
    // The program's default zone: system() unless setDefault was called.
    static TimeZone local();
    static void setDefault(const TimeZone &zone);
    static void resetDefault();

    // The platform's abbreviation table (abbreviation -> identifier).
    static QHash<QString, QString> abbreviationDictionary();

    bool isValid() const { return !m_id.isEmpty(); }
    // "Asia/Tokyo", "GMT+0900"; empty when invalid.
    QString identifier() const { return m_id; }
    // The offset east of GMT at the given time (0 for an invalid zone).
    int secondsFromGMT(const QDateTime &at) const;
    int secondsFromGMT() const; // at Clock::now()
    bool isDaylightSavingTime(const QDateTime &at) const;
    // The short name at that time ("JST", "PDT", "GMT+9"); empty when invalid.
    QString abbreviation(const QDateTime &at) const;
    // The same zone for Qt date-time values.
    QTimeZone toQTimeZone() const;
    // The time expressed in this zone (same instant).
    QDateTime toZone(const QDateTime &time) const;

    bool operator==(const TimeZone &o) const { return m_id == o.m_id; }
    bool operator!=(const TimeZone &o) const { return m_id != o.m_id; }

private:
    explicit TimeZone(QString id) : m_id(std::move(id)) {}
    QString m_id;
};

} // namespace vp
