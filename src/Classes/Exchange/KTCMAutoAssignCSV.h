// Assigns the columns of a delimited-text file to contact items without the
// user: first by column titles, then by what the columns hold (postal codes,
// phone numbers, addresses, e-mail addresses, URLs). A column whose texts
// look like one kind in more than half of the records (at most 25 needed)
// goes to that kind's home item, further tied columns to the office and
// other items.
#pragma once

#include "KTCSV.h"

#include <QList>
#include <QStringList>

namespace KTCMAutoAssignCSV {

// How many records and columns the content pass looks at.
inline constexpr int SampledRecords = 50;
inline constexpr int SampledColumns = 64;

// The points a text gives a candidate item key (0 for keys without a scorer).
int points(const QString &key, const QString &text);
// The assignment for the records: the title match, then the content pass for
// the columns the titles left free.
KTCSV::Assignment assign(const QList<QStringList> &records);

} // namespace KTCMAutoAssignCSV
