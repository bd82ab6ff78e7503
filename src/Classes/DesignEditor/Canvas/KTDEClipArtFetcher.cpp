/*
 * Keeps one fetcher for the whole process, which setFetcher() replaces and fetch() calls.
 */
#include "Classes/DesignEditor/Canvas/KTDEClipArtFetcher.h"

namespace {

KTDEClipArtFetcher::Fetcher &installed()
{
    static KTDEClipArtFetcher::Fetcher fetcher;
    return fetcher;
}

} // namespace

namespace KTDEClipArtFetcher {

void setFetcher(Fetcher fetcher) { installed() = std::move(fetcher); }

bool fetch(const QString &uniqueId, QWidget *sender, std::function<void(const QString &path)> done)
{
    const Fetcher &f = installed();
    // Calling an empty std::function would throw; an empty id is refused too.
    if (!f || uniqueId.isEmpty())
        return false;
    f(uniqueId, sender, std::move(done));
    return true;
}

} // namespace KTDEClipArtFetcher
