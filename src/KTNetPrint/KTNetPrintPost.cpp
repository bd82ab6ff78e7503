// The print service's calls over the platform's HTTP sessions.
#include "KTNetPrint/KTNetPrintPost.h"

#include "KTNetPrint/KTNetPrintConfig.h"

void KTNetPrintPost(const vp::HttpRequest &request, KTNetPrintSuccessCallBack success, KTNetPrintErrorCallBack error)
{
    auto session = vp::HttpSession::create(KTNetPrintConfig::callConfiguration());
    session->dataTaskWithRequest(request, [success = std::move(success), error = std::move(error)](
                                              const std::optional<QByteArray> &data,
                                              const std::optional<vp::HttpResponse> &response,
                                              const vp::Error &failure) {
        if (!data || !failure.isNull())
            error(failure, response);
        else
            success(*data, response);
    });
    session->finishTasksAndInvalidate();
}
