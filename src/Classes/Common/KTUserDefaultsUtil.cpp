/*
 * Passes the factory values and the filling of the defaults on to KTCMSettingDefaults and
 * KTUserDefaultMigrationManager; only the dictionary helper has logic of its own.
 */
#include "Classes/Common/KTUserDefaultsUtil.h"

#include "Classes/Migration/KTUserDefaultMigration.h"
#include "Classes/SettingWindow/KTCMSettingDefaults.h"
#include "Platform/Foundation/UserDefaults.h"

QVariantList KTUserDefaultsUtil::factorySenders() { return KTCMSettingDefaults::factorySenders(); }
QVariantMap KTUserDefaultsUtil::factoryInputSettings() { return KTCMSettingDefaults::factoryInputSettings(); }
QVariantMap KTUserDefaultsUtil::factoryInputLists() { return KTCMSettingDefaults::factoryInputLists(); }
QVariantMap KTUserDefaultsUtil::factoryEtcSettings() { return KTCMSettingDefaults::factoryEtcSettings(); }

QVariantMap KTUserDefaultsUtil::addKeyIfNotHave(const QVariantMap &dictionary, const QString &k, const QVariant &value)
{
    QVariantMap copy = dictionary;
    // An absent key reads as an invalid QVariant. Stored values such as false, 0 or an empty
    // string are valid, so they are kept.
    if (!copy.value(k).isValid())
        copy.insert(k, value);
    return copy;
}

void KTUserDefaultsUtil::createDefaultUserDefaults() { createDefaultUserDefaults(vp::UserDefaults::standard()); }

void KTUserDefaultsUtil::createDefaultUserDefaults(vp::UserDefaults &defaults)
{
    // Root keys come first, so the second step works on defaults that already have them.
    KTCMSettingDefaults::fillMissingRoots(defaults);
    addVersionUpKeyIfNotHave(defaults);
}

void KTUserDefaultsUtil::addVersionUpKeyIfNotHave(vp::UserDefaults &defaults)
{
    KTUserDefaultMigrationManager::addNewUserDefaultKeyIfNeed(defaults);
}
