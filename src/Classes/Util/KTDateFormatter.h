// Japanese display forms of a date, identified by their format type: era years
// (令和6年) or Western years, Arabic or kanji numerals, with or without the
// weekday, and three English forms. Designs store the type with their date items.
#pragma once

#include "Classes/Util/KTCalendarDate.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class KTDateFormatter {
public:
    // Now, type 4.
    KTDateFormatter();
    // Loads the era-name table when it is not loaded yet.
    KTDateFormatter(const QDateTime &date, qint64 formatType);

    const QDateTime &date() const { return m_date; }
    qint64 formatType() const { return m_formatType; }
    // "<date> <type>".
    QString description() const;

    QString formattedDateWithIsKanji(bool kanji) const { return formattedDateWithDate(m_date, kanji); }
    // The date in this formatter's type; an empty text for an unknown type.
    QString formattedDateWithDate(const QDateTime &date, bool kanji) const;

    // The era name of an era number (Unicode CLDR numbering, 235 平成).
    static QString gengo(int era);

    // One formatter per type: 0, 1, 2, 3, 4, 6, 8 with kanji; 0 to 9, 100, 101, 102 without.
    static QList<KTDateFormatter> createDateFormatArrayWithKanjiType(bool kanji, const QDateTime &date);
    // Types without a kanji form: 5, 7, 9, 100, 101, 102.
    static bool formatTypeIsNotKanji(qint64 type);
    // With kanji: 5 -> 4, 7 -> 6, 9 -> 8, 100..102 -> 0; else the type itself.
    static qint64 alternativeFormatForIsKanji(qint64 type, bool kanji);
    // The Western zodiac sign of the month and day; empty for no date or a bad month.
    static QString constellationString(const std::optional<KTCalendarDate> &date);

    // The era-name file (a dictionary: era number as decimal text -> name). The
    // provider is asked when a formatter is made and the table is not loaded;
    // until a file loads, the built-in names serve.
    static void setEraNameFileProvider(std::function<QString()> provider);
    // Forgets the loaded table (tests).
    static void resetEraNameTable();

private:
    QDateTime m_date;
    qint64 m_formatType = 4;
};

// Appends a formatter for the date and type.
void registerFormatWithDate(QList<KTDateFormatter> &list, qint64 type, const QDateTime &date);
