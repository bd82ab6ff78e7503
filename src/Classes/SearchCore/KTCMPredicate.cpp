// Rule rows to queries, and the archive form of a rule set.
#include "KTCMPredicate.h"

#include "KTCMPredicCondSelString.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

#include <QTimeZone>

#include <mutex>

namespace {

using vp::Predicate;

// Field codes, value types and operators of the rows this module evaluates.
enum FieldCode { PrintStatusField = 27, PrintLocationField = 28, CreationField = 47, LastUpdateField = 48 };
enum ValueType { TextType = 1, DateType = 3, PrintMarkType = 4, GreetingType = 10, PrintLocationType = 11, PrintStatusType = 13 };

const QStringList &greetingCategories()
{
    static const QStringList names{QStringLiteral("年賀状"),   QStringLiteral("年賀状メール"),
                                   QStringLiteral("暑中見舞"), QStringLiteral("暑中見舞メール"),
                                   QStringLiteral("その他"),   QStringLiteral("その他メール")};
    return names;
}

QDateTime endOfDay(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59), QTimeZone::systemTimeZone());
}

Predicate greetingPredicate(const KTCMPredicateUnit &u, const KTCMPredicateContext &c)
{
    const QDateTime now = c.now.isValid() ? c.now : vp::Clock::now();
    const int base = c.baseYear > 0 ? c.baseYear : now.toLocalTime().date().year();
    static const int yearOffsets[] = {1, 0, -1, -2, -3, -4};
    if (u.searchKey < 49 || u.searchKey > 54 || u.searchSubKey < 1 || u.searchSubKey > 6 || u.operatorType < 56 ||
        u.operatorType > 67)
        return Predicate::falsePredicate();
    const int year = base + yearOffsets[u.searchKey - 49];
    const int op = u.operatorType - 56; // 0..11
    const QString field = op < 6 ? QStringLiteral("sent") : QStringLiteral("recieved");
    static const int states[] = {1, 1, 2, 2, 0, 0};
    const int state = states[op % 6];
    const bool equal = (op % 2) == 0;
    const QString test = QStringLiteral("$s.%1 %2 %3").arg(field, equal ? QStringLiteral("==") : QStringLiteral("!="))
                             .arg(state);
    return Predicate::format(
        QStringLiteral("SUBQUERY(historyGreetingItems, $s, $s.year == %@ AND $s.historyGreetingCategory.name == %@ "
                       "AND %1).@count > 0")
            .arg(test),
        {year, greetingCategories().at(u.searchSubKey - 1)});
}

} // namespace

QVariantMap KTCMPredicateUnit::toMap() const
{
    QVariantMap m{{QStringLiteral("use"), use},
                  {QStringLiteral("searchKey"), searchKey},
                  {QStringLiteral("searchKeyType"), searchKeyType},
                  {QStringLiteral("searchSubKey"), searchSubKey},
                  {QStringLiteral("operatorType"), operatorType},
                  {QStringLiteral("caseSensitive"), caseSensitive},
                  {QStringLiteral("companySensitive"), companySensitive},
                  {QStringLiteral("compoundType"), compoundType},
                  {QStringLiteral("extSearchKeyItems"), extSearchKeyItems}};
    if (value1.isValid())
        m.insert(QStringLiteral("value1"), value1);
    if (value2.isValid())
        m.insert(QStringLiteral("value2"), value2);
    return m;
}

KTCMPredicateUnit KTCMPredicateUnit::fromMap(const QVariantMap &m)
{
    KTCMPredicateUnit u;
    u.use = m.value(QStringLiteral("use"), true).toBool();
    u.searchKey = m.value(QStringLiteral("searchKey")).toInt();
    u.searchKeyType = m.value(QStringLiteral("searchKeyType")).toInt();
    u.searchSubKey = m.value(QStringLiteral("searchSubKey")).toInt();
    u.operatorType = m.value(QStringLiteral("operatorType")).toInt();
    u.value1 = m.value(QStringLiteral("value1"));
    u.value2 = m.value(QStringLiteral("value2"));
    u.caseSensitive = m.value(QStringLiteral("caseSensitive")).toBool();
    u.companySensitive = m.value(QStringLiteral("companySensitive")).toBool();
    u.compoundType = m.value(QStringLiteral("compoundType"), 1).toInt();
    u.extSearchKeyItems = m.value(QStringLiteral("extSearchKeyItems")).toStringList();
    return u;
}

bool KTCMPredicateUnit::operator==(const KTCMPredicateUnit &o) const
{
    return toMap() == o.toMap();
}

