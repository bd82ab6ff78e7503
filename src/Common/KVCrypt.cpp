// The configuration scrambler.
#include "Common/KVCrypt.h"

#include "Common/KVMTError.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFileInfo>

namespace {

// The value the kit ships with; a deployment may set its own in the suite.
constexpr char ShippedKey[] = "QmXwRtLpZs";
static_assert(sizeof(ShippedKey) - 1 == KVCrypt::KeyLength);

} // namespace

QString KVCrypt::settingsSuiteName()
{
    return QStringLiteral("jp.co.tessaro.kvmt");
}

QByteArray KVCrypt::key()
{
    vp::UserDefaults suite(settingsSuiteName());
    const QVariant stored = suite.objectForKey(QStringLiteral("KVCryptKey"));
    const QByteArray bytes = stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : stored.toString().toUtf8();
    if (bytes.size() == KeyLength)
        return bytes;
    return QByteArray(ShippedKey, KeyLength);
}

bool KVCrypt::crypt(const char *src, char *dest, qsizetype length)
{
    const QByteArray k = key();
    for (qsizetype i = 0; i < length; ++i)
        dest[i] = char(src[i] ^ k.at(i % KeyLength));
    return true;
}

QByteArray KVCrypt::crypt(const QByteArray &data)
{
    QByteArray out(data.size(), Qt::Uninitialized);
    crypt(data.constData(), out.data(), data.size());
    return out;
}

vp::Error KVCrypt::cryptAndSaveFileWithData(const QString &path, const QByteArray &data)
{
    if (!vp::FileIO::writeAtomically(path, crypt(data))) {
        KVMTSystemLog(QStringLiteral("Failed writeToFile"));
        return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Failed writeToFile"));
    }
    return {};
}

vp::Error KVCrypt::cryptAndSaveFileWithString(const QString &path, const QString &text)
{
    return cryptAndSaveFileWithData(path, text.toUtf8());
}

vp::Error KVCrypt::loadCryptedFileToData(const QString &path, QByteArray *data)
{
    // The program's own file: a link or a FIFO at its name is not read.
    const vp::FileIO::ReadResult read = vp::FileIO::readWhole(path, 1024 * 1024, vp::FileIO::Links::NotFollowed);
    if (data)
        *data = read.ok() ? crypt(read.bytes) : QByteArray();
    return {};
}

vp::Error KVCrypt::loadCryptedFileToString(const QString &path, QString *text)
{
    QByteArray plain;
    const vp::Error error = loadCryptedFileToData(path, &plain);
    if (text)
        *text = QString::fromUtf8(plain);
    return error;
}
