// Dotted version texts compared as numbers component by component; only
// ASCII digits, "-" and "." of a text take part.
#pragma once

#include <QString>
#include <QStringList>

namespace VersionCompare {
// True when source is strictly greater than destination.
bool compareVersionSourceDestination(const QString &source, const QString &destination);
QStringList addForArray(const QStringList &list, int count);
QStringList replaceEmptyForArray(const QStringList &list);
} // namespace VersionCompare

namespace KTStringUtil {
// The ASCII digits, "-" and "." of text, in their order.
QString removeUnknownChars(const QString &text);
} // namespace KTStringUtil