const KTCMPredicateUnit *KTCMPredicate::getPredicateUnitAtIndex(int index) const
{
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

Predicate KTCMPredicate::predicateForUnit(const KTCMPredicateUnit &u, const KTCMPredicateContext &c)
{
    switch (u.searchKeyType) {
    case PrintLocationType:
        if (u.searchKey == PrintLocationField && u.operatorType >= 68 && u.operatorType <= 70) {
            static const char *names[] = {"自宅", "会社", "その他"};
            return Predicate::comparison(QStringLiteral("defaultPrintTargetLocation"), Predicate::Operator::EqualTo,
                                         QString::fromUtf8(names[u.operatorType - 68]));
        }
        break;
    case PrintStatusType:
        if (u.searchKey == PrintStatusField && u.operatorType >= 110 && u.operatorType <= 112)
            return Predicate::comparison(QStringLiteral("printStatus"), Predicate::Operator::EqualTo,
                                         u.operatorType - 109);
        break;
    case DateType:
        if ((u.searchKey == CreationField || u.searchKey == LastUpdateField) && u.operatorType == 15) {
            const QDateTime now = c.now.isValid() ? c.now : vp::Clock::now();
            const QDate today = now.toLocalTime().date();
            const QString key = u.searchKey == CreationField ? QStringLiteral("dateOfCreation")
                                                             : QStringLiteral("lastUpdate");
            return Predicate::andPredicate(
                {Predicate::comparison(key, Predicate::Operator::GreaterThan, endOfDay(today.addDays(-15))),
                 Predicate::comparison(key, Predicate::Operator::LessThanOrEqualTo, endOfDay(today))});
        }
        break;
    case GreetingType:
        return greetingPredicate(u, c);
    case TextType:
        return KTCMPredicCondSelString::makePredicate(
            u.searchKey, u.operatorType, u.value1.toString(),
            {u.caseSensitive, u.companySensitive, false});
    default:
        break;
    }
    return Predicate::falsePredicate();
}

void KTCMPredicate::makePredicate(const KTCMPredicateContext &context)
{
    // Rows combine left to right: each row's compound type joins it with the next.
    Predicate combined;
    int joinWithNext = 1;
    for (const KTCMPredicateUnit &u : m_rows) {
        if (!u.use)
            continue;
        const Predicate p = predicateForUnit(u, context);
        if (combined.isNull())
            combined = p;
        else if (joinWithNext == 2)
            combined = Predicate::orPredicate({combined, p});
        else
            combined = Predicate::andPredicate({combined, p});
        joinWithNext = u.compoundType;
    }
    m_predicate = combined.isNull() ? Predicate::truePredicate() : combined;
}

bool KTCMPredicate::operator==(const KTCMPredicate &o) const
{
    return m_specVersion == o.m_specVersion && m_rows == o.m_rows &&
           m_predicate.predicateFormat() == o.m_predicate.predicateFormat();
}

void KTCMPredicate::registerArchiving()
{
    static std::once_flag once;
    std::call_once(once, [] {
        vp::ArchiveClass entry;
        entry.className = QString::fromLatin1(ClassName);
        entry.classes = {entry.className, QStringLiteral("NSObject")};
        entry.metaTypeId = QMetaType::fromType<KTCMPredicate>().id();
        entry.encode = [](const QVariant &value, vp::KeyedArchiver &a) {
            const KTCMPredicate p = value.value<KTCMPredicate>();
            a.encodeInt64(p.m_specVersion, QStringLiteral("ktPredicateSpecVersion"));
            QVariantList rows;
            for (const KTCMPredicateUnit &u : p.m_rows)
                rows << u.toMap();
            a.encodeObject(rows, QStringLiteral("rows"));
            a.encodeObject(p.m_predicate.predicateFormat(), QStringLiteral("predicateFormat"));
            return true;
        };
        entry.decode = [](vp::KeyedUnarchiver &u) {
            KTCMPredicate p;
            p.m_specVersion = int(u.decodeInt64(QStringLiteral("ktPredicateSpecVersion")));
            for (const QVariant &row : u.decodeObject(QStringLiteral("rows")).toList())
                p.m_rows << KTCMPredicateUnit::fromMap(row.toMap());
            const QString format = u.decodeObject(QStringLiteral("predicateFormat")).toString();
            if (auto parsed = Predicate::fromFormat(format); parsed && !format.isEmpty())
                p.m_predicate = *parsed;
            else
                p.makePredicate();
            if (u.failed())
                return QVariant();
            return QVariant::fromValue(p);
        };
        vp::KeyedArchiver::registerClass(entry);
    });
}

std::optional<KTCMPredicate> KTCMPredicate::fromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<KTCMPredicate>())
        return value.value<KTCMPredicate>();
    return std::nullopt;
}

namespace {
const bool predicateArchiving = [] {
    KTCMPredicate::registerArchiving();
    KTCMPredicCondSelString::registerTextOperations();
    return true;
}();
} // namespace
