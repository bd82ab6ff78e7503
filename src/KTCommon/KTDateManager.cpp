// Fixed date formats and the era table. The shared formatters are made once
// (or again by their set-up) and every call works on its own copy, so calls
// from several threads never share one formatter.
#include "KTCommon/KTDateManager.h"

#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DateFormatter.h"

#include <QMutex>
#include <QMutexLocker>

#include <memory>

const QString LocaleIdentifier_en_US_POSIX = QStringLiteral("en_US_POSIX");
const QString yyyy_MM_ddFormatterStringSlashSplit = QStringLiteral("yyyy/MM/dd");

namespace {

struct Shared {
    QMutex mutex;
    std::unique_ptr<vp::DateFormatter> yyyy_MM_dd_hhmmssFormatter;
    std::unique_ptr<vp::DateFormatter> yyyy_MM_dd_HHmmssZFormatter;
    std::unique_ptr<vp::DateFormatter> yyyy_MM_ddFormatterSlashSplit;
    std::unique_ptr<vp::DateFormatter> gggggyy_MM_ddFormatterSlashSplit;
    std::unique_ptr<vp::DateFormatter> yyyy_MM_dd_HHmmssFormatterSlashSplit;
    std::optional<QDateTime> newEraDate20190501;
};

Shared &shared()
{
    static Shared *s = new Shared; // lives until the process ends
    return *s;
}

QString describe(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::ISODateWithMs) : QStringLiteral("(null)");
}

// A copy of a shared formatter, made first by its set-up when missing.
vp::DateFormatter copyOf(std::unique_ptr<vp::DateFormatter> Shared::*member, void (*setup)())
{
    Shared &s = shared();
    {
        QMutexLocker lock(&s.mutex);
        if (s.*member)
            return *(s.*member);
    }
    setup();
    QMutexLocker lock(&s.mutex);
    return *(s.*member);
}

void install(std::unique_ptr<vp::DateFormatter> Shared::*member, std::unique_ptr<vp::DateFormatter> formatter)
{
    Shared &s = shared();
    QMutexLocker lock(&s.mutex);
    s.*member = std::move(formatter);
}

} // namespace

void KTDateManager::setupyyyyMMddhhmmssFormatter()
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    install(&Shared::yyyy_MM_dd_hhmmssFormatter,
            std::make_unique<vp::DateFormatter>(QStringLiteral("yyyy-MM-dd HHmmss"),
                                                vp::Calendar::currentLocaleIdentifier(), vp::TimeZone()));
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
}

void KTDateManager::setupyyyy_MM_dd_HHmmssZFormatter()
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    install(&Shared::yyyy_MM_dd_HHmmssZFormatter,
            std::make_unique<vp::DateFormatter>(QStringLiteral("yyyy-MM-dd HH:mm:ss Z"), LocaleIdentifier_en_US_POSIX,
                                                vp::TimeZone()));
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
}

void KTDateManager::setupyyyyMMddFormatterSlashSplit()
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    install(&Shared::yyyy_MM_ddFormatterSlashSplit,
            std::make_unique<vp::DateFormatter>(yyyy_MM_ddFormatterStringSlashSplit, LocaleIdentifier_en_US_POSIX,
                                                vp::TimeZone()));
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
}

void KTDateManager::setupgggggyyMMddFormatterSlashSplit()
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    install(&Shared::gggggyy_MM_ddFormatterSlashSplit,
            std::make_unique<vp::DateFormatter>(QStringLiteral("GGGGGyy/MM/dd"),
                                                vp::Calendar::currentLocaleIdentifier(), vp::TimeZone()));
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
}

void KTDateManager::setupyyyyMMddHHmmssFormatterSlashSplit()
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    install(&Shared::yyyy_MM_dd_HHmmssFormatterSlashSplit,
            std::make_unique<vp::DateFormatter>(QStringLiteral("yyyy/MM/dd HH:mm:ss"), LocaleIdentifier_en_US_POSIX,
                                                vp::TimeZone::named(QStringLiteral("JST"))));
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
}

