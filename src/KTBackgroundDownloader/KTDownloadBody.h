// What every download of this library checks before it keeps a body, and
// the one place that stores it: https only (also after redirects), status
// 200, no HTML page in place of a file, the whole announced length.
#pragma once

#include "Platform/Net/HttpSession.h"

#include <QString>
#include <QUrl>

namespace KTDownloadBody {

// The content server is spoken to over https only.
bool isAllowedURL(const QUrl &url);

// Why the answer is not a file to keep (empty when it is).
QString refusal(const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &response,
                const vp::Error &error);

// How store() treats a file already at the path.
enum class Existing { Replace, Keep };

// Writes bytes to a temporary file in the target's folder (made when missing)
// and renames it into place, so the old file stays whole until the new one
// is. Keep: an existing target stays and counts as success only with
// existingIsSuccess (another writer won the race). Failures are logged.
bool store(const QString &path, const QByteArray &bytes, Existing existing, bool existingIsSuccess);

} // namespace KTDownloadBody
