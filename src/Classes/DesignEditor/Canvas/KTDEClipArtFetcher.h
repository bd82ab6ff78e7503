// How a clip-art item's file is had by its catalogue id, for every place of
// the design window that takes clip art (the canvas and the picture well):
// the file on disk, or a download with a progress sheet on the sender's
// window. The design window installs the fetcher; done is called with the
// file's path on the main thread, only when there is one.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace KTDEClipArtFetcher {

using Fetcher = std::function<void(const QString &uniqueId, QWidget *sender, std::function<void(const QString &path)> done)>;

void setFetcher(Fetcher fetcher);
// False when no fetcher is installed (nothing happens then).
bool fetch(const QString &uniqueId, QWidget *sender, std::function<void(const QString &path)> done);

} // namespace KTDEClipArtFetcher
