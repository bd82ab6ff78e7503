// A report goes to the handler a test installed, else to the operation API
// caller; function numbers come from a table by view type and layout.

#include "KTCMWindowUsageReport.h"

#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"

namespace {

KTCMWindowUsageReport::Handler &handler()
{
    // Built on first use, so a handler can be installed even while other statics are still being
    // set up.
    static KTCMWindowUsageReport::Handler h;
    return h;
}

} // namespace

void KTCMWindowUsageReport::send(const QString &functionID, const QString &option2)
{
    // Drops the empty number that functionIDForViewType() gives for other view types, so its
    // result can be passed on unchecked.
    if (functionID.isEmpty())
        return;
    // An installed handler replaces the API call; the two never both run. An empty std::function
    // counts as none, so setHandler({}) brings the API call back.
    if (handler()) {
        handler()(functionID, kClickActionID, option2);
        return;
    }
    // The first option is fixed at "0"; callers choose just the second. Without a shared caller
    // the report is dropped silently.
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(functionID, kClickActionID, QStringLiteral("0"),
                                                                     option2);
}

QString KTCMWindowUsageReport::functionIDForViewType(int viewType, bool cardLayout)
{
    switch (viewType) {
    case 0:
        return cardLayout ? kAddressBookWindowVarnoDetailInfoFunctionNo : kAddressBookWindowVarnoListInfoFunctionNo;
    case 1:
        return cardLayout ? kAddressBookWindowVarnoDetailGreetingHistoryFunctionNo
                          : kAddressBookWindowVarnoListGreetingHistoryFunctionNo;
    case 2:
        return cardLayout ? kAddressBookWindowVarnoDetailGiftFunctionNo : kAddressBookWindowVarnoListGiftFunctionNo;
    default:
        return {};
    }
}

void KTCMWindowUsageReport::setHandler(Handler h)
{
    handler() = std::move(h);
}
