// Sort values read once per build and ranked.
#include "KTCMListSortKeys.h"

#include "KTCMSectioningUtil.h"

#include "ContactXMLItem.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ScanPrefetch.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace {

// Texts of distinct values can compare equal only under these comparisons
// (the others break collation ties by code units).
bool textsMayTie(vp::SortComparison comparison)
{
    return comparison == vp::SortComparison::CaseInsensitiveCompare
        || comparison == vp::SortComparison::LocalizedCaseInsensitiveCompare;
}

} // namespace

KTCMListSortKeys::KTCMListSortKeys(size_t count, const QList<vp::SortDescriptor> &descriptors, const Values &value)
    : KTCMListSortKeys(count, descriptors)
{
    // Every value is read before rank() runs, since a rank is a place among all the distinct texts
    // of a column.
    for (size_t i = 0; i < count; ++i)
        read(i, value);
    rank();
}

KTCMListSortKeys::KTCMListSortKeys(size_t count, const QList<vp::SortDescriptor> &descriptors)
    : m_descriptors(descriptors), m_columns(descriptors.size())
{
    // Sized once up front so that read() can fill the items in any order. An item not read yet
    // holds invalid values.
    m_values.resize(count * size_t(m_columns));
}

void KTCMListSortKeys::read(size_t item, const Values &value)
{
    // Each item's values lie side by side: with 3 descriptors, item 2 fills slots 6, 7 and 8. The
    // item must be below the count given to the constructor, as nothing checks it here.
    const size_t d = size_t(m_columns);
    for (size_t k = 0; k < d; ++k)
        m_values[item * d + k] = value(item, qsizetype(k));
}

// Works column by column in two passes. The first gives each distinct text a number in order of
// appearance and parks it in m_ranks; the second replaces that number with the text's place in
// sorted order. For "b", "a", "b" the parked numbers are 0, 1, 0, the sorted order is 1, 0, and
// the final ranks are 1, 0, 1.
void KTCMListSortKeys::rank()
{
    const size_t d = size_t(m_columns);
    // Without descriptors there are no columns, and the test avoids a division by zero.
    const size_t count = d ? m_values.size() / d : 0;
    const QList<vp::SortDescriptor> &descriptors = m_descriptors;
    // Everything starts at -1, so a column or value skipped below is left to compareValues() in
    // sort().
    m_ranks.assign(count * d, -1);
    for (size_t k = 0; k < d; ++k) {
        // Plain comparisons of texts cost no more than comparing ranks.
        const vp::SortDescriptor &descriptor = descriptors[qsizetype(k)];
        if (descriptor.hasCustomComparator() || descriptor.comparison() == vp::SortComparison::Compare)
            continue;
        // The distinct texts of the column, then their order.
        QHash<QString, int> distinct;
        std::vector<QVariant> texts;
        for (size_t i = 0; i < count; ++i) {
            const QVariant &v = m_values[i * d + k];
            // Values that are not QStrings keep -1, even if they could be converted to text.
            if (v.metaType().id() != QMetaType::QString)
                continue;
            const QString text = v.toString();
            auto it = distinct.find(text);
            if (it == distinct.end()) {
                it = distinct.insert(text, int(texts.size()));
                texts.push_back(v);
            }
            m_ranks[i * d + k] = it.value();
        }
        if (texts.empty())
            continue;
        // Ranks are made ascending whatever the descriptor's direction, because sort() turns the
        // result round for a descending one. Ranking in the descriptor's own direction would
        // reverse it twice.
        const vp::SortDescriptor ascending(descriptor.key(), true, descriptor.comparison());
        const std::vector<qsizetype> order = vp::sortedOrder(texts, {ascending});
        std::vector<int> rankOf(texts.size());
        const bool mayTie = textsMayTie(descriptor.comparison());
        int rank = -1;
        for (size_t j = 0; j < order.size(); ++j) {
            const size_t t = size_t(order[j]);
            // Texts that compare equal share a rank, so the next descriptor can decide between
            // them: "Abe", "abe", "Ito" without case get 0, 0, 1. Comparing neighbours is enough
            // because the texts are already in order. Where ties cannot occur, the comparison is
            // skipped.
            if (j == 0 || !mayTie || ascending.compareValues(texts[size_t(order[j - 1])], texts[t]) != 0)
                ++rank;
            rankOf[t] = rank;
        }
        for (size_t i = 0; i < count; ++i) {
            int &r = m_ranks[i * d + k];
            // r still holds the parked number here, which is the index into rankOf.
            if (r >= 0)
                r = rankOf[size_t(r)];
        }
    }
}

KTCMListSortKeys KTCMListSortKeys::ofItems(const std::vector<const KTCMListNode *> &items,
                                           const QList<vp::SortDescriptor> &descriptors)
{
    return KTCMListSortKeys(items.size(), descriptors, itemValues(items, descriptors));
}

