// Reading the product information.
#include "Common/ProductInfoFile.h"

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

QString textOrNull(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

vp::Error ProductInfoFile::loadFile()
{
    return loadProc(KVMTCommon::getBundleDirectoryPath() + QStringLiteral("/ProductInfo.plist"));
}

vp::Error ProductInfoFile::loadFileFromBundle()
{
    return loadProc(KVMTCommon::getBundleDirectoryPath() + QStringLiteral("/ProductInfo.plist"));
}

vp::Error ProductInfoFile::loadProc(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        KVMTLogError(QStringLiteral("ProductInfo.plist is not found."));
        return logged(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Error not found")));
    }
    const vp::FileIO::ReadResult read = vp::FileIO::readWhole(path, 1024 * 1024);
    if (!read.ok() || read.bytes.isEmpty()) {
        KVMTLogError(QStringLiteral("ProductInfo.plist is empty."));
        return logged(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Error empty data")));
    }
    const vp::Result<QVariant> parsed = vp::PropertyList::read(read.bytes);
    if (!parsed)
        return logged(parsed.error());
    if (parsed->typeId() != QMetaType::QVariantMap)
        return logged(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Error empty data")));
    const QVariantMap root = parsed->toMap();
    m_suite = textOrNull(root.value(QStringLiteral("Suite")));
    m_productCode = textOrNull(root.value(QStringLiteral("ProductCode")));
    m_displayVersion = textOrNull(root.value(QStringLiteral("DisplayVersion")));
    return {};
}
