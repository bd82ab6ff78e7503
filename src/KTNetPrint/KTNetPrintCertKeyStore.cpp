// The certificate key in the secret store.
#include "KTNetPrint/KTNetPrintCertKeyStore.h"

#include "Platform/Foundation/SecretStore.h"
#include "Platform/Foundation/UserDefaults.h"

// Reads, writes and removals go through the shared secret store under one name and report by
// callback. A read first looks for a key in the preferences; one found there is written to the
// store before the store is read, replacing what was stored under that name.
void KTNetPrintCertKeyStore::readLater(std::function<void(const QString &)> done)
{
    const QString name = QString::fromLatin1(CertKeyName);
    auto readStored = [name, done] {
        vp::SecretStore::shared().readSecretLater(name, nullptr, [done](const std::optional<QString> &key, bool) {
            // A missing key and an empty one both become a null string, and the store's second
            // argument is ignored.
            done(key && !key->isEmpty() ? *key : QString());
        });
    };
    const QString legacy = vp::UserDefaults::standard().stringForKey(name);
    if (legacy.isEmpty()) {
        readStored();
        return;
    }
    // A key an older version left in the preferences moves to the store first.
    vp::SecretStore::shared().writeSecretLater(name, legacy, nullptr, [name, readStored](bool ok) {
        // The old copy goes only after the store has confirmed the write; otherwise a failed write
        // would lose the key. If it stays, the next read tries the move again.
        if (ok)
            vp::UserDefaults::standard().removeObjectForKey(name);
        // Reads even after a failed move, so the caller hears what the store holds, not the key
        // still in the preferences.
        readStored();
    });
}

void KTNetPrintCertKeyStore::writeLater(const QString &certKey, std::function<void(bool ok)> done)
{
    vp::SecretStore::shared().writeSecretLater(QString::fromLatin1(CertKeyName), certKey, nullptr, std::move(done));
}

void KTNetPrintCertKeyStore::removeLater(std::function<void(bool ok)> done)
{
    vp::SecretStore::shared().removeSecretLater(QString::fromLatin1(CertKeyName), nullptr, std::move(done));
}
