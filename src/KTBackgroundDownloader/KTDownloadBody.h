// What every download of this library checks before it keeps a body, and
// the one place that stores it: https only (also after redirects), status
// 200, no HTML page in place of a file, the whole announced length. Files
// are streamed to disk (fetch), so no body is ever held whole in memory.
#pragma once

#include "Platform/Net/HttpSession.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace KTDownloadBody {

// The content server is spoken to over https only.
bool isAllowedURL(const QUrl &url);

// Why the answer is not a file to keep (empty when it is).
QString refusal(const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &response,
                const vp::Error &error);
// The same for a body streamed to a file, whose length the session checked.
QString refusal(const std::optional<vp::HttpResponse> &response, const vp::Error &error);

// How store() treats a file already at the path.
enum class Existing { Replace, Keep };

// Writes bytes to a temporary file in the target's folder (made when missing)
// and renames it into place, so the old file stays whole until the new one
// is. Keep: an existing target stays and counts as success only with
// existingIsSuccess (another writer won the race). Failures are logged.
bool store(const QString &path, const QByteArray &bytes, Existing existing, bool existingIsSuccess);

// A check of a streamed body, given the file it was written to, before it is
// kept (a catalogue must read as one).
using FileValidator = std::function<bool(const QString &stagedPath)>;

// Streams url through the session (whose maximumBodySize bounds the body)
// into a temporary file in path's folder (made when missing), checks the
// answer as refusal() does and then the validator, and moves the file into
// place as store() does; the temporary file never stays. done(ok) runs on
// the network thread, or later on the main thread when nothing was sent (an
// existing file kept, no folder); failures are logged.
void fetch(const std::shared_ptr<vp::HttpSession> &session, const QUrl &url, const QString &path, Existing existing,
           bool existingIsSuccess, FileValidator validator, vp::HttpProgress progress, std::function<void(bool ok)> done);

} // namespace KTDownloadBody
