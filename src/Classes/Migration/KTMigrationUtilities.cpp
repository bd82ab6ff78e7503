// The open-time checks ask through replaceable presenters (alerts and errors;
// tests install their own), and the store helpers read and write metadata,
// make folders for new stores and describe objects for diagnostics.

#include "KTMigrationUtilities.h"

#include "KTCMContactListMigrationManager.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {
// Guards the opening of store files and offers helpers around them. checkVersion compares a file's
// version with the current one, and migrateIfNeed runs a KTMigrationManager and hands out the
// context it yields. Both can raise an alert through g_alert, while the folder and path helpers
// report through presentErrorWithDescription and g_errorPresenter. These two presenters are the
// only state kept here, shared by the whole process, and with none installed alerts answer 0 and
// errors go to the log. The metadata helpers prefer an already open context over the file on disk.
KTMigrationUtilities::AlertPresenter g_alert;
KTMigrationUtilities::ErrorPresenter g_errorPresenter;

int alert(const QString &message, const QString &informative, const QStringList &buttons)
{
    return g_alert ? g_alert(message, informative, buttons) : 0;
}
} // namespace

void KTMigrationUtilities::setAlertPresenter(AlertPresenter presenter)
{
    g_alert = std::move(presenter);
}

void KTMigrationUtilities::setErrorPresenter(ErrorPresenter presenter)
{
    g_errorPresenter = std::move(presenter);
}

// The suffix is the text after the last dot, so "a.b.vrb5" gives "vrb5" and matches. The
// comparison is case-sensitive, so callers must expect null for "VRB" as for other kinds of file.
std::unique_ptr<KTMigrationManager> KTMigrationUtilities::prv_migrationManagerForFileAtURL(const QString &path)
{
    const QString ext = QFileInfo(path).suffix();
    if (ext.startsWith(QLatin1String("vrb")))
        return std::make_unique<KTCMContactListMigrationManager>(path);
    return nullptr;
}

bool KTMigrationUtilities::checkVersion(const QString &path, int currentVersion, int *fileVersion, vp::Error *error)
{
    auto md = vp::PersistentStore::metadataForStoreAtPath(path);
    if (!md) {
        if (error)
            *error = md.error();
        return false;
    }
    QVariant v = md->value(QStringLiteral("Version"));
    // Files without a "Version" entry get a second chance through the schema version their
    // migration manager reads. If that is empty too, the file passes and *fileVersion is left
    // untouched, so callers should initialise it.
    if (!v.isValid()) {
        auto manager = prv_migrationManagerForFileAtURL(path);
        const QString version = manager ? manager->getSchemaVersionFromFilePath(path) : QString();
        if (version.isEmpty())
            return true;
        v = version.toInt();
    }
    if (fileVersion)
        *fileVersion = int(v.toLongLong());
    if (currentVersion >= v.toLongLong())
        return true;
    // The button chosen does not matter, as a newer file is refused either way. *fileVersion has
    // been set by now and *error is left alone, which lets callers tell this refusal from an
    // unreadable file.
    alert(vp::localizedString(QStringLiteral("file version was newer than current version")),
          vp::localizedString(QStringLiteral("file version was newer than current version info")),
          {vp::localizedString(QStringLiteral("OK"))});
    return false;
}

