// The sync plugin's root object: the sync wizard and its windows.
#pragma once

#include "Classes/ContactManager/MainWindow/KTCMContactsSyncPlugin.h"

#include <QObject>

class KTCMContactsSyncPluginRoot : public QObject, public KTCMContactsSyncPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KTCMContactsSyncPlugin_iid)
    Q_INTERFACES(KTCMContactsSyncPlugin)
public:
    void runContactsSync(KTCMAddressBook *book, QWidget *window) override;
    bool runContactsSyncInQuickStart(KTCMAddressBook *book, QWidget *window) override;
    void freeSynchroLabel() override;
};
