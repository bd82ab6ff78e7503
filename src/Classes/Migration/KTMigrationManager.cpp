#include "KTMigrationManager.h"

#include "KTCMModelSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/ContextAccess.h"
#include "Platform/Store/StoreMigration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

vp::StoreOptions KTMigrationStoreOptions(const QString &path, vp::StoreType type)
{
    vp::StoreOptions o;
    const QFileInfo fi(path);
    o.readOnly = fi.exists() && !fi.isWritable();
        o.ignoreModelVersion = false;
    return o;
}

KTMigrationManager::KTMigrationManager(const QString &sourcePath) : m_source(sourcePath) {}

KTMigrationManager::KTMigrationManager(const QString &sourcePath, const QString &configPath)
    : m_source(sourcePath), m_config(KTMigrationConfig::configWithPath(configPath))
{
}

KTMigrationManager::~KTMigrationManager() = default;

std::shared_ptr<KTMigrationConfig> KTMigrationManager::config() const
{
    return m_config ? m_config : classConfig();
}

QString KTMigrationManager::getSchemaVersionFromFilePath(const QString &path) const
{
    auto md = vp::PersistentStore::metadataForStoreAtPath(path);
    if (!md)
        return {};
    const QVariant v = md->value(QStringLiteral("Version"));
    return v.isValid() ? QString::number(v.toLongLong()) : QString();
}

KTMigrationManager::Command KTMigrationManager::selectorForMigrationCommand(const QString &)
{
    return {};
}

void KTMigrationManager::entityCopyingDidEnd(vp::ManagedObject *, vp::ManagedObject *, const QString &) {}

bool KTMigrationManager::validateSourceURL() const
{
    return !m_source.isEmpty() && QFileInfo(m_source).isReadable();
}

bool KTMigrationManager::needsMigration(int *status)
{
    auto cfg = config();
    if (!cfg || m_source.isEmpty()) {
        *status = NotInitialized;
        return false;
    }
    // A file whose metadata cannot be read is damaged, not old: it is
    // reported with the store's error and never migrated.
    auto md = vp::PersistentStore::metadataForStoreAtPath(m_source);
    if (!md) {
        m_lastError = md.error();
        *status = FailedToReadSource;
        return false;
    }
    const int file = getSchemaVersionFromFilePath(m_source).toInt();
    const int current = cfg->currentVersionKey().toInt();
    if (file == current) {
        *status = SchemaEqual;
        return false;
    }
    if (file > current) {
        *status = SchemaNewer;
        return false;
    }
    *status = SchemaOlder;
    return true;
}

std::shared_ptr<const vp::ObjectModel> KTMigrationManager::createManagedObjectModelFromName(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return nullptr;
    bool ok = false;
    const int version = name.mid(slash + 1).toInt(&ok);
    if (!ok)
        return nullptr;
    auto m = vp::ObjectModel::named(name.left(slash), version);
    return m ? *m : nullptr;
}

