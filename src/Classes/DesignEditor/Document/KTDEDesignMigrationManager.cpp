// The design store's migration commands.
#include "Classes/DesignEditor/Document/KTDEDesignMigrationManager.h"

#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Classes/DesignEditor/Document/KTDEDesignStoreWriter.h"
#include "Classes/DesignEditor/Document/KTDEStoreArchive.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/StoreMigration.h"

#include <QFileInfo>
#include <QHash>

using vp::ManagedObject;
using vp::ManagedObjectContext;

// Adapts the general store migration to designs by naming the configuration, filling in a default
// version and repairing rows after they are copied. While rows are copied, entityCopyingDidEnd
// notes each old row with its copy; afterwards invokeMigrationCommandByName finds a command by
// name and runs it on both contexts. Most commands touch only the destination, but the size codes
// are read from the source and find their target through m_copies, so copying has to come first.
// The template variant goes round the commands when the versions already match.
std::shared_ptr<KTMigrationConfig> KTDEDesignMigrationManager::sharedConfig()
{
    static std::shared_ptr<KTMigrationConfig> config;
    // A null result is not kept for good: the next call tries to load the configuration again.
    if (!config)
        config = KTMigrationConfig::configWithName(QString::fromLatin1(KTDEDesignModel::kMigrationConfigName));
    return config;
}

bool KTDEDesignMigrationManager::isMinorMigration() const
{
    // Only the file name's suffix decides, and the comparison is case-sensitive.
    return QFileInfo(m_source).suffix() == QLatin1String("vrd29");
}

QString KTDEDesignMigrationManager::getSchemaVersionFromFilePath(const QString &path) const
{
    const QString v = KTMigrationManager::getSchemaVersionFromFilePath(path);
    return v.isEmpty() ? QStringLiteral("2") : v;
}

KTMigrationManager::Command KTDEDesignMigrationManager::selectorForMigrationCommand(const QString &name)
{
    // Steps with nothing to repair are listed with succeed because a name absent from this table
    // makes invokeMigrationCommandByName return false.
    static const QHash<QString, Command> table = {
        {QStringLiteral("KTCoreDesign_AfterMigrationCommand_4"), &convertPropertyValuesOnV16mocToV17moc},
        {QStringLiteral("KTCoreDesign_AfterMigrationCommand_9"), &convertPropertyValuesOnV20mocToV21moc},
        {QStringLiteral("KTCoreDesign_AfterMigrationCommand_13"), &succeed},
        {QStringLiteral("KTCoreDesign_AfterMigrationCommand_14"), &succeed},
        {QStringLiteral("KTCoreDesign_AfterMigrationCommand_15"), &succeed},
        {QStringLiteral("KTCoreDesign_AfterMigrationCommand_16"), &succeed},
        {QStringLiteral("KTCoreDesign_AfterMigrationCommand_17"), &convertPropertyValuesOnV28mocToV29moc},
    };
    // This command is built per call, outside the static table, because it needs the m_copies of
    // this manager. It captures this, so it must not outlive the manager.
    if (name == QLatin1String("KTCoreDesign_AfterMigrationCommand_12"))
        return [this](ManagedObjectContext &src, ManagedObjectContext &) { return convertSizeCodes(src, m_copies); };
    return table.value(name);
}

bool KTDEDesignMigrationManager::invokeMigrationCommandByName(const QString &name, ManagedObjectContext &src,
                                                              ManagedObjectContext &dest)
{
    // A step without a command counts as done, whereas an unknown name yields an empty command and
    // is reported as failure below.
    if (name.isEmpty())
        return true;
    const Command command = selectorForMigrationCommand(name);
    return command ? command(src, dest) : false;
}

