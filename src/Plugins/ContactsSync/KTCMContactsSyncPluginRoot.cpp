// The sync plugin's root object: the sync wizard and its windows.
// The plugin's entry: the plugin loader makes this class, so it needs no header.
#include "Classes/ContactManager/MainWindow/KTCMContactsSyncPlugin.h"
#include "Classes/ContactManager/Sync/KTCMSyncRegistration.h"
#include "Classes/KTSync/KTSyncLabelTables.h"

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

void KTCMContactsSyncPluginRoot::runContactsSync(KTCMAddressBook *book, QWidget *window)
{
    ::runContactsSync(book, window);
}

bool KTCMContactsSyncPluginRoot::runContactsSyncInQuickStart(KTCMAddressBook *book, QWidget *window)
{
    return ::runContactsSyncInQuickStart(book, window);
}

void KTCMContactsSyncPluginRoot::freeSynchroLabel()
{
    KTSyncLabelTables::freeSynchroLabel();
}

#include "KTCMContactsSyncPluginRoot.moc"