void KTDateManager::setupNewEraDate20190501()
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    const vp::DateFormatter reader(yyyy_MM_ddFormatterStringSlashSplit, LocaleIdentifier_en_US_POSIX, vp::TimeZone());
    const std::optional<QDateTime> date = reader.dateFromString(QStringLiteral("2019/05/01"));
    Shared &s = shared();
    {
        QMutexLocker lock(&s.mutex);
        s.newEraDate20190501 = date;
    }
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
}

std::optional<QDateTime> KTDateManager::stringToyyyyMMddhhmmss(const QString &text)
{
    KTLogDebug(QStringLiteral("Start %1").arg(QLatin1String(__func__)));
    const vp::DateFormatter f = copyOf(&Shared::yyyy_MM_dd_hhmmssFormatter, &setupyyyyMMddhhmmssFormatter);
    std::optional<QDateTime> date = text.isNull() ? std::nullopt : f.dateFromString(text);
    KTLogDebug(QStringLiteral("End %1").arg(QLatin1String(__func__)));
    return date;
}

QString KTDateManager::dateToyyyyMMddHHmmssZEnUsPosixFormatterStringTimeZone(const QDateTime &date,
                                                                             const vp::TimeZone &timeZone)
{
    KTLogDebug(QStringLiteral("START %1 date=%2 timeZone=%3")
                   .arg(QLatin1String(__func__), describe(date), timeZone.identifier()));
    vp::DateFormatter f = copyOf(&Shared::yyyy_MM_dd_HHmmssZFormatter, &setupyyyy_MM_dd_HHmmssZFormatter);
    f.setLocaleIdentifier(LocaleIdentifier_en_US_POSIX);
    f.setTimeZone(timeZone);
    const QString text = f.stringFromDate(date);
    KTLogDebug(QStringLiteral("END %1 toString=%2").arg(QLatin1String(__func__), text));
    return text;
}

QString KTDateManager::dateToyyyyMMddEnUsPosixFormatterStringSlashSplit(const QDateTime &date)
{
    KTLogDebug(QStringLiteral("START %1 date = %2").arg(QLatin1String(__func__), describe(date)));
    vp::DateFormatter f = copyOf(&Shared::yyyy_MM_ddFormatterSlashSplit, &setupyyyyMMddFormatterSlashSplit);
    f.setLocaleIdentifier(LocaleIdentifier_en_US_POSIX);
    const QString text = f.stringFromDate(date);
    KTLogDebug(QStringLiteral("END %1 toString = %2").arg(QLatin1String(__func__), text));
    return text;
}

QString KTDateManager::dateTogggggyyMMddFormatterStringSlashSplit(const QDateTime &date)
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    const vp::DateFormatter f = copyOf(&Shared::gggggyy_MM_ddFormatterSlashSplit, &setupgggggyyMMddFormatterSlashSplit);
    const QString text = f.stringFromDate(date);
    KTLogDebug(QStringLiteral("END %1 toString = %2").arg(QLatin1String(__func__), text));
    return text;
}

QString KTDateManager::dateToyyyyMMddHHmmssFormatterStringSlashSplit(const QDateTime &date)
{
    KTLogDebug(QStringLiteral("START %1").arg(QLatin1String(__func__)));
    vp::DateFormatter f = copyOf(&Shared::yyyy_MM_dd_HHmmssFormatterSlashSplit, &setupyyyyMMddHHmmssFormatterSlashSplit);
    f.setLocaleIdentifier(LocaleIdentifier_en_US_POSIX);
    f.setTimeZone(vp::TimeZone::named(QStringLiteral("JST")));
    const QString text = f.stringFromDate(date);
    KTLogDebug(QStringLiteral("END %1 toString = %2").arg(QLatin1String(__func__), text));
    return text;
}