bool KTDEDesignMigrationManager::convertPropertyValuesOnV16mocToV17moc(ManagedObjectContext &, ManagedObjectContext &dest)
{
    for (ManagedObject *row : dest.fetch(QStringLiteral("DesignWindowStatus"))) {
        // Null leaves the position unset, which differs from placing the window at 0, 0; the size
        // gets fixed values whatever was stored.
        row->setValueForKey(QVariant(), QStringLiteral("posX"));
        row->setValueForKey(QVariant(), QStringLiteral("posY"));
        row->setValueForKey(900.0, QStringLiteral("width"));
        row->setValueForKey(582.0, QStringLiteral("height"));
        row->setValueForKey(qint64(0), QStringLiteral("viewMagnify"));
    }
    // Pictures of these releases hold an archived image; they become TIFF.
    for (ManagedObject *row : dest.fetch(QStringLiteral("PictureItem"))) {
        const QByteArray data = row->valueForKey(QStringLiteral("pictureData")).toByteArray();
        if (data.isEmpty())
            continue;
        QByteArray tiff;
        auto r = KTDEStoreArchive::unarchive(data, vp::KeyedUnarchiver::propertyListClasses());
        // The archive is expected to hold a byte array. If unarchiving fails or gives another
        // type, the stored bytes themselves are tried as the image.
        QByteArray imageBytes = r.ok() && r.value().typeId() == QMetaType::QByteArray ? r.value().toByteArray() : data;
        if (auto image = KTDEImage::imageFromData(imageBytes))
            tiff = KTDEDesignStoreWriter::tiffRepresentation(*image);
        // A picture that cannot be decoded ends as null and does not stop the migration.
        row->setValueForKey(tiff.isEmpty() ? QVariant() : QVariant(tiff), QStringLiteral("pictureData"));
    }
    return true;
}

