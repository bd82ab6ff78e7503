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
