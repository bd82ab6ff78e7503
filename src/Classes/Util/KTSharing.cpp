// Shared files in a private folder, handed to the desktop's programs.
#include "Classes/Util/KTSharing.h"

#include "Platform/Foundation/FileIO.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace KTSharing {
namespace {

// Turns data into files in one temporary folder per run and passes their paths to desktop
// programs. Both save functions go through writeFile, which returns the path, or an empty string
// on failure. A caller then gives that path and a service name to shareFile or shareItems. The
// folder and the process starter are function-local statics, made on first use and shared by later
// calls. The files have to outlive the call, since the receiving program reads them in its own
// time.
QTemporaryDir *folder()
{
    // QTemporaryDir makes the folder with mkdtemp: a new name, mode 0700.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/varno-share-XXXXXX"));
    return dir.isValid() ? &dir : nullptr;
}

// A file name from a display name: no folders, no leading dots.
QString safeName(QString name)
{
    // Slashes go first, so a name cannot step into another folder: "../a/b" becomes ".._a_b" and,
    // without its leading dots, "_a_b".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Tested after the dots are stripped, so a name such as "..." also ends up as "design".
    return name.isEmpty() ? QStringLiteral("design") : name;
}

QString writeFile(const QByteArray &data, const QString &name, const char *extension, vp::Error *error)
{
    QTemporaryDir *dir = folder();
    if (!dir) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                               QStringLiteral("Cannot make a private folder for the shared file."));
        return {};
    }
    // Two saves with the same cleaned name and extension get the same path.
    const QString path = dir->filePath(safeName(name) + QLatin1Char('.') + QLatin1String(extension));
    QString problem;
    if (!vp::FileIO::writeAtomically(path, data, &problem)) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                               QStringLiteral("“%1”を書き出せません: %2").arg(QFileInfo(path).fileName(), problem),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return {};
    }
    return path;
}

} // namespace

QString privateFolder()
{
    QTemporaryDir *dir = folder();
    return dir ? dir->path() : QString();
}

QString saveVCard(const QString &vCardText, const QString &name, vp::Error *error)
{
    return writeFile(vCardText.toUtf8(), name, "vcf", error);
}

QString saveJpeg(const QByteArray &jpeg, const QString &name, vp::Error *error)
{
    return writeFile(jpeg, name, "jpg", error);
}

QStringList designSharingServiceNames()
{
    QStringList names;
    // This check is made only here; shareItems starts the mail program without looking for it
    // again.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        names.append(QStringLiteral("mail"));
    names.append(QStringLiteral("open-with"));
    return names;
}

ProcessStarter &processStarter()
{
    static ProcessStarter starter;
    return starter;
}

void setProcessStarter(ProcessStarter starter) { processStarter() = std::move(starter); }

bool shareFile(const QString &serviceName, const QString &path, vp::Error *error)
{
    return shareItems(serviceName, QString(), path, error);
}

bool shareItems(const QString &serviceName, const QString &text, const QString &path, vp::Error *error)
{
    bool ok = false;
    // A path that does not exist, including the empty one from a failed save, fails before a
    // service is chosen. An unknown service name matches no branch and also leaves ok false.
    if (!QFileInfo::exists(path)) {
        ok = false;
    } else if (serviceName == QLatin1String("mail")) {
        // Each value is one argument of its own: nothing in it reaches a shell.
        QStringList arguments;
        if (!text.isEmpty())
            arguments << QStringLiteral("--body") << text;
        arguments << QStringLiteral("--attach") << path;
        // An empty std::function tests false and selects the detached start. True then means only
        // that the program was started, not that a mail was sent.
        ok = processStarter() ? processStarter()(QStringLiteral("xdg-email"), arguments)
                              : QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
    } else if (serviceName == QLatin1String("open-with")) {
        ok = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    if (!ok && error)
        *error = vp::Error(QString::fromLatin1(vp::KTErrorDomain), 20,
                           QStringLiteral("デザインを“%1”に渡せませんでした。").arg(serviceName));
    return ok;
}

} // namespace KTSharing
