// The print service's certificate key between runs: one secret named
// "certKey" in the desktop's secret store, never in the preferences. A key
// an older version left in the preferences moves to the store on first read.
#pragma once

#include <QString>

#include <functional>

class KTNetPrintCertKeyStore {
public:
    static constexpr const char *CertKeyName = "certKey";
    // Null when there is none.
    static QString read();
    static bool write(const QString &certKey);
    static bool remove();
    // The same for command handlers and network answers: the secret
    // service answers later and nothing waits for it.
    static void readLater(std::function<void(const QString &certKey)> done);
    static void writeLater(const QString &certKey);
};
