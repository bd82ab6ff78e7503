// The user's protected credential store: secrets kept by the desktop's
// secret service (through QtKeychain), never in the user defaults or logs.
// Each secret is named by a service and an account name. Nothing waits for
// the service: each call answers later, and its caller continues in a
// function once the service has answered (or timed out).
//
// Tests (and runs with VP_SECRET_STORE=memory) use a backend in memory.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace vp {

class SecretStore {
public:
    enum class Backend { Desktop, Memory };

    // The application's secrets ("VarnoPellik" service).
    static SecretStore &shared();
    static void setBackend(Backend backend);
    static Backend backend();

    explicit SecretStore(QString service) : m_service(std::move(service)) {}

    // Answered to `done` from the event loop of the calling thread; nothing
    // is answered once `context` (when given) is gone. The in-memory backend
    // answers at once. A read answers the secret under the name, or nothing
    // when absent or when the service could not be asked (`failed` then
    // says so). Removing an absent secret succeeds.
    using ReadDone = std::function<void(const std::optional<QString> &secret, bool failed)>;
    using WriteDone = std::function<void(bool ok)>;
    void readSecretLater(const QString &name, const QObject *context, ReadDone done) const;
    void writeSecretLater(const QString &name, const QString &secret, const QObject *context, WriteDone done = {});
    void removeSecretLater(const QString &name, const QObject *context, WriteDone done = {});

    // The in-memory backend's contents are dropped (tests).
    static void clearMemory();

private:
    QString m_service;
};

} // namespace vp
