// Fitting contact-list columns to their contents.
#include "KTCMListColumnFitting.h"

#include "KTCMContactListCellValues.h"
#include "KTCMContactListColumns.h"

#include "Classes/JapaneseText/KTStringLengthComparator.h"
#include "ContactXMLItem.h"
#include "ItemObject.h"
#include "JointNameItem.h"
#include "KTFilteringStore.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// The three widest texts, widest first; of equally wide texts the first
// offered comes first. Empty texts take no place.
QStringList threeWidest(const QStringList &values)
{
    const KTStringLengthComparator byWidth = KTStringLengthComparator::stringLengthComparator();
    // The store keeps at most three values, ranked by the comparator, so a long column needs no
    // full sort.
    KTFilteringStore widest(3, [&byWidth](const QVariant &a, const QVariant &b) {
        return byWidth.compareToObject(a.toString(), b.toString());
    });
    for (const QString &v : values)
        if (!v.isEmpty())
            widest.store(v);
    QStringList top;
    for (const QVariant &v : widest.filteredValue())
        top.append(v.toString());
    return top;
}

} // namespace

// Fixed kinds of column return early with a width taken from a sample text, a constant or the
// header, without looking at the values. The others get the wider of the header and their widest
// cells.
int KTCMListColumnFitting::appropriateColumnWidth(const QString &identifier, const QString &headerTitle,
                                                  const QFontMetrics &cellFont, const QFontMetrics &headerFont,
                                                  const QStringList &values)
{
    const KTCMCellKind kind = KTCMContactListColumns::columnInfo(identifier).kind;
    const bool popUp = kind == KTCMCellKind::PrintStatus || kind == KTCMCellKind::Location
        || kind == KTCMCellKind::BloodType || kind == KTCMCellKind::Folder || kind == KTCMCellKind::LegacyMark;
    // Sortable and pop-up cells leave room for the sort arrow or the pop-up's.
    const int margin = KTCMContactListColumns::hasSortPrototype(identifier) || popUp
        ? std::max(25, cellFont.horizontalAdvance(QStringLiteral("mmmm")))
        : std::max(15, cellFont.horizontalAdvance(QStringLiteral("mm")));
    // The margin goes on cell texts only; the header is measured bare. With a margin of 25, a text
    // of 100 pixels needs 125.
    const auto cell = [&](const QString &text) { return cellFont.horizontalAdvance(text) + margin; };
    const int header = headerFont.horizontalAdvance(headerTitle);
    // The index, checkMark and location columns ignore the header, so a long title there does not
    // widen them.
    if (identifier == QLatin1String("index"))
        return cell(QStringLiteral("99　"));
    if (identifier == QLatin1String("checkMark"))
        return 24;
    if (identifier == QLatin1String("printStatus"))
        return std::max(header, cell(KTCMContactListColumns::printStatusTitles().value(1) + u'　'));
    if (KTCMContactListColumns::isLegacyMarkIdentifier(identifier))
        return header;
    if (identifier == QLatin1String("bloodType"))
        return std::max(header, cell(QStringLiteral("選択なし　")));
    if (identifier == QLatin1String("defaultPrintTargetLocation"))
        return cell(QStringLiteral("その他　"));
    if (identifier == QLatin1String("dateOfBirth"))
        return std::max(header, cell(QStringLiteral("mmmm/mm/mm")));
    int width = header;
    // The comparator ranks without knowing the font, so the three leaders are measured in the real
    // cell font and the widest wins. With a header of 60, a margin of 25 and texts of 90, 100 and
    // 80, the result is 125. With no values the header alone decides.
    for (const QString &v : threeWidest(values))
        width = std::max(width, cell(v));
    return width;
}

QStringList KTCMListColumnFitting::valuesOfContact(ContactXMLItem *contact, const QString &identifier,
                                                   const KTCMCellContext &context)
{
    if (!contact)
        return {};
    if (identifier == QLatin1String("jointNameItems")) {
        // A missing or differently typed object casts to null and gives no value, as does an empty
        // first name.
        const auto *joint = dynamic_cast<const JointNameItem *>(contact->toOne(identifier));
        const QString first = joint ? joint->itemString(0) : QString();
        return first.isEmpty() ? QStringList() : QStringList {first};
    }
    if (KTCMContactListColumns::columnInfo(identifier).kind == KTCMCellKind::Combo) {
        QStringList out;
        if (const auto *item = dynamic_cast<const ItemObject *>(
                KTCMContactListCellValues::slotItem(contact, identifier, context))) {
            // Every filled slot is offered, not just the one shown in the cell, so the column also
            // fits entries that appear only when the combo box opens.
            for (int i = 0; i < item->itemCount(); ++i)
                if (const QString s = item->itemString(i); !s.isEmpty())
                    out << s;
        }
        return out;
    }
    // This may be an empty string, which the width calculation drops.
    return {KTCMContactListCellValues::displayText(contact, identifier, context)};
}
