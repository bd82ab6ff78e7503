// The program's folders, each overridable by an environment variable.
#include "Platform/Foundation/Paths.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHash>
#include <QTemporaryDir>

#include <mutex>

namespace vp {

namespace {

// An unset variable and an empty one both give a null string, so callers test isEmpty() to fall
// back. cleanPath only tidies the text ("/srv//x/../y/" becomes "/srv/y"); a relative value stays
// relative, and nothing checks that the folder exists.
QString envPath(const char *name)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString() : QDir::cleanPath(v);
}

// The resource folders and findResource()'s answers, kept because the
// program asks for the same few files once per contact while a book opens.
struct ResourceLookups {
    // Guards every field below. It is not recursive, so code that holds it must not call back into
    // the Paths functions that lock it.
    std::mutex mutex;
    bool haveFolders = false;
    QString foldersVariable; // VARNO_RESOURCES when the folders were found
    QStringList folders;
    QHash<QString, QString> found; // clean relative path -> path, null when none
};

ResourceLookups &resourceLookups()
{
    static ResourceLookups lookups;
    return lookups;
}

QString applicationDirectory()
{
    // applicationDirPath() needs a QCoreApplication object. Before one exists the running binary's
    // link is resolved instead and its last part cut off: "/opt/vp/bin/tool" gives "/opt/vp/bin".
    // A link that doesn't resolve gives an empty string.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

// The installed kit's folder below the prefix.
constexpr QLatin1String kKitFolder("/libexec/VarnoPellik");

// <prefix> of an installed program in <prefix>/bin or <prefix>/libexec/VarnoPellik,
// else a null string.
QString installedPrefix(const QString &appDir)
{
    if (appDir.endsWith(kKitFolder))
        return appDir.chopped(kKitFolder.size());
    // Reached from <prefix>/bin: "/opt/vp/bin" gives "/opt/vp", accepted only when
    // "/opt/vp/libexec/VarnoPellik" is a folder. Without that folder the program counts as not
    // installed.
    const QString prefix = QDir::cleanPath(appDir + QStringLiteral("/.."));
    return QFileInfo(prefix + kKitFolder).isDir() ? prefix : QString();
}

QStringList findResourceDirectories()
{
    QStringList candidates;
    // Read raw rather than through envPath, because it is a colon-separated list whose entries are
    // cleaned one by one. When set, it replaces the built-in candidates altogether.
    const QString e = qEnvironmentVariable("VARNO_RESOURCES");
    if (!e.isEmpty()) {
        for (const QString &p : e.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            candidates << QDir::cleanPath(p);
    } else {
        const QString appDir = applicationDirectory();
        if (!appDir.isEmpty()) {
            candidates << QDir::cleanPath(appDir + QStringLiteral("/../resources"));
            // An installed program: <prefix>/share/VarnoPellik/resources.
            const QString prefix = installedPrefix(appDir);
            // The prefix matters when running from the kit folder: one level above
            // "/opt/vp/libexec/VarnoPellik" is "/opt/vp/libexec", which is not where share lies.
            candidates << QDir::cleanPath((prefix.isEmpty() ? appDir + QStringLiteral("/..") : prefix) +
                                          QStringLiteral("/share/VarnoPellik/resources"));
        }
#ifdef VP_SOURCE_DIR
        candidates << QDir::cleanPath(QStringLiteral(VP_SOURCE_DIR "/resources"));
#endif
    }
    QStringList out;
    // Keeps the candidates' order, since findResource takes the first folder holding the file.
    // Missing folders and repeats are dropped, so the list may be empty.
    for (const QString &c : candidates)
        if (QFileInfo(c).isDir() && !out.contains(c))
            out << c;
    return out;
}

// The kept folders, found again when VARNO_RESOURCES changed; the caller holds the lock.
const QStringList &keptResourceDirectories(ResourceLookups &lookups)
{
    const QString variable = qEnvironmentVariable("VARNO_RESOURCES");
    // haveFolders is needed besides the comparison: an unset variable equals the initial
    // foldersVariable, and an empty folder list is a valid kept result.
    if (!lookups.haveFolders || variable != lookups.foldersVariable) {
        lookups.folders = findResourceDirectories();
        lookups.foldersVariable = variable;
        // The kept answers point into the previous folders, so they must go together with them.
        lookups.found.clear();
        lookups.haveFolders = true;
    }
    return lookups.folders;
}

// A download installs files beside the shipped ones: look again afterwards.
void observeResourceChanges()
{
    // The static makes the registration happen once, on the first call, however many lookups
    // follow. It is never removed, and the callback runs on whichever thread posts the
    // notification.
    static const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Paths::userDictionariesDidChangeNotification(), nullptr,
        [](const Notification &) { Paths::forgetResourceLookups(); });
    (void)token;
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
    // A relative XDG value would depend on the working directory, so it is ignored in favour of
    // ~/.config. VARNO_CONFIG_HOME, by contrast, is taken as the complete folder, with no
    // "/VarnoPellik" added.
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
    observeResourceChanges();
    ResourceLookups &lookups = resourceLookups();
    std::lock_guard lock(lookups.mutex);
    // Returns by value: the copy is made before the lock is released, so the caller's list is
    // unaffected by a later refresh.
    return keptResourceDirectories(lookups);
}

QString Paths::findResource(const QString &relativePath)
{
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath))
        return {};
    // Cleaning comes before the test so that a ".." in the middle counts too: "a/../../b" becomes
    // "../b" and is refused, while "a/../b" becomes "b" and shares that file's kept answer.
    const QString clean = QDir::cleanPath(relativePath);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return {};
    observeResourceChanges();
    ResourceLookups &lookups = resourceLookups();
    std::lock_guard lock(lookups.mutex);
    // Must precede the look into found, because it empties found when VARNO_RESOURCES has changed.
    const QStringList &folders = keptResourceDirectories(lookups);
    if (const auto it = lookups.found.constFind(clean); it != lookups.found.cend())
        return *it;
    QString found;
    for (const QString &dir : folders) {
        const QString p = dir + QLatin1Char('/') + clean;
        if (QFileInfo::exists(p)) {
            found = p;
            break;
        }
    }
    // Misses are kept as well, so a file created later stays unfound until forgetResourceLookups()
    // runs or the variable changes.
    lookups.found.insert(clean, found);
    return found;
}

