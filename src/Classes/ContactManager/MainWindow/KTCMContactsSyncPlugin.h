// The sync with the desktop's address book as a plugin of the program: the
// address-book window's "連絡先と同期" and the first-run wizard load it the
// first time they run, so that the program starts without the address-book
// service's libraries.
#pragma once

#include <QtPlugin>

class KTCMAddressBook;
class QWidget;

inline constexpr char kKTCMContactsSyncPluginName[] = "VarnoContactsSyncPlugin";

class KTCMContactsSyncPlugin {
public:
    virtual ~KTCMContactsSyncPlugin() = default;
    // The runners of KTCMContactsSync.h.
    virtual void runContactsSync(KTCMAddressBook *book, QWidget *window) = 0;
    virtual bool runContactsSyncInQuickStart(KTCMAddressBook *book, QWidget *window) = 0;
    // Releases the sync's label tables (the program's end).
    virtual void freeSynchroLabel() = 0;
};

#define KTCMContactsSyncPlugin_iid "jp.co.tessaro.VarnoPellik.KTCMContactsSyncPlugin/1"
Q_DECLARE_INTERFACE(KTCMContactsSyncPlugin, KTCMContactsSyncPlugin_iid)

namespace KTCMContactsSync {
// Sets both runners to the plugin's, loaded when a sync first runs; when it
// cannot load, the command tells the user and the book stays as it was.
void setRunnersFromPlugin();
} // namespace KTCMContactsSync
