// Sort descriptors: a key path, a direction and a comparison. The
// comparisons are named as the platform names them ("compare:",
// "caseInsensitiveCompare:", "localizedCompare:",
// "localizedCaseInsensitiveCompare:", "localizedStandardCompare:"); the
// localised ones use ICU's Japanese collator, the standard one with numeric
// ordering of digit runs. nil sorts before every value.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace vp {

class ManagedObject;

enum class SortComparison {
    Compare,
    CaseInsensitiveCompare,
    LocalizedCompare,
    LocalizedCaseInsensitiveCompare,
    LocalizedStandardCompare,
};

class SortDescriptor {
public:
    SortDescriptor() = default;
    SortDescriptor(const QString &key, bool ascending = true, SortComparison comparison = SortComparison::Compare);
    // With a comparison given by its platform name; an unknown name gives "compare:".
    static SortDescriptor withSelector(const QString &key, bool ascending, const QString &selector);
    // With a comparator of the caller's (-1, 0, 1 for the two key values).
    static SortDescriptor withComparator(const QString &key, bool ascending,
                                         std::function<int(const QVariant &, const QVariant &)> comparator);

    const QString &key() const { return m_key; }
    bool ascending() const { return m_ascending; }
    SortComparison comparison() const { return m_comparison; }
    QString selectorName() const;
    SortDescriptor reversedSortDescriptor() const;
    bool hasCustomComparator() const { return bool(m_custom); }

    // Compares two objects (or plain values) by their values for the key path
    // (an empty key compares the values themselves), in this direction.
    int compareObjects(const QVariant &a, const QVariant &b) const;
    // Compares two key values in this direction.
    int compareValues(const QVariant &a, const QVariant &b) const;

    bool operator==(const SortDescriptor &o) const
    {
        return m_key == o.m_key && m_ascending == o.m_ascending && m_comparison == o.m_comparison && !m_custom
            && !o.m_custom;
    }

private:
    QString m_key;
    QStringList m_components;
    bool m_ascending = true;
    SortComparison m_comparison = SortComparison::Compare;
    std::function<int(const QVariant &, const QVariant &)> m_custom;
};

// Sort descriptors in keyed archives: the class "NSSortDescriptor" with the
// keys "NSKey" (text), "NSAscending" (boolean) and "NSSelector" (the
// comparison's name), archived and decoded as a SortDescriptor value
// (QVariant::fromValue). A descriptor with a comparator of the caller's
// cannot be archived. Registered when the library loads; calling this again
// does no harm.
void registerSortDescriptorArchiving();

// Stable sorts by the descriptors, first most significant.
void sortObjects(QList<ManagedObject *> &objects, const QList<SortDescriptor> &descriptors);
void sortValues(QVariantList &values, const QList<SortDescriptor> &descriptors);
// The stable order of items by key values already read (item i's value for
// descriptor k at keys[i * descriptors.size() + k]), first most significant:
// the items' positions in sorted order. Localized texts are compared by
// collation keys made once per value, in the order compareValues gives.
std::vector<qsizetype> sortedOrder(const std::vector<QVariant> &keys, const QList<SortDescriptor> &descriptors);

// Text comparisons (-1, 0, 1).
int localizedCompare(const QString &a, const QString &b);
int localizedCaseInsensitiveCompare(const QString &a, const QString &b);
int localizedStandardCompare(const QString &a, const QString &b);
// localizedStandardCompare with an empty text ordered after every other.
int localizedStandardSpaceSweepingCompare(const QString &a, const QString &b);
int caseInsensitiveCompare(const QString &a, const QString &b);

} // namespace vp

Q_DECLARE_METATYPE(vp::SortDescriptor)
