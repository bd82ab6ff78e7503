// The sync result's values and joined values (see KTSyncResult.h).
#include "KTSyncResult.h"

#include "KTSyncResultKeys.h"

#include "Accessors/ContactXMLItem.h"

namespace {

// Joins with one space only when both parts have text: "Sato" and "Ken" give "Sato Ken", "Sato"
// alone gives "Sato". With neither, the result is empty but not null.
QString joinNames(const QString &last, const QString &first)
{
    if (!last.isEmpty() && !first.isEmpty())
        return last + u' ' + first;
    return !last.isEmpty() ? last : (!first.isEmpty() ? first : QStringLiteral(""));
}

} // namespace

// Every dictionary and overflow key starts with an empty value, which decodeResult relies on when
// an archive lacks one. Multi-values and pairs are left out on purpose, so that their getters can
// still report "not given".
KTSyncResult::KTSyncResult()
{
    for (const QString &k : KTSyncResultKeys::dictionaryKeys())
        m_dictionaries.insert(k, QVariantMap());
    for (const QString &k : KTSyncResultKeys::overflowKeys())
        m_overflows.insert(k, QSet<QString>());
}

QString KTSyncResult::archivedAbUniqueId() const
{
    // An id set on the result wins over the contact's own. The contact is not owned, so it must
    // still be alive when this fallback is used.
    if (!m_abUniqueId.isEmpty())
        return m_abUniqueId;
    return m_contact ? m_contact->abUniqueId() : QString();
}

void KTSyncResult::setValue(const QString &key, const QString &value)
{
    // Null means "unset" and drops the key, while an empty string is stored as a value. The
    // archive depends on the difference: it skips null texts and writes empty ones.
    if (value.isNull())
        m_after.remove(key);
    else
        m_after.insert(key, value);
}

void KTSyncResult::setBeforeValue(const QString &key, const QString &value)
{
    if (value.isNull())
        m_before.remove(key);
    else
        m_before.insert(key, value);
}

std::optional<vp::contacts::MultiValue> KTSyncResult::multiValue(const QString &key) const
{
    auto it = m_multiValues.find(key);
    if (it == m_multiValues.end())
        return std::nullopt;
    return it->second;
}

std::optional<QList<KTSyncItemPair>> KTSyncResult::pairs(const QString &key) const
{
    // An unset list and an empty list are different answers: encodeResult leaves out the key for
    // the first and writes an empty list for the second.
    auto it = m_pairs.find(key);
    if (it == m_pairs.end())
        return std::nullopt;
    return it->second;
}

QString KTSyncResult::compName() const
{
    return joinNames(value(QStringLiteral("lastName")), value(QStringLiteral("firstName")));
}

QString KTSyncResult::compNamePronunciation() const
{
    return joinNames(value(QStringLiteral("lastNamePronunciation")), value(QStringLiteral("firstNamePronunciation")));
}

QString KTSyncResult::beforeCompName() const
{
    return joinNames(beforeValue(QStringLiteral("lastName")), beforeValue(QStringLiteral("firstName")));
}

QString KTSyncResult::beforeCompNamePronunciation() const
{
    return joinNames(beforeValue(QStringLiteral("lastNamePronunciation")),
                     beforeValue(QStringLiteral("firstNamePronunciation")));
}

QString KTSyncResult::departmentLine() const
{
    // "Sales" and "East" give "Sales East"; an empty or missing second line adds no space.
    QString line = value(QStringLiteral("departmentLine1"));
    const QString second = value(QStringLiteral("departmentLine2"));
    if (!second.isEmpty())
        line += u' ' + second;
    return line;
}

QString KTSyncResult::beforeDepartmentLine() const
{
    QString line = beforeValue(QStringLiteral("departmentLine1"));
    const QString second = beforeValue(QStringLiteral("departmentLine2"));
    if (!second.isNull())
        line += u' ' + second;
    return line;
}

QString KTSyncResult::addressLine(const QMap<QString, QString> &values, const QString &location)
{
    // Reads, for "home", the keys homeAddressLine1 to homeAddressLine3 and joins them without a
    // separator. Missing lines add nothing, and starting from an empty string keeps the result
    // from being null.
    QString out = QStringLiteral("");
    for (int i = 1; i <= 3; ++i)
        out += values.value(location + QStringLiteral("AddressLine%1").arg(i));
    return out;
}

QString KTSyncItemPair::description() const
{
    // The number is filled in first; it cannot contain a place marker, so the second arg finds
    // only the intended %2.
    return QStringLiteral("varnoID : %1 addressbookID : %2").arg(m_varnoID).arg(m_addressbookID);
}
