/*
 * Keeps a failure count and an earliest retry time per request, keyed by its address.
 */
#include "KTThumbnailRetryBackoff.h"

#include "Platform/Foundation/Clock.h"

void KTThumbnailRetryBackoff::noteFailure(const KTThumbnailRequest *request, qint64 firstWaitMsecs)
{
    Failure &failure = m_failures[request];
    failure.count = std::min(failure.count + 1, 10);
    // With a first wait of 1000 ms the waits run 1000, 2000, 4000 and stay at 512000 from the
    // tenth failure on.
    failure.retryAt = vp::Clock::now().addMSecs(firstWaitMsecs << (failure.count - 1));
}

bool KTThumbnailRetryBackoff::isWaiting(const KTThumbnailRequest *request) const
{
    const auto found = m_failures.constFind(request);
    return found != m_failures.constEnd() && found->retryAt.isValid() && vp::Clock::now() < found->retryAt;
}
