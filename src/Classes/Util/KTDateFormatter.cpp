// Japanese display forms of a date.
#include "Classes/Util/KTDateFormatter.h"

#include "Classes/JapaneseText/KTKanjiUtil.h"
#include "KTCommon/KTDateManager.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/PropertyList.h"

#include <QMutex>
#include <QVariantMap>

namespace {

// One table serves all formatters; the lock guards every other field, the provider included.
struct EraTable {
    QMutex lock;
    bool loaded = false;
    QVariantMap names;
    std::function<QString()> provider;
};

EraTable &eraTable()
{
    static EraTable t;
    return t;
}

// Reads the table once. A missing provider, an empty path, an unreadable file or a top level that
// is no dictionary leaves it unloaded, and the next constructed formatter tries again.
void loadEraTable()
{
    EraTable &t = eraTable();
    QMutexLocker l(&t.lock);
    if (t.loaded || !t.provider)
        return;
    // The provider runs with the lock held, and the mutex is not recursive: a provider that
    // creates a formatter or calls gengo() would block forever.
    const QString path = t.provider();
    if (path.isEmpty())
        return;
    const auto v = vp::PropertyList::readFile(path);
    if (!v.ok() || v.value().typeId() != QMetaType::QVariantMap)
        return;
    t.names = v.value().toMap();
    t.loaded = true;
}

const char16_t *const kWeekdayMarks[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
const char *const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString kanjiPositional(qint64 v)
{
    return KTKanjiUtil::CJKNumberStringWithIntOption(v, 1);
}

QString kanjiCounting(qint64 v)
{
    return KTKanjiUtil::CJKNumberStringWithIntOption(v, 2);
}

// The era and era year of a Gregorian day (year 0 is 1 BC).
KTJapaneseEraNameAndYear eraOfDay(int year, int month, int day)
{
    // The era follows the day the text shows, not the instant: the first
    // moment of an era differs from zone to zone, and a text made in one zone
    // must not take its era from another zone's midnight.
    KTJapaneseEraNameAndYear answer = KTDateManager::japanseEraWithYearMonthDay(year, month, day);
    // A null name means the date manager has no era for this day.
    if (!answer.name.isNull())
        return answer;
    // Earlier days: the platform's Japanese calendar, asked at noon of that
    // day in UTC so that the day stays the same day. Years of the common era
    // count 0 for 1 BC.
    const vp::TimeZone utc = vp::TimeZone::utc();
    vp::DateComponents gregorian;
    // Year 0 becomes year 1 of era 0, and year -1 becomes year 2 of era 0, since 1 - (-1) = 2.
    gregorian.era = year > 0 ? 1 : 0;
    gregorian.year = year > 0 ? year : 1 - year;
    gregorian.month = month;
    gregorian.day = day;
    gregorian.hour = 12;
    const std::optional<QDateTime> noon = vp::Calendar::gregorian(utc).dateFromComponents(gregorian);
    // If no date can be built, the answer goes back with its name still null.
    if (!noon)
        return answer;
    const vp::DateComponents j = vp::Calendar::japanese(utc).components(*noon);
    answer.name = KTDateFormatter::gengo(j.era.value_or(0));
    answer.year = j.year.value_or(0);
    return answer;
}

} // namespace

KTDateFormatter::KTDateFormatter() : KTDateFormatter(vp::Clock::now(), 4) {}

// Constructing a formatter is what loads the era table; gengo() alone never does, so before the
// first formatter exists it answers with its built-in names.
KTDateFormatter::KTDateFormatter(const QDateTime &date, qint64 formatType) : m_date(date), m_formatType(formatType)
{
    loadEraTable();
}

QString KTDateFormatter::description() const
{
    const vp::DateFormatter f(QStringLiteral("yyyy-MM-dd HH:mm:ss Z"), QString::fromLatin1(vp::LocaleIdentifierPOSIX),
                              vp::TimeZone::utc());
    return QStringLiteral("%1 %2").arg(f.stringFromDate(m_date)).arg(m_formatType);
}

// A loaded table replaces the built-in names completely: a number it lacks gives an empty string,
// not the name from the switch. Without a table, unknown numbers give two full-width spaces.
QString KTDateFormatter::gengo(int era)
{
    EraTable &t = eraTable();
    {
        QMutexLocker l(&t.lock);
        if (t.loaded)
            return t.names.value(QString::number(era)).toString();
    }
    switch (era) {
    case 232:
        return QStringLiteral("明治");
    case 233:
        return QStringLiteral("大正");
    case 234:
        return QStringLiteral("昭和");
    case 235:
        return QStringLiteral("平成");
    default:
        return QStringLiteral("\u3000\u3000");
    }
}

QString KTDateFormatter::formattedDateWithDate(const QDateTime &date, bool kanji) const
{
    // An invalid date gives a null string, whereas an unknown format type gives an empty one that
    // is not null.
    if (!date.isValid())
        return QString();
    const vp::DateComponents c = KTCalendarExtra::components(date);
    const qint64 year = c.year.value_or(0);
    const qint64 month = c.month.value_or(0);
    const qint64 day = c.day.value_or(0);
    // Calendar weekdays start at 1 for Sunday, the name arrays at 0. A missing weekday is taken as
    // Sunday.
    const int weekday = c.weekday.value_or(1) - 1;

    const KTJapaneseEraNameAndYear era = eraOfDay(int(year), int(month), int(day));
    const QString eraName = era.name;
    const qint64 eraYear = era.year;

    // These types differ from 4, 6 and 8 only by padding: 5 March 2024 is "2024.3.5" in type 4 and
    // "2024.03.05" in type 5. With kanji numerals the flag has no effect.
    const bool twoDigits = m_formatType == 5 || m_formatType == 7 || m_formatType == 9;
    QString y, ey, m, d;
    if (kanji) {
        y = kanjiPositional(year);
        ey = kanjiCounting(eraYear);
        m = kanjiCounting(month);
        d = kanjiCounting(day);
    } else {
        y = QString::number(year);
        ey = QString::number(eraYear);
        m = twoDigits ? QString::asprintf("%02lld", static_cast<long long>(month)) : QString::number(month);
        d = twoDigits ? QString::asprintf("%02lld", static_cast<long long>(day)) : QString::number(day);
    }
    // The first year of an era is written with this character instead of a number, with or without
    // kanji numerals, so it must come after both branches above.
    if (eraYear == 1)
        ey = QStringLiteral("元");
    // The suffix brings its own leading space, so no stray space remains when there is no weekday.
    const QString weekdaySuffix = weekday >= 0 && weekday < 7
        ? QStringLiteral(" %1曜日").arg(QString::fromUtf16(kWeekdayMarks[weekday]))
        : QString();
    const QString monthName = month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
    const QString monthAbbr = month >= 1 && month <= 12 ? QString::fromLatin1(kMonthAbbreviations[month - 1]) : QString();
    const QString english101 = QStringLiteral("%1 %2, %3").arg(monthName, d, y);

    switch (m_formatType) {
    case 0:
        return eraName + ey + QStringLiteral("年") + m + QStringLiteral("月") + d + QStringLiteral("日") + weekdaySuffix;
    case 1:
        return eraName + ey + QStringLiteral("年") + m + QStringLiteral("月") + d + QStringLiteral("日");
    case 2:
        // For 5 March 2024 without kanji numerals: "2024年3月5日 火曜日".
        return y + QStringLiteral("年") + m + QStringLiteral("月") + d + QStringLiteral("日") + weekdaySuffix;
    case 3:
        return y + QStringLiteral("年") + m + QStringLiteral("月") + d + QStringLiteral("日");
    case 4:
    case 5:
        // Both types share this layout because the month and day were already padded, or not,
        // above.
        return QStringLiteral("%1.%2.%3").arg(y, m, d);
    case 6:
    case 7:
        return QStringLiteral("%1/%2/%3").arg(y, m, d);
    case 8:
    case 9:
        return QStringLiteral("%1/%2/%3").arg(m, d, y);
    case 100:
        // For 5 March 2024: "Tuesday, March 5, 2024".
        return QStringLiteral("%1, %2").arg(weekday >= 0 && weekday < 7 ? QString::fromLatin1(kWeekdays[weekday]) : QString(),
                                            english101);
    case 101:
        return english101;
    case 102:
        return QStringLiteral("%1. %2, %3").arg(monthAbbr, d, y);
    default:
        return QString(QLatin1String(""));
    }
}

QList<KTDateFormatter> KTDateFormatter::createDateFormatArrayWithKanjiType(bool kanji, const QDateTime &date)
{
    QList<KTDateFormatter> out;
    // The list's order is the order of the returned formatters. The kanji list must leave out
    // exactly the types that formatTypeIsNotKanji() names, so a new type has to be entered in both
    // places and in alternativeFormatForIsKanji().
    const QList<qint64> types = kanji ? QList<qint64>{0, 1, 2, 3, 4, 6, 8}
                                      : QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102};
    for (qint64 t : types)
        registerFormatWithDate(out, t, date);
    return out;
}

