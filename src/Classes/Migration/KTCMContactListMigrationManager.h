// The address book's migration manager: its configuration
// ("KTCMContactListMigration"), the SQLite store type, and the conversions
// that bring a store of any older model version step by step to the current one.
#pragma once

#include "KTMigrationManager.h"

#include <functional>

class ContactXMLItem;

class KTCMContactListMigrationManager : public KTMigrationManager {
public:
    using KTMigrationManager::KTMigrationManager;

    static std::shared_ptr<KTMigrationConfig> sharedConfig();
    std::shared_ptr<KTMigrationConfig> classConfig() const override { return sharedConfig(); }
    static vp::StoreType storeType() { return vp::StoreType::SQLite; }
    vp::StoreType migrationManagerStoreType() const override { return storeType(); }
    QString getSchemaVersionFromFilePath(const QString &path) const override;
    bool isMinorMigration() const override;
    Command selectorForMigrationCommand(const QString &name) override;
    void entityCopyingDidEnd(vp::ManagedObject *src, vp::ManagedObject *dest, const QString &entityName) override;
    // Only the steps from 10 and from 13 carry values over per object.
    bool needsEntityCopyingHook(const QString &entityName) const override;
    // The conversions work on the newer context alone.
    bool migratesInPlace() const override { return true; }

    static std::shared_ptr<const vp::ObjectModel> latestManagedObjectModel();
    // Most of a book's rows, which the list window does not show, so that a
    // book opened for it reads them when first needed: the contacts' phone,
    // e-mail, URL, messaging and social items, their history entries,
    // events, joint names, occupations and sync identifiers.
    static QStringList deferredEntities();
    static std::shared_ptr<const vp::ObjectModel> managedObjectModelForVersion(int version);

    // The conversion commands (each works on the destination only).
    static bool convertPropertyValuesOnV18mocToV19moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV19mocToV20moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV20mocToV21moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV21mocToV22moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV22mocToV23moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV23mocToV24moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV24mocToV25moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV25mocToV26moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV26mocToV27moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV27mocToV28moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV28mocToV29moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);

    // Legacy greeting columns into greeting items (of the given contacts
    // only, when a list is given: contacts added to a book from an old file).
    static bool migrateHistoryV20toV21(vp::ManagedObjectContext &dest, const QList<ContactXMLItem *> *only = nullptr);
    // 0 for a value below 1, else the value minus 1.
    static int convertRirekiNumber(qint64 value);
    // "Next", "Now", "1".."4" for year differences 1, 0, -1..-4; empty otherwise.
    static QString prv_rirekiYearPartFromYearDiff(int yearDiff);
    // "rireki<slot>%@<key>" for the category key of priority 0..5; empty otherwise.
    static QString prv_rirekiPropertyBaseWithCategoryYearDiff(int priorityForEditing, int yearDiff);
    static QString prv_rirekiMemoBaseWithYearDiff(int yearDiff);
    static QVariantMap categoryToRirekiDict();
    static QStringList jointNameBirthdayFieldNames();

    // The search subsystem's part of the conversions: rewriting print-mark
    // rules of a rule set into print-status rules, and the default smart-group
    // rule set of an index. Without them rule sets stay as they are and the
    // new smart group gets none.
    using RuleSetConverter = std::function<QVariant(const QVariant &ruleSet)>;
    using DefaultSmartGroupRuleSet = std::function<QVariant(int index)>;
    static void setRuleSetConverter(RuleSetConverter converter);
    static RuleSetConverter ruleSetConverter();
    static void setDefaultSmartGroupRuleSet(DefaultSmartGroupRuleSet maker);

    // Renames groups sharing a name: "<name> <n>" with their 1-based position.
    static void makeGroupNamesUnique(vp::ManagedObjectContext &moc, int typeID);
    // Gives groups named `name` a number suffix counted from 1, skipping names already used.
    static void numberSmartGroupsNamed(vp::ManagedObjectContext &moc, const QString &name);
};
