// The certificate key in the secret store.
#include "KTNetPrint/KTNetPrintCertKeyStore.h"

#include "Platform/Foundation/SecretStore.h"
#include "Platform/Foundation/UserDefaults.h"

QString KTNetPrintCertKeyStore::read()
{
    const QString name = QString::fromLatin1(CertKeyName);
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    const QString legacy = defaults.stringForKey(name);
    if (!legacy.isEmpty() && vp::SecretStore::shared().writeSecret(name, legacy))
        defaults.removeObjectForKey(name);
    const std::optional<QString> key = vp::SecretStore::shared().readSecret(name);
    return key && !key->isEmpty() ? *key : QString();
}

bool KTNetPrintCertKeyStore::write(const QString &certKey)
{
    return vp::SecretStore::shared().writeSecret(QString::fromLatin1(CertKeyName), certKey);
}

bool KTNetPrintCertKeyStore::remove()
{
    return vp::SecretStore::shared().removeSecret(QString::fromLatin1(CertKeyName));
}

void KTNetPrintCertKeyStore::readLater(std::function<void(const QString &)> done)
{
    const QString name = QString::fromLatin1(CertKeyName);
    auto readStored = [name, done] {
        vp::SecretStore::shared().readSecretLater(name, nullptr, [done](const std::optional<QString> &key, bool) {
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
        if (ok)
            vp::UserDefaults::standard().removeObjectForKey(name);
        readStored();
    });
}

void KTNetPrintCertKeyStore::writeLater(const QString &certKey)
{
    vp::SecretStore::shared().writeSecretLater(QString::fromLatin1(CertKeyName), certKey, nullptr);
}
