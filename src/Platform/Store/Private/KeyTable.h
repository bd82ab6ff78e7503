// Internal: a map from the keys of one context's objects (temporary or
// permanent ones, each kind in a table of its own) to pointers. Keys are mostly small and
// dense (temporary keys count up from 1, a store's keys from 1 as objects
// were first saved), so they go to a table indexed by key while it stays
// within a few times the number of objects; far-off keys go to a hash.
#pragma once

#include <QHash>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace vp {

// The slots of a table indexed by key, from calloc: a large table is fresh
// zero pages that are touched only where keys land, so that room reserved up
// front for a big store's keys costs neither time nor memory until it is used.
template <class Value>
class KeySlots {
public:
    KeySlots() = default;
    ~KeySlots() { std::free(m_slots); }
    KeySlots(const KeySlots &) = delete;
    KeySlots &operator=(const KeySlots &) = delete;

    size_t size() const { return m_size; }
    Value *&operator[](size_t i) { return m_slots[i]; }
    Value *operator[](size_t i) const { return m_slots[i]; }
    // Grows to n slots, the new ones empty.
    void resize(size_t n)
    {
        if (n <= m_size)
            return;
        auto *grown = static_cast<Value **>(std::calloc(n, sizeof(Value *)));
        if (!grown)
            throw std::bad_alloc();
        if (m_size)
            std::memcpy(grown, m_slots, m_size * sizeof(Value *));
        std::free(m_slots);
        m_slots = grown;
        m_size = n;
    }
    void clear()
    {
        std::free(std::exchange(m_slots, nullptr));
        m_size = 0;
    }

private:
    Value **m_slots = nullptr;
    size_t m_size = 0;
};

template <class Value>
class KeyTable {
public:
    void insert(qint64 key, Value *o)
    {
        if (key >= 0 && key < qint64(m_dense.size())) {
            if (!m_dense[size_t(key)])
                ++m_denseCount;
            m_dense[size_t(key)] = o;
            return;
        }
        if (key >= 0 && key < 2 * (m_denseCount + qint64(m_sparse.size())) + 1024) {
            m_dense.resize(std::max(size_t(key) + 1, m_dense.size() * 2));
            m_dense[size_t(key)] = o;
            ++m_denseCount;
            // Keys that now fall inside the table move into it.
            for (auto it = m_sparse.begin(); it != m_sparse.end();) {
                if (it.key() >= 0 && it.key() < qint64(m_dense.size())) {
                    m_dense[size_t(it.key())] = it.value();
                    ++m_denseCount;
                    it = m_sparse.erase(it);
                } else {
                    ++it;
                }
            }
            return;
        }
        m_sparse.insert(key, o);
    }
    void remove(qint64 key)
    {
        if (key >= 0 && key < qint64(m_dense.size())) {
            if (m_dense[size_t(key)]) {
                m_dense[size_t(key)] = nullptr;
                if (--m_denseCount == 0 && m_dense.size() > 4096)
                    m_dense.clear(); // e.g. every temporary key after a save
            }
            return;
        }
        m_sparse.remove(key);
    }
    Value *value(qint64 key) const
    {
        if (key >= 0 && key < qint64(m_dense.size()))
            return m_dense[size_t(key)];
        return m_sparse.value(key);
    }
    // Makes room for keys below limit up front (a store about to be read
    // knows its next key); a limit far beyond any real store is ignored and
    // the table grows as keys come.
    // With the number of objects the keys belong to known, a limit within
    // the table's density (as insert keeps it) is reserved however large.
    void reserveBelow(qint64 limit, qint64 objects = 0)
    {
        constexpr qint64 MostReserved = qint64(1) << 22;
        if (limit > qint64(m_dense.size()) && (limit <= MostReserved || limit <= 2 * objects + 1024))
            m_dense.resize(size_t(limit));
    }
    void clear()
    {
        m_dense.clear();
        m_denseCount = 0;
        m_sparse.clear();
    }

private:
    KeySlots<Value> m_dense;
    qint64 m_denseCount = 0;
    QHash<qint64, Value *> m_sparse;
};

} // namespace vp
