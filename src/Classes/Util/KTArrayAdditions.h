// Block operations on lists: filter, find, map, reduce, group, sort by key and
// the like, so callers need not write the loops. Every operation that answers a
// list answers a new one; only the operations on a mutable list say they change it.
// Comparisons answer -1, 0 or 1 (ascending, same, descending).
#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QSet>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace KTArray {

template <typename T, typename F>
void each(const QList<T> &list, F &&fn)
{
    for (const T &e : list)
        fn(e);
}

template <typename T, typename F>
void eachWithIndex(const QList<T> &list, F &&fn)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        fn(list.at(i), i);
}

// The matching elements; with stopOnFind the walk ends at the first match.
template <typename T, typename P>
QList<T> filter(const QList<T> &list, P &&pred, bool stopOnFind = false)
{
    QList<T> out;
    for (const T &e : list) {
        if (pred(e)) {
            out.append(e);
            if (stopOnFind)
                break;
        }
    }
    return out;
}
template <typename T, typename P>
QList<T> select(const QList<T> &list, P &&pred) { return filter(list, pred); }
template <typename T, typename P>
QList<T> findAll(const QList<T> &list, P &&pred) { return filter(list, pred); }

template <typename T, typename P>
QList<T> reject(const QList<T> &list, P &&pred)
{
    QList<T> out;
    for (const T &e : list)
        if (!pred(e))
            out.append(e);
    return out;
}

template <typename T, typename P>
std::optional<T> find(const QList<T> &list, P &&pred)
{
    for (const T &e : list)
        if (pred(e))
            return e;
    return std::nullopt;
}
template <typename T, typename P>
std::optional<T> detect(const QList<T> &list, P &&pred) { return find(list, pred); }

// Index of the first match, or -1.
template <typename T, typename P>
qsizetype findIndex(const QList<T> &list, P &&pred)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (pred(list.at(i)))
            return i;
    return -1;
}

// True when every element matches; the predicate is not asked again after a no.
template <typename T, typename P>
bool all(const QList<T> &list, P &&pred)
{
    for (const T &e : list)
        if (!pred(e))
            return false;
    return true;
}

template <typename T, typename P>
quint64 count(const QList<T> &list, P &&pred)
{
    quint64 n = 0;
    for (const T &e : list)
        if (pred(e))
            ++n;
    return n;
}
template <typename T, typename P>
bool contains(const QList<T> &list, P &&pred) { return count(list, pred) != 0; }
template <typename T, typename P>
bool any(const QList<T> &list, P &&pred) { return count(list, pred) != 0; }
template <typename T, typename P>
bool none(const QList<T> &list, P &&pred) { return count(list, pred) == 0; }
template <typename T, typename P>
bool one(const QList<T> &list, P &&pred) { return count(list, pred) == 1; }

template <typename T, typename F>
auto map(const QList<T> &list, F &&fn) -> QList<std::decay_t<decltype(fn(list.front()))>>
{
    QList<std::decay_t<decltype(fn(list.front()))>> out;
    out.reserve(list.size());
    for (const T &e : list)
        out.append(fn(e));
    return out;
}
template <typename T, typename F>
auto collect(const QList<T> &list, F &&fn) { return map(list, fn); }

// The accumulator after the last element; the initial value for an empty list.
template <typename T, typename A, typename F>
A reduce(const QList<T> &list, A initial, F &&fn)
{
    A acc = std::move(initial);
    for (const T &e : list)
        acc = fn(acc, e);
    return acc;
}
template <typename T, typename A, typename F>
A inject(const QList<T> &list, A initial, F &&fn) { return reduce(list, std::move(initial), fn); }
template <typename T, typename A, typename F>
A fold(const QList<T> &list, A initial, F &&fn) { return reduce(list, std::move(initial), fn); }

// Key, then the elements of that key in their order.
template <typename T, typename K>
QMap<QString, QList<T>> groupBy(const QList<T> &list, K &&key)
{
    QMap<QString, QList<T>> out;
    for (const T &e : list)
        out[key(e)].append(e);
    return out;
}

