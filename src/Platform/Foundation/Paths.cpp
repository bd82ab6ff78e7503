// The program's folders, each overridable by an environment variable.
#include "Platform/Foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vp {

namespace {

QString envPath(const char *name)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString() : QDir::cleanPath(v);
}

} // namespace

QString Paths::documentsDirectory()
{
    const QString e = envPath("VARNO_DOCUMENTS");
    if (!e.isEmpty())
        return e;
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return d.isEmpty() ? QDir::homePath() : d;
}

QString Paths::userDictionariesDirectory()
{
    return applicationSupportDirectory() + QStringLiteral("/Dictionaries");
}

QString Paths::applicationSupportDirectory()
{
    const QString e = envPath("VARNO_DATA_HOME");
    if (!e.isEmpty())
        return e;
    const QString d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return d.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : d;
}

QString Paths::configHome()
{
    const QString e = envPath("VARNO_CONFIG_HOME");
    if (!e.isEmpty())
        return e;
    QString base = envPath("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/VarnoPellik");
}

QString Paths::stateHome()
{
    const QString e = envPath("VARNO_STATE_HOME");
    if (!e.isEmpty())
        return e;
    QString base = envPath("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/VarnoPellik");
}

QStringList Paths::resourceDirectories()
{
    QStringList candidates;
    const QString e = qEnvironmentVariable("VARNO_RESOURCES");
    if (!e.isEmpty()) {
        for (const QString &p : e.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            candidates << QDir::cleanPath(p);
    } else {
        QString appDir;
        if (QCoreApplication::instance())
            appDir = QCoreApplication::applicationDirPath();
        else
            appDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
        if (!appDir.isEmpty()) {
            candidates << QDir::cleanPath(appDir + QStringLiteral("/../resources"));
            // An installed program: <prefix>/bin and <prefix>/share/VarnoPellik/resources.
            candidates << QDir::cleanPath(appDir + QStringLiteral("/../share/VarnoPellik/resources"));
        }
        candidates << QDir::cleanPath(QStringLiteral(VP_SOURCE_DIR "/resources"));
    }
    QStringList out;
    for (const QString &c : candidates)
        if (QFileInfo(c).isDir() && !out.contains(c))
            out << c;
    return out;
}

QString Paths::findResource(const QString &relativePath)
{
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath))
        return {};
    const QString clean = QDir::cleanPath(relativePath);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return {};
    for (const QString &dir : resourceDirectories()) {
        const QString p = dir + QLatin1Char('/') + clean;
        if (QFileInfo::exists(p))
            return p;
    }
    return {};
}

QString Paths::runtimeDirectory()
{
    const QString r = envPath("XDG_RUNTIME_DIR");
    if (!r.isEmpty() && QFileInfo(r).isDir() && QFileInfo(r).isWritable())
        return r;
    return QDir::tempPath();
}

struct PrivateTemporaryDirectory::Impl {
    explicit Impl(const QString &templ) : dir(templ) {}
    QTemporaryDir dir;
};

PrivateTemporaryDirectory::PrivateTemporaryDirectory(const QString &prefix)
{
    QString safe = prefix;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (safe.isEmpty())
        safe = QStringLiteral("VarnoPellik");
    // QTemporaryDir creates the folder with mode 0700.
    d = std::make_unique<Impl>(Paths::runtimeDirectory() + QLatin1Char('/') + safe + QStringLiteral("-XXXXXX"));
}

PrivateTemporaryDirectory::~PrivateTemporaryDirectory() = default;

bool PrivateTemporaryDirectory::isValid() const { return d->dir.isValid(); }
QString PrivateTemporaryDirectory::path() const { return d->dir.isValid() ? d->dir.path() : QString(); }
QString PrivateTemporaryDirectory::filePath(const QString &name) const { return d->dir.isValid() ? d->dir.filePath(name) : QString(); }
void PrivateTemporaryDirectory::setAutoRemove(bool autoRemove) { d->dir.setAutoRemove(autoRemove); }
QString PrivateTemporaryDirectory::errorString() const { return d->dir.errorString(); }

} // namespace vp
