// HTTP helpers over the platform's sessions.
#include "KTCommon/KTHttpRequestUtil.h"

#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/PropertyList.h"

void KTHttpRequestUtil::requestToURLTimeoutIntervalCompletionHandler(const QUrl &url, double timeoutInterval,
                                                                     Completion completionHandler)
{
    vp::HttpSessionConfiguration configuration;
    if (timeoutInterval > 0)
        configuration.timeoutIntervalForRequest = timeoutInterval;
    std::shared_ptr<vp::HttpSession> session = vp::HttpSession::create(configuration);
    session->dataTaskWithURL(url, [session, completionHandler](const std::optional<QByteArray> &data,
                                                               const std::optional<vp::HttpResponse> &response,
                                                               const vp::Error &error) {
        session->invalidateAndCancel();
        if (completionHandler)
            completionHandler(data, response, error);
    });
}

void KTHttpRequestUtil::fetchPlistDictionaryTimeoutIntervalCompletionHandler(
    const QUrl &url, double timeoutInterval, std::function<void(const QVariant &plist)> completionHandler)
{
    requestToURLTimeoutIntervalCompletionHandler(
        url, timeoutInterval,
        [completionHandler](const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &response,
                            const vp::Error &error) {
            const long status = response ? response->statusCode : 0;
            if (status != 200) {
                KTLogError(QStringLiteral("Request did not end with OK code:%1").arg(status));
                return;
            }
            if (!error.isNull()) {
                KTLogError(QStringLiteral("Request did failed code:%1 description:%2")
                               .arg(error.code())
                               .arg(error.localizedDescription()));
                return;
            }
            if (!data) {
                KTLogError(QStringLiteral("Response data is nil"));
                return;
            }
            const vp::Result<QVariant> plist = vp::PropertyList::read(*data);
            if (!plist.ok()) {
                KTLogError(QStringLiteral("failed create plist from data code:%1 description:%2")
                               .arg(plist.error().code())
                               .arg(plist.error().localizedDescription()));
                return;
            }
            if (completionHandler)
                completionHandler(plist.value());
        });
}