const QList<KTJapaneseEra> &KTDateManager::japaneseEraList()
{
    static const QList<KTJapaneseEra> list{KTJapaneseEra(2019, 5, 1, QStringLiteral("令和"))};
    return list;
}

KTJapaneseEraNameAndYear KTDateManager::japanseEraWithYearMonthDay(int year, int month, int day)
{
    KTLogDebug(QStringLiteral("START %1 year = %2, month = %3, day = %4")
                   .arg(QLatin1String(__func__)).arg(year).arg(month).arg(day));
    KTJapaneseEraNameAndYear answer;
    for (const KTJapaneseEra &era : japaneseEraList()) {
        KTLogDebug(QStringLiteral("tempYear = %1, tempMonth = %2. tempDay = %3, tempName = %4")
                       .arg(era.year).arg(era.month).arg(era.day).arg(era.name));
        if (!isAfterJapaneseEraYearMonthDay(era, year, month, day))
            break;
        answer.name = era.name;
        answer.year = year + 1 - era.year;
    }
    KTLogDebug(QStringLiteral("END %1 name = %2, year = %3")
                   .arg(QLatin1String(__func__), answer.name.isNull() ? QStringLiteral("(null)") : answer.name)
                   .arg(answer.year));
    return answer;
}

bool KTDateManager::isAfterJapaneseEraYearMonthDay(const KTJapaneseEra &era, int year, int month, int day)
{
    KTLogDebug(QStringLiteral("START %1, eraNeme = %2, year = %3, month = %4, day = %5")
                   .arg(QLatin1String(__func__), era.name).arg(year).arg(month).arg(day));
    bool result = true;
    if (year != era.year) {
        result = year > era.year;
        KTLogDebug(result ? QStringLiteral("year future") : QStringLiteral("year past"));
    } else if (month != era.month) {
        result = month > era.month;
        KTLogDebug(result ? QStringLiteral("month future") : QStringLiteral("month past"));
    } else if (day != era.day) {
        result = day > era.day;
        KTLogDebug(result ? QStringLiteral("day future") : QStringLiteral("day past"));
    } else {
        KTLogDebug(QStringLiteral("same date"));
    }
    KTLogDebug(QStringLiteral("END %1").arg(QLatin1String(__func__)));
    return result;
}

bool KTDateManager::isAfter20190501(const QDateTime &date)
{
    KTLogDebug(QStringLiteral("START %1 date = %2").arg(QLatin1String(__func__), describe(date)));
    Shared &s = shared();
    bool made = false;
    {
        QMutexLocker lock(&s.mutex);
        made = s.newEraDate20190501.has_value();
    }
    if (!made)
        setupNewEraDate20190501();
    QDateTime start;
    {
        QMutexLocker lock(&s.mutex);
        start = s.newEraDate20190501.value_or(QDateTime());
    }
    bool result = false;
    if (date.isValid() && start.isValid()) {
        if (date < start) {
            KTLogDebug(QStringLiteral("Compare result Ascending"));
        } else if (date == start) {
            KTLogDebug(QStringLiteral("Compare result Same"));
            result = true;
        } else {
            KTLogDebug(QStringLiteral("Compare result Descending"));
            result = true;
        }
    }
    KTLogDebug(QStringLiteral("END %1 result = %2").arg(QLatin1String(__func__), result ? QStringLiteral("YES") : QStringLiteral("NO")));
    return result;
}

bool KTCalendar::isCurrentCalendarJapanese()
{
    return vp::Calendar::current().identifier() == vp::Calendar::Identifier::Japanese;
}

int KTCalendar::etoIndexForYear(int year)
{
    return ((year - 4) % 12 + 12) % 12;
}

int KTCalendar::currentEtoIndex()
{
    const vp::DateComponents c = vp::Calendar::gregorian().components(vp::Clock::now());
    return etoIndexForYear(c.year.value_or(vp::Clock::now().date().year()));
}
