// One running instance per user: the first start owns a name on the session
// bus and serves the freedesktop application interface
// ("org.freedesktop.Application": Activate, Open, ActivateAction) there; a
// later start hands its files to it and ends. Only local files cross: Open
// ignores every URI that is not a file URI.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace vp {

class Application;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The bus name is the bundle identifier ("jp.co.tessaro.VarnoPellik"); the
    // object path is made from it ("/jp/co/tessaro/VarnoPellik"). connectionName
    // names a bus connection made with QDBusConnection::connectToBus (tests);
    // empty means the session bus.
    explicit SingleInstance(const QString &serviceName, const QString &connectionName = {},
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString objectPathForService(const QString &serviceName);

    // Claims the name and serves the interface, delivering to the application.
    // False when another instance holds the name or there is no bus.
    bool registerPrimary(Application *application);
    bool isPrimary() const;
    // Hands the files (or, without files, an activation) to the instance that
    // holds the name. False when none answered within the time-out.
    bool handOff(const QStringList &files, int timeoutMs = 5000) const;

signals:
    // A later start asked to be shown without files.
    void activated();

private:
    QString m_service;
    QString m_connection;
    QObject *m_adaptor = nullptr;
};

} // namespace vp
