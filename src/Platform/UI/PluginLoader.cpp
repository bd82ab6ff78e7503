// Finds, loads and keeps the program's plugins (see PluginLoader.h).
#include "Platform/UI/PluginLoader.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/ElfImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPluginLoader>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace vp {

namespace {

QString pluginFileName(const QString &name)
{
    return QStringLiteral("lib%1.so").arg(name);
}

// Why the file or folder at path may not take part in loading code into
// this process: someone but its owner can change it, or its owner is
// another user than this one or root. Empty when it may. With stickyAllowed
// a sticky folder that others may write (as the temporary folder) may, as no
// one but its owner can rename away what it holds.
QString unsafeOwnership(const QString &path, bool folder, bool stickyAllowed = false)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return localizedString(QStringLiteral("PluginRefusedUnreadable")).replace(QStringLiteral("%@"), path);
    const char *kind = folder ? "Folder" : "File";
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return localizedString(QStringLiteral("PluginRefusedOwner%1").arg(QLatin1String(kind)))
            .replace(QStringLiteral("%@"), path);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(stickyAllowed && folder && (st.st_mode & S_ISVTX)))
        return localizedString(QStringLiteral("PluginRefusedWritable%1").arg(QLatin1String(kind)))
            .replace(QStringLiteral("%@"), path);
    return {};
}

// Checks the folders from the one holding path up to top (both included),
// then those above top up to the root, where a sticky folder others may
// write is allowed: whoever can rename a folder on the way can put another
// plugin in its place between the check and the load.
QString unsafeFolders(const QString &path, const QString &top)
{
    QString step = QFileInfo(path).absolutePath();
    bool aboveTop = false;
    while (true) {
        const QString why = unsafeOwnership(step, true, aboveTop);
        if (!why.isEmpty())
            return why;
        if (step == QLatin1String("/"))
            return {};
        if (step == top)
            aboveTop = true;
        step = QFileInfo(step).absolutePath();
    }
}

bool isInside(const QString &path, const QString &folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

// Why the plugin file at path, found in the named folder, is refused
// (Japanese, for the alert), or empty when it may load: its file and every
// folder from it up to the named one are this user's or root's and writable
// by their owner alone (for a link, the link's folders and the file's own),
// and the file holds all that its ELF headers name.
QString refusalOf(const QString &path, const QString &named)
{
    const QString top = QDir::cleanPath(QDir(named).absolutePath());
    QString why = unsafeFolders(path, top);
    const QString real = QFileInfo(path).canonicalFilePath();
    if (why.isEmpty() && real.isEmpty())
        why = localizedString(QStringLiteral("PluginRefusedUnreadable")).replace(QStringLiteral("%@"), path);
    if (why.isEmpty())
        why = unsafeOwnership(real, false);
    if (why.isEmpty() && real != path) {
        // A link: the folders of the file it names, up to the named folder
        // when it lies there, else up to the root.
        const QString realTop = QFileInfo(top).canonicalFilePath();
        why = unsafeFolders(real, isInside(real, realTop) ? realTop : QStringLiteral("/"));
    }
    if (why.isEmpty()) {
        switch (checkElfFile(real)) {
        case ElfImageCheck::Whole:
            break;
        case ElfImageCheck::Truncated:
            why = localizedString(QStringLiteral("PluginRefusedTruncated")).replace(QStringLiteral("%@"), path);
            break;
        case ElfImageCheck::NotElf:
        case ElfImageCheck::NotSharedObject:
        case ElfImageCheck::BadHeaders:
            why = localizedString(QStringLiteral("PluginRefusedNotLibrary")).replace(QStringLiteral("%@"), path);
            break;
        }
    }
    return why;
}

// The refusals of plugins by name, shown in their alerts.
QHash<QString, QString> &refusals()
{
    static QHash<QString, QString> refused;
    return refused;
}

} // namespace

QStringList pluginSearchPath()
{
    const QString fromEnvironment = qEnvironmentVariable("VARNO_PLUGIN_PATH");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Installed, the plugins are under the library folder of the prefix; in
    // the build tree, under lib/ beside bin/ and tests/.
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList folders{QDir::cleanPath(appDir + QStringLiteral("/../" VP_INSTALL_LIBDIR "/VarnoPellik/plugins"))};
    const QString buildTree = QDir::cleanPath(appDir + QStringLiteral("/../lib/VarnoPellik/plugins"));
    if (!folders.contains(buildTree))
        folders << buildTree;
    return folders;
}

// The plugins that loaded, by their file's path, and by name.
QHash<QString, QObject *> &loadedPlugins()
{
    static QHash<QString, QObject *> loaded;
    return loaded;
}

QHash<QString, QObject *> &loadedByName()
{
    static QHash<QString, QObject *> loaded;
    return loaded;
}

QObject *loadedPluginInstance(const QString &name)
{
    return loadedByName().value(name);
}

QObject *pluginInstance(const QString &name, QString *reason)
{
    const QString file = pluginFileName(name);
    QString path, named;
    for (const QString &folder : pluginSearchPath()) {
        const QFileInfo candidate(QDir(folder).filePath(file));
        if (candidate.isFile()) {
            path = QDir::cleanPath(candidate.absoluteFilePath());
            named = folder;
            break;
        }
    }
    refusals().remove(name);
    if (path.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("%1 not found in %2").arg(file, pluginSearchPath().join(QLatin1Char(':')));
        return nullptr;
    }
    // A plugin that loaded stays loaded, and a later call answers the same
    // object; one that failed is tried again (it may have been installed since).
    QHash<QString, QObject *> &loaded = loadedPlugins();
    if (QObject *root = loaded.value(path))
        return root;
    // Code that anyone else could have changed, or that is cut short, is
    // not loaded.
    const QString refusal = refusalOf(path, named);
    if (!refusal.isEmpty()) {
        refusals().insert(name, refusal);
        if (reason)
            *reason = refusal;
        return nullptr;
    }
    QPluginLoader loader(path);
    QObject *root = loader.instance();
    if (!root) {
        if (reason)
            *reason = loader.errorString();
        return nullptr;
    }
    loaded.insert(path, root);
    loadedByName().insert(name, root);
    return root;
}

void showPluginUnavailable(QWidget *window, const QString &name, const QString &reason)
{
    qWarning("plugin %s unavailable: %s", qPrintable(name), qPrintable(reason));
    auto *box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                localizedString(QStringLiteral("PluginUnavailableMessage")), QMessageBox::Ok,
                                window ? window->window() : nullptr);
    QString information = localizedString(QStringLiteral("PluginUnavailableInformation")).replace(QStringLiteral("%@"), pluginFileName(name));
    // A refused plugin: the alert says why first.
    const QString refusal = refusals().value(name);
    if (!refusal.isEmpty())
        information = refusal + QLatin1Char('\n') + information;
    box->setInformativeText(information);
    box->setObjectName(QStringLiteral("PluginUnavailableAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

} // namespace vp
