// Items placed by the one value their queries read (see the header).
#include "KTCMFilterItemsByValue.h"

#include "ContactXMLItem.h"

#include "Platform/Store/Predicate.h"

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

using Op = vp::Predicate::Operator;

// The first key of a key path without a base; empty for any other expression.
QString rootKey(const vp::Expression &e)
{
    if (e.type() != vp::Expression::Type::KeyPath || !e.arguments().isEmpty())
        return {};
    const QString path = e.keyPath();
    const QString key = path.section(QLatin1Char('.'), 0, 0);
    if (key.isEmpty() || key.startsWith(QLatin1Char('@')) || key == QLatin1String("self") || key == QLatin1String("SELF"))
        return {};
    return key;
}

// Whether the query reads nothing but constants and key paths from `key`
// (set by the first key path met).
bool readsOneKey(const vp::Predicate &p, QString &key)
{
    using K = vp::Predicate::Kind;
    switch (p.kind()) {
    case K::True:
    case K::False: return true;
    case K::And:
    case K::Or:
    case K::Not: {
        const QList<vp::Predicate> parts = p.subpredicates();
        return std::all_of(parts.begin(), parts.end(), [&](const vp::Predicate &s) { return readsOneKey(s, key); });
    }
    case K::Comparison:
        for (const vp::Expression &e : {p.leftExpression(), p.rightExpression()}) {
            if (e.type() == vp::Expression::Type::Constant)
                continue;
            const QString root = rootKey(e);
            if (root.isEmpty() || (!key.isEmpty() && root != key))
                return false;
            key = root;
        }
        return true;
    default: return false;
    }
}

// A comparison of the key's value itself with a constant.
bool comparesKey(const vp::Predicate &p, const QString &key)
{
    return p.kind() == vp::Predicate::Kind::Comparison && p.modifier() == vp::Predicate::Modifier::Direct &&
           p.leftExpression().type() == vp::Expression::Type::KeyPath && p.leftExpression().arguments().isEmpty() &&
           p.leftExpression().keyPath() == key && p.rightExpression().type() == vp::Expression::Type::Constant;
}

// The texts of "key BEGINSWITH[options] text" and ORs of them, all with the
// same options; false for any other query.
bool prefixes(const vp::Predicate &p, const QString &key, std::optional<int> &options, QStringList &out)
{
    if (p.kind() == vp::Predicate::Kind::Or) {
        const QList<vp::Predicate> parts = p.subpredicates();
        return !parts.isEmpty() && std::all_of(parts.begin(), parts.end(), [&](const vp::Predicate &s) {
            return prefixes(s, key, options, out);
        });
    }
    if (!comparesKey(p, key) || p.comparisonOperator() != Op::BeginsWith)
        return false;
    const QVariant text = p.rightExpression().constantValue();
    if (text.metaType().id() != QMetaType::QString || (options && *options != p.options()))
        return false;
    options = p.options();
    out << text.toString();
    return true;
}

// A bound of "key < date" and the like: the comparison and the date's moment.
struct Bound {
    Op op;
    qint64 msecs;
};

// The bounds of a comparison of the key with a date, or of an AND of them.
bool bounds(const vp::Predicate &p, const QString &key, std::vector<Bound> &out)
{
    if (p.kind() == vp::Predicate::Kind::Or && p.subpredicates().size() == 1)
        return bounds(p.subpredicates().constFirst(), key, out); // one rule
    if (p.kind() == vp::Predicate::Kind::And) {
        const QList<vp::Predicate> parts = p.subpredicates();
        return !parts.isEmpty() &&
               std::all_of(parts.begin(), parts.end(), [&](const vp::Predicate &s) { return bounds(s, key, out); });
    }
    if (!comparesKey(p, key))
        return false;
    const Op op = p.comparisonOperator();
    if (op != Op::LessThan && op != Op::LessThanOrEqualTo && op != Op::GreaterThan && op != Op::GreaterThanOrEqualTo)
        return false;
    const QVariant date = p.rightExpression().constantValue();
    if (date.metaType().id() != QMetaType::QDateTime)
        return false;
    // Dates compare by their moments.
    out.push_back({op, date.toDateTime().toMSecsSinceEpoch()});
    return true;
}

bool holds(const Bound &b, qint64 msecs)
{
    switch (b.op) {
    case Op::LessThan: return msecs < b.msecs;
    case Op::LessThanOrEqualTo: return msecs <= b.msecs;
    case Op::GreaterThan: return msecs > b.msecs;
    default: return msecs >= b.msecs;
    }
}

} // namespace

