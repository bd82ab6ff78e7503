// The factory values of the program's preference root keys, written at every
// launch into the standard user defaults as stored values for the root keys
// that are still missing (once written they belong to the user).
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vp {
class UserDefaults;
}

class KTUserDefaultsUtil {
public:
    KTUserDefaultsUtil() = delete;

    // Writes the missing root keys with their factory values, flushes, then
    // adds the keys later releases introduced (addVersionUpKeyIfNotHave).
    static void createDefaultUserDefaults();
    static void createDefaultUserDefaults(vp::UserDefaults &defaults);
    static void addVersionUpKeyIfNotHave(vp::UserDefaults &defaults);

    // A copy of the dictionary that has the key with the value unless the
    // dictionary already has a value for it (of any type).
    static QVariantMap addKeyIfNotHave(const QVariantMap &dictionary, const QString &key, const QVariant &value);

    // The factory values themselves, by root key.
    static QVariantList factorySenders();
    static QVariantMap factoryInputSettings();
    static QVariantMap factoryInputLists();
    static QVariantMap factoryEtcSettings();
};
