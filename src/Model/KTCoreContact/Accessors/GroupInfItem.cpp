// The rule set and sort order are keyed archives decoded with their allowed
// classes; the displayed columns fall back to the defaults of the group's kind.

#include "GroupInfItem.h"

#include "ContactXMLItem.h"
#include "ContactPrintLocation.h"
#include "KTCMModelSupport.h"

using namespace KTCMModel;

QStringList GroupInfItem::archiveClasses()
{
    return {QStringLiteral("NSSortDescriptor"), QStringLiteral("KTCMPredicate"), QStringLiteral("KTCMPredicateUnit"),
            QStringLiteral("KTCMPredicCond"), QStringLiteral("KTSearchRuleSet"),
            QStringLiteral("KTSearchRule")};
}

// An absent rule set and one that cannot be decoded both come back as an invalid variant, so a
// caller cannot tell them apart here.
QVariant GroupInfItem::groupPredicate() const
{
    const QByteArray d = predicate();
    return d.isNull() ? QVariant() : unarchive(d, archiveClasses());
}

// An invalid variant stores null data, which groupPredicate() reads back as no rule set.
void GroupInfItem::setGroupPredicate(const QVariant &ruleSet)
{
    setPredicate(ruleSet.isValid() ? archive(ruleSet) : QByteArray());
}

// nullopt means that no order is stored or that it could not be decoded.
std::optional<QList<vp::SortDescriptor>> GroupInfItem::sortDescriptors() const
{
    const QByteArray d = sortKey();
    if (d.isNull())
        return std::nullopt;
    QVariant v = unarchive(d, archiveClasses());
    if (!v.isValid())
        return std::nullopt;
    // The archive may hold a map instead of the list itself; the list then sits under "varno" and
    // is unwrapped before conversion.
    if (v.typeId() == QMetaType::QVariantMap)
        v = v.toMap().value(QStringLiteral("varno"));
    // The qualification is needed: inside this class the unqualified name finds the member
    // function, which takes no argument.
    return KTCMModel::sortDescriptors(v);
}

void GroupInfItem::setSortDescriptors(const QList<vp::SortDescriptor> &sort)
{
    setSortKey(archive(sortDescriptorList(sort)));
}

// Reading can write: when no list is stored, the default is saved on the record, so the first call
// may change the object. Data that is present but does not decode gives an empty list, not the
// default.
QStringList GroupInfItem::displayItemList()
{
    const QByteArray d = displayItems();
    if (d.isNull()) {
        const QStringList def = defaultDisplayItemList();
        setDisplayItemList(def);
        return def;
    }
    return unarchive(d, {}).toStringList();
}

// nullopt clears the stored data, so the next displayItemList() puts the default back. An empty
// list is different: it is archived as such and stays empty.
void GroupInfItem::setDisplayItemList(const std::optional<QStringList> &items)
{
    setDisplayItems(items ? archive(QVariant(*items)) : QByteArray());
}

int GroupInfItem::systemDivision() const
{
    // The system groups keep their order (all contacts, unclassified,
    // duplicates) while folders move the numbers of the last two, so the
    // division is the rank among the system groups, never the number or the
    // localised name.
    if (groupTypeIDValue() != System)
        return -1;
    vp::ManagedObjectContext *moc = managedObjectContext();
    // Without a context there are no other groups to rank against, so the stored number itself is
    // the answer, without the limit to 2 applied below.
    if (!moc)
        return int(groupIDValue());
    // The rank is the count of live system groups with a smaller number. With system groups
    // numbered 0, 5 and 6, the group numbered 6 finds two below it and gets 2, the duplicates
    // division. Every call fetches all groups, so avoid it in tight loops.
    int rank = 0;
    for (vp::ManagedObject *o : moc->fetch(entityName())) {
        const auto *g = static_cast<const GroupInfItem *>(o);
        if (g != this && !g->isDeleted() && g->groupTypeIDValue() == System && g->groupIDValue() < groupIDValue())
            ++rank;
    }
    // A fourth system group would have rank 3, which has no division, and gets -1 like a group of
    // another kind.
    return rank <= 2 ? rank : -1;
}

QStringList GroupInfItem::defaultDisplayItemList() const
{
    // The duplicates group drops the check mark, print status and print target columns and shows
    // organization, birth date, creation date and last update instead.
    if (systemDivision() == 2)
        return {QStringLiteral("lastName"), QStringLiteral("firstName"), QStringLiteral("lastNamePronunciation"),
                QStringLiteral("firstNamePronunciation"), QStringLiteral("jointNameItems"),
                QStringLiteral("organizationName"), QStringLiteral("postCode"), QStringLiteral("addressLine1"),
                QStringLiteral("addressLine2"), QStringLiteral("phoneItems"), QStringLiteral("defaultFax"),
                QStringLiteral("eMailItems"), QStringLiteral("memoLine1"), QStringLiteral("dateOfBirth"),
                QStringLiteral("dateOfCreation"), QStringLiteral("lastUpdate")};
    return {QStringLiteral("checkMark"), QStringLiteral("printStatus"), QStringLiteral("defaultPrintTargetLocation"),
            QStringLiteral("lastName"), QStringLiteral("firstName"), QStringLiteral("lastNamePronunciation"),
            QStringLiteral("firstNamePronunciation"), QStringLiteral("jointNameItems"), QStringLiteral("postCode"),
            QStringLiteral("addressLine1"), QStringLiteral("addressLine2"), QStringLiteral("phoneItems"),
            QStringLiteral("defaultFax"), QStringLiteral("eMailItems"), QStringLiteral("memoLine1")};
}

// Contacts with the same pronunciation are ordered by recordNumber, which keeps their order
// definite.
QList<vp::SortDescriptor> GroupInfItem::defaultSortDescriptors()
{
    return {vp::SortDescriptor(QStringLiteral("lastNamePronunciation"), true, vp::SortComparison::LocalizedCompare),
            vp::SortDescriptor(QStringLiteral("recordNumber"), true, vp::SortComparison::LocalizedCompare)};
}

// Keys of the dictionary are fax columns and values the phone columns they belong to. With
// displayFax set, a fax column stays only if its phone column is listed too; otherwise it is
// removed. The order of the remaining columns is kept.
QStringList GroupInfItem::columnIdentifiersFromItemListIsDisplayFax(const QStringList &items, bool displayFax)
{
    QStringList out = items;
    const QVariantMap fax = ContactPrintLocation::faxPhoneDictionary();
    for (auto it = fax.begin(); it != fax.end(); ++it)
        if (!displayFax || !out.contains(it.value().toString()))
            out.removeAll(it.key());
    return out;
}
