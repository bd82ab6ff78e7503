// Writing the order bodies into the private folder.
#include "KTNetPrint/KTNetPrintOrderBody.h"

#include "KTNetPrint/KTNetPrintCommonUtil.h"

#include <QDir>
#include <QFile>

#include <cerrno>

KTNetPrintOrderBodyFolder::KTNetPrintOrderBodyFolder()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/netprint-XXXXXX")))
{
    if (m_dir->isValid())
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

KTNetPrintOrderBodyFolder::~KTNetPrintOrderBodyFolder() = default;

bool KTNetPrintOrderBodyFolder::isValid() const
{
    return m_dir && m_dir->isValid();
}

QString KTNetPrintOrderBodyFolder::path() const
{
    return isValid() ? m_dir->path() : QString();
}

QString KTNetPrintOrderBodyFolder::writeOrderBody(const QStringList &imagePaths, const Fields &fields, QString *error,
                                                  int *posixError)
{
    if (posixError)
        *posixError = 0;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    if (imagePaths.isEmpty())
        return fail(QStringLiteral("The order has no images."));
    if (!isValid())
        return fail(QStringLiteral("No private folder for the order bodies."));
    const QString bodyPath = m_dir->filePath(QStringLiteral("order-%1.body").arg(++m_count));
    QFile body(bodyPath);
    if (!body.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::NewOnly))
        return fail(QStringLiteral("Cannot create %1.").arg(bodyPath));
    body.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    using U = KTNetPrintCommonUtil;
    const QByteArray &boundary = U::boundary();
    int writeErrno = 0;
    const auto put = [&body, &writeErrno](const QByteArray &bytes) {
        errno = 0;
        const bool ok = body.write(bytes) == bytes.size();
        if (!ok)
            writeErrno = errno;
        return ok;
    };
    bool ok = put(U::createBodyDataWithStringValueParameterNameBoundary(fields.certKey, QStringLiteral("certkey"), boundary));
    QString failedImage;
    for (const QString &image : imagePaths) {
        if (!ok)
            break;
        ok = U::writeImagePart(body, image, QStringLiteral("file"), boundary);
        if (!ok)
            failedImage = image;
    }
    ok = ok
        && put(U::createBodyDataWithStringValueParameterNameBoundary(QString::number(fields.printType),
                                                                     QStringLiteral("printtype"), boundary))
        && put(U::createBodyDataWithStringValueParameterNameBoundary(fields.version, QStringLiteral("ver"), boundary))
        && put(U::createBodyDataWithStringValueParameterNameBoundary(fields.appId, QStringLiteral("appid"), boundary))
        && put(U::closingLine(boundary));
    if (ok) {
        errno = 0;
        ok = body.flush();
        if (!ok)
            writeErrno = errno;
    }
    body.close();
    if (!ok || body.error() != QFileDevice::NoError) {
        if (posixError && failedImage.isEmpty())
            *posixError = writeErrno;
        QFile::remove(bodyPath);
        return fail(failedImage.isEmpty() ? QStringLiteral("Cannot write %1.").arg(bodyPath)
                                          : QStringLiteral("Cannot read %1.").arg(failedImage));
    }
    return bodyPath;
}

void KTNetPrintOrderBodyFolder::removeBody(const QString &bodyPath)
{
    if (!bodyPath.isEmpty())
        QFile::remove(bodyPath);
}
