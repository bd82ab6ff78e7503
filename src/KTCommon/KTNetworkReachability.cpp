// Reachability status over the platform's reachability flags.
#include "KTCommon/KTNetworkReachability.h"

// Private, so monitors come only from the factories below, which pass a non-null object;
// currentReachabilityStatus() relies on this and uses the pointer unchecked.
KTNetworkReachability::KTNetworkReachability(std::unique_ptr<vp::Reachability> reachability)
    : m_reachability(std::move(reachability))
{
}

std::unique_ptr<KTNetworkReachability> KTNetworkReachability::reachabilityWithAddress(const sockaddr *address)
{
    auto r = vp::Reachability::withAddress(address);
    if (!r)
        return nullptr;
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<KTNetworkReachability>(new KTNetworkReachability(std::move(r)));
}

std::unique_ptr<KTNetworkReachability> KTNetworkReachability::reachabilityWithHostName(const QByteArray &hostName)
{
    auto r = vp::Reachability::withHostName(hostName);
    if (!r)
        return nullptr;
    return std::unique_ptr<KTNetworkReachability>(new KTNetworkReachability(std::move(r)));
}

std::unique_ptr<KTNetworkReachability> KTNetworkReachability::reachabilityForInternetConnection()
{
    auto r = vp::Reachability::forInternetConnection();
    if (!r)
        return nullptr;
    return std::unique_ptr<KTNetworkReachability>(new KTNetworkReachability(std::move(r)));
}

KTNetworkStatus KTNetworkReachability::currentReachabilityStatus() const
{
    // The flags are read at each call and not kept, so two calls can give different answers.
    const auto flags = m_reachability->flags();
    if (!flags)
        return KTNotReachable;
    return networkStatusForFlags(*flags);
}

// Works on the bits alone and needs no monitor. Flags 2 give 1; 2+4 = 6 gives 0; 2+4+8 = 14 gives
// 1; 14+16 = 30 gives 0; 4 without 2 gives 0.
KTNetworkStatus KTNetworkReachability::networkStatusForFlags(uint32_t flags)
{
    if (!(flags & vp::ReachabilityReachable))
        return KTNotReachable;
    if (!(flags & vp::ReachabilityConnectionRequired))
        return KTReachable;
    if ((flags & (vp::ReachabilityConnectionOnTraffic | vp::ReachabilityConnectionOnDemand))
        && !(flags & vp::ReachabilityInterventionRequired))
        return KTReachable;
    return KTNotReachable;
}
