// The print service's certificate key between runs: one secret named
// "certKey" in the desktop's secret store, never in the preferences. A key
// an older version left in the preferences moves to the store on first read.
#pragma once

#include <QString>

#include <functional>

class KTNetPrintCertKeyStore {
public:
    static constexpr const char *CertKeyName = "certKey";
    // The secret service answers later and nothing waits for it. A read
    // answers a null key when there is none.
    static void readLater(std::function<void(const QString &certKey)> done);
    static void writeLater(const QString &certKey, std::function<void(bool ok)> done = {});
    static void removeLater(std::function<void(bool ok)> done = {});
};
