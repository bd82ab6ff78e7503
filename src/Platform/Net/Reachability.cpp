// Network reachability from QNetworkInformation or the network interfaces.
#include "Platform/Net/Reachability.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>

namespace vp {

namespace {

QMutex &providerMutex()
{
    static QMutex m;
    return m;
}

Reachability::FlagsProvider &provider()
{
    static Reachability::FlagsProvider p;
    return p;
}

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// QNetworkInformation's reachability, when a backend answers.
std::optional<QNetworkInformation::Reachability> informationReachability()
{
    if (!onMainThread())
        return std::nullopt;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!QNetworkInformation::instance())
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return std::nullopt;
    const auto r = info->reachability();
    if (r == QNetworkInformation::Reachability::Unknown)
        return std::nullopt;
    return r;
}

bool isRoutable(const QHostAddress &a)
{
    if (a.isLoopback() || a.isNull())
        return false;
    if (a.protocol() == QAbstractSocket::IPv6Protocol && a.isLinkLocal())
        return false;
    if (a.protocol() == QAbstractSocket::IPv4Protocol && a.isInSubnet(QHostAddress(QStringLiteral("169.254.0.0")), 16))
        return false;
    return true;
}

bool interfacesHaveConnection()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto f = iface.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (isRoutable(entry.ip()))
                return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<Reachability> Reachability::withAddress(const sockaddr *address)
{
    if (!address)
        return nullptr;
    QHostAddress host;
    if (address->sa_family == AF_INET || address->sa_family == AF_INET6) {
        host.setAddress(address);
        if (host.isNull())
            return nullptr;
    } else {
        return nullptr;
    }
    std::unique_ptr<Reachability> r(new Reachability);
    r->m_address = host;
    return r;
}

std::unique_ptr<Reachability> Reachability::withHostName(const QByteArray &hostName)
{
    if (hostName.isEmpty())
        return nullptr;
    std::unique_ptr<Reachability> r(new Reachability);
    r->m_hostName = hostName;
    return r;
}

std::unique_ptr<Reachability> Reachability::forInternetConnection()
{
    sockaddr_in zero{};
    zero.sin_family = AF_INET;
    return withAddress(reinterpret_cast<const sockaddr *>(&zero));
}

std::optional<quint32> Reachability::systemInternetFlags()
{
    if (const auto r = informationReachability()) {
        switch (*r) {
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Site:
            return quint32(ReachabilityReachable);
        default:
            return quint32(0);
        }
    }
    return interfacesHaveConnection() ? quint32(ReachabilityReachable) : quint32(0);
}

std::optional<quint32> Reachability::flags() const
{
    FlagsProvider p;
    {
        QMutexLocker lock(&providerMutex());
        p = provider();
    }
    if (p)
        return p(*this);

    const QString name = QString::fromUtf8(m_hostName).toLower();
    const bool local = (!m_address.isNull() && m_address.isLoopback())
        || name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"));
    if (local)
        return quint32(ReachabilityReachable | ReachabilityIsLocalAddress | ReachabilityIsDirect);
    return systemInternetFlags();
}

void Reachability::setFlagsProvider(FlagsProvider p)
{
    QMutexLocker lock(&providerMutex());
    provider() = std::move(p);
}

} // namespace vp
