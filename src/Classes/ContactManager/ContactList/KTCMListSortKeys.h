// The sort values of a list build's items, read once for all of them and
// ranked. A section build sorts many small groups (the members of each
// section and organization): with the values read and ranked beforehand,
// each group's sort compares small numbers instead of reading, collating and
// comparing texts group by group.
//
// The order is the one vp::sortedOrder gives over the same values: two texts
// of a localized or case-insensitive comparison compare by their rank among
// the distinct texts of their descriptor (ranked by sortedOrder itself), any
// other pair of values by the descriptor's own comparison, the sort stable.
#pragma once

#include "KTCMListNode.h"

#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <vector>

class ContactXMLItem;

class KTCMListSortKeys {
public:
    // value(i, k) is item i's value for descriptor k.
    using Values = std::function<QVariant(size_t item, qsizetype descriptor)>;
    KTCMListSortKeys(size_t count, const QList<vp::SortDescriptor> &descriptors, const Values &value);
    // The values list items answer for a sort (KTCMSectioningUtil::itemValueForKey).
    static KTCMListSortKeys ofItems(const std::vector<const KTCMListNode *> &items,
                                    const QList<vp::SortDescriptor> &descriptors);
    static Values itemValues(std::vector<const KTCMListNode *> items, const QList<vp::SortDescriptor> &descriptors);
    // The values contacts answer as objects (as vp::sortObjects reads them).
    static KTCMListSortKeys ofContacts(const std::vector<ContactXMLItem *> &contacts,
                                       const QList<vp::SortDescriptor> &descriptors);
    static Values contactValues(std::vector<ContactXMLItem *> contacts, const QList<vp::SortDescriptor> &descriptors);

    // The keys read in parts (a big list built over several turns): every
    // item's values read, in any order, then ranked once.
    KTCMListSortKeys(size_t count, const QList<vp::SortDescriptor> &descriptors);
    void read(size_t item, const Values &value);
    void rank();

    // Sorts positions of items (0 .. count - 1) stably.
    void sort(std::vector<int> &items) const;

private:
    QList<vp::SortDescriptor> m_descriptors;
    qsizetype m_columns = 0;
    // Item i's value and rank for descriptor k at i * m_columns + k; the
    // rank is -1 for a value that is no text and for plain and custom
    // comparisons.
    std::vector<QVariant> m_values;
    std::vector<int> m_ranks;
};
