// The collage editor as a plugin of the program: the design window's collage
// mode loads it the first time it runs, so that the program starts without
// OpenCV. Header-only: the program includes it without linking the editor.
#pragma once

#include <QImage>
#include <QtPlugin>

class QWidget;

inline constexpr char kKTCollagePluginName[] = "VarnoCollagePlugin";

class KTCollagePlugin {
public:
    virtual ~KTCollagePlugin() = default;
    // Shows the editor modally over the window and answers its picture
    // (null when the user cancels).
    virtual QImage runModalCollageWindow(QWidget *window) = 0;
};

#define KTCollagePlugin_iid "jp.co.tessaro.VarnoPellik.KTCollagePlugin/1"
Q_DECLARE_INTERFACE(KTCollagePlugin, KTCollagePlugin_iid)
