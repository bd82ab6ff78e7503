// Sort descriptors and the text comparisons they name.
#include "Platform/Store/SortDescriptor.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Store/StoreErrors.h"

#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/Predicate.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <memory>
#include <numeric>
#include <vector>

namespace vp {

namespace {

// Puts texts, values and objects in order by a list of descriptors, in two ways that must agree:
// pair by pair through compareObjects and compareValues, and in bulk through sortedOrder. Both
// take localized order from the per-thread collators, the first by comparing texts directly, the
// second by turning each text into a collation key beforehand. sortObjects and sortValues share
// one helper, which reads the key values, asks sortedOrder for positions and rebuilds the list. A
// change to tie-breaking or direction in one way has to be made in the other. A static initializer
// at the end registers how descriptors are archived.
enum class CollatorKind { Default, CaseInsensitive, Standard };

// One collator per kind and thread: ICU collators are cheap to clone and
// their comparisons are then free of locking.
icu::Collator *collator(CollatorKind kind)
{
    // Indexed by the enum's value, so a kind added to CollatorKind needs a larger array as well as
    // a case in the switch below. The cache owns the collators: callers get a bare pointer, which
    // they must not delete or hand to another thread.
    thread_local std::unique_ptr<icu::Collator> cache[3];
    auto &slot = cache[int(kind)];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ja", "JP"), status));
        // A failed creation leaves the slot empty, so the next call tries again; the callers test
        // for the null and do without ICU.
        if (U_FAILURE(status) || !c)
            return nullptr;
        switch (kind) {
        case CollatorKind::Default:
            c->setStrength(icu::Collator::TERTIARY);
            break;
        case CollatorKind::CaseInsensitive:
            // Case is a third-level difference in collation, so stopping at the second level makes
            // "a" and "A" equal while accents still count.
            c->setStrength(icu::Collator::SECONDARY);
            break;
        case CollatorKind::Standard:
            c->setStrength(icu::Collator::TERTIARY);
            // Runs of digits compare by their number: "file2" comes before "file10", which the
            // strength alone would put the other way round.
            c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
            break;
        }
        slot = std::move(c);
    }
    return slot.get();
}

int collate(CollatorKind kind, const QString &a, const QString &b)
{
    icu::Collator *c = collator(kind);
    if (!c) {
        const int r = QString::compare(a, b);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = c->compare(reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                          reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()), status);
    // Numeric collation ignores leading zeros, so "01" and "1" tie here and their code units put
    // "01" first. The case-insensitive kind keeps its ties, since breaking them would bring back
    // the difference between "a" and "A".
    if (r == UCOL_EQUAL && kind != CollatorKind::CaseInsensitive) {
        // Collation ties are broken by code units so the order is total.
        const int raw = QString::compare(a, b);
        return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
    }
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

struct SelectorName {
    const char *name;
    SortComparison comparison;
};

// Read in both directions, by withSelector and selectorName. The names are also what gets archived
// under "NSSelector": with a spelling altered here, archives holding the old one would decode as
// compare:.
const SelectorName kSelectors[] = {
    {"compare:", SortComparison::Compare},
    {"caseInsensitiveCompare:", SortComparison::CaseInsensitiveCompare},
    {"localizedCompare:", SortComparison::LocalizedCompare},
    {"localizedCaseInsensitiveCompare:", SortComparison::LocalizedCaseInsensitiveCompare},
    {"localizedStandardCompare:", SortComparison::LocalizedStandardCompare},
};

} // namespace

int localizedCompare(const QString &a, const QString &b)
{
    return collate(CollatorKind::Default, a, b);
}

int localizedCaseInsensitiveCompare(const QString &a, const QString &b)
{
    return collate(CollatorKind::CaseInsensitive, a, b);
}

int localizedStandardCompare(const QString &a, const QString &b)
{
    return collate(CollatorKind::Standard, a, b);
}

int localizedStandardSpaceSweepingCompare(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? 1 : -1);
    return localizedStandardCompare(a, b);
}

