// The collage editor as the design window's collage mode: the runner shows
// the editor modally and answers its picture. Header-only, so the collage
// library needs nothing of the design window; the program includes it where
// it installs its tools.
#pragma once

#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include <QCoreApplication>

namespace KTCollageDesignTool {

inline void install()
{
    KTDECollageEditor::setRunner(
        [](QWidget *window) { return KTCollageWindowController::sharedInstance()->runModalCollageWindow(window); });
    // The editor's windows go before the application object does.
    if (auto *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { KTCollageWindowController::releaseSharedInstance(); });
}

} // namespace KTCollageDesignTool
