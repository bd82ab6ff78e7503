// Desktop notifications over the freedesktop notification service
// ("org.freedesktop.Notifications" on the session bus). Summary and body are
// sent as plain text: the body is escaped, since servers read it as markup.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace vp {

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    // connectionName: a connection made with QDBusConnection::connectToBus
    // (tests); empty means the session bus.
    explicit DesktopNotifications(const QString &applicationName, const QString &connectionName = {},
                                  QObject *parent = nullptr);
    ~DesktopNotifications() override;

    // The body markup of a plain text: &, < and > escaped.
    static QString escapedBody(const QString &text);

    // Shows a notification; actions are pairs of key and label. Returns the
    // server's id, or 0 when no server answered (nothing is shown then).
    uint notify(const QString &summary, const QString &body, const QStringList &actions = {},
                int timeoutMs = -1);
    void close(uint id);

signals:
    // The user chose an action (the "default" key: the notification itself).
    void actionInvoked(uint id, const QString &actionKey);
    void closed(uint id, uint reason);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onClosed(uint id, uint reason);

private:
    QString m_appName;
    QString m_connection;
};

} // namespace vp