bool KTMigrationUtilities::migrateIfNeed(KTMigrationManager &manager,
                                         std::shared_ptr<vp::ManagedObjectContext> *context, int *status,
                                         vp::Error *error, bool isForce)
{
    // Clearing the error first lets a caller recognise a cancelled confirmation: false with an
    // empty error. Unlike error, status and context are written without a null check and must be
    // valid.
    if (error)
        *error = vp::Error();
    manager.setBackupDirectory(QDir(vp::Paths::documentsDirectory()).filePath(vp::localizedString(QStringLiteral("Backup"))));
    const bool needed = manager.needsMigration(status);
    // Only a needed, minor migration that is not forced asks the user. Answer 0 is the OK button
    // and also what alert() gives without a presenter, so unattended runs go ahead.
    if (!isForce && needed && manager.isMinorMigration()) {
        const int answer = alert(vp::localizedString(QStringLiteral("File schema is older than current version.")),
                                 vp::localizedString(QStringLiteral("File schema is older than current version info")),
                                 {vp::localizedString(QStringLiteral("OK")), vp::localizedString(QStringLiteral("Cancel"))});
        if (answer != 0) {
            *status = KTMigrationManager::SchemaOlder;
            return false;
        }
    }
    // Runs even when needed is false, because the context handed to the caller comes from
    // migrate() in both cases.
    auto ctx = manager.migrate(status);
    if (ctx) {
        *context = ctx;
        return true;
    }
    if (error) {
        QVariantMap info{{QString::fromLatin1(vp::FilePathErrorKey), manager.sourceURL()}};
        // An empty domain is taken to mean that the manager recorded no error, so no underlying
        // text is attached.
        if (!manager.lastError().domain().isEmpty())
            info.insert(QString::fromLatin1(vp::UnderlyingErrorKey), manager.lastError().localizedDescription());
        if (*status == KTMigrationManager::FailedToReadSource && !manager.lastError().domain().isEmpty()) {
            // The store's own error says what is wrong with the file.
            *error = manager.lastError();
            return false;
        }
        *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                           vp::localizedString(QStringLiteral("can't read file")), info);
    }
    return false;
}

QVariant MigrationUtilities::getMetadataForKeyInStoreWithPath(const QString &key, const QString &path,
                                                              const vp::ManagedObjectContext *context)
{
    // Comparing QFileInfo objects matches locations rather than spelling, so a relative and an
    // absolute path to the same existing file both reach the open context.
    if (context && context->store() && QFileInfo(context->store()->path()) == QFileInfo(path))
        return context->metadata().value(key);
    auto md = vp::PersistentStore::metadataForStoreAtPath(path);
    return md ? md->value(key) : QVariant();
}

bool MigrationUtilities::setMetadataForKeyInStoreWithPath(const QVariant &value, const QString &key,
                                                          const QString &path, vp::ManagedObjectContext *context)
{
    // With the store open, the value is handed to its context and the file is not written here.
    // True then means handed over, not saved.
    if (context && context->store() && QFileInfo(context->store()->path()) == QFileInfo(path)) {
        context->setMetadataValue(key, value);
        return true;
    }
    auto md = vp::PersistentStore::metadataForStoreAtPath(path);
    if (!md)
        return false;
    // The whole map is read, changed and written back, so the store's other metadata entries
    // survive.
    QVariantMap m = *md;
    m.insert(key, value);
    return vp::PersistentStore::setMetadataForStoreAtPath(path, m);
}

void MigrationUtilities::presentErrorWithDescription(const QString &description)
{
    // The error domain is the last dotted part of the bundle identifier: "a.b.Name" gives "Name".
    const QString id = vp::Bundle::mainBundle().bundleIdentifier();
    const vp::Error e(id.section(QLatin1Char('.'), -1), 0, description);
    if (g_errorPresenter)
        g_errorPresenter(e);
    else
        qWarning("%s", qPrintable(description));
}

namespace {

// Why a folder cannot be made at path: the nearest part of it that exists is
// a file, or a folder this user may not write into.
QString folderProblem(const QString &path)
{
    QFileInfo at(QFileInfo(path).absoluteFilePath());
    // Climbs one parent at a time until something exists. The root is its own parent, which is
    // what ends the loop if nothing does.
    while (!at.exists() && at.absoluteFilePath() != at.absolutePath())
        at = QFileInfo(at.absolutePath());
    if (at.exists() && !at.isDir())
        return QStringLiteral("途中の“%1”がフォルダではなくファイルです。").arg(at.absoluteFilePath());
    if (at.exists() && !at.isWritable())
        return vp::FileIO::writeProblem(EACCES);
    return {};
}

} // namespace