struct KTCMFilterItemsByValue::Rules {
    QString key;
    struct Item {
        int index;              // into the filter's items
        vp::Predicate query;    // tested when no faster form applies
        bool prefixed = false;  // answered by the prefix table
        std::vector<Bound> dates; // a date range when not empty
    };
    std::vector<Item> items; // in order, without those that match all
    // The folded prefixes of the prefix items, each with its first item.
    int prefixOptions = 0;
    QHash<QString, int> firstItemOfPrefix;
    std::vector<qsizetype> prefixLengths; // longest first

    // The first item that takes a contact of this value, or -1.
    int itemOf(const QVariant &value) const
    {
        // What the queries read of a contact: its value of the key.
        std::optional<QVariant> standIn;
        int prefixed = -1;
        if (!firstItemOfPrefix.isEmpty() && value.metaType().id() == QMetaType::QString) {
            const QString folded = vp::foldForComparison(value.toString(), prefixOptions);
            for (qsizetype n : prefixLengths)
                if (n <= folded.size())
                    if (auto it = firstItemOfPrefix.constFind(folded.left(n)); it != firstItemOfPrefix.constEnd())
                        prefixed = prefixed < 0 ? *it : std::min(prefixed, *it);
        }
        const bool isDate = value.metaType().id() == QMetaType::QDateTime;
        const qint64 msecs = isDate ? value.toDateTime().toMSecsSinceEpoch() : 0;
        for (const Item &item : items) {
            if (prefixed >= 0 && item.index >= prefixed)
                break;
            if (item.prefixed)
                continue; // the table answered it
            bool match;
            if (!item.dates.empty()) {
                match = isDate && std::all_of(item.dates.begin(), item.dates.end(),
                                              [&](const Bound &b) { return holds(b, msecs); });
            } else {
                if (!standIn)
                    standIn = QVariant(QVariantMap{{key, value}});
                match = item.query.evaluate(*standIn);
            }
            if (match)
                return item.index;
        }
        return prefixed;
    }
};

KTCMFilterItemsByValue::KTCMFilterItemsByValue(std::unique_ptr<Rules> rules) : d(std::move(rules)) {}

KTCMFilterItemsByValue::~KTCMFilterItemsByValue() = default;

std::unique_ptr<KTCMFilterItemsByValue> KTCMFilterItemsByValue::make(const QList<KTCMFilterItemRef> &items, int from,
                                                                     int to)
{
    auto rules = std::make_unique<Rules>();
    std::vector<vp::Predicate> queries;
    for (int i = from; i < to; ++i) {
        const vp::Predicate q = items[i]->query();
        if (q.isNull())
            continue; // "すべて" is no section
        if (!readsOneKey(q, rules->key))
            return nullptr;
        rules->items.push_back({i, q, false, {}});
    }
    if (rules->key.isEmpty())
        return nullptr;
    std::optional<int> options;
    std::set<qsizetype> lengths;
    for (Rules::Item &item : rules->items) {
        QStringList texts;
        std::optional<int> itemOptions = options;
        if (prefixes(item.query, rules->key, itemOptions, texts)) {
            options = itemOptions;
            item.prefixed = true;
            for (const QString &t : std::as_const(texts)) {
                const QString folded = vp::foldForComparison(t, *options);
                if (!rules->firstItemOfPrefix.contains(folded))
                    rules->firstItemOfPrefix.insert(folded, item.index);
                lengths.insert(folded.size());
            }
        } else if (!bounds(item.query, rules->key, item.dates)) {
            item.dates.clear();
        }
    }
    rules->prefixOptions = options.value_or(0);
    rules->prefixLengths.assign(lengths.rbegin(), lengths.rend());
    return std::unique_ptr<KTCMFilterItemsByValue>(new KTCMFilterItemsByValue(std::move(rules)));
}

void KTCMFilterItemsByValue::place(QList<ContactXMLItem *> &pool, QHash<const ContactXMLItem *, int> &out) const
{
    // Each distinct value is tested once: texts by their characters (a null
    // text apart from an empty one), no value once; other values each time.
    QHash<QString, int> itemOfText;
    std::optional<int> itemOfNull, itemOfNone;
    const QString &key = d->key;
    auto itemOf = [&](const QVariant &value) { return d->itemOf(value); };
    pool.removeIf([&](ContactXMLItem *c) {
        const QVariant value = c->valueForKey(key);
        int item;
        if (!value.isValid()) {
            if (!itemOfNone)
                itemOfNone = itemOf(value);
            item = *itemOfNone;
        } else if (value.metaType().id() == QMetaType::QString) {
            const QString text = value.toString();
            if (text.isNull()) {
                if (!itemOfNull)
                    itemOfNull = itemOf(value);
                item = *itemOfNull;
            } else if (auto it = itemOfText.constFind(text); it != itemOfText.constEnd()) {
                item = *it;
            } else {
                item = itemOf(value);
                itemOfText.insert(text, item);
            }
        } else {
            item = itemOf(value);
        }
        if (item < 0)
            return false;
        out.insert(c, item);
        return true;
    });
}
