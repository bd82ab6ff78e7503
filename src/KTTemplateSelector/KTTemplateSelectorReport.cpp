// The template selector's click reports through the operation API caller.
#include "KTTemplateSelectorReport.h"

#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"

void KTTemplateSelectorReport(const QString &function, const QString &option1)
{
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, kClickActionID, option1, QString());
}
