// The sync plugin (see KTCMContactsSyncPluginRoot.h).
#include "KTCMContactsSyncPluginRoot.h"

#include "Classes/ContactManager/Sync/KTCMSyncRegistration.h"
#include "Classes/KTSync/KTSyncLabelTables.h"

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
