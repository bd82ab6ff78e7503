// Machine values on Linux: the product's resources for its version,
// QSysInfo for the system, sysconf for the memory, DMI for the model.
#include "PVQMachineInfo.h"

#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <unistd.h>

namespace PVQMachineInfo {
namespace {

// Answers four questions about the machine, each of which looks first at one process-wide set of
// overrides and measures only when that override is empty. The setters store into the same set,
// and passing no value brings the measured answer back. An override holding an empty text still
// counts as set.
struct Overrides {
    std::optional<QString> application, system, model;
    std::optional<qint32> memory;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

} // namespace

std::optional<QString> applicationVersion()
{
    if (overrides().application)
        return overrides().application;
    const QString version =
        vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
    if (version.isEmpty())
        return std::nullopt;
    return version;
}

QString systemVersion()
{
    if (overrides().system)
        return *overrides().system;
    // Each part is read as a number, so "22.04" becomes "22.4.0", "12" becomes "12.0.0", and a
    // part that is not a number counts as 0.
    const QStringList parts = QSysInfo::productVersion().split(QLatin1Char('.'));
    long numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        numbers[i] = parts.at(i).toLong();
    return QStringLiteral("%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

std::optional<qint64> memoryMegabytes()
{
    if (overrides().memory)
        return *overrides().memory;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::nullopt;
    // Widened before multiplying so that a 32-bit long cannot overflow: 4194304 pages of 4096
    // bytes give 16384.
    return qint64(pages) * pageSize / (1024 * 1024);
}

QString model()
{
    if (overrides().model)
        return *overrides().model;
    QFile f(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Trimming removes the line break that ends the sysfs value.
    return QString::fromUtf8(f.read(256)).trimmed();
}

void setApplicationVersionOverride(std::optional<QString> version)
{
    overrides().application = std::move(version);
}

void setSystemVersionOverride(std::optional<QString> version)
{
    overrides().system = std::move(version);
}

void setMemoryOverride(std::optional<qint32> megabytes)
{
    overrides().memory = megabytes;
}

void setModelOverride(std::optional<QString> value)
{
    overrides().model = std::move(value);
}

} // namespace PVQMachineInfo