// The returned function shares one State among its copies, so copying it does not copy the item
// list. The state holds bare node pointers: the nodes must stay alive for as long as the function
// is called.
KTCMListSortKeys::Values KTCMListSortKeys::itemValues(std::vector<const KTCMListNode *> items,
                                                      const QList<vp::SortDescriptor> &descriptors)
{
    // A contact's values as KTCMSectioningUtil::itemValueForKey answers them.
    enum class Read { CheckMark, Reading, Key };
    struct State {
        std::vector<const KTCMListNode *> items;
        QList<vp::SortDescriptor> descriptors;
        std::vector<Read> reads;
        std::vector<vp::StoredKeyReader> readers;
    };
    auto state = std::make_shared<State>();
    state->items = std::move(items);
    state->descriptors = descriptors;
    for (const vp::SortDescriptor &d : descriptors) {
        // The special keys are recognised once per descriptor, so reading a contact's value needs
        // no comparison of key strings.
        state->reads.push_back(d.key() == QLatin1String("checkMark")                 ? Read::CheckMark
                                   : d.key() == QLatin1String("lastNamePronunciation") ? Read::Reading
                                                                                       : Read::Key);
        state->readers.emplace_back(d.key());
    }
    return [state](size_t i, qsizetype k) -> QVariant {
        const auto &items = state->items;
        // A big book's contacts lie all over memory: the stored values the
        // reads reach are asked for a few items ahead.
        const auto contactAt = [&](size_t j) -> const vp::ManagedObject * {
            // Positions past the end and rows that are not contacts give nullptr, so the
            // look-ahead near the end of the list never reads outside it.
            return j < items.size() && items[j]->kind == KTCMListNode::Contact ? items[j]->contact : nullptr;
        };
        const KTCMListNode &node = *items[i];
        if (node.kind != KTCMListNode::Contact)
            return KTCMSectioningUtil::itemValueForKey(node, state->descriptors[k].key());
        const vp::StoredKeyReader &reader = state->readers[size_t(k)];
        // A negative index means the reader has no stored slot for this key, and nothing is
        // fetched ahead. The prefetch has no influence on the value returned.
        if (const int index = reader.storedIndex(node.contact); index >= 0)
            vp::prefetchAttributeScanAhead(contactAt(i + 1), contactAt(i + 2), contactAt(i + 4), contactAt(i + 6),
                                           index);
        switch (state->reads[size_t(k)]) {
        case Read::CheckMark:
            return node.contact->checkMarkValue();
        case Read::Reading: {
            const QVariant v = reader.value(node.contact);
            // A contact without a reading still answers with a QString, so rank() ranks it among
            // the texts instead of leaving it at -1.
            const QString r = v.isValid() ? v.toString() : QString();
            return r.isNull() ? QString(u""_qs) : r;
        }
        case Read::Key:
            break;
        }
        return reader.value(node.contact);
    };
}

KTCMListSortKeys KTCMListSortKeys::ofContacts(const std::vector<ContactXMLItem *> &contacts,
                                              const QList<vp::SortDescriptor> &descriptors)
{
    return KTCMListSortKeys(contacts.size(), descriptors, contactValues(contacts, descriptors));
}

// Keeps its lists in a shared State as itemValues() does, and the contacts too must outlive the
// function. Unlike itemValues() it gives no key a special reading.
KTCMListSortKeys::Values KTCMListSortKeys::contactValues(std::vector<ContactXMLItem *> contacts,
                                                         const QList<vp::SortDescriptor> &descriptors)
{
    // Plain keys as the contact's valueForKey answers them; paths, "self"
    // and the empty key as the key-value paths read them.
    struct State {
        std::vector<ContactXMLItem *> contacts;
        QList<vp::SortDescriptor> descriptors;
        std::vector<vp::StoredKeyReader> readers;
        std::vector<bool> plain;
    };
    auto state = std::make_shared<State>();
    state->contacts = std::move(contacts);
    state->descriptors = descriptors;
    for (const vp::SortDescriptor &d : descriptors) {
        state->readers.emplace_back(d.key());
        // Decided once per descriptor. A key such as "a.b" contains a dot and is therefore read as
        // a path, while "a" goes through the stored reader.
        state->plain.push_back(!d.key().isEmpty() && !d.key().contains(u'.') && d.key() != QLatin1String("self")
                               && d.key() != QLatin1String("SELF"));
    }
    return [state](size_t i, qsizetype k) -> QVariant {
        ContactXMLItem *c = state->contacts[i];
        if (state->plain[size_t(k)]) {
            const vp::StoredKeyReader &reader = state->readers[size_t(k)];
            if (const int index = reader.storedIndex(c); index >= 0)
                vp::prefetchAttributeScan(state->contacts, qsizetype(i), index);
            return reader.value(c);
        }
        // The cast to the base class makes the QVariant hold a vp::ManagedObject pointer; without
        // it the variant's type would be ContactXMLItem pointer.
        const QVariant object = QVariant::fromValue(static_cast<vp::ManagedObject *>(c));
        const QString &key = state->descriptors[k].key();
        return key.isEmpty() ? object : vp::valueForKeyPath(object, key);
    };
}

// Reorders positions, not the items themselves: each int names an item in m_values and m_ranks.
// rank() must have run before, since m_ranks is empty until then and would be read out of bounds.
void KTCMListSortKeys::sort(std::vector<int> &items) const
{
    if (m_columns == 0 || items.size() < 2)
        return;
    const size_t d = size_t(m_columns);
    std::stable_sort(items.begin(), items.end(), [&](int x, int y) {
        const size_t a = size_t(x) * d, b = size_t(y) * d;
        for (size_t k = 0; k < d; ++k) {
            const int ra = m_ranks[a + k], rb = m_ranks[b + k];
            int c = 0;
            // Ranks decide only when both sides have one; a text against a value that is no text
            // goes to the descriptor. With ranks 2 and 5, c is -1 and x comes first; a descending
            // descriptor turns it to 1 and y comes first. The result of compareValues() is taken
            // as it is, without a turn here.
            if (ra >= 0 && rb >= 0) {
                c = ra < rb ? -1 : (ra > rb ? 1 : 0);
                if (!m_descriptors[qsizetype(k)].ascending())
                    c = -c;
            } else {
                c = m_descriptors[qsizetype(k)].compareValues(m_values[a + k], m_values[b + k]);
            }
            if (c)
                return c < 0;
        }
        // Items equal under every descriptor must answer false: std::stable_sort requires it, and
        // it then keeps them in the order they came in.
        return false;
    });
}
