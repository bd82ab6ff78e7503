// Reading the kit configuration.
#include "Common/KVMTDATFile.h"

#include "Common/KVCrypt.h"
#include "Common/KVMTCommon.h"
#include "Common/KVMTError.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/PropertyList.h"

#include <QFileInfo>

namespace {

vp::Error logged(const vp::Error &error)
{
    if (!error.isNull())
        KVMTLogError(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
    return error;
}

} // namespace

vp::Error KVMTDATFile::load()
{
    const QString folder = KVMTCommon::getBundleDirectoryPath();
    return selectFileAndLoad(folder + QStringLiteral("/KVMTDAT.plist"), folder + QStringLiteral("/KVMT.DAT"));
}

vp::Error KVMTDATFile::loadFromBundle()
{
    const QString folder = KVMTCommon::getBundleDirectoryPath();
    return selectFileAndLoad(folder + QStringLiteral("/KVMTDAT.plist"), folder + QStringLiteral("/KVMT.DAT"));
}

vp::Error KVMTDATFile::selectFileAndLoad(const QString &plistFilePath, const QString &datFilePath)
{
    KVMTLogDebug(QStringLiteral("START"));
    vp::Error error;
    if (QFileInfo(plistFilePath).isFile()) {
        KVMTLogInfo(QStringLiteral("Load '.plist' file."));
        const vp::FileIO::ReadResult read = vp::FileIO::readWhole(plistFilePath, 1024 * 1024);
        error = loadProc(read.ok() ? read.bytes : QByteArray());
    } else if (QFileInfo(datFilePath).isFile()) {
        KVMTLogInfo(QStringLiteral("Load '.dat' file."));
        QByteArray plain;
        error = KVCrypt::loadCryptedFileToData(datFilePath, &plain);
        if (error.isNull())
            error = loadProc(plain);
    } else {
        KVMTLogError(QStringLiteral("File not found."));
        error = KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("File not found."));
    }
    KVMTLogDebug(QStringLiteral("END"));
    return logged(error);
}

vp::Error KVMTDATFile::loadProc(const QByteArray &data)
{
    if (data.isEmpty()) {
        KVMTLogError(QStringLiteral("Empty data."));
        return logged(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Error empty data")));
    }
    const vp::Result<QVariant> parsed = vp::PropertyList::read(data);
    if (!parsed)
        return logged(parsed.error());
    if (parsed->typeId() != QMetaType::QVariantMap)
        return logged(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Error empty data")));
    const QVariantMap root = parsed->toMap();
    if (!validAndSetData(root.value(QStringLiteral("AppID")), &m_appId))
        KVMTLogError(QStringLiteral("AppID is invalid."));
    if (!validAndSetData(root.value(QStringLiteral("UpdateServerUrl")), &m_updateServerUrl))
        KVMTLogError(QStringLiteral("UpdateServerUrl is invalid."));
    const QVariant allowed = root.value(QStringLiteral("AllowedApplications"));
    if (allowed.typeId() == QMetaType::QVariantMap) {
        QVariantMap texts;
        const QVariantMap map = allowed.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!it.key().isEmpty() && it.value().typeId() == QMetaType::QString && !it.value().toString().isEmpty())
                texts.insert(it.key(), it.value());
        }
        m_allowedApplications = texts;
    }
    return {};
}

bool KVMTDATFile::validAndSetData(const QVariant &data, QString *target)
{
    if (!data.isValid() || data.isNull()) {
        KVMTLogError(QStringLiteral("Data is nil."));
        return false;
    }
    // A value that is not text is as good as absent: the file holds texts only.
    if (data.typeId() != QMetaType::QString) {
        KVMTLogError(QStringLiteral("Data is nil."));
        return false;
    }
    if (data.toString().isEmpty()) {
        KVMTLogError(QStringLiteral("Data is empty."));
        return false;
    }
    if (target)
        *target = data.toString();
    return true;
}
