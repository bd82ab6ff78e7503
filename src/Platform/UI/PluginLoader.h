// The program's plugin libraries: windows that need large libraries (the web
// engine, OpenCV, the desktop's address book) live in plugins that load the
// first time a user opens them, so that the program starts without those
// libraries. Each plugin's root object implements a small interface declared
// in the core beside the hook it serves.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace vp {

// The folders searched for plugins, in order: those of $VARNO_PLUGIN_PATH
// when it is set (colon-separated), otherwise the plugin folder beside the
// program (installed and in the build tree).
QStringList pluginSearchPath();

// The root object of the named plugin ("VarnoNetPrintPlugin" for
// libVarnoNetPrintPlugin.so); one that loaded stays loaded. Null when it is
// missing or cannot be loaded; reason then says why (for the log).
// A plugin is refused, without being loaded, when its file or a folder from
// it up to the search folder it was found in can be changed by someone but
// its owner, or is owned by another user than this one or root, and when
// the file is shorter than its ELF headers say; the refusal's reason is in
// Japanese and showPluginUnavailable shows it.
QObject *pluginInstance(const QString &name, QString *reason = nullptr);

// The root object of the named plugin when it has already loaded, without
// loading it: null when nothing has asked for it yet or it could not load.
QObject *loadedPluginInstance(const QString &name);

// The plugin's root object as the interface I (declared with
// Q_DECLARE_INTERFACE), or null with the reason.
template <class I>
I *plugin(const QString &name, QString *reason = nullptr)
{
    QObject *root = pluginInstance(name, reason);
    I *answer = qobject_cast<I *>(root);
    if (root && !answer && reason)
        *reason = QStringLiteral("%1 does not offer the expected interface").arg(name);
    return answer;
}

// loadedPluginInstance as the interface I.
template <class I>
I *loadedPlugin(const QString &name)
{
    return qobject_cast<I *>(loadedPluginInstance(name));
}

// Tells the user that the command cannot run because the named plugin is
// missing or broken: an alert over window (window-modal, not blocking), or
// over no window. The reason goes to the log; a refusal's reason is shown.
void showPluginUnavailable(QWidget *window, const QString &name, const QString &reason);

// The plugin as the interface I for a command run over window; when it
// cannot load, the user is told there (showPluginUnavailable) and the answer
// is null.
template <class I>
I *pluginForCommand(const char *name, QWidget *window)
{
    QString reason;
    I *answer = plugin<I>(QLatin1String(name), &reason);
    if (!answer)
        showPluginUnavailable(window, QLatin1String(name), reason);
    return answer;
}

} // namespace vp