bool KTDEDesignMigrationManager::convertPropertyValuesOnV20mocToV21moc(ManagedObjectContext &, ManagedObjectContext &dest)
{
    for (ManagedObject *row : dest.fetch(QStringLiteral("PictureItem"))) {
        // The flags lie several levels down: first effect stack, its effectName row, that row's
        // propertyList, then the layout map inside. A picture lacking one of these links is
        // skipped and keeps its flags.
        const QList<ManagedObject *> stacks = row->toMany(QStringLiteral("effectStack"));
        if (stacks.isEmpty())
            continue;
        ManagedObject *name = stacks.first()->toOne(QStringLiteral("effectName"));
        if (!name)
            continue;
        const QByteArray data = name->valueForKey(QStringLiteral("propertyList")).toByteArray();
        if (data.isEmpty())
            continue;
        auto plist = vp::PropertyList::read(data);
        // Unlike a missing link, a property list that cannot be parsed fails the whole command;
        // pictures handled before it keep their new flags.
        if (!plist.ok())
            return false;
        const QVariant layout = plist.value().toMap().value(QStringLiteral("layout"));
        if (layout.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap l = layout.toMap();
        // A key absent from layout gives an invalid QVariant, which is then written as the row's
        // value.
        row->setValueForKey(l.value(QStringLiteral("flippedHorizontally")), QStringLiteral("isFlippedHorizontally"));
        row->setValueForKey(l.value(QStringLiteral("flippedVertically")), QStringLiteral("isFlippedVertically"));
    }
    return true;
}

// Codes 0 and 2 have their own sizes and any other code takes the middle one, which depends on the
// entity: code 1 gives 90 for ReceiverPostCodeItem but 100 for SenderPostCodeItem. A missing code
// is read as 0 by convertSizeCodes, so it becomes 110 for the two postal code entities and 120 for
// the rest.
double KTDEDesignMigrationManager::sizeValueForCode(const QString &entity, qint64 code)
{
    if (entity == QLatin1String("ReceiverPostCodeItem"))
        return code == 0 ? 110 : code == 2 ? 80 : 90;
    if (entity == QLatin1String("SenderPostCodeItem"))
        return code == 0 ? 110 : code == 2 ? 80 : 100;
    return code == 0 ? 120 : code == 2 ? 80 : 100;
}

void KTDEDesignMigrationManager::entityCopyingDidEnd(ManagedObject *src, ManagedObject *dest, const QString &entityName)
{
    KTMigrationManager::entityCopyingDidEnd(src, dest, entityName);
    // The map is keyed by address, so the later lookup works only if fetching from the source
    // returns the same row objects that were reported here.
    m_copies.insert(src, dest);
}

bool KTDEDesignMigrationManager::convertSizeCodes(ManagedObjectContext &src, const QHash<ManagedObject *, ManagedObject *> &copies)
{
    // In each pair the first name is read from the old row and the second is written to the copy.
    // They are lookup keys, so changing the spelling of fontSisePostCode here alone would read a
    // different attribute.
    static const QList<std::pair<QString, QList<std::pair<QString, QString>>>> entities{
        {QStringLiteral("ReceiverNameItem"), {{QStringLiteral("fontSize"), QStringLiteral("detailFontSize")}}},
        {QStringLiteral("ReceiverAddressItem"), {{QStringLiteral("fontSize"), QStringLiteral("detailFontSize")}}},
        {QStringLiteral("ReceiverPostCodeItem"), {{QStringLiteral("fontSize"), QStringLiteral("detailFontSize")}}},
        {QStringLiteral("SenderPostCodeItem"), {{QStringLiteral("fontSize"), QStringLiteral("detailFontSize")}}},
        {QStringLiteral("SenderItem"),
         {{QStringLiteral("fontSisePostCode"), QStringLiteral("detailFontSizePostCode")},
          {QStringLiteral("fontSizeAddress"), QStringLiteral("detailFontSizeAddress")},
          {QStringLiteral("fontSizeContact"), QStringLiteral("detailFontSizeContact")},
          {QStringLiteral("fontSizeName"), QStringLiteral("detailFontSizeName")}}},
    };
    // Each old row is matched with its own copy: the children of different
    // groups share sequence numbers, so matching by sequence could pick the
    // row of another item.
    for (const auto &[entity, pairs] : entities) {
        for (ManagedObject *old : src.fetch(entity)) {
            ManagedObject *copy = copies.value(old);
            // An old row without a copy is logged and passed over; the command still succeeds for
            // the others.
            if (!copy) {
                qCritical("Not Found Corresponded Item With Old Version.");
                continue;
            }
            for (const auto &[from, to] : pairs)
                copy->setValueForKey(sizeValueForCode(entity, old->valueForKey(from).toLongLong()), to);
        }
    }
    return true;
}

bool KTDEDesignMigrationManager::convertPropertyValuesOnV23mocToV24moc(ManagedObjectContext &src,
                                                                       ManagedObjectContext &dest)
{
    // Without the copy map (a caller that copied on its own), each entity's
    // copies are in the order of the old rows.
    QHash<ManagedObject *, ManagedObject *> copies;
    for (const QString &entity : {QStringLiteral("ReceiverNameItem"), QStringLiteral("ReceiverAddressItem"),
                                  QStringLiteral("ReceiverPostCodeItem"), QStringLiteral("SenderPostCodeItem"),
                                  QStringLiteral("SenderItem")}) {
        const QList<ManagedObject *> o = src.fetch(entity), n = dest.fetch(entity);
        // Pairing stops at the shorter list. With three old rows and two copies, the third old row
        // stays out of the map and convertSizeCodes logs it.
        for (qsizetype i = 0; i < o.size() && i < n.size(); ++i)
            copies.insert(o[i], n[i]);
    }
    return convertSizeCodes(src, copies);
}

bool KTDEDesignMigrationManager::convertPropertyValuesOnV28mocToV29moc(ManagedObjectContext &, ManagedObjectContext &dest)
{
    // Each sender row gets an explicit false, replacing whatever copying left there.
    for (ManagedObject *row : dest.fetch(QStringLiteral("SenderItem")))
        row->setValueForKey(false, QStringLiteral("isPostCodePlacedAboveAddress"));
    return true;
}

std::shared_ptr<ManagedObjectContext> KTDETemplateDesignMigrationManager::migrateOldModelToLatestOn(
    const QString &from, const QString &to, const QString &path)
{
    // Only a real change of version takes the ordinary path with its steps and commands.
    if (from != to)
        return KTDEDesignMigrationManager::migrateOldModelToLatestOn(from, to, path);
    // A template of the current version: one copy into a new in-memory
    // context, so the template file is never the document's store.
    auto model = modelForVersion(to);
    if (!model)
        return nullptr;
    auto source = createManagedObjectContextFromModel(model, path, migrationManagerStoreType());
    if (!source)
        return nullptr;
    // Both contexts share one model, so the rows can be copied as they are, with no command
    // afterwards. The source context is released on return and only the destination is handed out.
    auto destination = std::make_shared<ManagedObjectContext>(model);
    vp::copyObjects(*destination, *source);
    return destination;
}
