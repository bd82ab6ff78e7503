// Archived values of the automatic items' stored form.
#include "Classes/DesignEditor/Layout/KTDEAutoItemArchive.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Graphics/AttributedString.h"

#include <cmath>

namespace KTDEAutoItemArchive {

// An entry already stored under the key stays as it was when the new value yields no archive.
void putArchived(QVariantMap &plist, const QString &key, const QVariant &value)
{
    vp::AttributedString::registerArchiveCoders();
    const QByteArray data = KTDEObjectPlist::archive(value);
    if (!data.isEmpty())
        plist.insert(key, data);
}

QVariant archivedValue(const QVariantMap &plist, const QString &key)
{
    const QVariant v = plist.value(key);
    // Only archive bytes are decoded: a bare number or string stored under the key counts as
    // absent.
    if (v.typeId() != QMetaType::QByteArray)
        return {};
    vp::AttributedString::registerArchiveCoders();
    return KTDEObjectPlist::unarchive(v.toByteArray());
}

std::optional<qint64> archivedInteger(const QVariantMap &plist, const QString &key)
{
    const QVariant v = archivedValue(plist, key);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // The conversion decides, not the stored type: an archived string "12" gives 12, while "abc"
    // gives none.
    if (!v.isValid() || !ok)
        return std::nullopt;
    return n;
}

std::optional<double> archivedDouble(const QVariantMap &plist, const QString &key)
{
    const QVariant v = archivedValue(plist, key);
    bool ok = false;
    const double n = v.toDouble(&ok);
    // A string such as "nan" or "inf" converts with ok set, so the finite test is needed to drop
    // it.
    if (!v.isValid() || !ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

} // namespace KTDEAutoItemArchive
