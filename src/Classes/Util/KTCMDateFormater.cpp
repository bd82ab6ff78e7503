// Date-entry formatters of the contact card and list.
#include "Classes/Util/KTCMDateFormater.h"

#include "Classes/JapaneseText/KTStringUtil.h"
#include "Classes/Util/KTCalendarDate.h"
#include "Classes/Util/KTDateUtil.h"
#include "Classes/Util/KTUtilStrings.h"
#include "Platform/Foundation/Clock.h"

namespace {

// Turns typed dates into QDateTime values and back, on top of a vp::DateFormatter.
// KTCMDateFormater reads a text as typed, checks that reading against fixed bounds, then may read
// a short text again with the placeholder year, and that second reading wins.
// KTRangedDateFormatter never refuses a date for its range but moves it to the nearest limit. Its
// mutex guards the two limits, not the formatter.
struct Bounds {
    double lower;
    double upper;
};

const Bounds &bounds()
{
    // Computed once, on first use; initialising a local static is thread-safe. The constructors
    // call bounds() so that this work is done before the first text is read.
    static const Bounds b = [] {
        const vp::TimeZone jst = vp::TimeZone::named(QStringLiteral("JST"));
        return Bounds{KTCalendarDate(1, 1, 1, 0, 0, 0, jst).timeIntervalSince1970(),
                      KTCalendarDate(9999, 1, 1, 0, 0, 0, jst).timeIntervalSince1970()};
    }();
    return b;
}

std::optional<QDateTime> dateOf(const QVariant &value)
{
    // Strings, plain QDate values and invalid date-times count as no date, which both formatters
    // show as an empty text.
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime();
    return std::nullopt;
}

} // namespace

KTCMDateFormater::KTCMDateFormater(QObject *parent) : KTFormatter(parent)
{
    bounds();
}

KTCMDateFormater::KTCMDateFormater(const QString &pattern, const QString &localeIdentifier, QObject *parent)
    : KTFormatter(parent), m_formatter(pattern, localeIdentifier)
{
    bounds();
}

double KTCMDateFormater::lowerBound()
{
    return bounds().lower;
}

double KTCMDateFormater::upperBound()
{
    return bounds().upper;
}

QString KTCMDateFormater::stringForObjectValue(const QVariant &value)
{
    const auto date = dateOf(value);
    if (!date)
        return QString();
    // Tested before the normal pattern is used, which could otherwise show the placeholder year as
    // if it were real.
    if (KTDateUtil::hasOmitYear(*date))
        return vp::DateFormatter(QStringLiteral("MM/dd")).stringFromDate(*date);
    return m_formatter.stringFromDate(*date);
}

bool KTCMDateFormater::readBase(const QString &text, QVariant *value) const
{
    // The caller's value is written only after a successful read, and may be null when just the
    // answer matters.
    const auto date = m_formatter.dateFromString(text);
    if (!date)
        return false;
    if (value)
        *value = *date;
    return true;
}

bool KTCMDateFormater::getObjectValue(QVariant *value, const QString &string, QString *error)
{
    QVariant first;
    const bool firstOk = readBase(string, &first);
    if (firstOk && value) {
        const double t = vp::timeIntervalSince1970(first.toDateTime());
        // Both limits are themselves accepted: 9999-01-01 00:00:00 JST passes, one second later is
        // refused. This is the one failure that sets an error text.
        if (t < bounds().lower || t > bounds().upper) {
            if (error)
                *error = KTUtilLocalizedString(QStringLiteral("Date string not valid"));
            return false;
        }
    }
    QString text = string;
    // The shortened text serves only the length test and the second reading; the first reading
    // used the full string. "12/25日" has six characters and becomes "12/25", which is short enough
    // to get the placeholder year.
    if (KTStringUtil::checkIfEndsWith(text, QStringLiteral("日")))
        text.chop(1);
    // A short text (the "MM/dd" that year-omitted dates are shown as) is read in
    // the placeholder year, also when the full pattern could not read it: else a
    // shown year-omitted date could never be committed again.
    if (text.size() >= 1 && text.size() <= 5) {
        const QString withYear = QStringLiteral("%1/%2").arg(KTDateUtil::omitYearValue()).arg(text);
        QVariant second;
        const bool secondOk = readBase(withYear, &second);
        // A good second reading replaces even a good first one. If only the first succeeded,
        // control falls through to the end and returns it; if both failed, the result is false.
        if (secondOk || !firstOk) {
            if (secondOk && value)
                *value = second;
            return secondOk;
        }
    } else if (!firstOk) {
        return false;
    }
    if (value)
        *value = first;
    return true;
}

KTRangedDateFormatter::KTRangedDateFormatter(QObject *parent) : KTFormatter(parent) {}

std::optional<QDateTime> KTRangedDateFormatter::minimumDate() const
{
    QMutexLocker l(&m_lock);
    return m_minimumDate;
}

void KTRangedDateFormatter::setMinimumDate(const std::optional<QDateTime> &date)
{
    QMutexLocker l(&m_lock);
    m_minimumDate = date;
}

std::optional<QDateTime> KTRangedDateFormatter::maximumDate() const
{
    QMutexLocker l(&m_lock);
    return m_maximumDate;
}

void KTRangedDateFormatter::setMaximumDate(const std::optional<QDateTime> &date)
{
    QMutexLocker l(&m_lock);
    m_maximumDate = date;
}

QString KTRangedDateFormatter::stringForObjectValue(const QVariant &value)
{
    const auto date = dateOf(value);
    return date ? m_formatter.stringFromDate(*date) : QString();
}

bool KTRangedDateFormatter::getObjectValue(QVariant *value, const QString &string, QString *)
{
    const auto date = m_formatter.dateFromString(string);
    // An empty text succeeds, so a field can be cleared; the value becomes an invalid QVariant
    // unless the formatter reads a date from it.
    if (string.isEmpty()) {
        if (value)
            *value = date ? QVariant(*date) : QVariant();
        return true;
    }
    if (!date)
        return false;
    QDateTime d = *date;
    // The getters take the lock one at a time; holding m_lock here would deadlock, as QMutex is
    // not recursive. The maximum is applied last, so it wins if the minimum lies above it.
    if (const auto lo = minimumDate(); lo && d < *lo)
        d = *lo;
    if (const auto hi = maximumDate(); hi && d > *hi)
        d = *hi;
    if (value)
        *value = d;
    return true;
}