void Paths::forgetResourceLookups()
{
    ResourceLookups &lookups = resourceLookups();
    std::lock_guard lock(lookups.mutex);
    // Forces a new folder scan on the next lookup even when VARNO_RESOURCES is unchanged.
    lookups.haveFolders = false;
    lookups.folders.clear();
    lookups.found.clear();
}

QString Paths::runtimeDirectory()
{
    const QString r = envPath("XDG_RUNTIME_DIR");
    // A runtime folder that is set but missing or not writable is passed over for the system's
    // temporary folder.
    if (!r.isEmpty() && QFileInfo(r).isDir() && QFileInfo(r).isWritable())
        return r;
    return QDir::tempPath();
}

QString Paths::kitProgramDirectory()
{
    const QString e = envPath("VARNO_KIT_DIR");
    if (!e.isEmpty())
        return e;
    const QString appDir = applicationDirectory();
    const QString prefix = installedPrefix(appDir);
    return prefix.isEmpty() ? appDir : prefix + kKitFolder;
}

QString Paths::kitDataDirectory()
{
    const QString programs = kitProgramDirectory();
    // "/opt/vp/libexec/VarnoPellik" gives "/opt/vp/share/VarnoPellik". With any other layout,
    // programs and data share one folder.
    return programs.endsWith(kKitFolder) ? programs.chopped(kKitFolder.size()) + QStringLiteral("/share/VarnoPellik")
                                         : programs;
}

QString Paths::kitProgramPath(const QString &name)
{
    // Only a bare file name is accepted; a slash would let the name lead out of the folders
    // searched below.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString programs = kitProgramDirectory();
    QStringList folders{programs};
    // The kit folder is searched first, so a program there wins over one of the same name in
    // <prefix>/bin.
    if (programs.endsWith(kKitFolder))
        folders << programs.chopped(kKitFolder.size()) + QStringLiteral("/bin");
    for (const QString &folder : folders) {
        const QFileInfo info(folder + QLatin1Char('/') + name);
        if (info.isFile() && info.isExecutable())
            return info.filePath();
    }
    return {};
}

struct PrivateTemporaryDirectory::Impl {
    explicit Impl(const QString &templ) : dir(templ) {}
    QTemporaryDir dir;
};

PrivateTemporaryDirectory::PrivateTemporaryDirectory(const QString &prefix)
{
    QString safe = prefix;
    // Keeps the template a single folder name directly below the runtime directory: "a/b" becomes
    // "a_b-XXXXXX", where QTemporaryDir replaces the X's with a unique suffix.
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (safe.isEmpty())
        safe = QStringLiteral("VarnoPellik");
    // QTemporaryDir creates the folder with mode 0700.
    d = std::make_unique<Impl>(Paths::runtimeDirectory() + QLatin1Char('/') + safe + QStringLiteral("-XXXXXX"));
}

// Defined here because unique_ptr needs the complete Impl. Destroying the QTemporaryDir deletes
// the folder and its contents unless setAutoRemove(false) was called.
PrivateTemporaryDirectory::~PrivateTemporaryDirectory() = default;

bool PrivateTemporaryDirectory::isValid() const { return d->dir.isValid(); }
// Null when the folder could not be created, so a caller can't mistake the template for a usable
// path; errorString() then gives the reason.
QString PrivateTemporaryDirectory::path() const { return d->dir.isValid() ? d->dir.path() : QString(); }
QString PrivateTemporaryDirectory::filePath(const QString &name) const { return d->dir.isValid() ? d->dir.filePath(name) : QString(); }
void PrivateTemporaryDirectory::setAutoRemove(bool autoRemove) { d->dir.setAutoRemove(autoRemove); }
QString PrivateTemporaryDirectory::errorString() const { return d->dir.errorString(); }

} // namespace vp
