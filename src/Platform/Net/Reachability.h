// Network reachability: whether a host or address can be reached with the
// connections the machine has now, answered as the platform's flag word.
//
// The answer comes from QNetworkInformation when a backend is available (asked
// on the main thread only) and otherwise from the network interfaces: an
// interface that is up, running, not a loopback and holds a routable address
// counts as a connection. Addresses on the loopback are always reachable.
#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <functional>
#include <memory>
#include <optional>

struct sockaddr;

namespace vp {

enum ReachabilityFlag : quint32 {
    ReachabilityTransientConnection = 1u << 0,
    ReachabilityReachable = 1u << 1,
    ReachabilityConnectionRequired = 1u << 2,
    ReachabilityConnectionOnTraffic = 1u << 3,
    ReachabilityInterventionRequired = 1u << 4,
    ReachabilityConnectionOnDemand = 1u << 5,
    ReachabilityIsLocalAddress = 1u << 16,
    ReachabilityIsDirect = 1u << 17,
};

class Reachability {
public:
    // A monitor for a socket address (IPv4 or IPv6); null for a null pointer
    // or another address family.
    static std::unique_ptr<Reachability> withAddress(const sockaddr *address);
    // A monitor for a host name given as UTF-8; null for an empty name.
    static std::unique_ptr<Reachability> withHostName(const QByteArray &hostName);
    // The IPv4 zero address: any internet connection.
    static std::unique_ptr<Reachability> forInternetConnection();

    // The current flags, or nullopt when they cannot be read.
    std::optional<quint32> flags() const;

    // Whom the monitor asks about: an address (for address monitors) or a name.
    const QHostAddress &address() const { return m_address; }
    const QByteArray &hostName() const { return m_hostName; }

    // Replaces how flags are found, for tests; an empty function restores the
    // system's answer. The function gets the monitor being asked.
    using FlagsProvider = std::function<std::optional<quint32>(const Reachability &)>;
    static void setFlagsProvider(FlagsProvider provider);

    // The system's answer for the default route (no provider involved).
    static std::optional<quint32> systemInternetFlags();

private:
    Reachability() = default;
    QHostAddress m_address;
    QByteArray m_hostName;
};

} // namespace vp
