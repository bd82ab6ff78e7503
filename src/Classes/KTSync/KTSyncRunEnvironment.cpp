/*
 * Keeps the process-wide store opener and sync window pointer in function-local statics, which are
 * created on first use, so a setter may be called during static initialization; an empty opener
 * makes openStore fall back to the desktop's default book.
 */
#include "KTSyncRunEnvironment.h"

namespace {

KTSyncRunEnvironment::StoreOpener &storeOpener()
{
    static KTSyncRunEnvironment::StoreOpener opener;
    return opener;
}

KTSyncAddressBookUI *&sharedUI()
{
    static KTSyncAddressBookUI *ui = nullptr;
    return ui;
}

// How long a run waits for the desktop's address-book service.
constexpr int StoreTimeoutSeconds = 20;

} // namespace

void KTSyncRunEnvironment::setStoreOpener(StoreOpener opener)
{
    storeOpener() = std::move(opener);
}

std::shared_ptr<vp::contacts::ContactsStore> KTSyncRunEnvironment::openStore(vp::Error *error)
{
    if (storeOpener())
        return storeOpener()(error);
    return std::shared_ptr<vp::contacts::ContactsStore>(
        vp::contacts::openDesktopContactsStore(QString(), StoreTimeoutSeconds, error));
}

void KTSyncRunEnvironment::setDefaultUI(KTSyncAddressBookUI *ui)
{
    // Only the pointer is kept and nothing here deletes it.
    sharedUI() = ui;
}

KTSyncAddressBookUI *KTSyncRunEnvironment::defaultUI()
{
    return sharedUI();
}
