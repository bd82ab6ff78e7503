// The columns are made once from the slot, direction, medium and occasion
// tokens; marks convert between stored numbers and the letters shown, the
// length check cuts memos by characters, and a year shift moves every slot.

#include "HistoryItem.h"

#include "ContactXMLItem.h"

#include <QTextBoundaryFinder>

VP_REGISTER_MANAGED_OBJECT_CLASS("KTCoreContact", "HistoryItem", HistoryItem)

namespace {

constexpr int MaxMemoCharacters = 30;

// Text cut to its first n user-visible characters (grapheme clusters).
QString cutToCharacters(const QString &text, int n, bool *cut)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype pos = finder.toNextBoundary(); pos >= 0; pos = finder.toNextBoundary()) {
        // Reaching the limit is not yet a cut. With n = 30, a text of exactly 30 clusters has its
        // 30th boundary at text.size(), so it comes back whole with cut false; a 31st cluster
        // makes cut true. Cutting at a boundary never splits a surrogate pair or a combined
        // character.
        if (++count == n) {
            *cut = pos < text.size();
            return text.left(pos);
        }
    }
    *cut = false;
    return text;
}

} // namespace

// Null comes back for a missing context, and also when the object made for the entity is not a
// HistoryItem, so callers must check the result.
HistoryItem *HistoryItem::insertInManagedObjectContext(vp::ManagedObjectContext *context)
{
    if (!context) {
        qCritical("Invalid parameter not satisfying: %s", "context");
        return nullptr;
    }
    return dynamic_cast<HistoryItem *>(context->insertNewObject(entityName()));
}

ContactXMLItem *HistoryItem::contactXMLItem() const
{
    return dynamic_cast<ContactXMLItem *>(toOne(QStringLiteral("contactXMLItem")));
}

// Only the contact being set is stamped; the one the entry leaves is not, and passing null stamps
// nobody.
void HistoryItem::setContactXMLItem(ContactXMLItem *contact)
{
    setToOne(QStringLiteral("contactXMLItem"), contact);
    if (contact)
        contact->updateLastUpdate();
}

QVariant HistoryItem::rireki(const QString &column) const
{
    if (!entity() || entity()->attributeIndex(column) < 0)
        return {};
    const QVariant v = primitiveValueForKey(column);
    // A mark that was never stored reads as 1, the number itemNumToStr() shows as blank. Memos
    // keep their null, and an unknown column has already returned an invalid variant.
    if (!isMemoColumn(column) && !v.isValid())
        return 1;
    return v;
}

// A column the entity lacks is ignored without a stamp. Every accepted write stamps the owning
// contact, even if the value is unchanged.
void HistoryItem::setRireki(const QString &column, const QVariant &value)
{
    if (!entity() || entity()->attributeIndex(column) < 0)
        return;
    setValueForKey(value, column);
    if (ContactXMLItem *c = contactXMLItem())
        c->updateLastUpdate();
}

// The order runs from newest to oldest and is relied on: shiftYears() moves data by index in this
// list, so reordering it would send years to the wrong slots.
const QStringList &HistoryItem::slotTokens()
{
    static const QStringList slotNames = {QStringLiteral("Next"), QStringLiteral("Now"), QStringLiteral("1"),
                                      QStringLiteral("2"),    QStringLiteral("3"),   QStringLiteral("4")};
    return slotNames;
}

// Slot "Now" gives names such as "rirekiNowMyCardETC". Each slot yields its 14 columns in the same
// order, which lets shiftYears() pair the columns of two slots by position.
QStringList HistoryItem::columnsOfSlot(const QString &slot)
{
    static const char *order[] = {"MyCardETC",   "MyCardHS",   "MyCardNY",   "MyMailETC",   "MyMailHS",
                                  "MyMailNY",    "MyMemo",     "YourCardETC", "YourCardHS", "YourCardNY",
                                  "YourMailETC", "YourMailHS", "YourMailNY", "YourMemo"};
    QStringList out;
    for (const char *c : order)
        out << QStringLiteral("rireki") + slot + QLatin1String(c);
    return out;
}

