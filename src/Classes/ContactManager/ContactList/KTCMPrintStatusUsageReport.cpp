// Usage reports of the print-status choices.
#include "KTCMPrintStatusUsageReport.h"

#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"

namespace {
// Function-local storage shared by send and setHandler: the reference returned lets setHandler
// replace the same object that send calls, and it is constructed on first use.
KTCMPrintStatusUsageReport::Handler &handler()
{
    static KTCMPrintStatusUsageReport::Handler h;
    return h;
}
} // namespace

QString KTCMPrintStatusUsageReport::functionIDVarnoListPrintStatus(qint64 status)
{
    switch (status) {
    case 1:
        return kAddressBookWindowVarnoListPrintFunctionNo;
    case 2:
        return kAddressBookWindowVarnoListNotPrintFunctionNo;
    case 3:
        return kAddressBookWindowVarnoListPrintedFunctionNo;
    default:
        return {};
    }
}

QString KTCMPrintStatusUsageReport::functionIDVarnoDetailPrintStatus(qint64 status)
{
    switch (status) {
    case 1:
        return kAddressBookWindowVarnoDetailPrintFunctionNo;
    case 2:
        return kAddressBookWindowVarnoDetailNotPrintFunctionNo;
    case 3:
        return kAddressBookWindowVarnoDetailPrintedFunctionNo;
    default:
        return {};
    }
}

void KTCMPrintStatusUsageReport::send(const QString &functionID)
{
    // Statuses outside 1 to 3 map to an empty number, so this check lets callers pass the
    // mapping's result straight on.
    if (functionID.isEmpty())
        return;
    // A set handler takes the report instead of the client, whose shared instance is then not even
    // asked for.
    if (handler()) {
        handler()(functionID, kClickActionID);
        return;
    }
    // Without a shared client the report is dropped and the caller hears nothing of it.
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(functionID, kClickActionID);
}

void KTCMPrintStatusUsageReport::setHandler(Handler h)
{
    handler() = std::move(h);
}
