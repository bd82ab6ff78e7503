// The print service's stored key read, written and removed as plain values,
// for tests on the in-memory secret store, which answers before the call
// returns.
#pragma once

#include "KTNetPrint/KTNetPrintCertKeyStore.h"

#include <QString>

namespace test_support {

inline QString certKeyRead()
{
    QString answer;
    KTNetPrintCertKeyStore::readLater([&answer](const QString &key) { answer = key; });
    return answer;
}

inline bool certKeyWrite(const QString &key)
{
    bool written = false;
    KTNetPrintCertKeyStore::writeLater(key, [&written](bool ok) { written = ok; });
    return written;
}

inline bool certKeyRemove()
{
    bool removed = false;
    KTNetPrintCertKeyStore::removeLater([&removed](bool ok) { removed = ok; });
    return removed;
}

} // namespace test_support
