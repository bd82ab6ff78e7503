// Usage reports of the print-status choices of the contact list's cells and
// of the detail list: one click report (action "0001", no options) with the
// function number of the chosen status; statuses without a number send none.
#pragma once

#include <QString>

#include <functional>

class KTCMPrintStatusUsageReport {
public:
    // Status 1, 2, 3 → "JC-0001", "JC-0002", "JC-0003"; anything else empty.
    static QString functionIDVarnoListPrintStatus(qint64 status);
    // Status 1, 2, 3 → "JC-0004", "JC-0005", "JC-0006"; anything else empty.
    static QString functionIDVarnoDetailPrintStatus(qint64 status);
    // Sends the click report of a function number; nothing for an empty one.
    static void send(const QString &functionID);
    // Tests see the reports here instead of the report client (empty: the client).
    using Handler = std::function<void(const QString &functionID, const QString &actionID)>;
    static void setHandler(Handler handler);
};
