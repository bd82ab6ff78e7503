#include "Platform/Foundation/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QTimer>

namespace vp {

namespace {

constexpr int serviceTimeoutMs = 10000;

SecretStore::Backend initialBackend()
{
    return qEnvironmentVariable("VP_SECRET_STORE") == QLatin1String("memory") ? SecretStore::Backend::Memory
                                                                               : SecretStore::Backend::Desktop;
}

SecretStore::Backend g_backend = initialBackend();
QMutex g_memoryLock;
QHash<QString, QString> &memory()
{
    static QHash<QString, QString> secrets;
    return secrets;
}

QString memoryKey(const QString &service, const QString &name) { return service + QChar(0) + name; }

// Runs a keychain job to its end; answers its error.
QKeychain::Error runJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(serviceTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished ? job.error() : QKeychain::OtherError;
}

} // namespace

SecretStore &SecretStore::shared()
{
    static SecretStore store(QStringLiteral("VarnoPellik"));
    return store;
}

void SecretStore::setBackend(Backend backend) { g_backend = backend; }
SecretStore::Backend SecretStore::backend() { return g_backend; }

void SecretStore::clearMemory()
{
    QMutexLocker lock(&g_memoryLock);
    memory().clear();
}

std::optional<QString> SecretStore::readSecret(const QString &name, bool *failed) const
{
    if (failed)
        *failed = false;
    if (g_backend == Backend::Memory) {
        QMutexLocker lock(&g_memoryLock);
        const auto it = memory().constFind(memoryKey(m_service, name));
        if (it == memory().cend())
            return std::nullopt;
        return *it;
    }
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(name);
    const QKeychain::Error error = runJob(job);
    if (error == QKeychain::NoError)
        return job.textData();
    if (failed && error != QKeychain::EntryNotFound)
        *failed = true;
    return std::nullopt;
}

bool SecretStore::writeSecret(const QString &name, const QString &secret)
{
    if (g_backend == Backend::Memory) {
        QMutexLocker lock(&g_memoryLock);
        memory().insert(memoryKey(m_service, name), secret);
        return true;
    }
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(name);
    job.setTextData(secret);
    return runJob(job) == QKeychain::NoError;
}

bool SecretStore::removeSecret(const QString &name)
{
    if (g_backend == Backend::Memory) {
        QMutexLocker lock(&g_memoryLock);
        memory().remove(memoryKey(m_service, name));
        return true;
    }
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(name);
    const QKeychain::Error error = runJob(job);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace vp
