// Plugin folders for the tests of commands whose window is a plugin: while a
// PluginFolder lives, VARNO_PLUGIN_PATH names it; it is empty, or holds a
// broken file under the plugin's name.
#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace plugintest {

// VARNO_PLUGIN_PATH for the life of the object, restored after it.
class PluginPath {
public:
    explicit PluginPath(const QString &value)
        : m_old(qgetenv("VARNO_PLUGIN_PATH")), m_had(qEnvironmentVariableIsSet("VARNO_PLUGIN_PATH"))
    {
        qputenv("VARNO_PLUGIN_PATH", value.toLocal8Bit());
    }
    ~PluginPath()
    {
        if (m_had)
            qputenv("VARNO_PLUGIN_PATH", m_old);
        else
            qunsetenv("VARNO_PLUGIN_PATH");
    }
    PluginPath(const PluginPath &) = delete;
    PluginPath &operator=(const PluginPath &) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

// The two ways a plugin is unavailable that a user meets.
enum class Failure { Missing, Broken };
inline const char *describe(Failure f) { return f == Failure::Missing ? "an empty plugin folder" : "a broken plugin file"; }

class PluginFolder {
public:
    PluginFolder(Failure failure, const char *pluginName) : m_path(m_dir.path())
    {
        if (failure == Failure::Broken) {
            QFile f(m_dir.filePath(QStringLiteral("lib%1.so").arg(QLatin1String(pluginName))));
            if (f.open(QIODevice::WriteOnly))
                f.write("\x7f" "ELF this is not a library");
        }
    }

private:
    QTemporaryDir m_dir;
    PluginPath m_path;
};

// The shown alert of a command whose plugin failed, over the window (or null).
inline QMessageBox *pluginAlertOver(QWidget *window)
{
    if (!window)
        return nullptr;
    for (QMessageBox *box : window->window()->findChildren<QMessageBox *>(QStringLiteral("PluginUnavailableAlert")))
        if (box->isVisible())
            return box;
    return nullptr;
}

// Checks that the plugin alert is up over the window, in Japanese and naming
// the plugin's file, and closes it as the user would.
inline void expectAndCloseAlert(QWidget *window, const char *pluginName)
{
    QMessageBox *alert = pluginAlertOver(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), vp::localizedString(QStringLiteral("PluginUnavailableMessage")));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("lib%1.so").arg(QLatin1String(pluginName))))
        << alert->informativeText().toStdString();
    alert->accept();
}

} // namespace plugintest
