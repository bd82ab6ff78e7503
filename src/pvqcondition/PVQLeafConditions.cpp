// Reading and evaluating the measuring kinds. A measurement that cannot be
// made answers NO (or 0 MB, or "undefined"), never an error.
#include "PVQLeafConditions.h"

#include "PVQConditionError.h"
#include "PVQMachineInfo.h"
#include "PVQPropertyPath.h"
#include "VersionCompare.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>
#include <pwd.h>

// Reads each kind's attributes in parseElement, refusing an element that lacks the needed ones,
// and compares them in isTarget with the machine, a file or the caller's variables. Numbers and
// patterns are interpreted only at evaluation, so a malformed one parses without error and shows
// only in the answer. Both version kinds share versionWithin, and the memory bounds go through
// leadingInteger. Only the variable kind looks at the caller's map.
const QString kAttributeNameMinVersion = QStringLiteral("minVersion");
const QString kAttributeNameMaxVersion = QStringLiteral("maxVersion");
const QString kAttributeNameMinValue = QStringLiteral("minValue");
const QString kAttributeNameMaxValue = QStringLiteral("maxValue");
const QString kAttributeNameRegValue = QStringLiteral("regValue");
const QString kAttributeNamePlistPath = QStringLiteral("path");
const QString kAttributeNamePlistKey = QStringLiteral("key");
const QString kAttributeNamePlistValue = QStringLiteral("value");
const QString kAttributeNameKey = QStringLiteral("key");
const QString kAttributeNameValue = QStringLiteral("value");

namespace {

std::optional<vp::Error> invalid(const char *consoleLine)
{
    qWarning("%s", consoleLine);
    return PVQConditionError::invalidData();
}

// Versions within inclusive bounds, empty bounds open.
bool versionWithin(const std::optional<QString> &version, const QString &minVersion, const QString &maxVersion)
{
    // An unknown version is within no bounds, not even half-open ones.
    if (!version)
        return false;
    // The two comparisons swap their arguments, so that true means out of bounds in both: first
    // the minimum against the version, then the version against the maximum.
    if (!minVersion.isEmpty() && VersionCompare::compareVersionSourceDestination(minVersion, *version)) {
        qWarning("minVersion invalid");
        return false;
    }
    if (!maxVersion.isEmpty() && VersionCompare::compareVersionSourceDestination(*version, maxVersion)) {
        qWarning("maxVersion invalid");
        return false;
    }
    return true;
}

// A decimal reader's 64-bit value: optional sign, leading digits, saturated.
qint64 leadingInteger(const QString &text, qint64 empty)
{
    // The caller chooses what an absent bound means. Text without leading digits is not absent:
    // "abc" gives 0, and "12MB" gives 12.
    if (text.isEmpty())
        return empty;
    int i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))
        negative = text[i++] == QLatin1Char('-');
    // Collected without a sign, because the lowest 64-bit number has a magnitude one above the
    // highest.
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i) {
        // The limit is 1844674407370955160; ten times that plus 9 still fits. Past it the value
        // stays put and only the flag matters, while the loop runs over the remaining digits.
        if (value > (std::numeric_limits<quint64>::max() - 9) / 10)
            overflow = true;
        else
            value = value * 10 + (text[i].unicode() - '0');
    }
    // For "-5" the unsigned 0 - 5 wraps around and converts to -5. The magnitude may be one above
    // the positive maximum, which gives exactly the minimum.
    if (negative)
        return overflow || value > quint64(std::numeric_limits<qint64>::max()) + 1 ? std::numeric_limits<qint64>::min()
                                                                                 : qint64(0 - value);
    return overflow || value > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                          : qint64(value);
}

} // namespace

std::optional<vp::Error> APPVersionCondition::parseElement(const PVQXmlNode &element, int)
{
    minVersion = element.attribute(kAttributeNameMinVersion);
    maxVersion = element.attribute(kAttributeNameMaxVersion);
    // One bound is enough; the other side then stays open.
    if (minVersion.isEmpty() && maxVersion.isEmpty())
        return invalid("Version is empty");
    return std::nullopt;
}

bool APPVersionCondition::isTarget(const QVariantMap &) const
{
    return versionWithin(PVQMachineInfo::applicationVersion(), minVersion, maxVersion);
}

bool OSVersionCondition::isTarget(const QVariantMap &) const
{
    return versionWithin(PVQMachineInfo::systemVersion(), minVersion, maxVersion);
}

std::optional<vp::Error> MemoryCondition::parseElement(const PVQXmlNode &element, int)
{
    minValue = element.attribute(kAttributeNameMinValue);
    maxValue = element.attribute(kAttributeNameMaxValue);
    if (minValue.isEmpty() && maxValue.isEmpty())
        return invalid("Value is empty");
    return std::nullopt;
}

