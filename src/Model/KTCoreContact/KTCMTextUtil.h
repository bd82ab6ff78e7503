// Small text and date helpers of the stored classes: counting and cutting by
// user-visible characters, the localized comparison that orders empty text
// last, ages and zodiac signs.
#pragma once

#include <QDate>
#include <QString>

namespace KTCMTextUtil {

// User-visible characters (grapheme clusters).
int numOfChars(const QString &text);
QString substringWithNumOfChars(const QString &text, int count);
// Localized standard comparison; an empty (or absent) text orders after every other.
int localizedStandardSpaceSweepingCompare(const QString &a, const QString &b);
// Whole years between the dates, written as yyyyMMdd numbers.
int ageOf(const QDate &birth, const QDate &today);
// Japanese name of the Western zodiac sign of a month and day.
QString constellationString(int month, int day);

} // namespace KTCMTextUtil
