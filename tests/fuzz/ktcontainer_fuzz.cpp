// The single-file ("KTMG") and multi-file ("KTMA") containers read from
// outside data: every container either opens or is refused with an error,
// every entry of an opened one lies inside its data part, and the gzip
// reader stays within its limit.
#include "FuzzSupport.h"

#include "Classes/Network/KTArchive.h"
#include "Classes/Network/KTCryptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString password = QStringLiteral("fuzz");
    vp::Error error;
    if (!KTCryptor::decryptData(bytes, password, &error) && error.isNull())
        fuzz::failed(QStringLiteral("a refused container without an error"));
    constexpr qint64 limit = 1 << 20;
    if (const auto plain = KTArchive::gzipInflate(bytes, limit); plain && plain->size() > limit)
        fuzz::failed(QStringLiteral("inflated past the limit"));
    const auto archive = KTArchive::unarchiverWithData(bytes, password, &error);
    if (!archive)
        return 0;
    for (const KTArchiveMetaData &e : archive->metaData())
        if (e.offset + e.length > quint64(bytes.size()))
            fuzz::failed(QStringLiteral("an entry outside the container: %1").arg(e.fileName));
    for (const QString &name : archive->fileList())
        archive->unarchiveData(name, &error);
    // The table alone, as a packed table.
    KTArchive::unpackMataData(bytes, quint64(size));
    return 0;
}
