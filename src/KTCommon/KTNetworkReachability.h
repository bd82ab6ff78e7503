// Whether an address, a host or any internet connection is reachable now.
// Callers make a monitor, ask once and drop it.
#pragma once

#include "Platform/Net/Reachability.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

struct sockaddr;

enum KTNetworkStatus : int {
    KTNotReachable = 0,
    KTReachable = 1,
};

class KTNetworkReachability {
public:
    // Null when no monitor can be made for the address or name.
    static std::unique_ptr<KTNetworkReachability> reachabilityWithAddress(const sockaddr *address);
    static std::unique_ptr<KTNetworkReachability> reachabilityWithHostName(const QByteArray &hostName);
    // The IPv4 zero address 0.0.0.0: the default route.
    static std::unique_ptr<KTNetworkReachability> reachabilityForInternetConnection();

    // 0 when the flags cannot be read.
    KTNetworkStatus currentReachabilityStatus() const;
    // Reachable (2) without connection-required (4) gives 1; with it, 1 only
    // when on-traffic (8) or on-demand (32) is set and intervention-required
    // (16) is not; everything else gives 0.
    static KTNetworkStatus networkStatusForFlags(uint32_t flags);

private:
    explicit KTNetworkReachability(std::unique_ptr<vp::Reachability> reachability);
    std::unique_ptr<vp::Reachability> m_reachability;
};