bool MemoryCondition::isTarget(const QVariantMap &) const
{
    // An absent bound becomes the end of the 64-bit range, so one comparison serves all cases.
    const qint64 minimum = leadingInteger(minValue, std::numeric_limits<qint64>::min());
    const qint64 maximum = leadingInteger(maxValue, std::numeric_limits<qint64>::max());
    std::optional<qint64> megabytes = PVQMachineInfo::memoryMegabytes();
    if (!megabytes) {
        qWarning("Memory Error");
        // Unknown memory therefore meets a condition with only a maximum of 0 or more, but fails a
        // minimum of 1 or more.
        megabytes = 0;
    }
    // Both bounds are inclusive: 8192 MB meets a maxValue of 8192.
    return minimum <= *megabytes && *megabytes <= maximum;
}

std::optional<vp::Error> ModelCondition::parseElement(const PVQXmlNode &element, int)
{
    regValue = element.attribute(kAttributeNameRegValue);
    if (regValue.isEmpty())
        return invalid("regValue is empty");
    return std::nullopt;
}

bool ModelCondition::regularExpression(const QString &text) const
{
    // An invalid pattern is noticed only here and answers no.
    const QRegularExpression pattern(regValue);
    if (!pattern.isValid()) {
        qWarning("Failed NSRegularExpression: %s", qPrintable(pattern.errorString()));
        return false;
    }
    // The pattern may match anywhere in the text: "12" matches "X123". An exact match needs ^ and
    // $ in the pattern.
    if (!pattern.match(text).hasMatch()) {
        qWarning("not match");
        return false;
    }
    return true;
}

bool ModelCondition::isTarget(const QVariantMap &) const
{
    const QString model = PVQMachineInfo::model();
    // An empty model is ruled out first, since a pattern such as ".*" would match it.
    return !model.isEmpty() && regularExpression(model);
}

std::optional<vp::Error> PlistCondition::parseElement(const PVQXmlNode &element, int)
{
    strPlistPath = element.attribute(kAttributeNamePlistPath);
    strPlistKey = element.attribute(kAttributeNamePlistKey);
    strPlistValue = element.attribute(kAttributeNamePlistValue);
    if (strPlistPath.isEmpty())
        return invalid("path is empty");
    if (strPlistKey.isEmpty())
        return invalid("key is empty");
    if (strPlistValue.isEmpty())
        return invalid("value is empty");
    return std::nullopt;
}

QString PlistCondition::tildeInPath() const
{
    if (!strPlistPath.startsWith(QLatin1Char('~')))
        return strPlistPath;
    const qsizetype slash = strPlistPath.indexOf(QLatin1Char('/'));
    // For "~/a.plist" the slash is at 1 and the user is empty, which means the current home. For
    // "~user/a.plist" it is at 5, giving "user" and "/a.plist". Without a slash, everything after
    // the tilde is the user.
    const QString user = strPlistPath.mid(1, slash < 0 ? -1 : slash - 1);
    const QString rest = slash < 0 ? QString() : strPlistPath.mid(slash);
    if (user.isEmpty())
        return QDir::homePath() + rest;
    // The entry lies in storage that a later getpwnam call may overwrite, so it is used at once.
    // An unknown user leaves the path unchanged.
    const passwd *entry = getpwnam(user.toLocal8Bit().constData());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) + rest : strPlistPath;
}

bool PlistCondition::isTarget(const QVariantMap &) const
{
    // The path comes from the server: only a regular file is read (a device
    // such as /dev/zero never ends, a FIFO blocks the open), and no more of
    // it than a settings file can hold.
    const QString path = tildeInPath();
    // Stays absent when the path is no regular file, or when reading or parsing it fails.
    std::optional<QVariant> value;
    if (QFileInfo(path).isFile()) {
        const vp::FileIO::ReadResult file = vp::FileIO::readWhole(path, PlistCondition::kMaxFileBytes);
        if (file.ok())
            if (const vp::Result<QVariant> root = vp::PropertyList::read(file.bytes))
                value = PVQPropertyPath::resolve(root.value(), strPlistKey);
    }
    // An absent value is turned into text and compared as well, so a missing file does not answer
    // no by itself.
    return PVQPropertyPath::textOf(value) == strPlistValue;
}

std::optional<vp::Error> VariableValueCondition::parseElement(const PVQXmlNode &element, int)
{
    m_strKey = element.attribute(kAttributeNameKey);
    m_strValue = element.attribute(kAttributeNameValue);
    // Both attributes are required, so a condition can't ask for an empty variable.
    if (m_strKey.isEmpty())
        return invalid("key is empty");
    if (m_strValue.isEmpty())
        return invalid("value is empty");
    return std::nullopt;
}

bool VariableValueCondition::isTarget(const QVariantMap &variables) const
{
    const auto found = variables.constFind(m_strKey);
    // A missing variable answers no. Others are compared as text, case included: the number 5
    // meets "5" and a true boolean meets "true".
    return found != variables.constEnd() && found.value().toString() == m_strValue;
}