int caseInsensitiveCompare(const QString &a, const QString &b)
{
    const int r = QString::compare(foldForComparison(a, Predicate::CaseInsensitive),
                                   foldForComparison(b, Predicate::CaseInsensitive));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

SortDescriptor::SortDescriptor(const QString &key, bool ascending, SortComparison comparison)
    : m_key(key), m_ascending(ascending), m_comparison(comparison)
{
    // An empty key must leave the list empty: split would give one empty component, and
    // compareObjects would then look up a key instead of comparing the values themselves.
    if (!key.isEmpty())
        m_components = key.split(QLatin1Char('.'));
}

SortDescriptor SortDescriptor::withSelector(const QString &key, bool ascending, const QString &selector)
{
    for (const auto &s : kSelectors)
        if (selector == QLatin1String(s.name))
            return SortDescriptor(key, ascending, s.comparison);
    return SortDescriptor(key, ascending, SortComparison::Compare);
}

SortDescriptor SortDescriptor::withComparator(const QString &key, bool ascending,
                                              std::function<int(const QVariant &, const QVariant &)> comparator)
{
    SortDescriptor s(key, ascending);
    // m_comparison stays at Compare but is not consulted, because compareValues asks m_custom
    // first. selectorName would still answer compare:, which is why archiving has to test
    // hasCustomComparator.
    s.m_custom = std::move(comparator);
    return s;
}

QString SortDescriptor::selectorName() const
{
    for (const auto &s : kSelectors)
        if (s.comparison == m_comparison)
            return QString::fromLatin1(s.name);
    return QStringLiteral("compare:");
}

SortDescriptor SortDescriptor::reversedSortDescriptor() const
{
    SortDescriptor s = *this;
    s.m_ascending = !m_ascending;
    return s;
}

int SortDescriptor::compareValues(const QVariant &a, const QVariant &b) const
{
    int c = 0;
    if (m_custom) {
        c = m_custom(a, b);
    } else if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString) {
        const QString x = a.toString(), y = b.toString();
        switch (m_comparison) {
        case SortComparison::Compare: {
            const int r = QString::compare(x, y);
            c = r < 0 ? -1 : (r > 0 ? 1 : 0);
            break;
        }
        case SortComparison::CaseInsensitiveCompare:
            c = caseInsensitiveCompare(x, y);
            break;
        case SortComparison::LocalizedCompare:
            c = localizedCompare(x, y);
            break;
        case SortComparison::LocalizedCaseInsensitiveCompare:
            c = localizedCaseInsensitiveCompare(x, y);
            break;
        case SortComparison::LocalizedStandardCompare:
            c = localizedStandardCompare(x, y);
            break;
        }
    } else {
        // The qualifier is needed: inside the class the plain name finds this very method, which
        // would call itself without end.
        c = vp::compareValues(a, b);
    }
    // Negating last turns the whole order round, a custom comparator's included.
    return m_ascending ? c : -c;
}

int SortDescriptor::compareObjects(const QVariant &a, const QVariant &b) const
{
    if (m_components.isEmpty())
        return compareValues(a, b);
    return compareValues(valueForKeyPath(a, m_components), valueForKeyPath(b, m_components));
}

namespace {

// The collator of a localized comparison, none for the others.
std::optional<CollatorKind> collatorKindOf(SortComparison comparison)
{
    switch (comparison) {
    case SortComparison::LocalizedCompare:
        return CollatorKind::Default;
    case SortComparison::LocalizedCaseInsensitiveCompare:
        return CollatorKind::CaseInsensitive;
    case SortComparison::LocalizedStandardCompare:
        return CollatorKind::Standard;
    default:
        return std::nullopt;
    }
}

QByteArray collationKey(icu::Collator &c, const QString &text)
{
    QByteArray key(qsizetype(text.size()) * 4 + 16, Qt::Uninitialized);
    const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
    int32_t length = c.getSortKey(chars, int32_t(text.size()), reinterpret_cast<uint8_t *>(key.data()),
                                  int32_t(key.size()));
    if (length > key.size()) {
        key.resize(length);
        length = c.getSortKey(chars, int32_t(text.size()), reinterpret_cast<uint8_t *>(key.data()), length);
    }
    // Cuts off the unused tail, whose uninitialized bytes would spoil the byte and length
    // comparisons in sortedOrder. A length of 0, ICU's answer on failure, leaves an empty key.
    key.resize(std::max(0, length));
    return key;
}

// One descriptor's collation keys of the texts among its values: comparing
// two keys gives what the collator's comparison of the texts gives.
struct CollatedColumn {
    // Empty for a column whose pairs all go through compareValues; the two vectors then have no
    // elements and must not be indexed.
    std::optional<CollatorKind> kind;
    std::vector<QByteArray> keys;
    // False for a value that is not text, whose entry in keys is only a placeholder.
    std::vector<bool> keyed;
};

template <typename Item>
void sortByKeys(QList<Item> &items, const QList<SortDescriptor> &descriptors, const std::function<QVariant(const Item &)> &box)
{
    // The test for descriptors also protects the list: sortedOrder answers an empty order when
    // there are none, and the rebuilt list would lose its items.
    if (descriptors.isEmpty() || items.size() < 2)
        return;
    // Key values are read once per item and descriptor, not per comparison,
    // into one block (item i's keys from i * d); the sort moves indexes.
    const qsizetype d = descriptors.size();
    std::vector<QVariant> keys;
    keys.reserve(size_t(items.size() * d));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QVariant v = box(items[i]);
        // With 2 descriptors, item 3's values land at 6 and 7. sortedOrder finds them by the same
        // arithmetic, so exactly one value is pushed per descriptor, a missing one too.
        for (const SortDescriptor &descriptor : descriptors)
            keys.push_back(descriptor.key().isEmpty() ? v : valueForKeyPath(v, descriptor.key()));
    }
    QList<Item> out;
    out.reserve(items.size());
    for (qsizetype i : sortedOrder(keys, descriptors))
        out.append(items[i]);
    items = std::move(out);
}

} // namespace