// First the elements that do not match, then the matching ones.
template <typename T, typename P>
QList<QList<T>> partition(const QList<T> &list, P &&pred)
{
    QList<T> yes, no;
    for (const T &e : list)
        (pred(e) ? yes : no).append(e);
    return {no, yes};
}

// For each distinct key the first element that gave it, in the order of the keys.
template <typename T, typename K>
QList<T> unique(const QList<T> &list, K &&key)
{
    QMap<QString, T> firsts;
    for (const T &e : list) {
        const QString k = key(e);
        if (!firsts.contains(k))
            firsts.insert(k, e);
    }
    return firsts.values();
}

template <typename T>
std::optional<T> first(const QList<T> &list)
{
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}
template <typename T>
QList<T> first(const QList<T> &list, qsizetype n) { return list.mid(0, std::clamp<qsizetype>(n, 0, list.size())); }
template <typename T>
QList<T> take(const QList<T> &list, qsizetype n) { return first(list, n); }

template <typename T>
std::optional<T> last(const QList<T> &list)
{
    if (list.isEmpty())
        return std::nullopt;
    return list.last();
}
template <typename T>
QList<T> last(const QList<T> &list, qsizetype n)
{
    n = std::clamp<qsizetype>(n, 0, list.size());
    return list.mid(list.size() - n);
}
template <typename T>
QList<T> drop(const QList<T> &list, qsizetype n)
{
    if (n >= list.size())
        return {};
    return list.mid(std::max<qsizetype>(n, 0));
}

template <typename T, typename P>
QList<T> takeWhile(const QList<T> &list, P &&pred)
{
    QList<T> out;
    for (const T &e : list) {
        if (!pred(e))
            break;
        out.append(e);
    }
    return out;
}

template <typename T>
QList<T> reverse(const QList<T> &list)
{
    QList<T> out(list.crbegin(), list.crend());
    return out;
}

// Sorted by the elements' own order.
template <typename T>
QList<T> sort(const QList<T> &list)
{
    QList<T> out = list;
    std::sort(out.begin(), out.end(), [](const T &a, const T &b) { return a < b; });
    return out;
}
// Sorted with a comparator answering -1, 0 or 1.
template <typename T, typename C>
QList<T> sortWith(const QList<T> &list, C &&cmp)
{
    QList<T> out = list;
    std::sort(out.begin(), out.end(), [&](const T &a, const T &b) { return cmp(a, b) < 0; });
    return out;
}
// Sorted by the order of each element's key.
template <typename T, typename K>
QList<T> sortBy(const QList<T> &list, K &&key)
{
    QList<T> out = list;
    std::sort(out.begin(), out.end(), [&](const T &a, const T &b) { return key(a) < key(b); });
    return out;
}

// First and last element of an already sorted list: [first, last], one element
// twice, an empty list for an empty one.
template <typename T, typename S>
QList<T> minMaxHelper(S &&sorted)
{
    const QList<T> s = sorted();
    if (s.isEmpty())
        return {};
    return {s.first(), s.last()};
}

template <typename T>
std::optional<T> min(const QList<T> &list) { return first(sort(list)); }
template <typename T>
std::optional<T> max(const QList<T> &list) { return last(sort(list)); }
template <typename T, typename C>
std::optional<T> minWith(const QList<T> &list, C &&cmp) { return first(sortWith(list, cmp)); }
template <typename T, typename C>
std::optional<T> maxWith(const QList<T> &list, C &&cmp) { return last(sortWith(list, cmp)); }
template <typename T, typename K>
std::optional<T> minBy(const QList<T> &list, K &&key) { return first(sortBy(list, key)); }
template <typename T, typename K>
std::optional<T> maxBy(const QList<T> &list, K &&key) { return last(sortBy(list, key)); }
template <typename T>
QList<T> minMax(const QList<T> &list) { return minMaxHelper<T>([&] { return sort(list); }); }
template <typename T, typename C>
QList<T> minMaxWith(const QList<T> &list, C &&cmp) { return minMaxHelper<T>([&] { return sortWith(list, cmp); }); }
template <typename T, typename K>
QList<T> minMaxBy(const QList<T> &list, K &&key) { return minMaxHelper<T>([&] { return sortBy(list, key); }); }

