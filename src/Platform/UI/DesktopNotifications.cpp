// Notifications through the freedesktop service on the session bus: Notify and
// CloseNotification calls, the body escaped as markup, and the service's
// ActionInvoked and NotificationClosed signals passed on as Qt signals.

#include "Platform/UI/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace vp {

namespace {

// Service and interface share one name but are separate arguments of every D-Bus call below, so
// both constants are kept.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// QDBusConnection(name) only looks up a connection already made under that name; it opens nothing.
// An unknown name gives a disconnected object, which is why callers test isConnected().
QDBusConnection connectionNamed(const QString &name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

} // namespace

DesktopNotifications::DesktopNotifications(const QString &applicationName, const QString &connectionName,
                                           QObject *parent)
    : QObject(parent), m_appName(applicationName), m_connection(connectionName)
{
    QDBusConnection bus = connectionNamed(m_connection);
    // Without a bus the object still works as a QObject, but its signals stay silent.
    if (!bus.isConnected())
        return;
    // The slots are found by signature at run time, so their parameter types must match the D-Bus
    // arguments: uint and string here, two uints below.
    bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications() = default;

QString DesktopNotifications::escapedBody(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // One pass over the input, so an ampersand written by an escape is not escaped again: "a<b &
    // c" becomes "a&lt;b &amp; c".
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

uint DesktopNotifications::notify(const QString &summary, const QString &body, const QStringList &actions, int timeoutMs)
{
    QDBusConnection bus = connectionNamed(m_connection);
    if (!bus.isConnected())
        return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // The order and D-Bus types are fixed by Notify. The uint 0 asks for a new notification
    // instead of replacing one, and the empty string and map leave out icon and hints.
    call << m_appName << uint(0) << QString() << summary << escapedBody(body) << actions << QVariantMap() << timeoutMs;
    // Blocks the calling thread for up to 3000 ms; an error reply or a timeout ends as id 0.
    const QDBusMessage answer = bus.call(call, QDBus::Block, 3000);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return 0;
    return answer.arguments().first().toUInt();
}

void DesktopNotifications::close(uint id)
{
    QDBusConnection bus = connectionNamed(m_connection);
    // Id 0 is what notify returns on failure, so its result can be passed here unchecked.
    if (!bus.isConnected() || id == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("CloseNotification"));
    call << id;
    bus.send(call);
}

// Ids are passed on unfiltered; a receiver must compare them with the id it got from notify.
void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey) { emit actionInvoked(id, actionKey); }
void DesktopNotifications::onClosed(uint id, uint reason) { emit closed(id, reason); }

} // namespace vp