bool KTDateFormatter::formatTypeIsNotKanji(qint64 type)
{
    return type == 5 || type == 7 || type == 9 || type == 100 || type == 101 || type == 102;
}

// Padded types fall back to the unpadded type of the same layout, such as 7 to 6. The English
// types have no kanji counterpart and become the era date with weekday, type 0. Without kanji the
// type is kept.
qint64 KTDateFormatter::alternativeFormatForIsKanji(qint64 type, bool kanji)
{
    if (!kanji)
        return type;
    switch (type) {
    case 5:
        return 4;
    case 7:
        return 6;
    case 9:
        return 8;
    case 100:
    case 101:
    case 102:
        return 0;
    default:
        return type;
    }
}

QString KTDateFormatter::constellationString(const std::optional<KTCalendarDate> &date)
{
    if (!date)
        return QString();
    const int m = date->monthOfYear();
    const int d = date->dayOfMonth();
    if (m < 1 || m > 12)
        return QString();
    struct Sign {
        int fromMonth, fromDay, toMonth, toDay;
        const char16_t *name;
    };
    // Both ends of a range are included and neighbouring ranges meet without a gap, so moving one
    // bound means moving the next range's bound too.
    static const Sign signs[] = {
        {3, 21, 4, 19, u"おひつじ座"}, {4, 20, 5, 20, u"おうし座"},   {5, 21, 6, 21, u"ふたご座"},
        {6, 22, 7, 22, u"かに座"},     {7, 23, 8, 22, u"しし座"},     {8, 23, 9, 22, u"おとめ座"},
        {9, 23, 10, 23, u"てんびん座"}, {10, 24, 11, 21, u"さそり座"}, {11, 22, 12, 21, u"いて座"},
        {12, 22, 1, 19, u"やぎ座"},    {1, 20, 2, 18, u"みずがめ座"}, {2, 19, 3, 20, u"うお座"},
    };
    // Month and day become one comparable number: 21 March is 321.
    const int key = m * 100 + d;
    for (const Sign &s : signs) {
        const int from = s.fromMonth * 100 + s.fromDay;
        const int to = s.toMonth * 100 + s.toDay;
        // The range from 22 December to 19 January wraps around the year, 1222 to 119, so either
        // side suffices: 1225 passes the first test and 105 the second.
        const bool inside = from <= to ? (key >= from && key <= to) : (key >= from || key <= to);
        if (inside)
            return QString::fromUtf16(s.name);
    }
    return QString();
}

// A table that is already loaded stays in use. To switch files, call resetEraNameTable() as well;
// the new file is read when the next formatter is constructed.
void KTDateFormatter::setEraNameFileProvider(std::function<QString()> provider)
{
    EraTable &t = eraTable();
    QMutexLocker l(&t.lock);
    t.provider = std::move(provider);
}

// The provider is kept. Until another formatter is constructed, gengo() uses its built-in names.
void KTDateFormatter::resetEraNameTable()
{
    EraTable &t = eraTable();
    QMutexLocker l(&t.lock);
    t.loaded = false;
    t.names.clear();
}

void registerFormatWithDate(QList<KTDateFormatter> &list, qint64 type, const QDateTime &date)
{
    list.append(KTDateFormatter(date, type));
}
