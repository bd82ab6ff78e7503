// Sort values read once per build and ranked.
#include "KTCMListSortKeys.h"

#include "KTCMSectioningUtil.h"

#include "ContactXMLItem.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ScanPrefetch.h"

#include <QHash>

#include <algorithm>

namespace {

// Texts of distinct values can compare equal only under these comparisons
// (the others break collation ties by code units).
bool textsMayTie(vp::SortComparison comparison)
{
    return comparison == vp::SortComparison::CaseInsensitiveCompare
        || comparison == vp::SortComparison::LocalizedCaseInsensitiveCompare;
}

} // namespace

KTCMListSortKeys::KTCMListSortKeys(size_t count, const QList<vp::SortDescriptor> &descriptors,
                                   const std::function<QVariant(size_t, qsizetype)> &value)
    : m_descriptors(descriptors), m_columns(descriptors.size())
{
    const size_t d = size_t(m_columns);
    m_values.resize(count * d);
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = 0; k < d; ++k)
            m_values[i * d + k] = value(i, qsizetype(k));
    }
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
        const vp::SortDescriptor ascending(descriptor.key(), true, descriptor.comparison());
        const std::vector<qsizetype> order = vp::sortedOrder(texts, {ascending});
        std::vector<int> rankOf(texts.size());
        const bool mayTie = textsMayTie(descriptor.comparison());
        int rank = -1;
        for (size_t j = 0; j < order.size(); ++j) {
            const size_t t = size_t(order[j]);
            if (j == 0 || !mayTie || ascending.compareValues(texts[size_t(order[j - 1])], texts[t]) != 0)
                ++rank;
            rankOf[t] = rank;
        }
        for (size_t i = 0; i < count; ++i) {
            int &r = m_ranks[i * d + k];
            if (r >= 0)
                r = rankOf[size_t(r)];
        }
    }
}

KTCMListSortKeys KTCMListSortKeys::ofItems(const std::vector<const KTCMListNode *> &items,
                                           const QList<vp::SortDescriptor> &descriptors)
{
    // A contact's values as KTCMSectioningUtil::itemValueForKey answers them.
    enum class Read { CheckMark, Reading, Key };
    std::vector<Read> reads;
    std::vector<vp::StoredKeyReader> readers;
    for (const vp::SortDescriptor &d : descriptors) {
        reads.push_back(d.key() == QLatin1String("checkMark")                 ? Read::CheckMark
                            : d.key() == QLatin1String("lastNamePronunciation") ? Read::Reading
                                                                                : Read::Key);
        readers.emplace_back(d.key());
    }
    // A big book's contacts lie all over memory: the stored values the
    // reads reach are asked for a few items ahead.
    const auto contactAt = [&](size_t j) -> const vp::ManagedObject * {
        return j < items.size() && items[j]->kind == KTCMListNode::Contact ? items[j]->contact : nullptr;
    };
    return KTCMListSortKeys(items.size(), descriptors, [&](size_t i, qsizetype k) -> QVariant {
        const KTCMListNode &node = *items[i];
        if (node.kind != KTCMListNode::Contact)
            return KTCMSectioningUtil::itemValueForKey(node, descriptors[k].key());
        if (const int index = readers[size_t(k)].storedIndex(node.contact); index >= 0)
            vp::prefetchAttributeScanAhead(contactAt(i + 1), contactAt(i + 2), contactAt(i + 4), contactAt(i + 6),
                                           index);
        switch (reads[size_t(k)]) {
        case Read::CheckMark:
            return node.contact->checkMarkValue();
        case Read::Reading: {
            const QVariant v = readers[size_t(k)].value(node.contact);
            const QString r = v.isValid() ? v.toString() : QString();
            return r.isNull() ? QString(u""_qs) : r;
        }
        case Read::Key:
            break;
        }
        return readers[size_t(k)].value(node.contact);
    });
}

KTCMListSortKeys KTCMListSortKeys::ofContacts(const std::vector<ContactXMLItem *> &contacts,
                                              const QList<vp::SortDescriptor> &descriptors)
{
    // Plain keys as the contact's valueForKey answers them; paths, "self"
    // and the empty key as the key-value paths read them.
    std::vector<vp::StoredKeyReader> readers;
    std::vector<bool> plain;
    for (const vp::SortDescriptor &d : descriptors) {
        readers.emplace_back(d.key());
        plain.push_back(!d.key().isEmpty() && !d.key().contains(u'.') && d.key() != QLatin1String("self")
                        && d.key() != QLatin1String("SELF"));
    }
    return KTCMListSortKeys(contacts.size(), descriptors, [&](size_t i, qsizetype k) -> QVariant {
        ContactXMLItem *c = contacts[i];
        if (plain[size_t(k)]) {
            if (const int index = readers[size_t(k)].storedIndex(c); index >= 0)
                vp::prefetchAttributeScan(contacts, qsizetype(i), index);
            return readers[size_t(k)].value(c);
        }
        const QVariant object = QVariant::fromValue(static_cast<vp::ManagedObject *>(c));
        const QString &key = descriptors[k].key();
        return key.isEmpty() ? object : vp::valueForKeyPath(object, key);
    });
}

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
        return false;
    });
}
