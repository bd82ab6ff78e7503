// The machine identifier and the active-time text of the usage reports.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class KTOperationAPIUtil {
public:
    // A stable identifier of this machine in UUID form (upper-case, with
    // hyphens): derived from the system's machine identifier with a keyed
    // hash, so the raw identifier never leaves the machine. A fresh random
    // UUID when none can be read. Never null.
    static QString hardwareUUID();
    // The same from the first readable file of the list holding an identifier
    // (32 hexadecimal digits, hyphens allowed), or a random UUID.
    static QString hardwareUUIDFromFiles(const QStringList &paths);

    // "HH:MM:SS" since the start date: "99:59:59" from 100 hours on; a
    // start date in the future or missing counts as no time.
    static QString activeTime(const QDateTime &startDate);
};