std::shared_ptr<const vp::ObjectModel> KTMigrationManager::modelForVersion(const QString &version) const
{
    auto cfg = config();
    if (!cfg)
        return nullptr;
    const QString name = cfg->modelNameForVersion(version);
    return name.isEmpty() ? nullptr : createManagedObjectModelFromName(name);
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::createManagedObjectContextFromModel(
    std::shared_ptr<const vp::ObjectModel> model, const QString &path, vp::StoreType type, vp::Error *error)
{
    if (!model)
        return nullptr;
    auto ctx = std::make_shared<vp::ManagedObjectContext>(model);
    if (path.isEmpty())
        return ctx;
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileNoSuchFileError,
                               QStringLiteral("The file does not exist."),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return nullptr;
    }
    vp::Error e;
    if (ctx->addStore(type, path, KTMigrationStoreOptions(path, type), &e)) {
        ctx->store()->setReadOnly(false);
        return ctx;
    }
    if (type != vp::StoreType::Binary) {
        auto retry = std::make_shared<vp::ManagedObjectContext>(model);
        if (retry->addStore(vp::StoreType::Binary, path, KTMigrationStoreOptions(path, vp::StoreType::Binary),
                            nullptr)) {
            retry->store()->setReadOnly(false);
            return retry;
        }
    }
    if (error)
        *error = e;
    return nullptr;
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::managedObjectContextWithLatestModelAtPath(
    const QString &path)
{
    auto cfg = config();
    if (!cfg)
        return nullptr;
    return createManagedObjectContextFromModel(modelForVersion(cfg->currentVersionKey()), path,
                                               migrationManagerStoreType(), &m_lastError);
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::migrate(int *status)
{
    needsMigration(status);
    if (isErrorStatus(*status))
        return nullptr;
    auto cfg = config();
    if (!cfg) {
        *status = NotInitialized;
        return nullptr;
    }
    if (*status == SchemaEqual && shouldStopMigrationForNewestVersion()) {
        auto ctx = managedObjectContextWithLatestModelAtPath(m_source);
        if (!ctx)
            *status = FailedToCreateCurrentSchema;
        return ctx;
    }
    const QString fileVersion = getSchemaVersionFromFilePath(m_source);
    if (*status == SchemaNewer) {
        auto model = modelForVersion(fileVersion);
        return model ? createManagedObjectContextFromModel(model, m_source, migrationManagerStoreType(), &m_lastError)
                     : nullptr;
    }
    auto ctx = migrateOldModelToLatestOn(fileVersion, cfg->currentVersionKey(), m_source);
    if (ctx)
        ctx->processPendingChanges();
    return ctx;
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::migrateOldModelToLatestOn(const QString &from,
                                                                                        const QString &to,
                                                                                        const QString &path)
{
    auto cfg = config();
    if (!cfg)
        return nullptr;
    const QStringList versions = cfg->availableModelVersions();
    const qsizetype a = versions.indexOf(from), b = versions.indexOf(to);
    if (a < 0 || b <= a)
        return nullptr;
    // Stamping is off while objects are copied and converted.
    KTCMModel::StampingSuspender noStamping;
    std::shared_ptr<vp::ManagedObjectContext> source;
    for (qsizetype i = a; i < b; ++i) {
        if (!source) {
            source = createManagedObjectContextFromModel(modelForVersion(versions.at(i)), path,
                                                         migrationManagerStoreType(), &m_lastError);
            if (!source)
                return nullptr;
        }
        auto destination = createManagedObjectContextFromModel(modelForVersion(versions.at(i + 1)), QString(),
                                                               migrationManagerStoreType());
        if (!destination)
            return nullptr;
        m_srcVersion = versions.at(i);
        m_destVersion = versions.at(i + 1);
        migrateManagedObjectContextFrom(*destination, *source);
        const bool ok = invokeAfterMigrationCommandForVersion(m_destVersion, *source, *destination);
        source.reset();
        if (!ok)
            return nullptr;
        source = destination;
    }
    return source;
}

bool KTMigrationManager::migrateManagedObjectContextFrom(vp::ManagedObjectContext &dest,
                                                        const vp::ManagedObjectContext &src)
{
    // Objects and attributes by name, in the source model's entity order.
    // Which source key lands in which destination slot is worked out once per
    // pair of entities, not once per object.
    struct Slots {
        std::vector<std::pair<int, int>> attributes;          // source index, destination index
        std::vector<std::pair<int, int>> toOne, toMany;       // the same for relationships
    };
    QHash<QPair<const vp::EntityDescription *, const vp::EntityDescription *>, std::shared_ptr<Slots>> slotsCache;
    auto slotsFor = [&](const vp::EntityDescription *se, const vp::EntityDescription *de) -> const Slots & {
        auto &entry = slotsCache[qMakePair(se, de)];
        if (!entry) {
            entry = std::make_shared<Slots>();
            for (const vp::AttributeDescription &a : se->attributes()) {
                const int di = de->attributeIndex(a.name);
                if (di >= 0)
                    entry->attributes.emplace_back(se->attributeIndex(a.name), di);
            }
            for (const vp::RelationshipDescription &r : se->relationships()) {
                const int di = de->relationshipIndex(r.name);
                if (di < 0 || de->relationships()[size_t(di)].toMany != r.toMany)
                    continue;
                (r.toMany ? entry->toMany : entry->toOne).emplace_back(se->relationshipIndex(r.name), di);
            }
        }
        return *entry;
    };
    // Source object -> its copy. Source objects are found by their key
    // (stored keys and temporary keys each count up from 1), which is much
    // cheaper than hashing pointers for hundreds of thousands of objects;
    // far-off keys by pointer.
    struct CopyMap {
        std::vector<vp::ManagedObject *> byKey[2]; // [0] stored keys, [1] temporary keys
        qint64 count = 0;
        QHash<vp::ManagedObject *, vp::ManagedObject *> others;

        vp::ManagedObject *value(vp::ManagedObject *o) const
        {
            if (!o)
                return nullptr;
            const vp::ObjectID &id = o->objectID();
            const auto &table = byKey[id.isTemporaryID() ? 1 : 0];
            if (id.key() >= 0 && id.key() < qint64(table.size()) && table[size_t(id.key())])
                return table[size_t(id.key())];
            return others.value(o);
        }
        bool contains(vp::ManagedObject *o) const { return value(o) != nullptr; }
        void insert(vp::ManagedObject *o, vp::ManagedObject *copy)
        {
            const vp::ObjectID &id = o->objectID();
            auto &table = byKey[id.isTemporaryID() ? 1 : 0];
            const qint64 k = id.key();
            if (k >= 0 && k < 4 * (count + 1024)) {
                if (k >= qint64(table.size()))
                    table.resize(std::max(size_t(k) + 1, table.size() * 2));
                table[size_t(k)] = copy;
            } else {
                others.insert(o, copy);
            }
            ++count;
        }
    };
    CopyMap map;
    std::vector<std::pair<vp::ManagedObject *, vp::ManagedObject *>> order;
    for (const auto &e : src.model().entities()) {
        if (e->isAbstract())
            continue;
        const vp::EntityDescription *de = dest.model().entity(e->name());
        if (!de || de->isAbstract())
            continue;
        vp::FetchRequest request(e->name());
        const auto objects = src.executeFetchRequest(request);
        if (!objects)
            continue;
        order.reserve(order.size() + size_t(objects->size()));
        for (vp::ManagedObject *o : *objects) {
            if (map.contains(o))
                continue;
            vp::ManagedObject *copy = dest.insertNewObject(e->name());
            if (!copy)
                continue;
            auto &values = vp::ContextAccess::attributes(copy);
            for (const auto &[si, di] : slotsFor(o->entity(), de).attributes)
                values[size_t(di)] = o->attributeValueAt(si);
            entityCopyingDidEnd(o, copy, e->name());
            map.insert(o, copy);
            order.emplace_back(o, copy);
        }
    }
    // Relationships: both sides are copied from the consistent source graph,
    // so each side is written directly (to-many in the source's order), which
    // keeps the copy linear in the number of links.
    for (const auto &[o, copy] : order) {
        auto &links = vp::ContextAccess::relations(copy);
        const auto &from = vp::ContextAccess::relations(o);
        const Slots &mapping = slotsFor(o->entity(), copy->entity());
        for (const auto &[si, di] : mapping.toMany) {
            QList<vp::ManagedObject *> members;
            members.reserve(from[size_t(si)].many.size());
            for (vp::ManagedObject *m : from[size_t(si)].many)
                if (vp::ManagedObject *c = map.value(m))
                    members.append(c);
            links[size_t(di)].many = std::move(members);
        }
        for (const auto &[si, di] : mapping.toOne)
            links[size_t(di)].one = map.value(from[size_t(si)].one);
    }
    return true;
}

bool KTMigrationManager::invokeMigrationCommandByName(const QString &name, vp::ManagedObjectContext &src,
                                                      vp::ManagedObjectContext &dest)
{
    if (name.isEmpty())
        return true;
    const Command c = selectorForMigrationCommand(name);
    return c ? c(src, dest) : false;
}

bool KTMigrationManager::invokeBeforeMigrationCommandForVersion(const QString &version,
                                                                vp::ManagedObjectContext &src,
                                                                vp::ManagedObjectContext &dest)
{
    auto cfg = config();
    return invokeMigrationCommandByName(cfg ? cfg->commandNameForVersion(version, 1) : QString(), src, dest);
}

bool KTMigrationManager::invokeAfterMigrationCommandForVersion(const QString &version, vp::ManagedObjectContext &src,
                                                               vp::ManagedObjectContext &dest)
{
    auto cfg = config();
    return invokeMigrationCommandByName(cfg ? cfg->commandNameForVersion(version, 2) : QString(), src, dest);
}

QString KTMigrationManager::backupPathFor(const QString &path) const
{
    const QFileInfo fi(path);
    const QString dir = m_backupDirectory.isEmpty() ? fi.absolutePath() : m_backupDirectory;
    const QString base = fi.completeBaseName(), ext = fi.suffix();
    const QString version = getSchemaVersionFromFilePath(path).isEmpty() ? QStringLiteral("1")
                                                                         : getSchemaVersionFromFilePath(path);
    QString candidate = QDir(dir).filePath(QStringLiteral("%1_v%2.%3").arg(base, version, ext));
    for (long n = 1; QFileInfo::exists(candidate); ++n)
        candidate = QDir(dir).filePath(QStringLiteral("%1_v%2(%3).%4").arg(base, version).arg(n).arg(ext));
    return candidate;
}

QString KTMigrationManager::createBackup(const QString &path)
{
    const QString target = backupPathFor(path);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return {};
    return QFile::copy(path, target) ? target : QString();
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::migrateAndSave(int *status, vp::Error *error)
{
    auto ctx = migrate(status);
    if (*status != SchemaOlder)
        return ctx;
    if (!ctx)
        return nullptr;
    const QString backup = backupPathFor(m_source);
    if (!QDir().mkpath(QFileInfo(backup).absolutePath())) {
        *status = FailedToBackup;
        return nullptr;
    }
    QVariantMap md = ctx->metadata();
    md.insert(QStringLiteral("Version"), config()->currentVersionKey().toInt());
    ctx->setMetadata(md);
    ctx->processPendingChanges();
    vp::Error e;
    // The new file is written beside the source and renamed over it only
    // after the backup copy exists; on failure the source stays as it was.
    if (!vp::replaceStoreAtomically(*ctx, m_source, migrationManagerStoreType(), backup,
                                    KTMigrationStoreOptions(m_source, migrationManagerStoreType()), &e)) {
        *status = QFileInfo::exists(backup) ? FailedToSave : FailedToBackup;
        if (error)
            *error = e;
        return nullptr;
    }
    return ctx;
}

bool KTMigrationManager::isErrorStatus(int status)
{
    return status != SchemaEqual && status != SchemaNewer && status != SchemaOlder;
}

QString KTMigrationManager::messageForStatus(int status)
{
    const char *text = "Unexpected error.";
    switch (status) {
    case NotInitialized: text = "Has not been initialized yet."; break;
    case SourceNotSpecified: text = "Source file path was not specified."; break;
    case FailedToCreateCurrentSchema: text = "Failed to create current version schema."; break;
    case FailedToBackup: text = "Failed to backup previous version file."; break;
    case FailedToAssignURL: text = "Failed to assign url to migrated file."; break;
    case FailedToSave: text = "Failed to save migrated file."; break;
    case FailedToReadSource: text = "The file is damaged and cannot be read."; break;
    case SchemaEqual: text = "File schema is equal to  current version."; break;
    case SchemaNewer: text = "File schema is newer than current version."; break;
    case SchemaOlder: text = "File schema is older than current version."; break;
    default: break;
    }
    return vp::localizedString(QString::fromLatin1(text));
}
