// A private session bus for tests: a dbus-daemon the test starts with a
// configuration of its own and stops when the object goes; address() is empty
// when no daemon could start.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// The constructor does all the work and blocks while it writes a bus configuration into a
// temporary folder, runs the daemon on it and reads back the address the daemon prints. Each early
// return leaves the address empty, so callers test that before connecting.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid())
            return;
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                    .arg(m_dir.path())
                    .toUtf8());
        // Closing flushes the buffered text, so the daemon finds the whole configuration on disk.
        f.close();
        // Without forking the daemon stays this QProcess's own child, which the destructor can
        // kill.
        m_process.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                                 QStringLiteral("--nofork")});
        if (!m_process.waitForStarted(5000))
            return;
        // A partly printed line keeps the loop waiting; the daemon's exit or five seconds without
        // output ends it with the address still empty.
        while (m_address.isEmpty() && m_process.state() == QProcess::Running && m_process.waitForReadyRead(5000))
            if (m_process.canReadLine())
                m_address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString address() const { return m_address; }

private:
    // Declared before the process, so the folder with the socket is removed last.
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_address;
};