template <typename T>
bool elementsEqual(const QList<T> &a, const QList<T> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a.at(i) == b.at(i)))
            return false;
    return true;
}

// The very object (pointer identity), not an equal one.
template <typename T>
bool containsObjectIdenticalTo(const QList<T *> &list, const T *object)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const T *e) { return e == object; });
}

// Some element of one list equals some element of the other; the smaller list
// is walked and the larger one searched.
template <typename T>
bool containsAnyOfObjects(const QList<T> &list, const QList<T> &other)
{
    const QList<T> &small = list.size() <= other.size() ? list : other;
    const QList<T> &large = list.size() <= other.size() ? other : list;
    for (const T &e : small)
        if (large.contains(e))
            return true;
    return false;
}

// The indexes of a set, ascending.
inline QList<quint64> arrayWithIndexSet(const std::set<quint64> &indexes)
{
    return QList<quint64>(indexes.cbegin(), indexes.cend());
}

// Class tests over a selection of objects; "class" is the exact class, not a base.
template <typename T>
bool isAllSameClass(const QList<T *> &list)
{
    if (list.size() < 2)
        return true;
    const QMetaObject *mo = list.first()->metaObject();
    return std::all_of(list.cbegin(), list.cend(), [&](const T *e) { return e->metaObject() == mo; });
}

template <typename T>
bool haveClass(const QList<T *> &list, const QMetaObject *cls)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const T *e) { return e->metaObject() == cls; });
}

// Every element is of a class of the set, and at least n classes of the set occur.
// An empty set answers false.
template <typename T>
bool haveOnlyClassSet(const QList<T *> &list, const QSet<const QMetaObject *> &classes, qsizetype n)
{
    if (classes.isEmpty())
        return false;
    QSet<const QMetaObject *> remaining = classes;
    for (const T *e : list) {
        const QMetaObject *mo = e->metaObject();
        if (!classes.contains(mo))
            return false;
        remaining.remove(mo);
    }
    return classes.size() - remaining.size() >= n;
}

template <typename T>
bool haveOnlyAllClassSet(const QList<T *> &list, const QSet<const QMetaObject *> &classes)
{
    return haveOnlyClassSet(list, classes, classes.size());
}

// Inserts the other list's elements from the index on, keeping their order.
template <typename T>
void insertObjectsFromArray(QList<T> &list, const QList<T> &other, qsizetype index)
{
    for (qsizetype i = 0; i < other.size(); ++i)
        list.insert(index + i, other.at(i));
}

// Stable sort by a list of descriptors (callables answering -1, 0 or 1): the
// first descriptor that does not answer "same" decides; equal elements keep order.
template <typename T, typename D>
void stableSortUsingDescriptors(QList<T> &list, const QList<D> &descriptors)
{
    std::stable_sort(list.begin(), list.end(), [&](const T &a, const T &b) {
        for (const D &d : descriptors) {
            const int r = d(a, b);
            if (r != 0)
                return r < 0;
        }
        return false;
    });
}

template <typename T, typename D>
QList<T> stableSortedArrayUsingDescriptors(const QList<T> &list, const QList<D> &descriptors)
{
    QList<T> out = list;
    stableSortUsingDescriptors(out, descriptors);
    return out;
}

// Sends a one-argument operation to the receiver once with each element.
template <typename R, typename M, typename C>
void performWithEachObject(R *receiver, M member, const C &objects)
{
    for (const auto &e : objects)
        (receiver->*member)(e);
}

} // namespace KTArray
