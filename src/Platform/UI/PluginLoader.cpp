// Finds, loads and keeps the program's plugins (see PluginLoader.h).
#include "Platform/UI/PluginLoader.h"

#include "Platform/Foundation/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPluginLoader>
#include <QWidget>

namespace vp {

namespace {

QString pluginFileName(const QString &name)
{
    return QStringLiteral("lib%1.so").arg(name);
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
    QString path;
    for (const QString &folder : pluginSearchPath()) {
        const QFileInfo candidate(QDir(folder).filePath(file));
        if (candidate.isFile()) {
            path = candidate.absoluteFilePath();
            break;
        }
    }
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
    box->setInformativeText(localizedString(QStringLiteral("PluginUnavailableInformation")).replace(QStringLiteral("%@"), pluginFileName(name)));
    box->setObjectName(QStringLiteral("PluginUnavailableAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

} // namespace vp
