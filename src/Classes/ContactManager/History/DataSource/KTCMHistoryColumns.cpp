/*
 * Answers every question about a history column from its identifier alone, by string comparison
 * and fixed tables. The greeting and gift columns are spelled out here, while the other kinds'
 * columns and most property names come from KTCMContactListHistoryDataSource. Nothing is
 * remembered between calls, so they may come in any order.
 */
#include "Classes/ContactManager/History/DataSource/KTCMHistoryColumns.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"

#include "Platform/Store/ManagedObject.h"

#include <QHash>

namespace KTCMHistoryColumns {

namespace {

// The greeting view's columns are the entry's own properties.
const QStringList &greetingColumns()
{
    static const QStringList columns = {u"year"_qs, u"sent"_qs, u"recieved"_qs, u"memo"_qs, u"memoRecieved"_qs};
    return columns;
}

// Priority numbers 0 and 1 are the New Year categories. A null entry, or one without a category,
// gets -1 and so counts as no New Year entry.
bool isNewYearEntry(const vp::ManagedObject *entry)
{
    const vp::ManagedObject *cat = entry ? entry->toOne(u"historyGreetingCategory"_qs) : nullptr;
    const int n = cat ? cat->valueForKey(u"priorityForEditing"_qs).toInt() : -1;
    return n == 0 || n == 1;
}

} // namespace

QStringList columnsForType(int type)
{
    if (type == 1)
        return greetingColumns();
    if (type == 2)
        return {u"giftDate"_qs, u"giftCategory"_qs, u"giftSubtype"_qs, u"giftEventName"_qs,
                u"giftAmount"_qs, u"giftName"_qs, u"giftMemo"_qs};
    // The other kinds show the columns the contact list shows.
    return KTCMContactListHistoryDataSource::columnIdentifiersForHistoryType(type);
}

QString columnTitle(const QString &identifier)
{
    static const QHash<QString, QString> titles = {
        {u"year"_qs, u"年"_qs},
        {u"sent"_qs, u"送"_qs},
        {u"recieved"_qs, u"受"_qs},
        {u"memo"_qs, u"送メモ"_qs},
        {u"memoRecieved"_qs, u"受メモ"_qs},
        {u"giftDate"_qs, u"日付"_qs},
        {u"giftCategory"_qs, u"区分"_qs},
        {u"giftSubtype"_qs, u"種類"_qs},
        {u"giftEventName"_qs, u"行事"_qs},
        {u"giftAmount"_qs, u"金額"_qs},
        {u"giftName"_qs, u"品名"_qs},
        {u"giftMemo"_qs, u"メモ"_qs},
        {u"appointmentDate"_qs, u"日付"_qs},
        {u"appointmentEventName"_qs, u"行事"_qs},
        {u"appointmentReceived"_qs, u"受"_qs},
        {u"appointmentSent"_qs, u"送"_qs},
        {u"appointmentResult"_qs, u"結果"_qs},
        {u"appointmentMemo"_qs, u"メモ"_qs},
        {u"invitationDate"_qs, u"日付"_qs},
        {u"invitationEventName"_qs, u"行事"_qs},
        {u"invitationMaterialName"_qs, u"品名"_qs},
        {u"invitationQuantity"_qs, u"数量"_qs},
        {u"invitationMemo"_qs, u"メモ"_qs},
        {u"communicationLogDate"_qs, u"日付"_qs},
        {u"communicationLogEventName"_qs, u"件名"_qs},
        {u"communicationLogMemo"_qs, u"メモ"_qs}};
    // Several identifiers share a title (five of them read 日付), so a title can't be turned back
    // into its identifier.
    return titles.value(identifier, identifier);
}

QString propertyForColumn(const QString &identifier)
{
    if (greetingColumns().contains(identifier))
        return identifier;
    // Among the gift columns only this one is translated here; the rest are left to the contact
    // list's mapping.
    if (identifier == QLatin1String("giftSubtype"))
        return u"subtype"_qs;
    return KTCMContactListHistoryDataSource::propertyNameForColumn(identifier);
}

QStringList choicesForColumn(const QString &identifier, const vp::ManagedObject *entry)
{
    // The position in the list is the stored number, so 返礼 is 2. Inserting a choice before others
    // would change the meaning of stored entries.
    if (identifier == QLatin1String("giftCategory"))
        return {u"贈り物"_qs, u"頂き物"_qs, u"返礼"_qs};
    if (identifier == QLatin1String("appointmentSent") || identifier == QLatin1String("appointmentReceived"))
        return {u"ー"_qs, u"◯"_qs};
    if (identifier == QLatin1String("appointmentResult"))
        return {u"ー"_qs, u"◯"_qs, u"×"_qs};
    if (identifier == QLatin1String("sent") || identifier == QLatin1String("recieved")) {
        QStringList names = {QString(), identifier == QLatin1String("sent") ? u"送"_qs : u"受"_qs};
        // Mourning comes last, as number 2, so leaving it out keeps blank at 0 and the mark at 1.
        if (!entry || isNewYearEntry(entry))
            names << u"喪"_qs;
        return names;
    }
    return {};
}

bool isRomanInputColumn(const QString &identifier)
{
    return isDateColumn(identifier) || identifier == QLatin1String("giftAmount") ||
           identifier == QLatin1String("invitationQuantity");
}

bool isDateColumn(const QString &identifier)
{
    // Goes by the ending alone, so a new column whose identifier ends in "Date" also becomes a
    // roman input column.
    return identifier.endsWith(QLatin1String("Date"));
}

} // namespace KTCMHistoryColumns
