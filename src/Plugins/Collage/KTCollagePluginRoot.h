// The collage plugin's root object: the collage editor, shown modally.
#pragma once

#include "KTCollage/KTCollagePlugin.h"

#include <QObject>

class KTCollagePluginRoot : public QObject, public KTCollagePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KTCollagePlugin_iid)
    Q_INTERFACES(KTCollagePlugin)
public:
    KTCollagePluginRoot();
    QImage runModalCollageWindow(QWidget *window) override;
};