bool MigrationUtilities::createPathIfNecessary(const QString &path)
{
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return true;
    const QString why = folderProblem(path);
    presentErrorWithDescription(QStringLiteral("フォルダ“%1”を作成できません。").arg(path)
                                + (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
    return false;
}

bool MigrationUtilities::validatePathForNewStore(const QString &path)
{
    if (path.isEmpty()) {
        presentErrorWithDescription(QStringLiteral("変換したファイルの保存先が指定されていません。"));
        return false;
    }
    const QFileInfo fi(path);
    // Must come before the exists() test, which is true for folders as well and would lead to an
    // attempt to remove one.
    if (fi.isDir()) {
        presentErrorWithDescription(
            QStringLiteral("“%1”は同じ名前のフォルダがあるため、変換したファイルを保存できません。").arg(path));
        return false;
    }
    // The old file is deleted here, before the parent is checked and before any new store is
    // written. Call this only once replacing the file is settled.
    if (fi.exists()) {
        QFile existing(path);
        if (!existing.remove()) {
            presentErrorWithDescription(QStringLiteral("すでにあるファイル“%1”を削除できません。\n%2")
                                            .arg(path, vp::FileIO::writeProblem(existing)));
            return false;
        }
    }
    const QFileInfo parent(fi.absolutePath());
    // createPathIfNecessary presents its own error, so nothing more is reported here.
    if (!parent.exists())
        return createPathIfNecessary(parent.absoluteFilePath());
    if (!parent.isDir()) {
        presentErrorWithDescription(
            QStringLiteral("“%1”はフォルダではないため、変換したファイルを保存できません。").arg(parent.absoluteFilePath()));
        return false;
    }
    if (!parent.isWritable()) {
        presentErrorWithDescription(QStringLiteral("フォルダ“%1”に変換したファイルを保存できません。\n%2")
                                        .arg(parent.absoluteFilePath(), vp::FileIO::writeProblem(EACCES)));
        return false;
    }
    return true;
}

QString MigrationUtilities::descriptionForAttributeWithKeyOfObject(const QString &key, const vp::ManagedObject *object)
{
    const QVariant v = object->primitiveValueForKey(key);
    if (!v.isValid())
        return QStringLiteral("(null)");
    // Binary values show only their size, which keeps the dump readable.
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    return v.toString();
}

QString MigrationUtilities::contentDescriptionForManagedObject(const vp::ManagedObject *object,
                                                               const QString &linePrefix,
                                                               QSet<const vp::ManagedObject *> &visited)
{
    if (!object)
        return {};
    const vp::EntityDescription *e = object->entity();
    const QString uri = object->objectID().uriRepresentation();
    // Keeps the URI from the first slash at index 14 or later. Without such a slash, indexOf gives
    // -1 and mid(-1) returns the whole URI.
    QString out = QStringLiteral("%1(...%2)").arg(e->name(), uri.mid(uri.indexOf(QLatin1Char('/'), 14)));
    const bool seen = visited.contains(object);
    if (seen)
        out += QLatin1Char('*');
    if (e->attribute(QStringLiteral("name")))
        out += QStringLiteral(" -- \"%1\"").arg(object->primitiveValueForKey(QStringLiteral("name")).toString());
    out += QLatin1Char('\n');
    if (seen)
        return out;
    // Marked before its relationships are followed, so a cycle such as parent to child to parent
    // ends with a one-line entry starred "*". The caller's set carries over between calls, and a
    // fresh one gives a full dump.
    visited.insert(object);
    QStringList names;
    for (const vp::AttributeDescription &a : e->attributes())
        names << a.name;
    // Sorting gives attributes the same order in each dump, so two dumps can be compared as text.
    names.sort();
    for (const QString &n : names)
        out += QStringLiteral("%1\t%2 = %3\n").arg(linePrefix, n, descriptionForAttributeWithKeyOfObject(n, object));
    for (const vp::RelationshipDescription &r : e->relationships()) {
        if (r.toMany) {
            out += QStringLiteral("%1\t%2 =>> [\n").arg(linePrefix, r.name);
            // The nested text starts without a prefix, so it is added here for its first line, and
            // passed down for the lines below it.
            for (const vp::ManagedObject *m : object->toMany(r.name))
                out += linePrefix + QStringLiteral("\t\t") +
                       contentDescriptionForManagedObject(m, linePrefix + QStringLiteral("\t\t"), visited);
            out += QStringLiteral("%1\t]\n").arg(linePrefix);
        } else if (const vp::ManagedObject *t = object->toOne(r.name)) {
            out += QStringLiteral("%1\t%2 => ").arg(linePrefix, r.name) +
                   contentDescriptionForManagedObject(t, linePrefix + QLatin1Char('\t'), visited);
        }
    }
    return out;
}
