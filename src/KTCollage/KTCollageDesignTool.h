// The collage editor as the design window's collage mode: the runner loads
// the collage plugin the first time, shows the editor modally and answers
// its picture. Header-only, so the collage library needs nothing of the
// design window and the program links no collage; the program includes it
// where it installs its tools.
#pragma once

#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"
#include "KTCollage/KTCollagePlugin.h"
#include "Platform/UI/PluginLoader.h"

namespace KTCollageDesignTool {

inline void install()
{
    KTDECollageEditor::setRunner([](QWidget *window) {
        KTCollagePlugin *collage = vp::pluginForCommand<KTCollagePlugin>(kKTCollagePluginName, window);
        return collage ? collage->runModalCollageWindow(window) : QImage();
    });
}

} // namespace KTCollageDesignTool
