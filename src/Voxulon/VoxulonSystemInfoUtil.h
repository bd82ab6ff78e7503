// The computer's identifier sent with feedback: the machine id through a
// keyed SHA-256, so the raw machine id never leaves the computer (the same
// derivation the usage reports use).
#pragma once

#include <QString>
#include <QStringList>

class VoxulonSystemInfoUtil {
public:
    // From /etc/machine-id (or D-Bus's copy); a random identifier when
    // none can be read.
    static QString hardwareUUID();
    // The same from the first readable file of the list.
    static QString hardwareUUIDFromFiles(const QStringList &paths);
};
