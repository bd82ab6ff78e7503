// One call to the print service: the request is sent on a session of the
// service's time-outs, and its end goes to one of two blocks on the network
// thread: success (the answer's body, possibly empty, and its response) or
// error (the transfer's error and the response when one came).
#pragma once

#include "Platform/Net/HttpSession.h"

#include <functional>

using KTNetPrintSuccessCallBack = std::function<void(const QByteArray &data, const std::optional<vp::HttpResponse> &response)>;
using KTNetPrintErrorCallBack = std::function<void(const vp::Error &error, const std::optional<vp::HttpResponse> &response)>;

void KTNetPrintPost(const vp::HttpRequest &request, KTNetPrintSuccessCallBack success, KTNetPrintErrorCallBack error);
