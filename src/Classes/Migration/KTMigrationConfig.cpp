// The configuration is read from its property list once, checked (the
// current model must be one of the listed versions), and its versions are
// ordered with digits compared by value, so "10" comes after "9".

#include "KTMigrationConfig.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Text comparison with runs of digits compared by their numeric value.
int numericCompare(const QString &a, const QString &b)
{
    // Walks both texts in step and compares a digit run as a whole wherever both sides have one,
    // other characters one by one. The numbers stay text, so a long run cannot overflow an
    // integer.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            QString na = a.mid(i, ei - i), nb = b.mid(j, ej - j);
            // Leading zeros go, but the last digit stays, so "007" becomes "7" and "000" becomes
            // "0". After that the longer run is the larger number, and runs of equal length
            // compare correctly as text: "9" against "10" is 1 digit against 2, giving -1.
            while (na.size() > 1 && na.startsWith(QLatin1Char('0')))
                na.remove(0, 1);
            while (nb.size() > 1 && nb.startsWith(QLatin1Char('0')))
                nb.remove(0, 1);
            if (na.size() != nb.size())
                return na.size() < nb.size() ? -1 : 1;
            if (const int c = na.compare(nb))
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is a prefix of the other here, and the longer one sorts later: "10" comes before
    // "10a".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}
} // namespace

std::shared_ptr<KTMigrationConfig> KTMigrationConfig::configWithName(const QString &name)
{
    // A hit by the resource lookup wins; the folders under Models are searched just when it finds
    // nothing, in name order, and the first match is taken.
    QString path = vp::Paths::findResource(name + QStringLiteral(".plist"));
    if (path.isEmpty()) {
        for (const QString &root : vp::Paths::resourceDirectories()) {
            const QDir models(root + QStringLiteral("/Models"));
            for (const QString &sub : models.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                const QString p = models.filePath(sub + QLatin1Char('/') + name + QStringLiteral(".plist"));
                if (QFileInfo::exists(p)) {
                    path = p;
                    break;
                }
            }
            // The inner break leaves just the folder loop, so the path is tested again here to
            // keep a later resource directory from replacing the match.
            if (!path.isEmpty())
                break;
        }
    }
    if (path.isEmpty())
        return nullptr;
    auto c = std::make_shared<KTMigrationConfig>(name, path);
    return c->loadConfig() ? c : nullptr;
}

std::shared_ptr<KTMigrationConfig> KTMigrationConfig::configWithPath(const QString &path)
{
    if (!QFileInfo(path).isReadable())
        return nullptr;
    auto c = std::make_shared<KTMigrationConfig>(QFileInfo(path).completeBaseName(), path);
    return c->loadConfig() ? c : nullptr;
}

KTMigrationConfig::KTMigrationConfig(const QString &name, const QString &path) : m_name(name), m_path(path) {}

bool KTMigrationConfig::loadConfig()
{
    // Cleared first, so that after a failed reload the accessors that test m_loaded answer empty.
    // The members are assigned after the last check, never from a half-valid list.
    m_loaded = false;
    auto r = vp::PropertyList::readFile(m_path);
    if (!r || r->typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap top = r->toMap();
    const QVariant current = top.value(QStringLiteral("CurrentModel"));
    const QVariant info = top.value(QStringLiteral("ModelInfo"));
    if (!current.isValid() || info.typeId() != QMetaType::QVariantMap)
        return false;
    // Compared as text, so a current model stored as the number 29 matches the key "29".
    if (!info.toMap().contains(current.toString()))
        return false;
    m_current = current.toString();
    m_modelInfo = info.toMap();
    m_loaded = true;
    return true;
}

QStringList KTMigrationConfig::availableModelVersions() const
{
    if (!m_loaded)
        return {};
    // The map hands out its keys in text order, with "10" before "9". The migration steps through
    // neighbours in this list, so the numeric sort decides which conversions run and in what
    // order.
    QStringList keys = m_modelInfo.keys();
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return numericCompare(a, b) < 0; });
    return keys;
}

QString KTMigrationConfig::modelNameForVersion(const QString &version) const
{
    if (!m_loaded)
        return {};
    // An unknown version yields an invalid variant, then an empty map, then an empty string, so
    // callers need to test just for empty.
    return m_modelInfo.value(version).toMap().value(QStringLiteral("ModelName")).toString();
}

QString KTMigrationConfig::commandNameForVersion(const QString &version, int type) const
{
    // A type other than 1 or 2 gives the same empty name as a version without a command, which the
    // manager takes as nothing to run.
    if (!m_loaded || (type != 1 && type != 2))
        return {};
    const QString key = type == 1 ? QStringLiteral("BeforeMigrationCommandName")
                                  : QStringLiteral("AfterMigrationCommandName");
    return m_modelInfo.value(version).toMap().value(key).toString();
}
