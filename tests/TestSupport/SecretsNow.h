// The secret store's answer-later calls taken as plain values, for tests on
// its in-memory backend, which answers before the call returns.
#pragma once

#include "Platform/Foundation/SecretStore.h"

#include <QString>

#include <optional>

namespace test_support {

inline std::optional<QString> readSecretNow(const vp::SecretStore &store, const QString &name)
{
    std::optional<QString> answer;
    store.readSecretLater(name, nullptr, [&answer](const std::optional<QString> &secret, bool) { answer = secret; });
    return answer;
}

inline bool writeSecretNow(vp::SecretStore &store, const QString &name, const QString &secret)
{
    bool written = false;
    store.writeSecretLater(name, secret, nullptr, [&written](bool ok) { written = ok; });
    return written;
}

inline bool removeSecretNow(vp::SecretStore &store, const QString &name)
{
    bool removed = false;
    store.removeSecretLater(name, nullptr, [&removed](bool ok) { removed = ok; });
    return removed;
}

} // namespace test_support
