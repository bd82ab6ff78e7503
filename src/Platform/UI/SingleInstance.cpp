// One instance per user over the session bus: the first start registers the
// service name without queueing and serves Activate, Open and ActivateAction;
// a later start calls Open (or Activate, without files) on it with file URIs,
// bounded by a time-out, and reports whether the first one answered; the
// first one answers at once and opens the files afterwards.

#include "Platform/UI/SingleInstance.h"

#include "Platform/UI/Application.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

namespace vp {

namespace {

constexpr const char *Interface = "org.freedesktop.Application";

QDBusConnection connectionNamed(const QString &name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

} // namespace

// The object served on the bus; its slots are the interface's methods.
class ApplicationBusObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    ApplicationBusObject(SingleInstance *owner, Application *app) : QObject(owner), m_owner(owner), m_app(app) {}

public slots:
    // Each method answers the caller at once and does its work from the
    // event loop afterwards: an open that asks a question (a damaged file, a
    // password) must not keep a later start waiting until it gives up and
    // runs as a program of its own.
    void Activate(const QVariantMap &platformData)
    {
        Q_UNUSED(platformData);
        QMetaObject::invokeMethod(this, [this] { activate(); }, Qt::QueuedConnection);
    }

    void Open(const QStringList &uris, const QVariantMap &platformData)
    {
        Q_UNUSED(platformData);
        QStringList paths;
        for (const QString &u : uris) {
            const QUrl url(u);
            if (url.isLocalFile())
                paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
        }
        if (paths.isEmpty())
            return;
        QMetaObject::invokeMethod(this, [this, paths] {
            if (m_app)
                m_app->openFiles(paths);
        }, Qt::QueuedConnection);
    }

    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData)
    {
        // The program names no actions of its own: an unknown action only activates.
        Q_UNUSED(name);
        Q_UNUSED(parameter);
        Activate(platformData);
    }

private:
    void activate()
    {
        bool visible = false;
        if (m_app)
            visible = !m_app->orderedWindows().isEmpty();
        const bool raise = !m_app || !m_app->delegate() || m_app->delegate()->applicationShouldHandleReopen(visible);
        if (raise && m_app) {
            const QList<QWidget *> windows = m_app->orderedWindows();
            if (!windows.isEmpty()) {
                windows.first()->raise();
                windows.first()->activateWindow();
            }
        }
        emit m_owner->activated();
    }

    SingleInstance *m_owner;
    QPointer<Application> m_app;
};

SingleInstance::SingleInstance(const QString &serviceName, const QString &connectionName, QObject *parent)
    : QObject(parent), m_service(serviceName), m_connection(connectionName)
{
}

SingleInstance::~SingleInstance()
{
    if (m_adaptor) {
        QDBusConnection bus = connectionNamed(m_connection);
        bus.unregisterObject(objectPathForService(m_service));
        bus.unregisterService(m_service);
    }
}

QString SingleInstance::objectPathForService(const QString &serviceName)
{
    QString path = QLatin1Char('/') + serviceName;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

bool SingleInstance::registerPrimary(Application *application)
{
    if (m_adaptor)
        return true;
    QDBusConnection bus = connectionNamed(m_connection);
    if (!bus.isConnected() || !bus.interface())
        return false;
    // Without queueing, a name already owned fails at once instead of waiting.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return false;
    auto *object = new ApplicationBusObject(this, application);
    if (!bus.registerObject(objectPathForService(m_service), object, QDBusConnection::ExportAllSlots)) {
        delete object;
        bus.unregisterService(m_service);
        return false;
    }
    m_adaptor = object;
    return true;
}

bool SingleInstance::isPrimary() const { return m_adaptor != nullptr; }

bool SingleInstance::handOff(const QStringList &files, int timeoutMs) const
{
    QDBusConnection bus = connectionNamed(m_connection);
    if (!bus.isConnected())
        return false;
    QDBusMessage call;
    if (files.isEmpty()) {
        call = QDBusMessage::createMethodCall(m_service, objectPathForService(m_service), QString::fromLatin1(Interface),
                                              QStringLiteral("Activate"));
        call << QVariantMap();
    } else {
        QStringList uris;
        for (const QString &f : files)
            uris << QUrl::fromLocalFile(QFileInfo(f).absoluteFilePath()).toString(QUrl::FullyEncoded);
        call = QDBusMessage::createMethodCall(m_service, objectPathForService(m_service), QString::fromLatin1(Interface),
                                              QStringLiteral("Open"));
        call << uris << QVariantMap();
    }
    const QDBusMessage answer = bus.call(call, QDBus::Block, timeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace vp

#include "SingleInstance.moc"
