// The print service's certificate key between runs: one secret named
// "certKey" in the desktop's secret store, never in the preferences. A key
// an older version left in the preferences moves to the store on first read.
#pragma once

#include <QString>

class KTNetPrintCertKeyStore {
public:
    static constexpr const char *CertKeyName = "certKey";
    // Null when there is none.
    static QString read();
    static bool write(const QString &certKey);
    static bool remove();
};
