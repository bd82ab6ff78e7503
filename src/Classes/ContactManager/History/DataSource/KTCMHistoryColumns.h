// The columns of the history views: which columns each view shows (1
// greetings, 2 gifts, 3 appointments, 4 invitations, 5 communication log),
// their titles, the entry property each edits, the fixed choices of the
// choice columns, and which columns take dates or plain numbers.
#pragma once

#include <QString>
#include <QStringList>

namespace vp {
class ManagedObject;
}

namespace KTCMHistoryColumns {

QStringList columnsForType(int viewType);
QString columnTitle(const QString &identifier); // the identifier itself when it has none
QString propertyForColumn(const QString &identifier);
// The choices of a choice column, in the order of their stored numbers; the
// greeting marks offer mourning only for a New Year's entry (or with no entry).
QStringList choicesForColumn(const QString &identifier, const vp::ManagedObject *entry = nullptr);
// Typed with the roman keyboard: dates, amounts and quantities.
bool isRomanInputColumn(const QString &identifier);
bool isDateColumn(const QString &identifier);

} // namespace KTCMHistoryColumns
