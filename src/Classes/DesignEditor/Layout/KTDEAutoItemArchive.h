// Values the automatic items keep archived in their stored form (keyed
// archives of a number, a flag, a string or an attribute dictionary): a value
// that fails to archive is left out, one that fails to unarchive or has the
// wrong type is not used.
#pragma once
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace KTDEAutoItemArchive {

void putArchived(QVariantMap &plist, const QString &key, const QVariant &value);
// None (an invalid value) for a missing or unreadable entry.
QVariant archivedValue(const QVariantMap &plist, const QString &key);
std::optional<qint64> archivedInteger(const QVariantMap &plist, const QString &key);
// Finite numbers only.
std::optional<double> archivedDouble(const QVariantMap &plist, const QString &key);

} // namespace KTDEAutoItemArchive