std::vector<qsizetype> sortedOrder(const std::vector<QVariant> &keys, const QList<SortDescriptor> &descriptors)
{
    const qsizetype d = descriptors.size();
    // Six keys under two descriptors make three items. Without descriptors n is 0, which avoids a
    // division by zero.
    const size_t n = d > 0 ? keys.size() / size_t(d) : 0;
    std::vector<qsizetype> order(n);
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (d == 0 || n < 2)
        return order;
    // Collating a text costs about what one comparison does: each text is
    // collated once instead of at every comparison it takes part in.
    std::vector<CollatedColumn> collated {size_t(d)};
    for (qsizetype k = 0; k < d; ++k) {
        CollatedColumn &column = collated[size_t(k)];
        if (descriptors[k].hasCustomComparator())
            continue;
        column.kind = collatorKindOf(descriptors[k].comparison());
        icu::Collator *c = column.kind ? collator(*column.kind) : nullptr;
        // With no collator to be had, the column goes to compareValues, which then compares by
        // code units.
        if (!c) {
            column.kind.reset();
            continue;
        }
        column.keys.resize(n);
        column.keyed.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant &v = keys[i * size_t(d) + size_t(k)];
            if (v.metaType().id() != QMetaType::QString)
                continue;
            column.keys[i] = collationKey(*c, v.toString());
            column.keyed[i] = true;
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
        const QVariant *a = keys.data() + x * d, *b = keys.data() + y * d;
        for (qsizetype k = 0; k < d; ++k) {
            const CollatedColumn &column = collated[size_t(k)];
            int c = 0;
            if (column.kind && column.keyed[size_t(x)] && column.keyed[size_t(y)]) {
                const QByteArray &p = column.keys[size_t(x)], &q = column.keys[size_t(y)];
                const int r = std::memcmp(p.constData(), q.constData(), size_t(std::min(p.size(), q.size())));
                // When the shared length is equal, the shorter key goes first. Only the sign of c
                // matters from here on, as memcmp may answer any size of number.
                c = r != 0 ? r : (p.size() == q.size() ? 0 : (p.size() < q.size() ? -1 : 1));
                if (c == 0 && *column.kind != CollatorKind::CaseInsensitive)
                    // Collation ties are broken by code units, as collate() does.
                    c = QString::compare(a[k].toString(), b[k].toString());
                // compareValues applies the direction itself, so only this branch flips the sign,
                // and does so after the tie-break so that ties reverse as well.
                if (!descriptors[k].ascending())
                    c = -c;
            } else {
                c = descriptors[k].compareValues(a[k], b[k]);
            }
            if (c)
                return c < 0;
        }
        // Items equal under every descriptor are not less either way round, so stable_sort keeps
        // them in their input order.
        return false;
    });
    return order;
}

void sortObjects(QList<ManagedObject *> &objects, const QList<SortDescriptor> &descriptors)
{
    sortByKeys<ManagedObject *>(objects, descriptors, [](ManagedObject *const &o) { return QVariant::fromValue(o); });
}

void sortValues(QVariantList &values, const QList<SortDescriptor> &descriptors)
{
    sortByKeys<QVariant>(values, descriptors, [](const QVariant &v) { return v; });
}

void registerSortDescriptorArchiving()
{
    ArchiveClass entry;
    entry.className = QStringLiteral("NSSortDescriptor");
    entry.classes = {QStringLiteral("NSSortDescriptor"), QStringLiteral("NSObject")};
    entry.metaTypeId = QMetaType::fromType<SortDescriptor>().id();
    entry.encode = [](const QVariant &value, KeyedArchiver &archiver) {
        const SortDescriptor d = value.value<SortDescriptor>();
        if (d.hasCustomComparator()) { // it has no name to archive
            archiver.failWithError(Error(QString::fromLatin1(CocoaErrorDomain), CoderReadCorruptError,
                                         QStringLiteral("A sort descriptor with its own comparator cannot be archived.")));
            return false;
        }
        archiver.encodeObject(d.key(), QStringLiteral("NSKey"));
        archiver.encodeBool(d.ascending(), QStringLiteral("NSAscending"));
        archiver.encodeObject(d.selectorName(), QStringLiteral("NSSelector"));
        return true;
    };
    entry.decode = [](KeyedUnarchiver &unarchiver) {
        const QString key = unarchiver.decodeString(QStringLiteral("NSKey"));
        const bool ascending = unarchiver.decodeBool(QStringLiteral("NSAscending"));
        QString selector = unarchiver.decodeString(QStringLiteral("NSSelector"));
        if (unarchiver.failed())
            return QVariant();
        if (selector.isEmpty())
            selector = QStringLiteral("compare:");
        return QVariant::fromValue(SortDescriptor::withSelector(key, ascending, selector));
    };
    KeyedArchiver::registerClass(entry);
}

namespace {
// The lambda runs while the library's static objects are set up, so no caller has to register the
// class; the bool only gives it something to initialize.
const bool sortDescriptorArchiving = [] {
    registerSortDescriptorArchiving();
    return true;
}();
} // namespace

} // namespace vp
