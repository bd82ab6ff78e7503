// Keeps the N greatest of a stream of values under a comparison, without
// sorting the stream: the contact list sizes a column by its 3 widest texts.
#pragma once

#include <QVariant>
#include <QVariantList>

#include <functional>

class KTFilteringStore {
public:
    // -1 when a orders before b, 0 when equal, 1 after.
    using Comparator = std::function<int(const QVariant &a, const QVariant &b)>;

    KTFilteringStore(qint64 size, Comparator comparator);

    // Offers a value; an invalid value is ignored.
    void store(const QVariant &value);
    // The kept values, greatest first.
    const QVariantList &filteredValue() const { return m_holder; }
    qint64 size() const { return m_size; }
    qint64 currentSize() const { return m_currentSize; }

private:
    bool prv_isAscending(const QVariant &a, const QVariant &b) const { return m_comparator(a, b) == -1; }
    void prv_add(const QVariant &value);

    qint64 m_size;
    qint64 m_currentSize = 0;
    Comparator m_comparator;
    QVariantList m_holder;
    QVariant m_criteria;
};
