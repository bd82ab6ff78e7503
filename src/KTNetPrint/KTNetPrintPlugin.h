// The online print order as a plugin of the program: the design window's
// order command and the settings window's account check load it the first
// time they run, so that the program starts without the web engine.
// Header-only: the program's windows include it without linking the order.
#pragma once

#include "KTNetPrint/KTNetPrintAccountCheck.h"
#include "Platform/UI/PluginLoader.h"
#include "Platform/UI/SharedOpenGLContexts.h"

#include <QtPlugin>
#include <memory>

class KTDEDesignWindowController;
class KTDENetPrintCommand;

inline constexpr char kKTNetPrintPluginName[] = "VarnoNetPrintPlugin";

class KTNetPrintPlugin {
public:
    virtual ~KTNetPrintPlugin() = default;
    // The print-order command of one design window.
    virtual std::unique_ptr<KTDENetPrintCommand> createNetPrintCommand(KTDEDesignWindowController &window) = 0;
    // Asks the print service about the stored key (KTNetPrintCheckAccount).
    virtual void checkAccount(const QString &certKey, std::function<void(KTNetPrintAccountState)> done) = 0;
};

#define KTNetPrintPlugin_iid "jp.co.tessaro.VarnoPellik.KTNetPrintPlugin/1"
Q_DECLARE_INTERFACE(KTNetPrintPlugin, KTNetPrintPlugin_iid)

// The print-order plugin, loaded the first time (with the shared OpenGL
// contexts its web engine needs made first); when it cannot load, the user
// is told over window and the answer is null.
inline KTNetPrintPlugin *loadKTNetPrintPlugin(QWidget *window)
{
    vp::prepareSharedOpenGLContexts();
    return vp::pluginForCommand<KTNetPrintPlugin>(kKTNetPrintPluginName, window);
}