const QStringList &HistoryItem::allColumns()
{
    static const QStringList all = [] {
        QStringList out;
        for (const QString &s : slotTokens())
            out << columnsOfSlot(s);
        return out;
    }();
    return all;
}

// Marks go back to 1 and memos are left alone. The writes go through setRireki(), so the contact
// is stamped for each column.
void HistoryItem::clearHistroyData(HistoryItem *item)
{
    if (!item)
        return;
    for (const QString &column : allColumns())
        if (!isMemoColumn(column))
            item->setRireki(column, 1);
}

// Number 2 depends on the direction in the column name: "rirekiNowMyCardNY" gives 出 and
// "rirekiNowYourCardNY" gives 受. Number 3 is 喪 for either direction, and 1, null or any other
// number shows blank.
QString HistoryItem::itemNumToStr(const QVariant &value, const QString &propName)
{
    switch (value.toInt()) {
    case 3:
        return QStringLiteral("喪");
    case 2:
        if (propName.contains(QLatin1String("My")))
            return QStringLiteral("出");
        if (propName.contains(QLatin1String("Your")))
            return QStringLiteral("受");
        return QString();
    default:
        return QString(QLatin1String(""));
    }
}

// The direction is lost on the way back, since 出 and 受 both give 2; the column written to supplies
// it again. Any other text, including a blank, becomes 1.
int HistoryItem::itemStrToNum(const QString &mark)
{
    if (mark == u"出"_qs || mark == u"受"_qs)
        return 2;
    if (mark == u"喪"_qs)
        return 3;
    return 1;
}

QString HistoryItem::checkLength()
{
    static const QStringList order = [] {
        QStringList out;
        for (const char *side : {"My", "Your"})
            for (const char *slot : {"1", "2", "3", "4", "Next", "Now"})
                out << QStringLiteral("rireki%1%2Memo").arg(QLatin1String(slot), QLatin1String(side));
        return out;
    }();
    bool any = false;
    for (const QString &column : order) {
        const QString memo = rireki(column).toString();
        bool cut = false;
        const QString shorter = cutToCharacters(memo, MaxMemoCharacters, &cut);
        // Only memos that were really shortened are written, so an entry within the limit neither
        // changes nor stamps its contact.
        if (cut) {
            setRireki(column, shorter);
            any = true;
        }
    }
    return any ? QStringLiteral("履歴メモ") : QString();
}

void HistoryItem::shiftYears(int years)
{
    const QStringList &slotNames = slotTokens();
    // Shifts are capped at the six slots: 6 years or more empties them all, while zero or a
    // negative number does nothing.
    const int shifts = qMin(years, int(slotNames.size()));
    if (shifts <= 0 || !entity())
        return;
    // The columns of each slot, made once: a book rolls over every contact.
    static const QList<QStringList> columns = [] {
        QList<QStringList> out;
        for (const QString &slot : slotTokens())
            out << columnsOfSlot(slot);
        return out;
    }();
    // Slot k takes what slot k - shifts held; the newest slotNames open up empty.
    for (int k = int(slotNames.size()) - 1; k >= 0; --k) {
        const QStringList &to = columns[k];
        if (k >= shifts) {
            const QStringList &from = columns[k - shifts];
            // Reading through rireki() turns an unset mark into 1, so the target slot gets a
            // stored 1 where the source had nothing.
            for (int i = 0; i < to.size(); ++i)
                setValueForKey(rireki(from[i]), to[i]);
        } else {
            for (const QString &column : to)
                setValueForKey(isMemoColumn(column) ? QVariant() : QVariant(1), column);
        }
    }
    // The owning contact is stamped as by every setRireki, once.
    if (ContactXMLItem *c = contactXMLItem())
        c->updateLastUpdate();
}
