// A private CUPS scheduler for one test: its own configuration, spool and
// socket in a temporary folder, one cups-pdf queue, started and stopped by
// the test. Jobs are sent as a user unknown to the system, so cups-pdf
// writes them to its anonymous folder under the job's title, where the test
// picks them up and removes them.
#pragma once
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#ifdef VP_HAVE_LIBCUPS
#include <cups/cups.h>
#endif

// In a test body: skips the test on a machine that cannot run a private
// queue, else starts one for this process as `name` (before Qt's print
// support first asks CUPS for its printers) or fails with its log.
#define VP_START_PRIVATE_CUPS(name)                                                                   \
    if (const QString vpCupsWhy = PrivateCups::unavailableReason(); !vpCupsWhy.isEmpty())            \
        GTEST_SKIP() << vpCupsWhy.toStdString();                                                     \
    PrivateCups name;                                                                                \
    if (QString vpCupsError; !name.startForThisProcess(&vpCupsError))                                 \
        FAIL() << vpCupsError.toStdString() << name.errorLog().toStdString()

class PrivateCups {
public:
    static constexpr const char *Queue = "vp-pdf";
    static QString cupsdPath() { return QStringLiteral("/usr/sbin/cupsd"); }
    static QString ppdPath() { return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"); }
    static QString anonymousFolder() { return QStringLiteral("/var/spool/cups-pdf/ANONYMOUS"); }

    // Why this machine cannot run it, or empty. cupsd runs the cups-pdf
    // backend only as root.
    static QString unavailableReason()
    {
        if (geteuid() != 0)
            return QStringLiteral("a private cupsd with cups-pdf needs root");
        for (const QString &p : {cupsdPath(), ppdPath(), QStringLiteral("/usr/lib/cups/backend/cups-pdf"),
                                 QStringLiteral("/usr/sbin/lpadmin")})
            if (!QFileInfo::exists(p))
                return QStringLiteral("%1 is missing (packages cups, cups-daemon, printer-driver-cups-pdf)").arg(p);
        if (!QFileInfo(anonymousFolder()).isDir())
            return QStringLiteral("%1 is missing").arg(anonymousFolder());
        return {};
    }

    QString socketPath() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    QString errorLog() const
    {
        QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000)) : QString();
    }

    bool start(QString *why)
    {
        if (!m_dir.isValid())
            return fail(why, QStringLiteral("no temporary folder"));
        const QString d = m_dir.path();
        // The filters run as the scheduler's user (lp): the folder must be
        // passable and the spool folders the scheduler's group's.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QDir(d).mkpath(QStringLiteral("log"));
        struct Folder {
            const char *name;
            const char *mode;
        } folders[] = {{"spool", "0710"}, {"tmp", "1770"}, {"cache", "0770"}, {"state", "0755"}};
        for (const Folder &f : folders) {
            const QString p = m_dir.filePath(QString::fromLatin1(f.name));
            QDir().mkpath(p);
            if (QProcess::execute(QStringLiteral("chgrp"), {QStringLiteral("lp"), p}) != 0 ||
                QProcess::execute(QStringLiteral("chmod"), {QString::fromLatin1(f.mode), p}) != 0)
                return fail(why, QStringLiteral("cannot prepare %1").arg(p));
        }
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n"
                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                             "SystemGroup root\nFileDevice No\n")
                  .arg(d));
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socketPath()));
        m_cupsd.setProgram(cupsdPath());
        m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                              QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start();
        if (!m_cupsd.waitForStarted(10000))
            return fail(why, QStringLiteral("cupsd did not start"));
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(socketPath())) {
            if (m_cupsd.state() != QProcess::Running || t.elapsed() > 20000)
                return fail(why, QStringLiteral("cupsd stopped: %1").arg(QString::fromUtf8(m_cupsd.readAll())));
            QThread::msleep(50);
        }
        QProcess lpadmin;
        lpadmin.setProcessEnvironment(environment());
        lpadmin.start(QStringLiteral("/usr/sbin/lpadmin"),
                      {QStringLiteral("-p"), QString::fromLatin1(Queue), QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppdPath()});
        if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0)
            return fail(why, QStringLiteral("lpadmin failed: %1").arg(QString::fromUtf8(lpadmin.readAllStandardError())));
        return true;
    }

#ifdef VP_HAVE_LIBCUPS
    // Starts the scheduler and points this process at it: libcups, and Qt's
    // print support, which reads CUPS_SERVER when it first asks for printers.
    // Jobs go as a user the system does not know, so cups-pdf writes them to
    // its anonymous folder.
    bool startForThisProcess(QString *why)
    {
        if (!start(why))
            return false;
        qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
        cupsSetServer(socketPath().toLocal8Bit().constData());
        cupsSetUser("vp-print-test");
        return true;
    }
#endif

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
        return env;
    }

    // Waits for cups-pdf's file of the job titled title (a unique name) and
    // takes it: its path is returned, it is removed by the destructor.
    static bool endsAsPdf(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() < 8)
            return false;
        f.seek(std::max<qint64>(0, f.size() - 32));
        return f.readAll().contains("%%EOF");
    }

    QString waitForOutput(const QString &title, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            const QStringList found =
                QDir(anonymousFolder()).entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
            if (!found.isEmpty()) {
                const QString path = QDir(anonymousFolder()).filePath(found.first());
                // The backend writes the file and then closes it: wait until it
                // ends as a whole PDF does and its size has settled (a busy
                // machine can pause the writer longer than one poll).
                qint64 last = -1;
                while (t.elapsed() < timeoutMs && (QFileInfo(path).size() != last || !endsAsPdf(path))) {
                    last = QFileInfo(path).size();
                    QThread::msleep(200);
                }
                m_outputs.append(path);
                return path;
            }
            QThread::msleep(100);
        }
        return {};
    }

    ~PrivateCups()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
        for (const QString &p : m_outputs)
            QFile::remove(p);
    }

private:
    bool fail(QString *why, const QString &text)
    {
        if (why)
            *why = text;
        return false;
    }
    void write(const QString &name, const QString &text)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QStringList m_outputs;
};
