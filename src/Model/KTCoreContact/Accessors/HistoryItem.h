// The legacy greeting history of one contact in fixed columns
// ("rireki" + year slot + direction + medium + occasion): six year slots
// ("Next", "Now", "1" .. "4" years back) relative to the book's reference
// year, each with 12 status columns (1 nothing, 2 sent or received,
// 3 mourning) and two memos.
#pragma once

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QStringList>

class ContactXMLItem;

class HistoryItem : public vp::ManagedObject {
public:
    static QString entityName() { return QStringLiteral("HistoryItem"); }
    static HistoryItem *insertInManagedObjectContext(vp::ManagedObjectContext *context);
    ContactXMLItem *contactXMLItem() const;
    void setContactXMLItem(ContactXMLItem *contact);
    // The value of a legacy column, or null when the column does not exist.
    // A status column with nothing stored reads as 1.
    QVariant rireki(const QString &column) const;
    // Stores a column and stamps the owning contact (on every call).
    void setRireki(const QString &column, const QVariant &value);

    // The slot tokens, newest first: "Next", "Now", "1", "2", "3", "4".
    static const QStringList &slotTokens();
    // The 14 columns of one slot in their fixed order (MyCardETC .. YourMemo).
    static QStringList columnsOfSlot(const QString &slot);
    // All 84 column names.
    static const QStringList &allColumns();
    static bool isMemoColumn(const QString &column) { return column.endsWith(QLatin1String("Memo")); }

    // Sets the 72 status columns to 1; memos stay.
    static void clearHistroyData(HistoryItem *item);
    // The mark of a status value: 3 "喪"; 2 "出" for a "My" column, "受" for
    // a "Your" one; otherwise empty.
    static QString itemNumToStr(const QVariant &value, const QString &propName);
    static int itemStrToNum(const QString &mark);
    // Cuts memos over 30 characters; "履歴メモ" when one was cut, else empty.
    QString checkLength();
    // Moves every column `years` slots towards the past (at most 6 matter);
    // the slots that open up are cleared.
    void shiftYears(int years);
};
