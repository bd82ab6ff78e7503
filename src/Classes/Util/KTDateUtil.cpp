// Date helpers shared by the address book and its neighbours.
#include "Classes/Util/KTDateUtil.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Clock.h"

#include <QMutex>

namespace {

constexpr qint64 kDefaultOmitYear = 1604;

struct OmitYearsState {
    QMutex lock;
    bool loaded = false;
    QList<qint64> years;
};

OmitYearsState &omitState()
{
    static OmitYearsState state;
    return state;
}

vp::Calendar localGregorian()
{
    return vp::Calendar::gregorian(vp::TimeZone::local());
}

} // namespace

std::optional<qint64> KTDateUtil::getAge(const std::optional<QDateTime> &birthDate)
{
    if (!birthDate || !birthDate->isValid())
        return std::nullopt;
    const vp::DateFormatter f(QStringLiteral("yyyyMMdd"), QString());
    const qint64 today = f.stringFromDate(vp::Clock::now()).toLongLong();
    const qint64 born = f.stringFromDate(*birthDate).toLongLong();
    return (today - born) / 10000;
}

QString KTDateUtil::getEtoString(qint64 year)
{
    static const QString animals = QStringLiteral("申酉戌亥子丑寅卯辰巳午未");
    const qint64 i = ((year % 12) + 12) % 12;
    return animals.mid(qsizetype(i), 1);
}

std::optional<qint64> KTDateUtil::yearValue(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return std::nullopt;
    const vp::DateComponents c = localGregorian().components(*date);
    if (!c.year)
        return std::nullopt;
    return (c.era && *c.era == 0) ? 1 - *c.year : *c.year;
}

qint64 KTDateUtil::nowYear()
{
    return yearValue(vp::Clock::now()).value_or(0);
}

bool KTDateUtil::hasOmitYear(const std::optional<QDateTime> &date)
{
    const auto year = yearValue(date);
    return year && omitYears().contains(*year);
}

QList<qint64> KTDateUtil::omitYears()
{
    OmitYearsState &s = omitState();
    QMutexLocker lock(&s.lock);
    if (!s.loaded) {
        const QVariant v = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("OmitYears"));
        s.years.clear();
        if (!v.isValid()) {
            s.years = {kDefaultOmitYear};
        } else {
            for (const QVariant &e : v.toList()) {
                bool ok = false;
                const qint64 y = e.toLongLong(&ok);
                if (ok)
                    s.years.append(y);
            }
        }
        s.loaded = true;
    }
    return s.years;
}

qint64 KTDateUtil::omitYearValue()
{
    const QList<qint64> years = omitYears();
    return years.isEmpty() ? kDefaultOmitYear : years.first();
}

void KTDateUtil::reloadOmitYears()
{
    OmitYearsState &s = omitState();
    QMutexLocker lock(&s.lock);
    s.loaded = false;
}

vp::DateFormatter KTDateUtil::dateFormatter_yyyyMMdd()
{
    return vp::DateFormatter(QStringLiteral("yyyy/MM/dd"), QString());
}

vp::DateFormatter KTDateUtil::dateTimeFormatter()
{
    return vp::DateFormatter(QStringLiteral("yyyy/MM/dd HH:mm:ss"), QString());
}

vp::DateFormatter KTDateUtil::dateTimeFormatter_z()
{
    return vp::DateFormatter(QStringLiteral("yyyy/MM/dd HH:mm:ss z"));
}

vp::DateFormatter KTDateUtil::dateTimeFormatter_back()
{
    return vp::DateFormatter(QStringLiteral("yyyy-MM-dd HHmmss"));
}

vp::DateFormatter KTDateUtil::dateTimeFormatter_XML_yyyyMMdd()
{
    return vp::DateFormatter(QStringLiteral("yyyy-MM-dd"));
}

vp::DateFormatter KTDateUtil::dateTimeFormatter_XML_MMdd()
{
    return vp::DateFormatter(QStringLiteral("MM-dd"));
}

vp::DateFormatter KTDateUtil::dateTimeFormatter_pdf()
{
    return vp::DateFormatter(QStringLiteral("yyyyMMddHHmmssSSS"), QString::fromLatin1(vp::LocaleIdentifierPOSIX),
                             vp::TimeZone::named(QStringLiteral("JST")));
}

QDateTime KTDateUtil::todayWithoutTime(const vp::TimeZone &zone)
{
    return beginningOfDay(vp::Clock::now(), zone);
}

QDateTime KTDateUtil::pastDateFromToday(qint64 days, const vp::TimeZone &zone)
{
    return todayWithoutTime(zone).addSecs(-days * 86400);
}

QDateTime KTDateUtil::beginningOfDay(const QDateTime &date, const vp::TimeZone &zone)
{
    return vp::Calendar::gregorian(zone).startOfDay(date);
}

QDateTime KTDateUtil::endOfDay(const QDateTime &date, const vp::TimeZone &zone)
{
    const vp::Calendar cal = vp::Calendar::gregorian(zone);
    vp::DateComponents c = cal.components(date);
    c.hour = 23;
    c.minute = 59;
    c.second = 59;
    c.millisecond = 0;
    c.weekday.reset();
    return cal.dateFromComponents(c).value_or(QDateTime());
}

bool KTDateUtil::isSameDay(const QDateTime &a, const QDateTime &b)
{
    return localGregorian().isSameDay(a, b);
}

QDate KTDateUtil::dayOf(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toTimeZone(vp::TimeZone::local().toQTimeZone());
    if (local.time() == QTime(0, 0))
        return local.date();
    // A day is stored as the midnight of the zone it was typed in. Zones run
    // from 12 hours west of UTC to 14 east, and every one of them puts its
    // midnight on a quarter hour: such an instant is read as the day that
    // begins then. Where a midnight in the far west (UTC-10 to -12) and one
    // in the far east (UTC+12 to +14) fall on the same instant, the east is
    // taken, so that a day typed in Australia, New Zealand or the Pacific
    // east of Japan reads back as typed.
    const QTime utc = date.toUTC().time();
    if (utc.second() == 0 && utc.msec() == 0 && utc.minute() % 15 == 0)
        return date.toOffsetFromUtc(14 * 3600).date();
    // Any other time: the day in Japan, where the days of a book are kept.
    return date.toTimeZone(vp::TimeZone::japan().toQTimeZone()).date();
}
