// HTTP GET and property-list fetch for the frameworks. Completions run on the
// network thread; callers that touch the interface switch to the main thread
// themselves (KTThreadManager::executeMainThread).
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Net/HttpSession.h"

#include <QByteArray>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class KTHttpRequestUtil {
public:
    using Completion = std::function<void(const std::optional<QByteArray> &data,
                                          const std::optional<vp::HttpResponse> &response, const vp::Error &error)>;

    // A plain GET through a session of its own; the time-out (seconds, when
    // above 0) is how long the transfer may go without data. The completion
    // gets data, response and error as received, after the session is
    // invalidated.
    static void requestToURLTimeoutIntervalCompletionHandler(const QUrl &url, double timeoutInterval,
                                                             Completion completionHandler);

    // GETs a property list and calls the completion with its root object only
    // when the answer is status 200 without error and its body reads as a
    // property list; every other outcome writes one ERROR line and nothing more.
    static void fetchPlistDictionaryTimeoutIntervalCompletionHandler(
        const QUrl &url, double timeoutInterval, std::function<void(const QVariant &plist)> completionHandler);
};
