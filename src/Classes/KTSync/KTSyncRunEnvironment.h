// Where every sync run finds the desktop's address book and its windows:
// the opener of the store (the user's default book over the desktop's
// service unless a test or the program sets another) and the windows of the
// runs started from now on. Shared by every run of the process.
#pragma once

#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Error.h"

#include <functional>
#include <memory>

class KTSyncAddressBookUI;

class KTSyncRunEnvironment {
public:
    using StoreOpener = std::function<std::shared_ptr<vp::contacts::ContactsStore>(vp::Error *error)>;
    static void setStoreOpener(StoreOpener opener);
    static std::shared_ptr<vp::contacts::ContactsStore> openStore(vp::Error *error);
    // Null: runs show nothing.
    static void setDefaultUI(KTSyncAddressBookUI *ui);
    static KTSyncAddressBookUI *defaultUI();
};
