// Store kinds, detection by the first bytes, and metadata of store files.
#include "Platform/Store/Store.h"

#include "StoreBackends.h"
#include "Platform/Store/StoreErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace vp {

// Chooses the backend that handles a store file and builds the errors for files that cannot be
// opened as stores. detectType goes by the first bytes, not by the file's name, and the two
// metadata functions use its answer to pass the path on to SQLiteStore or BinaryStore; create goes
// by the type it is given instead. The base class also supplies defaults for deferred loading, and
// withStoreKeys and withoutStoreKeys add and remove the entries a store keeps beside the user's
// metadata.
QString storeTypeName(StoreType type)
{
    return type == StoreType::SQLite ? QStringLiteral("SQLite") : QStringLiteral("Binary");
}

PersistentStore::~PersistentStore() = default;

bool PersistentStore::loadDeferred(ManagedObjectContext &, Error *)
{
    return true;
}

PersistentStore::DeferredRowsReader PersistentStore::deferredRowsReader(std::shared_ptr<const ObjectModel>,
                                                                       const QStringList &) const
{
    return {};
}

PersistentStore::TakeIn PersistentStore::applyDeferredRows(ManagedObjectContext &context, const DeferredRows &,
                                                           std::size_t, Error *error)
{
    // The rows and the count are ignored: the default does the whole load on the given context, so
    // it answers Done or Failed and nothing in between.
    return loadDeferred(context, error) ? TakeIn::Done : TakeIn::Failed;
}

bool PersistentStore::fileExists() const
{
    return QFileInfo::exists(m_path);
}

std::unique_ptr<PersistentStore> PersistentStore::create(StoreType type, const QString &path, const StoreOptions &options)
{
    if (type == StoreType::SQLite)
        return std::make_unique<SQLiteStore>(path, options);
    // Any type but SQLite makes a binary store. The type is not checked here against a file
    // already at the path.
    return std::make_unique<BinaryStore>(path, options);
}

std::optional<StoreType> PersistentStore::detectType(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = f.read(16);
    // The size is tested first because memcmp would read past a shorter answer. A 10-byte file
    // fails here but can still match the 8-byte magic below; an empty one matches neither.
    if (head.size() >= 16 && std::memcmp(head.constData(), kSQLiteMagic, 16) == 0)
        return StoreType::SQLite;
    if (head.size() >= 8 && std::memcmp(head.constData(), kBinaryStoreMagic, 8) == 0)
        return StoreType::Binary;
    return std::nullopt;
}

Result<QVariantMap> PersistentStore::metadataForStoreAtPath(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists())
        return storeFileError(FileNoSuchFileError, QStringLiteral("The file “%1” does not exist.").arg(info.fileName()), path);
    if (info.isDir())
        return notAStoreError(path, QStringLiteral("it is a folder"));
    // A FIFO or device would block the read or never end: stores are regular files.
    if (!info.isFile())
        return notAStoreError(path, QStringLiteral("it is not a regular file"));
    QFile f(path);
    // detectType answers nothing both for a file it cannot open and for one it does not know, so
    // this trial open is what tells an unreadable file from a foreign one.
    if (!f.open(QIODevice::ReadOnly))
        return storeFileError(fileErrorCode(f.error()),
                              QStringLiteral("The file “%1” cannot be read.").arg(info.fileName()), path);
    f.close();
    const auto type = detectType(path);
    if (!type)
        return notAStoreError(path);
    return *type == StoreType::SQLite ? SQLiteStore::readMetadata(path) : BinaryStore::readMetadata(path);
}

bool PersistentStore::setMetadataForStoreAtPath(const QString &path, const QVariantMap &metadata, Error *error)
{
    const auto type = detectType(path);
    if (!type)
        return setError(error, notAStoreError(path));
    return *type == StoreType::SQLite ? SQLiteStore::writeMetadata(path, metadata, error)
                                      : BinaryStore::writeMetadata(path, metadata, error);
}

QVariantMap withStoreKeys(QVariantMap user, const QString &storeType, const QString &uuid, const QString &model,
                          int modelVersion)
{
    // insert replaces, so an entry of the user's under one of these four names gives way to the
    // store's own value.
    user.insert(QString::fromLatin1(StoreTypeMetadataKey), storeType);
    user.insert(QString::fromLatin1(StoreUUIDMetadataKey), uuid);
    user.insert(QString::fromLatin1(StoreModelNameMetadataKey), model);
    user.insert(QString::fromLatin1(StoreModelVersionMetadataKey), qint64(modelVersion));
    return user;
}

QVariantMap withoutStoreKeys(QVariantMap metadata)
{
    // These are the four keys withStoreKeys inserts: a key added there has to be added here, or it
    // would show up among the user's metadata.
    for (const char *k : {StoreTypeMetadataKey, StoreUUIDMetadataKey, StoreModelNameMetadataKey, StoreModelVersionMetadataKey})
        metadata.remove(QString::fromLatin1(k));
    return metadata;
}

Error notAStoreError(const QString &path, const QString &detail)
{
    // What the user reads is Japanese; the reader's own finding (English,
    // for the log) goes with the error as its underlying cause.
    const QString message = QStringLiteral("ファイル“%1”は壊れているか、このアプリケーションのファイルではないため、開けません。")
                                .arg(QFileInfo(path).fileName());
    QVariantMap info{{QString::fromLatin1(StoreFilePathKey), path},
                     {QString::fromLatin1(LocalizedFailureReasonKey), message}};
    // Without a detail the error has no underlying entry at all, rather than an empty one.
    if (!detail.isEmpty())
        info.insert(QString::fromLatin1(UnderlyingErrorKey), detail);
    return Error(QString::fromLatin1(CocoaErrorDomain), FileReadCorruptFileError, message, info);
}

Error newerFormatError(const QString &path)
{
    return storeFileError(StoreError::PersistentStoreIncompatibleVersionHash,
                          QStringLiteral("ファイル“%1”は、このアプリケーションより新しいバージョンで保存されているため、開けません。"
                                         "最新のバージョンをお使いください。")
                              .arg(QFileInfo(path).fileName()),
                          path);
}

Error wrongModelError(const QString &path, const QString &storeModel, const QString &model)
{
    // The three texts go in through a single arg call, so a "%2" inside a file name stays as it
    // is.
    return storeFileError(StoreError::PersistentStoreIncompatibleSchema,
                          QStringLiteral("The file “%1” holds %2 data, not %3 data.")
                              .arg(QFileInfo(path).fileName(), storeModel, model),
                          path);
}

Error newerModelError(const QString &path, int storeVersion, int modelVersion)
{
    // The code is the one newerFormatError uses, but the message names both versions: a store at 5
    // and a model at 3 read as data version 5, with this application going up to 3.
    return storeFileError(StoreError::PersistentStoreIncompatibleVersionHash,
                          QStringLiteral("ファイル“%1”は、このアプリケーションより新しいバージョンで保存されているため（データの版 %2、"
                                         "このアプリケーションは版 %3 まで）、開けません。最新のバージョンをお使いください。")
                              .arg(QFileInfo(path).fileName())
                              .arg(storeVersion)
                              .arg(modelVersion),
                          path);
}

} // namespace vp
