/*
 * Reads, writes and removes named secrets, either in a process-wide hash or through QtKeychain
 * jobs, as g_backend selects at each call. The memory path calls back before the method returns
 * and does not consult the context; the desktop path hands a keyed job to startJob, which reports
 * at most one outcome. Each method then turns the keychain error into its own kind of answer.
 */
#include "Platform/Foundation/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vp {

namespace {

constexpr int serviceTimeoutMs = 10000;

SecretStore::Backend initialBackend()
{
    // Read once, during static initialisation; an unset variable or any other text selects
    // Desktop.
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

// The null character keeps pairs apart: without it, service "ab" with name "c" and service "a"
// with name "bc" would share the key "abc".
QString memoryKey(const QString &service, const QString &name) { return service + QChar(0) + name; }

// Starts a keychain job that answers `done` with its error when it ends or
// times out, whichever comes first; the job deletes itself.
void startJob(QKeychain::Job *job, const QObject *context, std::function<void(QKeychain::Job &, QKeychain::Error)> done)
{
    job->setAutoDelete(true);
    // Shared by both lambdas, so whichever runs second sees the flag set and does not call done
    // again.
    auto answered = std::make_shared<bool>(false);
    // Without a context the answer always comes; with one, only while it lives.
    const bool guarded = context != nullptr;
    // A QPointer turns null both for a destroyed context and for none given; guarded tells the two
    // apart.
    QPointer<const QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, answered, guarded, guard, done] {
        if (*answered)
            return;
        *answered = true;
        if (!guarded || guard)
            done(*job, job->error());
    });
    QPointer<QKeychain::Job> running(job);
    // With the job as its context, the timer is dropped if the job is deleted first. A timeout
    // does not cancel the job, so a write reported as failed may still take effect.
    QTimer::singleShot(serviceTimeoutMs, job, [running, answered, guarded, guard, done] {
        if (*answered || !running)
            return;
        *answered = true;
        if (!guarded || guard)
            done(*running, QKeychain::OtherError);
    });
    job->start();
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

void SecretStore::readSecretLater(const QString &name, const QObject *context, ReadDone done) const
{
    if (g_backend == Backend::Memory) {
        std::optional<QString> secret;
        {
            // The lock ends with this block, before done runs: QMutex is not recursive, so a
            // callback that used the store again would deadlock.
            QMutexLocker lock(&g_memoryLock);
            const auto it = memory().constFind(memoryKey(m_service, name));
            if (it != memory().cend())
                secret = *it;
        }
        done(secret, false);
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    // EntryNotFound gives no secret with failed false; a timeout arrives as OtherError and gives
    // failed true.
    startJob(job, context, [done](QKeychain::Job &j, QKeychain::Error error) {
        if (error == QKeychain::NoError)
            done(static_cast<QKeychain::ReadPasswordJob &>(j).textData(), false);
        else
            done(std::nullopt, error != QKeychain::EntryNotFound);
    });
}

void SecretStore::writeSecretLater(const QString &name, const QString &secret, const QObject *context, WriteDone done)
{
    if (g_backend == Backend::Memory) {
        {
            QMutexLocker lock(&g_memoryLock);
            memory().insert(memoryKey(m_service, name), secret);
        }
        if (done)
            done(true);
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(name);
    job->setTextData(secret);
    startJob(job, context, [done](QKeychain::Job &, QKeychain::Error error) {
        if (done)
            done(error == QKeychain::NoError);
    });
}

void SecretStore::removeSecretLater(const QString &name, const QObject *context, WriteDone done)
{
    if (g_backend == Backend::Memory) {
        {
            QMutexLocker lock(&g_memoryLock);
            memory().remove(memoryKey(m_service, name));
        }
        if (done)
            done(true);
        return;
    }
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(name);
    startJob(job, context, [done](QKeychain::Job &, QKeychain::Error error) {
        // A missing entry counts as removed, matching the memory path, where removing an absent
        // key also answers true.
        if (done)
            done(error == QKeychain::NoError || error == QKeychain::EntryNotFound);
    });
}

} // namespace vp
